/*
 * Plays the home scene headless, with taps by object name, from a record stored in the data
 * folder. One test follows a won chest level through the gift box, the path step and Play; the
 * other visits the tabs, the popups and a reward show. Each writes its record before making the
 * harness, so that Boot finds it, then alternates between running frames and checking the live
 * scene objects and DataManager's record. Waits carry a frame limit, so a stuck animation fails
 * the test instead of hanging it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "engine/storage/player_prefs.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_data.hpp"
#include "game/core/life_manager.hpp"
#include "game/core/popup_id.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/scene_transition.hpp"
#include "game/core/ui_manager.hpp"
#include "game/home/form_home.hpp"
#include "game/home/gift_box_reward_cinematic.hpp"
#include "game/home/home_bootstrapper.hpp"
#include "game/home/level_progress.hpp"
#include "game/home/reward_cinematic.hpp"
#include "tests/harness/claim_records.hpp"
#include "tests/harness/flow_support.hpp"
#include "tests/harness/game_harness.hpp"

using glasspin::DataManager;
using glasspin::GameData;
using glasspin::harness::GameHarness;
using namespace glasspin::flow;

namespace {

const engine::DateTime kStart{2026, 1, 5, 10, 0, 0};

// Level 12 (index 11) has just been won: it carries the first chest set, 50 coins and an extra hole.
GameData ChestWin() { return glasspin::harness::LevelChestWin(); }

// Taps the gift box's claim once it takes taps.
bool ClaimGift(GameHarness& game) {
    // The cinematic must already be in the scene, or this fails at once. The wait matters because
    // a tap before the button turns interactable would not claim; running out of frames also
    // returns false.
    auto* gift = Find<glasspin::GiftBoxRewardCinematic>(game);
    if (!gift) return false;
    if (!game.RunUntil([&] { return gift->claimButton && gift->claimButton->interactable; }, 120 * 10)) return false;
    return game.TapObject("GiftBoxClaim");
}

class HomeFlowTest : public ::testing::Test {
protected:
    test_support::TempFolder data{"glasspin_home_flow"};
};

TEST_F(HomeFlowTest, AChestWinOpensTheChestThenStepsThePathThenPlayLeadsToTheGame) {
    StoreText(data.path, ChestWin().ToJson());
    // The harness gets the fixture's folder, not a temporary one of its own, so the stored record
    // is the one the game loads.
    GameHarness game({data.path, kStart});
    game.Boot();
    ASSERT_TRUE(game.RunUntil([&] { return CurtainOpen(game); }, 120 * 10));
    auto* path = Find<glasspin::LevelProgress>(game);
    auto* gift = Find<glasspin::GiftBoxRewardCinematic>(game);
    ASSERT_NE(path, nullptr);
    ASSERT_NE(gift, nullptr);
    // The path still stands on the won level, index 11; the move to 12 is held back until the
    // chest is done.
    EXPECT_EQ(path->CurrentIndex(), 11);
    ASSERT_TRUE(game.RunUntil([&] { return gift->IsShowing(); }, 120));
    // Marked as paid, and saved so, before anything of it is credited.
    EXPECT_EQ(DataManager::Ins()->gameData.levelChestPaidLevel, 11);
    // One entry for each reward: the coins and the extra hole.
    EXPECT_EQ(DataManager::Ins()->gameData.levelChestOwed.size(), 2u);
    game.RunSeconds(0.9);
    Shot(game, "home_chest_opening");
    ASSERT_TRUE(game.RunUntil([&] { return gift->claimButton->interactable; }, 120 * 5));
    game.RunSeconds(0.5);
    Shot(game, "home_chest_claim");
    ASSERT_TRUE(ClaimGift(game));
    EXPECT_FALSE(path->IsNextLevelAnimationComplete());
    ASSERT_TRUE(game.RunUntil([&] { return gift->IsComplete() && !gift->IsShowing(); }, 120 * 10));
    // A reference to the live record, so the later check of isNewLevelAnimation sees what the path
    // step has changed since.
    const GameData& d = DataManager::Ins()->gameData;
    // The chest's 50 coins on top of 100 make 150, and its one hole on top of 1 makes 2; the owed
    // list must be empty once both are credited, or they could be paid again.
    EXPECT_EQ(d.coinAmount, 150);
    EXPECT_EQ(d.extraHoleAmount, 2);
    EXPECT_TRUE(d.levelChestOwed.empty());
    // The path moves only after the chest: taps are blocked through its 3 s.
    game.RunFrames(3);
    EXPECT_TRUE(glasspin::UIManager::Ins()->IsBlocking());
    game.RunSeconds(1.5);
    Shot(game, "home_path_step");
    ASSERT_TRUE(game.RunUntil([&] { return path->IsNextLevelAnimationComplete(); }, 120 * 5));
    EXPECT_FALSE(d.isNewLevelAnimation);
    auto* entry = Find<glasspin::HomeBootstrapper>(game);
    ASSERT_TRUE(game.RunUntil([&] { return entry->IsDone(); }, 120 * 3));
    // Waiting for the bootstrapper first matters: the count must be back at zero, with each block
    // released, or the tap on Play below would not get through.
    EXPECT_EQ(glasspin::UIManager::Ins()->BlockCount(), 0);
    // Index 12 is the level after the won one, so its milestone must now have the highlighted
    // scale.
    glasspin::LevelMilestoneBase* reached = path->MilestoneOf(12);
    ASSERT_NE(reached, nullptr);
    EXPECT_NEAR(reached->milestoneTransform->transform().LocalScale().x, reached->highlightScale, 1e-3);
    Shot(game, "home_page");

    ASSERT_TRUE(game.TapObject("ButtonPlay"));
    EXPECT_TRUE(game.RunUntil([&] { return game.World().ActiveScene().Name() == "Game"; }, 120 * 5));
}

TEST_F(HomeFlowTest, TheTabsChangePagesAndSettingsProfileAndTheShowWorkByTaps) {
    GameData record;
    record.levelIndex = 30;
    record.coinAmount = 1234;
    record.lifeAmount = 4;
    // A screw-collection week already running: no introduction stands over the pages.
    record.SCResetTime(engine::DateTime{2026, 1, 12});
    StoreText(data.path, record.ToJson());
    // Setting the variable to any value, even an empty one, picks the large frame. Both sizes are
    // 9:16, and the suffix keeps their screenshots apart.
    const bool large = std::getenv("GLASSPIN_SHOTS_LARGE") != nullptr;
    glasspin::harness::HarnessOptions options{data.path, kStart};
    if (large) {
        options.width = 1080;
        options.height = 1920;
    }
    GameHarness game(options);
    game.Boot();
    // An open curtain is not enough: the start sequence may still be blocking taps.
    ASSERT_TRUE(game.RunUntil([&] { return CurtainOpen(game) && !glasspin::UIManager::Ins()->IsBlocking(); }, 120 * 10));
    const std::string suffix = large ? "_1080" : "_540";
    Shot(game, "home" + suffix);
    glasspin::PanelSwipe* swipe = glasspin::FormHome::Ins()->PanelSwipe();
    ASSERT_NE(swipe, nullptr);
    // The pages count from the left: boosters 0, home 1, profile 2. Home is the one shown at
    // start.
    EXPECT_EQ(swipe->currentIndex, 1);
    ASSERT_TRUE(game.TapObject("TabBoosters"));
    game.RunSeconds(0.8);
    EXPECT_EQ(swipe->currentIndex, 0);
    Shot(game, "boosters" + suffix);
    ASSERT_TRUE(game.TapObject("TabProfile"));
    game.RunSeconds(0.8);
    EXPECT_EQ(swipe->currentIndex, 2);
    Shot(game, "profile_page" + suffix);
    ASSERT_TRUE(game.TapObject("TabHome"));
    game.RunSeconds(0.8);
    EXPECT_EQ(swipe->currentIndex, 1);

    ASSERT_TRUE(game.TapObject("ButtonSettings"));
    game.RunSeconds(0.6);
    EXPECT_TRUE(glasspin::UIManager::Ins()->IsPopupOpen(glasspin::PopupId::Settings));
    Shot(game, "settings" + suffix);
    ASSERT_TRUE(game.TapObject("ButtonClose"));
    game.RunSeconds(0.6);
    EXPECT_FALSE(glasspin::UIManager::Ins()->IsPopupOpen(glasspin::PopupId::Settings));

    // This button opens the profile popup, whereas TabProfile above turned to the profile page.
    ASSERT_TRUE(game.TapObject("ButtonProfile"));
    game.RunSeconds(0.6);
    EXPECT_TRUE(glasspin::UIManager::Ins()->IsPopupOpen(glasspin::PopupId::Profile));
    Shot(game, "profile" + suffix);
    ASSERT_TRUE(game.TapObject("Avatar3"));
    // A few frames between the taps let the avatar choice be handled before Save reads it.
    game.RunFrames(3);
    ASSERT_TRUE(game.TapObject("ButtonSave"));
    game.RunSeconds(0.6);
    EXPECT_EQ(DataManager::Ins()->gameData.avatarIndex, 3);
    // No name is typed here, yet after saving the record must hold something other than "User".
    EXPECT_NE(DataManager::Ins()->gameData.userName, "User");

    auto* show = glasspin::FormHome::Ins()->RewardCinematic();
    // The show is built directly, without an event behind it, to test the claim alone: 1234 coins
    // in the record plus 100 from the show give the 1334 checked below.
    show->SetupCinematic("test", false).AddCoin(100).AddHammer(1).AddInfiniteLife(3600).ArrangeCircle();
    game.RunSeconds(0.7);
    Shot(game, "reward_show" + suffix);
    ASSERT_TRUE(game.TapObject("RewardClaim"));
    ASSERT_TRUE(game.RunUntil([&] { return show->IsComplete() && !show->IsShowing(); }, 120 * 5));
    EXPECT_EQ(DataManager::Ins()->gameData.coinAmount, 1334);
}

}  // namespace
