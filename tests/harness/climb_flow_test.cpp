/*
 * Boots the whole game headless on a saved climb record, taps its buttons by object name and
 * checks the outcome in the active objects and in DataManager's gameData. A test stores its record
 * in the data folder before it boots the harness, because the home screen starts from that saved
 * state. Waits are bounded in frames, counted as 120 to the second, so a screen that does not come
 * fails the test instead of hanging it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "engine/storage/player_prefs.hpp"
#include "engine/ui/button.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_data.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/scene_transition.hpp"
#include "game/home/gift_box_reward_cinematic.hpp"
#include "game/home/home_bootstrapper.hpp"
#include "game/home/mountain_climb.hpp"
#include "tests/harness/claim_records.hpp"
#include "tests/harness/flow_support.hpp"
#include "tests/harness/game_harness.hpp"

using glasspin::DataManager;
using glasspin::GameData;
using glasspin::MountainClimbController;
using glasspin::harness::GameHarness;
using namespace glasspin::flow;

namespace {

// Goes both into the records as the last-seen time and into the harness as its clock, so no day
// passes between the save and the start. A test that wants a new day has to move the two apart.
const engine::DateTime kStart{2026, 1, 5, 10, 0, 0};

GameData Player() { return glasspin::harness::ClimbPlayer(kStart); }
GameData OneWinFromTheTop() { return glasspin::harness::ClimbOneWinFromTheTop(kStart); }

class ClimbFlowTest : public ::testing::Test {
protected:
    test_support::TempFolder data{"glasspin_climb_flow"};
};

TEST_F(ClimbFlowTest, TheHomeButtonEntersAClimbAndPlayStartsTheLevel) {
    StoreText(data.path, Player().ToJson());
    GameHarness game({data.path, kStart});
    game.Boot();
    ASSERT_TRUE(game.RunUntil([&] { return HomeReady(game); }, 120 * 15));
    ASSERT_TRUE(Active(game, "ButtonTreasureClimb"));
    ASSERT_TRUE(game.TapObject("ButtonTreasureClimb"));
    game.RunSeconds(0.5);
    Shot(game, "climb_enter");
    ASSERT_TRUE(Active(game, "ClimbEnter"));
    ASSERT_TRUE(Tap(game, "ClimbEnter"));
    EXPECT_TRUE(Active(game, "ClimbSearch"));
    ASSERT_TRUE(game.RunUntil([&] { return game.World().ActiveScene().Name() == "Game"; }, 120 * 8));
    const GameData& d = DataManager::Ins()->gameData;
    EXPECT_TRUE(d.isInSession);
    EXPECT_EQ(d.enterLeft, 2);
    EXPECT_FALSE(d.isNewDay_climbEvent);
}

// The board replays the race to the top and pays the first chest once (a kill at any frame of
// it is the kill-anywhere harness's).
TEST_F(ClimbFlowTest, TheBoardReplaysTheRaceToTheTopAndPaysTheFirstChest) {
    StoreText(data.path, OneWinFromTheTop().ToJson());
    // The empty fourth option is the content folder, left at its default to reach the width and
    // height behind it.
    GameHarness game({data.path, kStart, "on", {}, 1080, 1920});
    game.Boot();
    bool shot = false;
    for (int frame = 0; frame < 120 * 30; ++frame) {
        auto* gift = Find<glasspin::GiftBoxRewardCinematic>(game);
        auto* board = Find<glasspin::PopupMountainClimb>(game);
        if (!shot && Active(game, "PopupMountainClimb") && board->Race().moves[0].size() && frame % 60 == 0 && board->IsReplaying()) {
            Shot(game, "climb_board_1080");
            shot = true;
        }
        if (gift && gift->claimButton && gift->claimButton->interactable) game.TapObject("GiftBoxClaim");
        const GameData& d = DataManager::Ins()->gameData;
        // The session flag and the owed chest are both needed: nothing is owed before the replay
        // has taken the chest, and the session is over before the chest is paid. If the 30 seconds
        // run out first, the checks below fail.
        if (HomeReady(game) && !d.isInSession && d.climbChestOwed.empty() && (!gift || !gift->IsShowing())) break;
        game.RunFrames(1);
    }
    const GameData& d = DataManager::Ins()->gameData;
    // An exact total, so a chest paid twice fails as surely as one not paid.
    EXPECT_EQ(d.coinAmount, 400);
    EXPECT_FALSE(d.isInSession);
    EXPECT_TRUE(d.climbChestOwed.empty());
}

TEST_F(ClimbFlowTest, ANewDayFailsYesterdaysSessionAndTheBoardStillOffersAWayOut) {
    GameData d = OneWinFromTheTop();
    // Takes the waiting win out of the record; the results and their count go together. Otherwise
    // the board would have a climb to the top to replay.
    d.levelResults.clear();
    d.levelEnded_count = 0;
    d.userPosition = 4;
    // Started at 23:50, back at 00:10: no half-hour of offline credit, a new day.
    const engine::DateTime afterMidnight{2026, 1, 6, 0, 10, 0};
    d.LastAppOpenTime(afterMidnight.AddMinutes(-20));
    StoreText(data.path, d.ToJson());
    GameHarness game({data.path, afterMidnight});
    game.Boot();
    const bool failed = game.RunUntil([&] { return Active(game, "PopupClimbFail"); }, 120 * 15);
    ASSERT_TRUE(failed);
    EXPECT_TRUE(Active(game, "FailDescription3"));
    EXPECT_FALSE(Active(game, "FailDescription1"));
    Shot(game, "climb_fail");
    const GameData& now = DataManager::Ins()->gameData;
    EXPECT_FALSE(now.isInSession);
    // The new day gives back the full 3 entries, where the first test is left with 2 after
    // spending one.
    EXPECT_EQ(now.enterLeft, 3);
    ASSERT_TRUE(game.TapObject("ClimbFailContinue"));
    // Waits for the popup to go as well, so the tap on the close button is not made while it still
    // stands over the board.
    ASSERT_TRUE(game.RunUntil([&] { return Active(game, "ClimbClose") && !Active(game, "PopupClimbFail"); }, 120 * 5));
    ASSERT_TRUE(game.TapObject("ClimbClose"));
    EXPECT_TRUE(game.RunUntil([&] { return !Active(game, "PopupMountainClimb"); }, 120 * 2));
}

}  // namespace

namespace {

TEST_F(ClimbFlowTest, ABoardWithNothingPendingOpensOnceAndOffersItsWayOutAtOnce) {
    GameData d = OneWinFromTheTop();
    d.levelResults.clear();
    d.levelEnded_count = 0;
    d.userPosition = 5;
    StoreText(data.path, d.ToJson());
    GameHarness game({data.path, kStart});
    game.Boot();
    ASSERT_TRUE(game.RunUntil([&] { return HomeReady(game); }, 120 * 15));
    auto* climb = Find<MountainClimbController>(game);
    ASSERT_NE(climb, nullptr);
    ASSERT_TRUE(Tap(game, "ButtonTreasureClimb"));
    auto* board = climb->popupMountainClimb.Get();
    ASSERT_TRUE(board->IsOpen());
    // Checked before the replay is waited for below: the way out does not depend on the board
    // coming to rest.
    EXPECT_TRUE(Active(game, "ClimbClose"));
    // A second open while it is shown replays nothing again.
    climb->OpenPopupClimbEvent(true);
    for (const auto& moves : board->Race().moves) EXPECT_TRUE(moves.empty());
    ASSERT_TRUE(game.RunUntil([&] { return !board->IsReplaying(); }, 120 * 10));
    // Looking at the board with no result pending must leave the step and the running session as
    // they were.
    EXPECT_EQ(DataManager::Ins()->gameData.userPosition, 5);
    EXPECT_TRUE(DataManager::Ins()->gameData.isInSession);
    Shot(game, "climb_board_540");
    game.RunSeconds(0.3);
    ASSERT_TRUE(game.TapObject("ClimbClose"));
    EXPECT_TRUE(game.RunUntil([&] { return !board->IsOpen(); }, 120 * 2));
}

}  // namespace
