#pragma once
// A fresh run for the service wrappers: an engine on a fixed step, a fake wall clock, temporary
// data and content folders with the platform stand-ins pointed at them, an in-memory key-value
// store, and helpers to start analytics and read back what the stand-ins recorded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/datetime.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/headless_driver.hpp"
#include "engine/platform/analytics_service.hpp"
#include "engine/platform/attribution_service.hpp"
#include "engine/platform/remote_config_service.hpp"
#include "engine/storage/player_prefs.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/services/analytics_manager.hpp"
#include "tests/game/core/captured_log.hpp"

namespace glasspin::testing {

inline void ResetPlatform() {
    engine::AnalyticsService::Instance().ResetForTests();
    engine::RemoteConfigService::Instance().ResetForTests();
    engine::AttributionService::Instance().ResetForTests();
    AnalyticsManager::Build() = {};
}

// The packaged content folder: from the test runner's environment, else next to the sources.
inline std::filesystem::path ShippedContentFolder() {
    if (const char* dir = std::getenv("GLASSPIN_CONTENT"); dir && *dir) return dir;
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path().parent_path() /
           "content";
}

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetPlatform();
        engine::PlayerPrefs::Install(nullptr);
        static std::atomic<int> counter{0};
        root = std::filesystem::temp_directory_path() /
               ("glasspin_services_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::remove_all(root);
        folders = {root / "data", root / "content"};
        std::filesystem::create_directories(folders.dataFolder);
        std::filesystem::create_directories(folders.contentFolder);
        ConfigurePlatform(folders);

        clock = std::make_shared<engine::FakeWallClock>(std::chrono::system_clock::time_point());
        clock->SetLocal(engine::DateTime(2025, 3, 14, 9, 30, 0));
        engine::WallClock::Install(clock);
        engine = std::make_unique<engine::Engine>();
        driver = std::make_unique<engine::HeadlessDriver>(*engine);
        // Quick checks, so a test waits frames rather than real time.
        engine::AnalyticsService::Instance().SetDependencyCheckScript({engine::StepOutcome::Succeed, {}, 0.0});
    }

    void TearDown() override {
        ResetPlatform();
        driver.reset();
        engine.reset();
        engine::WallClock::Install(nullptr);
        engine::PlayerPrefs::Install(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }

    // A new run in the same process: fresh engine, services reset, same folders and clock.
    void RestartRun() {
        driver.reset();
        engine.reset();
        ResetPlatform();
        ConfigurePlatform(folders);
        engine::AnalyticsService::Instance().SetDependencyCheckScript({engine::StepOutcome::Succeed, {}, 0.0});
        engine = std::make_unique<engine::Engine>();
        driver = std::make_unique<engine::HeadlessDriver>(*engine);
    }

    static void ConfigurePlatform(const engine::PlatformFolders& f) {
        engine::AnalyticsService::Instance().Configure(f);
        engine::RemoteConfigService::Instance().Configure(f);
        engine::AttributionService::Instance().Configure(f);
    }

    // The "server" values the next fetch reads.
    void WriteRemoteValues(const nlohmann::ordered_json& values) {
        std::ofstream out(folders.contentFolder / "remote_config.json", std::ios::binary | std::ios::trunc);
        out << values.dump(2);
    }

    AnalyticsManager& Analytics() { return *AnalyticsManager::Ins(); }
    GameConfig& Config() { return GameManager::Ins()->Config(); }

    // Initialize, then frames until the dependency check has reported.
    void StartAnalytics() {
        Analytics().Initialize();
        engine::AnalyticsService::Instance().WaitForWorkersForTests();
        driver->RunUntil([] { return engine::AnalyticsService::Instance().LastDependencyStatus().has_value(); }, 10);
    }

    // Enough frames for the fetch and the activation of the stand-in to come back.
    void RunServiceLatencies() { driver->RunSeconds(2.0); }

    // Every analytics event line the stand-in recorded, parsed.
    static std::vector<nlohmann::ordered_json> Lines(const std::vector<std::string>& raw, const char* type) {
        std::vector<nlohmann::ordered_json> out;
        for (const std::string& line : raw) {
            nlohmann::ordered_json json = nlohmann::ordered_json::parse(line);
            if (json.value("type", "") == type) out.push_back(std::move(json));
        }
        return out;
    }
    static std::vector<nlohmann::ordered_json> SentEvents() {
        return Lines(engine::AnalyticsService::Instance().SentLines(), "event");
    }
    static std::vector<nlohmann::ordered_json> SentUserProperties() {
        return Lines(engine::AnalyticsService::Instance().SentLines(), "user_property");
    }
    static std::vector<nlohmann::ordered_json> SentAttribution() {
        std::vector<nlohmann::ordered_json> out;
        for (const std::string& line : engine::AttributionService::Instance().SentLines())
            out.push_back(nlohmann::ordered_json::parse(line));
        return out;
    }

    std::filesystem::path root;
    engine::PlatformFolders folders;
    std::shared_ptr<engine::FakeWallClock> clock;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::HeadlessDriver> driver;
};

}  // namespace glasspin::testing
