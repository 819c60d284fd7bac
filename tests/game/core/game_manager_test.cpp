/*
 * Checks that GameManager keeps its own clock: the device time is read once, when the manager is
 * made, and from there Now() is startupTime plus the real time since the engine started. The tests
 * set the fake device clock, run frames and compare. The rest covers the internet check and the
 * configuration.
 */
#include "game/core/game_manager.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/engine.hpp"
#include "engine/net/reachability.hpp"
#include "tests/game/core/records_test_support.hpp"

namespace glasspin {
namespace {

using engine::DateTime;
using engine::TimeSpan;
using testing::RecordsTest;

TEST_F(RecordsTest, NowRunsOnRealTimeFromTheStartMoment) {
    // Set to another value first, so the 60 below must come from making the manager.
    world->SetTargetFrameRate(30);
    clock->SetLocal(DateTime(2025, 6, 10, 12, 0, 0));
    GameManager& game = Game();
    EXPECT_EQ(world->targetFrameRate(), 60);
    EXPECT_EQ(game.Now(), DateTime(2025, 6, 10, 12, 0, 0));

    world->SetTimeScale(0.25);  // game time slows; the clock does not
    driver->RunFrames(240);
    const TimeSpan elapsed = game.Now() - DateTime(2025, 6, 10, 12, 0, 0);
    // 240 frames are 2 s of real time; scaled game time would give only 0.5 s.
    EXPECT_NEAR(elapsed.TotalSeconds(), 2.0, 1e-3);

    // Changing the device clock after start-up changes nothing.
    clock->Advance(std::chrono::hours(24));
    EXPECT_NEAR((game.Now() - DateTime(2025, 6, 10, 12, 0, 0)).TotalSeconds(), 2.0, 1e-3);
}

TEST_F(RecordsTest, AManagerMadeLateStillReadsTheDeviceTimeOfItsMaking) {
    driver->RunFrames(120);
    clock->SetLocal(DateTime(2025, 6, 10, 12, 0, 0));
    EXPECT_NEAR((Game().Now() - DateTime(2025, 6, 10, 12, 0, 0)).TotalSeconds(), 0.0, 1e-6);
    // One second had run before the manager was made, so the start moment is put back by it:
    // 12:00:00 - 1 s = 11:59:59.
    EXPECT_NEAR((Game().startupTime - DateTime(2025, 6, 10, 11, 59, 59)).TotalSeconds(), 0.0, 1e-3);
}

TEST_F(RecordsTest, ASetStartupTimeMovesNow) {
    Game().SetStartupTime(DateTime(2030, 1, 1, 0, 0, 0));
    driver->RunFrames(60);
    EXPECT_NEAR((Game().Now() - DateTime(2030, 1, 1, 0, 0, 0)).TotalSeconds(), 0.5, 1e-3);
}

TEST_F(RecordsTest, InternetCheckFollowsTheNetworkState) {
    engine::Reachability::SetOverride(false);
    EXPECT_FALSE(Game().IsInternetAvailable());
    engine::Reachability::SetOverride(true);
    EXPECT_TRUE(Game().IsInternetAvailable());
    engine::Reachability::SetOverride(std::nullopt);
    EXPECT_EQ(Game().IsInternetAvailable(), engine::Reachability::IsInternetAvailable());
}

TEST_F(RecordsTest, TheManagerHoldsTheAuthoredConfigurationAndAdsOn) {
    EXPECT_TRUE(Game().gameSettings.IsEnableAds);
    EXPECT_EQ(Game().Config().hardLevels, GameConfig::Authored().hardLevels);
    // Same address, not a copy: a change made through Config() is a change to the manager's own
    // field.
    EXPECT_EQ(&Game().Config(), &Game().config);
}

}  // namespace
}  // namespace glasspin
