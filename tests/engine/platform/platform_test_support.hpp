/*
 * Gives each test its own folders and engine around services that are process-wide singletons and
 * so outlast a single test. SetUp resets those services, points them at new folders, installs the
 * clock and the log listener, and creates the engine and its driver last. TearDown resets the
 * services while the engine still exists and then undoes the rest. The free functions write input
 * files and take line-based JSON output apart for comparison.
 */
#pragma once
// Shared set-up for the platform stand-in tests: a fresh engine, temporary data and content
// folders, every service reset and pointed at them, a fake wall clock and a log capture.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/datetime.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/headless_driver.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/analytics_service.hpp"
#include "engine/platform/attribution_service.hpp"
#include "engine/platform/remote_config_service.hpp"

namespace platform_test {

inline void ResetServices() {
    engine::AnalyticsService::Instance().ResetForTests();
    engine::RemoteConfigService::Instance().ResetForTests();
    engine::AttributionService::Instance().ResetForTests();
}

// Replaces the whole file and closes it on return, so a read straight afterwards sees the full
// text. The parent folder must already exist.
inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::vector<std::string> ReadLines(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A line that isn't valid JSON throws and so fails the calling test. ordered_json keeps keys as
// they stand in the text, which lets KeysOf check their order.
inline std::vector<nlohmann::ordered_json> ParseLines(const std::vector<std::string>& lines) {
    std::vector<nlohmann::ordered_json> out;
    for (const std::string& line : lines) out.push_back(nlohmann::ordered_json::parse(line));
    return out;
}

inline std::vector<std::string> KeysOf(const nlohmann::ordered_json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetServices();
        static std::atomic<int> counter{0};
        std::random_device random;
        // The process id keeps parallel test processes apart, the counter separates tests within
        // one process, and the random part covers folders left behind under a reused process id.
        root = std::filesystem::temp_directory_path() /
               ("glasspin_platform_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" +
                std::to_string(random()));
        folders = {root / "data", root / "content"};
        std::filesystem::create_directories(folders.dataFolder);
        std::filesystem::create_directories(folders.contentFolder);
        ConfigureAll(folders);

        clock = std::make_shared<engine::FakeWallClock>(std::chrono::system_clock::now());
        // Fixes local time at a known moment, whatever time the clock was constructed with. The
        // fixture keeps its shared pointer so that tests can move the clock on.
        clock->SetLocal(engine::DateTime(2025, 3, 14, 9, 26, 53, 589));
        engine::WallClock::Install(clock);

        logId = engine::Log::AddListener([this](engine::LogLevel level, const std::string& text) {
            // The lock lets lines arrive from other threads while a test reads the list. The
            // listener captures this, so it has to be removed before the fixture is destroyed.
            std::lock_guard lock(logMutex);
            (level == engine::LogLevel::Error ? errors : others).push_back(text);
        });
        engine = std::make_unique<engine::Engine>();
        driver = std::make_unique<engine::HeadlessDriver>(*engine);
    }

    void TearDown() override {
        ResetServices();
        // The driver refers to the engine and goes first. The listener is removed after both, so
        // anything logged during their destruction is still captured.
        driver.reset();
        engine.reset();
        engine::Log::RemoveListener(logId);
        engine::WallClock::Install(nullptr);
        // With an error code, a failed removal doesn't throw out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    static void ConfigureAll(const engine::PlatformFolders& f) {
        engine::AnalyticsService::Instance().Configure(f);
        engine::RemoteConfigService::Instance().Configure(f);
        engine::AttributionService::Instance().Configure(f);
    }

    // Replaces the engine, as when a run ends and another starts in the same process.
    void ReplaceEngine() {
        driver.reset();
        // The old engine is destroyed before the new one is built. Assigning make_unique directly
        // would construct the second while the first was still alive.
        engine.reset();
        engine = std::make_unique<engine::Engine>();
        driver = std::make_unique<engine::HeadlessDriver>(*engine);
    }

    std::vector<std::string> Errors() {
        // Returns a copy made under the lock, so callers can index it while more lines arrive.
        std::lock_guard lock(logMutex);
        return errors;
    }

    std::filesystem::path root;
    engine::PlatformFolders folders;
    std::shared_ptr<engine::FakeWallClock> clock;
    // Declared before the driver, so it is destroyed after it even without TearDown. The member
    // shares its name with the namespace, but engine:: still finds the namespace, because lookup
    // before :: ignores variables.
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::HeadlessDriver> driver;

private:
    int logId = 0;
    std::mutex logMutex;
    std::vector<std::string> errors;
    std::vector<std::string> others;
};

}  // namespace platform_test
