#pragma once
// A run for the ads tests: the service fixture with the player record loaded, analytics ready,
// the ad stand-ins reset, and helpers to start the ads manager and read what reached analytics,
// attribution and the ad network.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/input.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/platform/ad_network.hpp"
#include "engine/platform/ad_overlay.hpp"
#include "engine/platform/app_open_ad_service.hpp"
#include "engine/storage/player_prefs.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/services/ads_manager.hpp"
#include "tests/game/core/services/services_test_support.hpp"

namespace glasspin::testing {

inline void ResetAdStandIns() {
    engine::AdNetwork::Instance().ResetForTests();
    engine::AppOpenAdService::Instance().ResetForTests();
    engine::AdOverlay::Instance().ResetForTests();
    engine::ScriptedInput::Clear();
    engine::Input::Reset();
}

class AdsTest : public ServicesTest {
protected:
    static constexpr double kStep = 1.0 / 30.0;

    void SetUp() override {
        ServicesTest::SetUp();
        ResetAdStandIns();
        // Long waits (watchdogs, back-off) at a coarser step keep the tests quick.
        driver->SetStepSize(kStep);
        DataManager::Ins()->LoadData();
        StartAnalytics();
    }
    void TearDown() override {
        ResetAdStandIns();
        ServicesTest::TearDown();
    }

    // A new run of the app on a fresh record, for each row of a table.
    void FreshRun() {
        RestartRun();
        engine::PlayerPrefs::Install(nullptr);
        ResetAdStandIns();
        driver->SetStepSize(kStep);
        DataManager::Ins()->LoadData();
    }

    static engine::AdNetwork& Net() { return engine::AdNetwork::Instance(); }
    static AdsManager& Ads() { return *AdsManager::Ins(); }
    static GameData& Record() { return DataManager::Ins()->gameData; }

    // Initialize, then frames until the SDK is up, both full-screen ads are loaded and the banner
    // has settled.
    void StartAds() {
        Ads().Initialize();
        ASSERT_TRUE(driver->RunUntil(
            [] {
                return Ads().IsInitialized() && Net().IsRewardedAdReady(Ads().rewardedAdUnitId) &&
                       Net().IsInterstitialReady(Ads().interstitialAdUnitId);
            },
            600));
        // The banner's first impression comes a few frames after its load.
        driver->RunFrames(4);
    }

    // Names of the analytics events sent from `mark` on (a count of events), optionally only
    // those that start with `prefix`.
    static std::vector<std::string> EventsSince(std::size_t mark, const std::string& prefix = {}) {
        std::vector<std::string> out;
        const auto sent = SentEvents();
        for (std::size_t i = mark; i < sent.size(); ++i) {
            const std::string name = sent[i]["name"].get<std::string>();
            if (name.rfind(prefix, 0) == 0) out.push_back(name);
        }
        return out;
    }
    static std::size_t EventCount() { return SentEvents().size(); }

    // Names of the attribution events, and the revenue records, in order.
    static std::vector<std::string> AttributionSince(std::size_t mark) {
        std::vector<std::string> out;
        const auto sent = SentAttribution();
        for (std::size_t i = mark; i < sent.size(); ++i) {
            const bool revenue = sent[i]["type"] == "ad_revenue";
            out.push_back(revenue ? std::string("revenue") : sent[i]["name"].get<std::string>());
        }
        return out;
    }
    static std::size_t AttributionCount() { return SentAttribution().size(); }
};

}  // namespace glasspin::testing
