#pragma once
// The daily-challenge board headless, for tests: an engine at a fixed step, the services the
// pieces use on a temporary data folder, and the board playing a given stage or a shipped level.
// Nuts are tapped through the real road (their position projected through the camera, a press
// and release scripted, the board's point pick at the end of the release frame).
//
// Inline so the daily-challenge unit tests can use it without the harness library; the engine, the
// platform, the taps and the screenshot are the headless board's.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/tween/tween.hpp"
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
#include "tests/harness/headless_board.hpp"
#include "tests/support/content_folder.hpp"

namespace glasspin::harness {

class DailyBoardHarness : public HeadlessBoard {
public:
    // `ads`: "off" grants every rewarded ad at once, "on" plays the simulated ad, "nofill" fails.
    explicit DailyBoardHarness(const StageInfo& stage, std::string ads = "off", std::uint64_t seed = 1)
        : HeadlessBoard({"glasspin_daily", {2027, 1, 2, 10, 0, 0}, ContentDir(), std::move(ads), seed}) {
        engine::GameObject* services = engine::GameObject::Create("Services");
        services->AddComponent<PersistentObject>();
        services->AddComponent<GameManager>();
        services->AddComponent<DataManager>();
        services->AddComponent<AudioManager>();
        DataManager::Ins()->LoadData();
        ApplySettings(Shell());
        AudioManager::Ins()->Initialize();
        AdsManager::Ins()->Initialize();

        objects_ = BuildDailyBoard();
        objects_.board->SpawnStage(stage);
        // The play flow opens the gate when the stage starts.
        objects_.board->Enable();
        Step();
    }

    static std::filesystem::path ContentDir() { return test_support::ContentFolder(); }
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

    engine::Vector2 ScreenPointOf(engine::Vector3 world) { return ScreenPointThrough(MainCamera(), world); }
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

private:
    DailyBoardObjects objects_;
};

}  // namespace glasspin::harness
