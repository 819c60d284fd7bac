#pragma once
// A small world for the player-record, configuration and clock tests: one engine stepped at a
// fixed rate, a fake device clock, a fresh in-memory store, and the analytics stand-in scripted
// to become ready at once (remote configuration never answers, so the built-in values hold).
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/datetime.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/headless_driver.hpp"
#include "engine/platform/analytics_service.hpp"
#include "engine/platform/remote_config_service.hpp"
#include "engine/storage/player_prefs.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_data.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/services/analytics_manager.hpp"
#include "tests/support/temp_folder.hpp"

namespace glasspin::testing {

using test_support::TempFolder;

class RecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        clock = std::make_shared<engine::FakeWallClock>(std::chrono::system_clock::time_point{});
        clock->SetLocal(engine::DateTime(2025, 6, 10, 12, 0, 0));
        engine::WallClock::Install(clock);
        engine::PlayerPrefs::Install(nullptr);
        ResetServices();
        engine::AnalyticsService::Instance().SetDependencyCheckScript({engine::StepOutcome::Succeed, {}, 0.0});
        engine::RemoteConfigService::Instance().SetFetchScript({engine::StepOutcome::Hang, 0.0});
        world = std::make_unique<engine::Engine>();
        driver = std::make_unique<engine::HeadlessDriver>(*world);
    }

    void TearDown() override {
        driver.reset();
        world.reset();
        ResetServices();
        engine::PlayerPrefs::Install(nullptr);
        engine::WallClock::Install(nullptr);
    }

    static void ResetServices() {
        engine::AnalyticsService::Instance().WaitForWorkersForTests();
        engine::AnalyticsService::Instance().ResetForTests();
        engine::RemoteConfigService::Instance().ResetForTests();
        AnalyticsManager::Build() = {};
    }

    // The manager made now reads the device clock as it stands.
    GameManager& Game() { return *GameManager::Ins(); }
    DataManager& Data() { return *DataManager::Ins(); }

    // Starts analytics and steps frames until its dependency check has come back.
    void MakeAnalyticsReady() {
        AnalyticsManager::Ins()->Initialize();
        for (int i = 0; i < 2000 && !AnalyticsManager::Ins()->IsReady(); ++i) {
            driver->RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(AnalyticsManager::Ins()->IsReady());
    }

    // Every line the analytics stand-in received of one type ("event" or "user_property").
    static std::vector<nlohmann::json> Sent(const std::string& type) {
        std::vector<nlohmann::json> out;
        for (const std::string& line : engine::AnalyticsService::Instance().SentLines()) {
            nlohmann::json json = nlohmann::json::parse(line);
            if (json.value("type", "") == type) out.push_back(std::move(json));
        }
        return out;
    }

    static void StoreRecord(const GameData& record) {
        engine::PlayerPrefs::SetString(DataManager::Key, record.ToJson());
    }
    static GameData StoredRecord() {
        GameData record;
        std::string error;
        EXPECT_TRUE(record.FromJson(engine::PlayerPrefs::GetString(DataManager::Key), error)) << error;
        return record;
    }

    std::shared_ptr<engine::FakeWallClock> clock;
    std::unique_ptr<engine::Engine> world;
    std::unique_ptr<engine::HeadlessDriver> driver;
};

}  // namespace glasspin::testing
