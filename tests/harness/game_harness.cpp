/*
 * Runs the whole game without a window for tests, on a fake wall clock and a data folder of its
 * own or one the test names. The constructor installs process-wide state (clock, simulated
 * platform, services, the renderer behind Ui and AdOverlay) and the destructor takes it down
 * again, so two harnesses must not be alive at once. Tests then load the first scene with Boot,
 * step frames through the driver and queue taps. Frames are stepped undrawn until DrawFrame or
 * Screenshot asks for a picture.
 */
#include "tests/harness/game_harness.hpp"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/input/scripted_input.hpp"
#include "game/all_scenes.hpp"
#include "engine/platform/ad_overlay.hpp"
#include "engine/platform/analytics_service.hpp"
#include "engine/render/world_renderer.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui.hpp"
#include "game/core/app_shell.hpp"
#include "game/core/time_fetcher.hpp"
#include "tests/harness/headless_board.hpp"

namespace glasspin::harness {
namespace {

// A closed loopback port: the start-time fetch fails at once and the device clock is used.
constexpr const char* kNoTimePage = "http://127.0.0.1:9/";

// Runs before the services connect and again after they disconnect, because this state outlives a
// single harness and would leak into the next test.
void ResetPlatform() {
    ResetSimulatedPlatform();
    engine::AdOverlay::Instance().ResetForTests();
}

}  // namespace

GameHarness::GameHarness(HarnessOptions options)
    : contentDir_(options.contentDir), ads_(options.ads), timeUrl_(kNoTimePage) {
    if (options.dataDir.empty()) {
        temp_ = std::make_unique<test_support::TempFolder>("glasspin_harness");
        dataDir_ = temp_->path;
    } else {
        dataDir_ = options.dataDir;
    }
    clock_ = std::make_shared<engine::FakeWallClock>(std::chrono::system_clock::time_point{});
    clock_->SetLocal(options.localStart);
    engine::WallClock::Install(clock_);
    ResetPlatform();
    engine::AnalyticsService::Instance().SetDependencyCheckScript({engine::StepOutcome::Succeed, {}, 0.0});
    connected_ = ConnectServices({dataDir_, contentDir_, timeUrl_, ads_, true});

    SDL_Init(0);
    renderer_ = engine::HeadlessRenderer::Create(options.width, options.height);
    UsePortraitPlayfield(*renderer_);
    engine_ = std::make_unique<engine::Engine>();
    driver_ = std::make_unique<engine::HeadlessDriver>(*engine_);
    // The hook captures this and stays on the engine, so the harness must stay at one address
    // while the engine lives.
    engine_->AddPhaseHook(engine::Phase::Render, [this] {
        if (!drawing_ || !renderer_) return;
        DrawBackground(*renderer_);
        engine::WorldRenderer::DrawAll(*renderer_);
    });
    engine::Ui::SetRenderer(renderer_.get());
    engine::AdOverlay::Instance().SetRenderer(renderer_.get());
    engine::Ui::SetDrawingEnabled(false);
    // The banner and ad overlay too are drawn only for a frame that is asked for: drawing them on
    // every stepped frame cost more than the rest of a headless run.
    engine::AdOverlay::Instance().SetDrawingEnabled(false);
    RegisterAllScenes(*engine_);
}

// Order matters: the quit message goes out while engine and services still stand, and both
// singletons drop their raw renderer pointer before the renderer is freed.
GameHarness::~GameHarness() {
    engine_->SendApplicationQuit();
    engine::AdOverlay::Instance().SetRenderer(nullptr);
    engine::Ui::SetRenderer(nullptr);
    driver_.reset();
    engine_.reset();
    renderer_.reset();
    DisconnectServices();
    ResetPlatform();
    engine::WallClock::Install(nullptr);
}

void GameHarness::SetTimeUrl(const std::string& url) {
    timeUrl_ = url;
    TimeFetcher::SetTimeUrl(url);
}

void GameHarness::Boot() {
    engine_->LoadScene("Load");
    ApplySettings({dataDir_, contentDir_, timeUrl_, ads_, true});
}

// Sleeps 1 ms per frame so work on real threads or sockets can finish: 500 frames give it at least
// half a second. The condition is tested before each frame and once after the last.
bool GameHarness::RunUntilReal(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        driver_->RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

void GameHarness::TapPoint(engine::Vector2 screenPoint) { engine::ScriptedInput::Tap(screenPoint); }

// True means only that a tap was sent to the rect's centre, not that the object was active or
// uncovered.
bool GameHarness::TapObject(const std::string& name) {
    engine::GameObject* object = engine_->Find(name);
    auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return false;
    TapPoint(rect->ScreenRect().Center());
    return true;
}

// Steps a real frame, so each screenshot also moves the game on by one.
void GameHarness::DrawFrame() {
    drawing_ = true;
    engine::Ui::SetDrawingEnabled(true);
    engine::AdOverlay::Instance().SetDrawingEnabled(true);
    driver_->RunFrames(1);
    engine::AdOverlay::Instance().SetDrawingEnabled(false);
    engine::Ui::SetDrawingEnabled(false);
    drawing_ = false;
}

bool GameHarness::Screenshot(const std::filesystem::path& file) {
    DrawFrame();
    return renderer_ && renderer_->SavePng(file.string());
}

}  // namespace glasspin::harness
