#pragma once
// Runs the real game headless for tests: fixed steps, a fake device clock, the simulated services
// on a temporary data folder, taps by object name or screen point, and PNG screenshots.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/datetime.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/headless_driver.hpp"
#include "engine/core/math.hpp"
#include "engine/render/renderer.hpp"
#include "tests/support/temp_folder.hpp"

namespace glasspin::harness {

struct HarnessOptions {
    // Empty: a fresh temporary folder, removed afterwards.
    std::filesystem::path dataDir;
    engine::DateTime localStart{2026, 1, 5, 10, 0, 0};
    std::string ads = "on";
    // Empty: the content root the game itself would choose.
    std::filesystem::path contentDir{};
    // The headless frame, as a window of this size would be; the game draws in its portrait
    // playfield.
    int width = 540;
    int height = 960;
};

class GameHarness {
public:
    explicit GameHarness(HarnessOptions options = {});
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    // Opens the loading scene, as the app does at launch.
    void Boot();
    // The page the next Boot asks for the time (--time-url); by default a closed port, so the
    // device clock is used at once.
    void SetTimeUrl(const std::string& url);

    engine::Engine& World() { return *engine_; }
    engine::FakeWallClock& Clock() { return *clock_; }
    const std::filesystem::path& DataDir() const { return dataDir_; }
    // Whether the services came up (false when another run owns the data folder).
    bool Connected() const { return connected_; }

    engine::HeadlessDriver& Driver() { return *driver_; }
    void RunFrames(int n) { driver_->RunFrames(n); }
    void RunSeconds(double s) { driver_->RunSeconds(s); }
    bool RunUntil(const std::function<bool()>& done, int maxFrames) { return driver_->RunUntil(done, maxFrames); }
    // Frames until `done`, letting real time pass too, for what worker threads deliver.
    bool RunUntilReal(const std::function<bool()>& done, int maxFrames);

    void TapPoint(engine::Vector2 screenPoint);
    // Taps the centre of the named UI object; false when there is none.
    bool TapObject(const std::string& name);
    // Draws the next frame and writes it as a PNG.
    bool Screenshot(const std::filesystem::path& file);
    // Draws the next frame; the frame stays in Frame() until the next one is drawn.
    void DrawFrame();
    engine::HeadlessRenderer& Frame() { return *renderer_; }

private:
    std::unique_ptr<test_support::TempFolder> temp_;
    std::filesystem::path dataDir_;
    std::filesystem::path contentDir_;
    bool connected_ = false;
    std::shared_ptr<engine::FakeWallClock> clock_;
    std::unique_ptr<engine::HeadlessRenderer> renderer_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::HeadlessDriver> driver_;
    std::string ads_;
    std::string timeUrl_;
    bool drawing_ = false;
};

}  // namespace glasspin::harness
