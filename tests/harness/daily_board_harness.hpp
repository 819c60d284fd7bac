#pragma once
// The daily-challenge board headless, for tests: an engine at a fixed step, the services the
// pieces use on a temporary data folder, and the board playing a given stage or a shipped level.
// Nuts are tapped through the real road (their position projected through the camera, a press
// and release scripted, the board's point pick at the end of the release frame).
//
// Inline so the daily-challenge unit tests can use it without the harness library; the PNG
// screenshot lives in daily_board_harness.cpp.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/datetime.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/headless_driver.hpp"
#include "engine/core/random.hpp"
#include "engine/input/input.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/platform/ad_network.hpp"
#include "engine/platform/analytics_service.hpp"
#include "engine/platform/app_open_ad_service.hpp"
#include "engine/platform/attribution_service.hpp"
#include "engine/platform/remote_config_service.hpp"
#include "engine/render/camera.hpp"
#include "engine/tween/tween.hpp"
#include "game/core/app_shell.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/persistent_object.hpp"
#include "game/core/services/ads_manager.hpp"
#include "game/core/ui_manager.hpp"
#include "game/daily_challenge/board.hpp"
#include "game/daily_challenge/bolt.hpp"
#include "game/daily_challenge/camera_swipe.hpp"
#include "game/daily_challenge/daily_board_setup.hpp"
#include "game/daily_challenge/layer.hpp"
#include "game/daily_challenge/level_info.hpp"
#include "game/daily_challenge/nut_base.hpp"
#include "game/daily_challenge/rainbow_nut.hpp"
#include "tests/support/temp_folder.hpp"

namespace engine {
class HeadlessRenderer;
}

namespace glasspin::harness {

class DailyBoardHarness {
public:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    // `ads`: "off" grants every rewarded ad at once, "on" plays the simulated ad, "nofill" fails.
    explicit DailyBoardHarness(const StageInfo& stage, std::string ads = "off", std::uint64_t seed = 1)
        : temp_("glasspin_daily") {
        clock_ = std::make_shared<engine::FakeWallClock>(std::chrono::system_clock::time_point{});
        clock_->SetLocal({2027, 1, 2, 10, 0, 0});
        engine::WallClock::Install(clock_);
        ResetPlatform();
        engine::AnalyticsService::Instance().SetDependencyCheckScript({engine::StepOutcome::Succeed, {}, 0.0});
        engine::RemoteConfigService::Instance().SetFetchScript({engine::StepOutcome::Hang, 0.0});
        ConnectServices({temp_.path, ContentDir(), "http://127.0.0.1:9/", ads, true});

        engine_ = std::make_unique<engine::Engine>();
        driver_ = std::make_unique<engine::HeadlessDriver>(*engine_, 1.0 / 120.0);
        engine::Random::Shared().Seed(seed);
        engine::Camera::SetScreenSize(kWidth, kHeight);
        engine::Input::Reset();
        engine::ScriptedInput::Clear();

        engine::GameObject* services = engine::GameObject::Create("Services");
        services->AddComponent<PersistentObject>();
        services->AddComponent<GameManager>();
        services->AddComponent<DataManager>();
        services->AddComponent<AudioManager>();
        DataManager::Ins()->LoadData();
        ApplySettings({temp_.path, ContentDir(), "http://127.0.0.1:9/", ads, true});
        AudioManager::Ins()->Initialize();
        AdsManager::Ins()->Initialize();

        objects_ = BuildDailyBoard();
        objects_.board->SpawnStage(stage);
        // The play flow opens the gate when the stage starts.
        objects_.board->Enable();
        Step();
    }

    ~DailyBoardHarness() {
        engine_->SendApplicationQuit();
        driver_.reset();
        engine_.reset();
        DisconnectServices();
        ResetPlatform();
        engine::WallClock::Install(nullptr);
        engine::ScriptedInput::Clear();
        engine::Input::Reset();
        renderer_.reset();
    }

    DailyBoardHarness(const DailyBoardHarness&) = delete;
    DailyBoardHarness& operator=(const DailyBoardHarness&) = delete;

    static std::filesystem::path ContentDir() {
        const char* dir = std::getenv("GLASSPIN_CONTENT");
        if (dir && *dir) return dir;
#ifdef GLASSPIN_CONTENT_DIR
        return GLASSPIN_CONTENT_DIR;  // when CTest lists the cases, before the test environment
#else
        return "content";
#endif
    }
    // Level `index` of the shipped month.
    static std::optional<StageInfo> ShippedStage(std::size_t index) {
        const auto wrapper = LoadLevelWrapperFile(DailyLevelsPath(ContentDir()).string());
        if (!wrapper || index >= wrapper->levels.size()) return std::nullopt;
        return wrapper->levels[index].stages.front();
    }

    Board& TheBoard() { return *objects_.board; }
    CameraSwipe& Swipe() { return *objects_.swipe; }
    engine::Camera& MainCamera() { return *objects_.camera; }
    const DailyBoardObjects& Objects() const { return objects_; }
    BoardOutcome& Outcome() { return objects_.board->OwnOutcome(); }
    Layer& CurrentLayer() { return *objects_.board->CurrentLayer(); }
    Layer& LayerAt(std::size_t i) { return *objects_.board->Layers().at(i); }
    RainbowNut& Rainbow() { return *objects_.board->RainbowNuts().front(); }
    NutBase& Nut(std::size_t layer, std::size_t index) { return *LayerAt(layer).Nuts().at(index); }

    void Step(int frames = 1) { driver_->RunFrames(frames); }
    void AdvanceSeconds(double seconds) { driver_->RunSeconds(seconds); }
    bool RunUntil(const std::function<bool()>& done, int maxFrames) { return driver_->RunUntil(done, maxFrames); }

    engine::Vector2 ScreenPointOf(engine::Vector3 world) {
        const engine::Vector3 s = MainCamera().WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // Press on the next frame, release on the one after; both frames run.
    void TapPoint(engine::Vector2 screenPoint) {
        engine::ScriptedInput::Tap(screenPoint);
        Step(2);
    }
    void TapNut(NutBase& nut) { TapPoint(ScreenPointOf(nut.MyTransform().Position())); }

    // Until no bolt moves or turns (lifted ones may stay up), no rainbow nut shrinks or grows,
    // and the gate is open again (or `maxFrames` pass).
    bool Settle(int maxFrames = 120 * 10) {
        return RunUntil([this] { return IsQuiet(); }, maxFrames) && (Step(2), true);
    }
    bool IsQuiet() {
        for (Bolt* b : engine_->FindObjectsOfType<Bolt>())
            if (!b->IsFlying() && (b->IsMoving() || engine::Tween::IsTweening(&b->VisualTransform().gameObject()) ||
                                   engine::Tween::IsTweening(&b->ThreadTransform().gameObject())))
                return false;
        for (RainbowNut* r : objects_.board->RainbowNuts())
            if (r->IsLocking() || engine::Tween::IsTweening(r->gameObject())) return false;
        // A solved layer hands over once its bolts are in; wait for that too.
        const Board& board = *objects_.board;
        for (const Layer* layer : board.Layers())
            if (layer->IsCleared() && layer->Index() == board.CurrentLayerIndex() && board.OwnOutcome().wins == 0)
                return false;
        return board.InputHandlingOn();
    }

    bool Screenshot(const std::filesystem::path& file);

private:
    static void ResetPlatform() {
        engine::AnalyticsService::Instance().WaitForWorkersForTests();
        engine::AnalyticsService::Instance().ResetForTests();
        engine::RemoteConfigService::Instance().ResetForTests();
        engine::AttributionService::Instance().ResetForTests();
        engine::AdNetwork::Instance().ResetForTests();
        engine::AppOpenAdService::Instance().ResetForTests();
    }
    test_support::TempFolder temp_;
    std::shared_ptr<engine::FakeWallClock> clock_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::HeadlessDriver> driver_;
    DailyBoardObjects objects_;
    std::shared_ptr<void> renderer_;
    engine::HeadlessRenderer* surface_ = nullptr;
    bool drawing_ = false;
};

}  // namespace glasspin::harness
