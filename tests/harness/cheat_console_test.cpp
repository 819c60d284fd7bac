#include <gtest/gtest.h>

#include "engine/storage/key_value_store.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_data.hpp"
#include "game/core/scene_loader.hpp"
#include "game/debug/cheat_button.hpp"
#include "game/debug/cheat_console.hpp"
#include "game/home/home_bootstrapper.hpp"
#include "game/home/mountain_climb.hpp"
#include "tests/harness/game_harness.hpp"

namespace glasspin {
namespace {

using harness::GameHarness;

void Store(const std::filesystem::path& dir, const GameData& record) {
    auto opened = engine::KeyValueStore::Open(dir / "glasspin.db");
    ASSERT_TRUE(opened.store);
    opened.store->SetString(DataManager::Key, record.ToJson());
    ASSERT_TRUE(opened.store->Save());
}

bool HomeReady(GameHarness& game) {
    auto* entry = game.World().FindObjectOfType<HomeBootstrapper>();
    return game.World().ActiveScene().Name() == "Home" && entry && entry->IsDone();
}

GameData InAClimb() {
    GameData d;
    d.levelIndex = 20;
    d.lifeAmount = 5;
    d.coinAmount = 100;
    d.isFirstOpenClimbEvent = false;
    d.isInSession = true;
    d.enterLeft = 2;
    d.userPosition = 2;
    d.LastAppOpenTime({2026, 1, 5, 10, 0, 0});
    for (int i = 0; i < 9; ++i) d.opponentsData.emplace_back(i, "Bo");
    return d;
}

TEST(CheatConsoleTest, APlainRunHasNoConsole) {
    test_support::TempFolder data{"glasspin_cheats_none"};
    Store(data.path, InAClimb());
    GameHarness game({data.path});
    game.Boot();
    ASSERT_TRUE(game.RunUntil([&] { return HomeReady(game); }, 120 * 15));
    EXPECT_EQ(CheatConsole::Instance(), nullptr);
    EXPECT_EQ(game.World().Find("CheatButton"), nullptr);
}

TEST(CheatConsoleTest, TheSnapGoesTenUnitsInsideTheNearestEdge) {
    const engine::Vector2 button{100, 100}, canvas{1080, 1920};
    const struct {
        engine::Vector2 at, expected;
    } cases[] = {
        {{-500, 100}, {-480, 100}},   // nearest the left side
        {{300, 880}, {300, 900}},     // nearest the top
        {{600, -2000}, {480, -900}},  // beyond a corner: into it
        {{0, 0}, {480, 0}},           // a tie goes to a side
    };
    for (const auto& c : cases) {
        const engine::Vector2 snapped = CheatButton::FindSnapPosition(c.at, button, canvas);
        EXPECT_FLOAT_EQ(snapped.x, c.expected.x) << c.at.x << "," << c.at.y;
        EXPECT_FLOAT_EQ(snapped.y, c.expected.y) << c.at.x << "," << c.at.y;
    }
}

TEST(CheatConsoleTest, TheCommandsChangeTheRecordThroughItsRulesAndOneConsoleServesTheRun) {
    test_support::TempFolder data{"glasspin_cheats"};
    Store(data.path, InAClimb());
    GameHarness game({data.path});
    game.Boot();
    ASSERT_TRUE(game.RunUntil([&] { return HomeReady(game); }, 120 * 15));
    CheatConsole* console = CheatConsole::Create();
    ASSERT_EQ(CheatConsole::Create(), console);
    CheatPanel& panel = *console->Panel();
    GameData& d = DataManager::Ins()->gameData;

    // Typed numbers: whole numbers only, and the change methods' own refusals hold.
    EXPECT_TRUE(panel.OnClickAddCoin("50"));
    EXPECT_FALSE(panel.OnClickAddCoin("abc"));
    EXPECT_FALSE(panel.OnClickAddCoin("5x"));
    EXPECT_FALSE(panel.OnClickAddCoin("-1000"));  // would leave a negative total
    EXPECT_FALSE(panel.OnClickAddCoin("99999999999"));
    EXPECT_EQ(d.coinAmount, 150);
    const int holes = d.extraHoleAmount, hammers = d.breakGlassAmount, boxes = d.dualBoxAmount;
    EXPECT_TRUE(panel.OnClickBooster1("2"));
    EXPECT_TRUE(panel.OnClickBooster2(" 3 "));
    EXPECT_TRUE(panel.OnClickBooster3("1"));
    EXPECT_EQ(d.extraHoleAmount, holes + 2);
    EXPECT_EQ(d.breakGlassAmount, hammers + 3);
    EXPECT_EQ(d.dualBoxAmount, boxes + 1);
    EXPECT_TRUE(panel.OnClickscrew("7"));
    EXPECT_EQ(d.scScrewCollecting, 7);
    d.isDCFreeAvailable = false;
    d.dcRewardCollectedIndex = 4;
    EXPECT_TRUE(panel.OnClickClearChallengeData());
    EXPECT_TRUE(d.isDCFreeAvailable);
    EXPECT_EQ(d.dcRewardCollectedIndex, -1);

    // Scene-bound commands do nothing elsewhere and leave the panel open.
    console->OpenCheatPanel();
    EXPECT_FALSE(panel.OnClickWin());
    EXPECT_TRUE(console->IsPanelOpen());
    EXPECT_FALSE(panel.WinStep()) << "no board shown";

    // The climb board's steps while it is shown.
    auto* climb = game.World().FindObjectOfType<MountainClimbController>();
    ASSERT_NE(climb, nullptr);
    climb->OpenPopupClimbEvent(false);
    PopupMountainClimb* board = climb->popupMountainClimb.Get();
    ASSERT_TRUE(game.RunUntil([&] { return !board->IsReplaying(); }, 120 * 10));
    EXPECT_TRUE(panel.WinStep());
    EXPECT_FALSE(console->IsPanelOpen());
    ASSERT_TRUE(game.RunUntil([&] { return !board->IsReplaying(); }, 120 * 20));
    EXPECT_EQ(d.userPosition, 3);
    EXPECT_EQ(d.levelEnded_count, 0);

    // A typed level is range-checked; a good one loads it, and the console stays.
    for (const char* bad : {"0", "-4", "10001", "2.5", ""}) EXPECT_FALSE(panel.OnClickLoadLevel(bad)) << bad;
    EXPECT_EQ(d.levelIndex, 20);
    EXPECT_TRUE(panel.OnClickLoadLevel("25"));
    EXPECT_EQ(d.levelIndex, 24);
    EXPECT_EQ(DataManager::Ins()->playingLevelindex, -1);
    ASSERT_TRUE(game.RunUntil([] { return SceneLoader::Ins()->CurrentSceneId() == SceneId::Game; }, 120 * 10));
    EXPECT_EQ(CheatConsole::Instance(), console);
    EXPECT_EQ(CheatConsole::Create(), console);
}

}  // namespace
}  // namespace glasspin
