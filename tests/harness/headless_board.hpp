#pragma once
// What the screw board and the daily board fixtures share: an engine at a fixed step on a fake
// device clock, the simulated platform reset and connected on a temporary data folder, taps
// scripted through the input, and a PNG screenshot of the world.
//
// Inline so the unit tests can use the fixtures without the harness library; the screenshot
// lives in headless_board.cpp.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/datetime.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/headless_driver.hpp"
#include "engine/core/math.hpp"
#include "engine/core/random.hpp"
#include "engine/input/input.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/platform/ad_network.hpp"
#include "engine/platform/analytics_service.hpp"
#include "engine/platform/app_open_ad_service.hpp"
#include "engine/platform/attribution_service.hpp"
#include "engine/platform/remote_config_service.hpp"
#include "engine/render/camera.hpp"
#include "game/core/app_shell.hpp"
#include "tests/support/temp_folder.hpp"

namespace engine {
class HeadlessRenderer;
}

namespace glasspin::harness {

// The simulated platform services back to their first state, once their workers are done.
inline void ResetSimulatedPlatform() {
    engine::AnalyticsService::Instance().WaitForWorkersForTests();
    engine::AnalyticsService::Instance().ResetForTests();
    engine::RemoteConfigService::Instance().ResetForTests();
    engine::AttributionService::Instance().ResetForTests();
    engine::AdNetwork::Instance().ResetForTests();
    engine::AppOpenAdService::Instance().ResetForTests();
}

struct HeadlessBoardSetup {
    std::string tempPrefix;
    engine::DateTime localStart;
    std::filesystem::path contentDir;
    // "off" grants every rewarded ad at once, "on" plays the simulated ad, "nofill" fails.
    std::string ads = "off";
    std::uint64_t seed = 1;
};

class HeadlessBoard {
public:
    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;

    HeadlessBoard(const HeadlessBoard&) = delete;
    HeadlessBoard& operator=(const HeadlessBoard&) = delete;

    engine::Engine& World() { return *engine_; }

    void Step(int frames = 1) { driver_->RunFrames(frames); }
    void AdvanceSeconds(double seconds) { driver_->RunSeconds(seconds); }
    bool RunUntil(const std::function<bool()>& done, int maxFrames) { return driver_->RunUntil(done, maxFrames); }

    // Presses on the next frame and releases on the one after; both frames are run.
    void TapPoint(engine::Vector2 screenPoint) {
        engine::ScriptedInput::Tap(screenPoint);
        Step(2);
    }

    // Draws the next frame through the world pass and writes it as a PNG.
    bool Screenshot(const std::filesystem::path& file);

protected:
    // The platform and the engine only: the fixture adds the services and the scene.
    explicit HeadlessBoard(const HeadlessBoardSetup& setup)
        : temp_(setup.tempPrefix),
          shell_{temp_.path, setup.contentDir, "http://127.0.0.1:9/", setup.ads, true} {
        clock_ = std::make_shared<engine::FakeWallClock>(std::chrono::system_clock::time_point{});
        clock_->SetLocal(setup.localStart);
        engine::WallClock::Install(clock_);
        ResetSimulatedPlatform();
        engine::AnalyticsService::Instance().SetDependencyCheckScript({engine::StepOutcome::Succeed, {}, 0.0});
        engine::RemoteConfigService::Instance().SetFetchScript({engine::StepOutcome::Hang, 0.0});
        ConnectServices(shell_);

        engine_ = std::make_unique<engine::Engine>();
        driver_ = std::make_unique<engine::HeadlessDriver>(*engine_, 1.0 / 120.0);
        engine::Random::Shared().Seed(setup.seed);
        engine::Camera::SetScreenSize(kWidth, kHeight);
        engine::Input::Reset();
        engine::ScriptedInput::Clear();
    }

    ~HeadlessBoard() {
        engine_->SendApplicationQuit();
        driver_.reset();
        engine_.reset();
        DisconnectServices();
        ResetSimulatedPlatform();
        engine::WallClock::Install(nullptr);
        engine::ScriptedInput::Clear();
        engine::Input::Reset();
        renderer_.reset();
    }

    // Where a world point lies on the screen, seen through `camera`.
    static engine::Vector2 ScreenPointThrough(engine::Camera& camera, engine::Vector3 world) {
        const engine::Vector3 s = camera.WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    const ShellSetup& Shell() const { return shell_; }

    test_support::TempFolder temp_;
    ShellSetup shell_;
    std::shared_ptr<engine::FakeWallClock> clock_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::HeadlessDriver> driver_;

private:
    // Made by the first screenshot (headless_board.cpp), so the fixture itself needs no renderer.
    std::shared_ptr<void> renderer_;
    engine::HeadlessRenderer* surface_ = nullptr;
    bool drawing_ = false;
};

}  // namespace glasspin::harness
