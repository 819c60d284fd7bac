/*
 * Checks the way from launch into the home scene and what Play does there. Each test stores a
 * small record, boots the harness on the same folder and waits for HomeShown before it taps or
 * reads the displays. Play must leave for the game when there are lives and open the popup when
 * there are none. The last test follows the battle pass manager from the loading scene into the
 * home and checks that it stays the single one.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/storage/player_prefs.hpp"
#include "engine/ui/text.hpp"
#include "game/core/coin_display.hpp"
#include "game/core/currency_display.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_data.hpp"
#include "game/core/life_display.hpp"
#include "game/core/notice_toast.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/scene_transition.hpp"
#include "game/core/ui_manager.hpp"
#include "game/events/battle_pass/battle_pass_manager.hpp"
#include "game/home/home_scene.hpp"
#include "tests/game/core/captured_log.hpp"
#include "tests/harness/flow_support.hpp"
#include "tests/harness/game_harness.hpp"

using glasspin::BattlePassManager;
using glasspin::SceneLoader;
using glasspin::flow::StoreText;
using glasspin::harness::GameHarness;

namespace {

const engine::DateTime kStart{2026, 1, 5, 10, 0, 0};

// A player past the first ten levels; the next life is an hour away.
void StoreRecord(const std::filesystem::path& dataDir, int coins, int lives) {
    glasspin::GameData record;
    record.levelIndex = 10;
    record.coinAmount = coins;
    record.lifeAmount = lives;
    // The regeneration time is set from kStart, where the harness clock also starts, so no life
    // comes back during a test and the display keeps the stored count.
    record.LifeRegenTime(kStart + engine::TimeSpan::FromHours(1));
    StoreText(dataDir, record.ToJson());
}

// In the home scene with the curtain open again and the start sequence's blocker down.
bool HomeShown(GameHarness& game) {
    // This is polled from the first frames on, before the singletons need exist, so each
    // HasInstance check has to come before the matching Ins call.
    if (game.World().ActiveScene().Name() != "Home" || !SceneLoader::HasInstance()) return false;
    const glasspin::SceneTransition* curtain = SceneLoader::Ins()->transition;
    // The curtain counts as open once its animated object is inactive, not when it starts to move.
    if (!curtain || curtain->animatedObject->ActiveSelf()) return false;
    return glasspin::UIManager::HasInstance() && !glasspin::UIManager::Ins()->IsBlocking();
}

std::string CoinText(GameHarness& game) {
    auto* coins = game.World().FindObjectOfType<glasspin::CoinDisplay>();
    // With no display in the scene the text is empty, so a comparison fails with a readable
    // message instead of crashing.
    return coins ? coins->display->Amount().amountTmp->text : "";
}

std::string LifeText(GameHarness& game) {
    auto* lives = game.World().FindObjectOfType<glasspin::LifeDisplay>();
    return lives ? lives->lifeAmountTmp->text : "";
}

class HomeHarnessTest : public ::testing::Test {
protected:
    test_support::TempFolder data{"glasspin_home"};
};

TEST_F(HomeHarnessTest, StartUpEndsInTheHomeShowingTheRecordAndPlayLeavesForTheGame) {
    StoreRecord(data.path, 345, 3);
    GameHarness game({data.path, kStart});
    game.Boot();
    ASSERT_TRUE(game.RunUntil([&] { return HomeShown(game); }, 120 * 10));
    EXPECT_EQ(SceneLoader::Ins()->CurrentSceneId(), glasspin::SceneId::Home);
    EXPECT_EQ(CoinText(game), "345");
    EXPECT_EQ(LifeText(game), "3");

    // The capture starts before the tap, so that an error logged while the tap is handled is
    // counted.
    glasspin::testing::CapturedLog log;
    ASSERT_TRUE(game.TapObject("ButtonPlay"));
    game.RunFrames(3);
    // Both kinds of build pass: with a Game scene the load must start and arrive; without one,
    // exactly one error is logged and the home stays active with no load left running.
    if (game.World().HasScene("Game")) {
        EXPECT_TRUE(SceneLoader::Ins()->IsLoading());
        EXPECT_TRUE(game.RunUntil([&] { return game.World().ActiveScene().Name() == "Game"; }, 120 * 5));
    } else {
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "Scene 'Game' is not part of this build"), 1);
        EXPECT_FALSE(SceneLoader::Ins()->IsLoading());
        EXPECT_EQ(game.World().ActiveScene().Name(), "Home");
    }
}

TEST_F(HomeHarnessTest, WithoutLivesPlayOpensTheMoreLivesPopupAndStaysHome) {
    StoreRecord(data.path, 20, 0);
    GameHarness game({data.path, kStart});
    game.Boot();
    ASSERT_TRUE(game.RunUntil([&] { return HomeShown(game); }, 120 * 10));
    EXPECT_EQ(LifeText(game), "0");

    ASSERT_TRUE(game.TapObject("ButtonPlay"));
    game.RunFrames(3);
    EXPECT_TRUE(glasspin::UIManager::Ins()->IsPopupOpen(glasspin::PopupId::MoreLife));
    EXPECT_FALSE(SceneLoader::Ins()->IsLoading());
    // A further second shows that no delayed scene change follows the popup.
    game.RunSeconds(1.0);
    EXPECT_EQ(game.World().ActiveScene().Name(), "Home");
}

TEST_F(HomeHarnessTest, TheBattlePassManagerIsMadeOnceAndKeptAcrossTheSwitch) {
    StoreRecord(data.path, 0, 5);
    GameHarness game({data.path, kStart});
    game.Boot();
    // Taken right after Boot, before the home is shown, so the checks after the wait compare the
    // same manager across the scene switch.
    engine::Handle<BattlePassManager> made = engine::HandleOf(BattlePassManager::Instance());
    ASSERT_TRUE(made);
    ASSERT_TRUE(game.RunUntil([&] { return HomeShown(game); }, 120 * 10));

    EXPECT_TRUE(made);
    EXPECT_EQ(BattlePassManager::Instance(), made.Get());
    EXPECT_EQ(game.World().FindObjectsOfType<BattlePassManager>().size(), 1u);
    // A second make reuses the running manager; a second manager made by hand is refused.
    EXPECT_EQ(BattlePassManager::Make(), made.Get());
    glasspin::testing::CapturedLog log;
    engine::GameObject::Create("Intruder")->AddComponent<BattlePassManager>();
    // One frame lets the refusal take effect before the managers are counted again.
    game.RunFrames(1);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "A second BattlePassManager was refused; the running one stays"), 1);
    EXPECT_EQ(BattlePassManager::Instance(), made.Get());
    EXPECT_EQ(game.World().FindObjectsOfType<BattlePassManager>().size(), 1u);

    // The shipped switch is on from a later level: below it a won level's point is not kept,
    // while the season clock has started and its first season is already saved.
    ASSERT_TRUE(game.RunUntil([&] { return made->isGetRemoteConfig; }, 120 * 10));
    game.RunSeconds(1.5);
    EXPECT_FALSE(made->BattlePassConfigEnable());
    // The stored level index of 10 is below the switch, so this point must vanish: both the
    // waiting count and the saved model stay at 0.
    made->AddPoint(1, false);
    EXPECT_EQ(made->WaitingPoint(), 0);
    // Saving explicitly puts the player record in the prefs before its key is looked up.
    ASSERT_TRUE(glasspin::DataManager::Ins()->SaveData());
    EXPECT_TRUE(engine::PlayerPrefs::HasKey(glasspin::DataManager::Key));
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("Battle_Pass_Save"));
    EXPECT_EQ(made->battlePassSaveModel.waitingPoint, 0);
}

}  // namespace
