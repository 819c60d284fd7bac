/*
 * Plays whole runs of the game through GameHarness to check the debug console: its commands, the
 * floating button that opens its panel, and the booster cheats over a level. Apart from the pure
 * snap calculation, a test writes a record to a temporary folder, boots the harness on that folder
 * and runs frames until a scene is ready. It then calls console commands directly or taps their
 * buttons by object name, and reads the effects from the live record in DataManager and from the
 * scene's objects. The record has to be stored before the boot, and scenes, popups and animations
 * move on as frames are run, so waits come before reads.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "engine/input/scripted_input.hpp"
#include "engine/storage/key_value_store.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text_field.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_data.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/scene_transition.hpp"
#include "game/core/ui_manager.hpp"
#include "game/daily_challenge/board.hpp"
#include "game/daily_challenge/dc_level_manager.hpp"
#include "game/daily_challenge/layer.hpp"
#include "game/debug/cheat_booster_console.hpp"
#include "game/events/battle_pass/battle_pass_manager.hpp"
#include "game/screw/back_ground.hpp"
#include "game/screw/button_break_glass.hpp"
#include "game/screw/core_manager.hpp"
#include "game/screw/form_game.hpp"
#include "game/screw/game_bootstrapper.hpp"
#include "game/screw/popup_win.hpp"
#include "game/debug/cheat_button.hpp"
#include "game/debug/cheat_console.hpp"
#include "game/home/home_bootstrapper.hpp"
#include "game/home/mountain_climb.hpp"
#include "tests/harness/claim_records.hpp"
#include "tests/harness/game_harness.hpp"

namespace glasspin {
namespace {

using harness::DailyPlayer;
using harness::GameHarness;
using harness::kDailyStart;

// Passes no battle pass record, so nothing is written for the pass. The tests call it before they
// build the harness on the same folder, because the game takes its starting state from there.
void Store(const std::filesystem::path& dir, const GameData& record) { harness::StoreRecord(dir, record); }

// The scene's name alone is not enough: the bootstrapper must exist and report that it is done.
// The null check covers a poll made before the object is there, which lets this serve as a
// RunUntil condition from the first frame after boot.
bool HomeReady(GameHarness& game) {
    auto* entry = game.World().FindObjectOfType<HomeBootstrapper>();
    return game.World().ActiveScene().Name() == "Home" && entry && entry->IsDone();
}

// A player in the middle of a climb: the session is on, the position is 2 and nine opponents carry
// the ids 0 to 8. Tests below rely on these numbers, such as 100 coins growing to 150, position 2
// moving to 3, and levelIndex 20 staying put after refused input.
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

// Nothing here calls CheatConsole::Create, so neither the instance nor its button may exist once
// the home is ready. Waiting for the home first matters, since a check straight after boot would
// pass even if a later start-up step made the console.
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
    // Positions are measured from the canvas centre. The button's own centre may therefore go as
    // far as 1080/2 - 100/2 - 10 = 480 across and 1920/2 - 100/2 - 10 = 900 up or down. In the
    // first case -500 is past -480 and is pulled back in; in the last, left and right are equally
    // far and the right is expected.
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
        // The streamed input point tells which case failed, as the loop gives the cases no names.
        EXPECT_FLOAT_EQ(snapped.x, c.expected.x) << c.at.x << "," << c.at.y;
        EXPECT_FLOAT_EQ(snapped.y, c.expected.y) << c.at.x << "," << c.at.y;
    }
}

// One long run in which later checks build on earlier ones: typed amounts, commands tied to a
// scene, a climb step, then a level load. The level load comes last because it leaves the home,
// and with it the climb board.
TEST(CheatConsoleTest, TheCommandsChangeTheRecordThroughItsRulesAndOneConsoleServesTheRun) {
    test_support::TempFolder data{"glasspin_cheats"};
    Store(data.path, InAClimb());
    GameHarness game({data.path});
    game.Boot();
    ASSERT_TRUE(game.RunUntil([&] { return HomeReady(game); }, 120 * 15));
    CheatConsole* console = CheatConsole::Create();
    // A second Create hands back the first console instead of building another. The same check is
    // repeated at the end, after a scene change.
    ASSERT_EQ(CheatConsole::Create(), console);
    CheatPanel& panel = *console->Panel();
    GameData& d = DataManager::Ins()->gameData;

    // Typed numbers: whole numbers only, and the change methods' own refusals hold.
    EXPECT_TRUE(panel.OnClickAddCoin("50"));
    EXPECT_FALSE(panel.OnClickAddCoin("abc"));
    EXPECT_FALSE(panel.OnClickAddCoin("5x"));
    EXPECT_FALSE(panel.OnClickAddCoin("-1000"));  // would leave a negative total
    // Too large for a 32-bit int, so it has to be refused rather than wrapped into some other
    // amount.
    EXPECT_FALSE(panel.OnClickAddCoin("99999999999"));
    // The 100 coins of the stored record plus the one accepted 50; the four refused inputs have
    // left no trace.
    EXPECT_EQ(d.coinAmount, 150);
    // InAClimb does not set these three amounts, so the checks compare against what the running
    // game holds instead of fixed totals.
    const int holes = d.extraHoleAmount, hammers = d.breakGlassAmount, boxes = d.dualBoxAmount;
    EXPECT_TRUE(panel.OnClickBooster1("2"));
    // Blanks around a number are accepted, unlike the trailing letter in "5x" above.
    EXPECT_TRUE(panel.OnClickBooster2(" 3 "));
    EXPECT_TRUE(panel.OnClickBooster3("1"));
    EXPECT_EQ(d.extraHoleAmount, holes + 2);
    EXPECT_EQ(d.breakGlassAmount, hammers + 3);
    EXPECT_EQ(d.dualBoxAmount, boxes + 1);
    EXPECT_TRUE(panel.OnClickscrew("7"));
    EXPECT_EQ(d.scScrewCollecting, 7);
    // Both fields are first moved away from the values expected after the command, so the checks
    // cannot pass on values that were already there.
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
    // The board may replay on opening. That replay is run out before the step, so the one awaited
    // after WinStep belongs to the step itself.
    climb->OpenPopupClimbEvent(false);
    PopupMountainClimb* board = climb->popupMountainClimb.Get();
    ASSERT_TRUE(game.RunUntil([&] { return !board->IsReplaying(); }, 120 * 10));
    // Unlike the refused commands above, a step that acts closes the panel. The new position is
    // read after the replay has finished: 2 from the stored record becomes 3.
    EXPECT_TRUE(panel.WinStep());
    EXPECT_FALSE(console->IsPanelOpen());
    ASSERT_TRUE(game.RunUntil([&] { return !board->IsReplaying(); }, 120 * 20));
    EXPECT_EQ(d.userPosition, 3);
    EXPECT_EQ(d.levelEnded_count, 0);

    // A typed level is range-checked; a good one loads it, and the console stays.
    for (const char* bad : {"0", "-4", "10001", "2.5", ""}) EXPECT_FALSE(panel.OnClickLoadLevel(bad)) << bad;
    EXPECT_EQ(d.levelIndex, 20);
    // Typed levels count from 1 while levelIndex counts from 0, so 25 is stored as 24. The refused
    // inputs before it must leave the index at 20.
    EXPECT_TRUE(panel.OnClickLoadLevel("25"));
    EXPECT_EQ(d.levelIndex, 24);
    EXPECT_EQ(DataManager::Ins()->playingLevelindex, -1);
    ASSERT_TRUE(game.RunUntil([] { return SceneLoader::Ins()->CurrentSceneId() == SceneId::Game; }, 120 * 10));
    // The same pointer after the load shows that the console outlives the scene it was created in.
    EXPECT_EQ(CheatConsole::Instance(), console);
    EXPECT_EQ(CheatConsole::Create(), console);
}

// Every command of the panel on the home screen, one row each: what it is given, whether it acts,
// and what it changes.
TEST(CheatConsoleTest, EachCommandOfThePanelActsOnlyWhereAndWithWhatItCan) {
    test_support::TempFolder data{"glasspin_cheats_table"};
    Store(data.path, InAClimb());
    GameHarness game({data.path});
    game.Boot();
    ASSERT_TRUE(game.RunUntil([&] { return HomeReady(game); }, 120 * 15));
    CheatPanel& panel = *CheatConsole::Create()->Panel();
    GameData& d = DataManager::Ins()->gameData;
    using Command = std::function<bool()>;
    using Reading = std::function<long long()>;
    // The readings capture the record by reference, so calling one before and after a command
    // gives the live amounts, not copies from when the table was built.
    const Reading coins = [&] { return d.coinAmount; };
    const Reading holes = [&] { return d.extraHoleAmount; };
    const Reading hammers = [&] { return d.breakGlassAmount; };
    const Reading boxes = [&] { return d.dualBoxAmount; };
    const Reading screws = [&] { return d.scScrewCollecting; };
    const Reading level = [&] { return d.levelIndex; };
    // For commands with no amount to watch. The difference is then 0 whatever happens, and the row
    // rests on the returned value and the open panel.
    const Reading nothing = [] { return 0LL; };
    // The rows share one game and run in order, so some depend on the row before. Taking 500
    // screws acts but stops at zero, which gives -12 because the previous row added 12; coins
    // differ, as taking more than is held is refused outright. The second jump test is refused
    // because no frame runs after the first, which leaves the jump unfinished.
    const struct {
        const char* name;
        Command command;
        bool acts;
        Reading reading;
        long long change;
    } rows[] = {
        {"coins", [&] { return panel.OnClickAddCoin("250"); }, true, coins, 250},
        {"coins taken back", [&] { return panel.OnClickAddCoin("-50"); }, true, coins, -50},
        {"more coins taken than held", [&] { return panel.OnClickAddCoin("-100000"); }, false, coins, 0},
        {"coins beyond the cheat's range", [&] { return panel.OnClickAddCoin("1000001"); }, false, coins, 0},
        {"coins in words", [&] { return panel.OnClickAddCoin("ten"); }, false, coins, 0},
        {"coins with a fraction", [&] { return panel.OnClickAddCoin("1.5"); }, false, coins, 0},
        {"extra holes", [&] { return panel.OnClickBooster1("4"); }, true, holes, 4},
        {"hammers", [&] { return panel.OnClickBooster2("3"); }, true, hammers, 3},
        {"hammers, empty text", [&] { return panel.OnClickBooster2(""); }, false, hammers, 0},
        {"double boxes", [&] { return panel.OnClickBooster3("2"); }, true, boxes, 2},
        {"screws", [&] { return panel.OnClickscrew("12"); }, true, screws, 12},
        {"screws taken below none", [&] { return panel.OnClickscrew("-500"); }, true, screws, -12},
        {"a level of 0", [&] { return panel.OnClickLoadLevel("0"); }, false, level, 0},
        {"a level past the last", [&] { return panel.OnClickLoadLevel("10001"); }, false, level, 0},
        {"a level in hex", [&] { return panel.OnClickLoadLevel("0x10"); }, false, level, 0},
        {"the win, on the home", [&] { return panel.OnClickWin(); }, false, nothing, 0},
        {"the daily win, on the home", [&] { return panel.OnClickWinChallenge(); }, false, nothing, 0},
        {"a climb step, no board shown", [&] { return panel.LoseStep(); }, false, nothing, 0},
        {"a rank that is not a top three", [&] { return panel.ReachTop(3); }, false, nothing, 0},
        {"the jump test", [&] { return panel.OnClickJumpTest(); }, true, nothing, 0},
        {"the jump test in the air", [&] { return panel.OnClickJumpTest(); }, false, nothing, 0},
    };
    // Opened once ahead of the loop. The check inside then also shows that the commands in the
    // table which do act leave the panel open.
    CheatConsole::Instance()->OpenCheatPanel();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const long long before = row.reading();
        EXPECT_EQ(row.command(), row.acts);
        EXPECT_EQ(row.reading() - before, row.change);
        EXPECT_TRUE(CheatConsole::Instance()->IsPanelOpen()) << "a command that does nothing leaves the panel open";
    }
    // The crash-report test switches on and off again.
    EXPECT_FALSE(panel.IsCrashReportTestOn());
    // The returned true means that the toggle acted, not that the test is now on: switching off
    // returns true as well. The state has to be read from IsCrashReportTestOn.
    EXPECT_TRUE(panel.ToggleCrashReportTest());
    EXPECT_TRUE(panel.IsCrashReportTestOn());
    game.RunFrames(2);
    EXPECT_TRUE(panel.ToggleCrashReportTest());
    EXPECT_FALSE(panel.IsCrashReportTestOn());
    // The screen's form hides and shows again; the console stays.
    engine::GameObject* form = UIManager::Ins()->FormObject();
    ASSERT_NE(form, nullptr);
    // One command serves both ways, so it is called twice. Hiding shows as an alpha of 0 on the
    // form's CanvasGroup, and the second call must bring back the full 1.
    EXPECT_TRUE(panel.OnClickShowAndHideUI());
    EXPECT_FLOAT_EQ(form->GetComponent<engine::CanvasGroup>()->alpha, 0.0f);
    EXPECT_TRUE(panel.OnClickShowAndHideUI());
    EXPECT_FLOAT_EQ(form->GetComponent<engine::CanvasGroup>()->alpha, 1.0f);
}

// ---- the floating button, the panel over a level, the booster cheats ----

void Shot(GameHarness& game, const std::string& name) {
    const char* dir = std::getenv("GLASSPIN_SHOTS");
    if (dir && *dir) game.Screenshot(std::filesystem::path(dir) / (name + ".png"));
}

// Gives screen coordinates, which is what TapPoint and the drag path take, not the anchored canvas
// position. The object must have a RectTransform, as the result is used without a null check.
engine::Vector2 Centre(const engine::GameObject* go) {
    return go->GetComponent<engine::RectTransform>()->ScreenRect().Center();
}

// Stricter than comparing the scene id: the loader must exist and be idle, and the transition's
// object must be inactive again. A missing transition counts as not shown. Tests that go on to tap
// or take pictures thus start with the curtain gone.
bool SceneShown(SceneId id) {
    if (!SceneLoader::HasInstance() || SceneLoader::Ins()->IsLoading() || SceneLoader::Ins()->CurrentSceneId() != id)
        return false;
    const SceneTransition* curtain = SceneLoader::Ins()->transition;
    return curtain && !curtain->animatedObject->ActiveSelf();
}

// The saved level in play, its entry notices over.
bool InALevel(GameHarness& game) {
    // The boot may land in the level or on the home, so either ends the first wait. From the home
    // the level is loaded by hand, and the second wait covers both ways in. A false result means
    // that one of the waits ran out.
    if (!game.RunUntil([] { return SceneShown(SceneId::Game) || SceneShown(SceneId::Home); }, 120 * 15)) return false;
    if (!SceneShown(SceneId::Game)) SceneLoader::Ins()->LoadScene(SceneId::Game, SceneLoader::Mode::After);
    if (!game.RunUntil([] { return SceneShown(SceneId::Game); }, 120 * 15)) return false;
    return game.RunUntil(
        [&] {
            const auto* entry = game.World().FindObjectOfType<GameBootstrapper>();
            // The condition also acts: whenever a poll finds the unlock notice open, it taps the
            // notice away. Without this the notice would stay up and HasOpenPopup would keep the
            // wait from ending.
            if (UIManager::Ins()->IsPopupOpen(PopupId::UnlockFeature)) game.TapObject("ButtonTapToPlay");
            return entry && entry->IsEntryDone() && !UIManager::Ins()->HasOpenPopup();
        },
        120 * 20);
}

// A player with no climb in progress, for tests that need a level or the battle pass. The index is
// zero-based, so AtLevel(10) is the eleventh level.
GameData AtLevel(int levelIndex) {
    GameData d;
    d.levelIndex = levelIndex;
    d.lifeAmount = 5;
    d.coinAmount = 100;
    d.LastAppOpenTime({2026, 1, 5, 10, 0, 0});
    return d;
}

// Follows the button through one cycle of use: it fades at rest, opens the panel while invisible,
// returns when the panel closes, and fades again after a drag.
TEST(CheatConsoleTest, ATapOpensThePanelADragSnapsTheButtonAndItFadesWhenNotInUse) {
    test_support::TempFolder data{"glasspin_cheats_button"};
    Store(data.path, InAClimb());
    GameHarness game({data.path});
    game.Boot();
    ASSERT_TRUE(game.RunUntil([&] { return HomeReady(game); }, 120 * 15));
    CheatConsole* console = CheatConsole::Create();
    CheatButton* button = console->cheatButton.Get();
    ASSERT_NE(button, nullptr);
    game.RunFrames(1);
    EXPECT_FLOAT_EQ(button->Alpha(), 1.0f);
    Shot(game, "cheat_button_home");
    // Half a second of rest, then half a second of fading.
    game.RunSeconds(0.45);
    EXPECT_FLOAT_EQ(button->Alpha(), 1.0f);
    game.RunSeconds(0.3);
    EXPECT_GT(button->Alpha(), 0.0f);
    EXPECT_LT(button->Alpha(), 1.0f);
    game.RunSeconds(0.3);
    EXPECT_FLOAT_EQ(button->Alpha(), 0.0f);

    // Hidden, it still opens the panel where it stands.
    const engine::Vector2 at = Centre(button->gameObject());
    game.TapPoint(at);
    game.RunFrames(3);
    ASSERT_TRUE(console->IsPanelOpen());
    EXPECT_EQ(UIManager::Ins()->PopupOpenCount(), 1) << "the panel counts as an open popup";
    Shot(game, "cheat_panel_home");
    ASSERT_TRUE(game.TapObject("CheatClose"));
    game.RunFrames(3);
    EXPECT_FALSE(console->IsPanelOpen());
    EXPECT_EQ(UIManager::Ins()->PopupOpenCount(), 0);
    EXPECT_FLOAT_EQ(button->Alpha(), 1.0f) << "closing shows the button again";

    // A drag carries it and lets it snap 10 units inside the nearest edge; it opens nothing.
    const engine::Vector2 path[] = {at, {at.x + 60, at.y}, {300, 200}};
    // Drag queues the input and returns a frame count. After exactly that many frames the button
    // must still be held, and two more let the release through, so both sides of the release are
    // checked.
    const int released = engine::ScriptedInput::Drag(path, 20);
    game.RunFrames(released);
    EXPECT_TRUE(button->IsDragging());
    EXPECT_FLOAT_EQ(button->Alpha(), 1.0f);
    game.RunFrames(2);
    EXPECT_FALSE(button->IsDragging());
    EXPECT_FALSE(console->IsPanelOpen()) << "a drag never clicks";
    game.RunSeconds(0.2);
    engine::RectTransform* rect = button->rectTransform();
    // 300,200 on the 540x960 screen is (60, 280) in canvas units from the centre: the top is
    // nearest, 10 units inside it.
    EXPECT_NEAR(rect->AnchoredPosition().x, 60, 1.0f);
    EXPECT_NEAR(rect->AnchoredPosition().y, (1920 - rect->Size().y) / 2 - 10, 0.5f);
    // Long enough for the whole rest and fade, which take one second together.
    game.RunSeconds(1.1);
    EXPECT_FLOAT_EQ(button->Alpha(), 0.0f) << "the snap fades it again";
}

// One level is played from the booster cheats to the win, in that order, because the boosters
// refuse once the level has ended.
TEST(CheatConsoleTest, OverALevelThePanelHoldsTheBoardAndTheBoosterCheatsUseTheBoardWithoutSpending) {
    test_support::TempFolder data{"glasspin_cheats_game"};
    Store(data.path, AtLevel(10));
    GameHarness game({data.path});
    game.Boot();
    CheatConsole* console = CheatConsole::Create();
    ASSERT_TRUE(InALevel(game));
    game.RunFrames(2);
    CheatBoosterConsole* boosters = console->boosterConsole.Get();
    ASSERT_NE(boosters, nullptr);
    EXPECT_TRUE(boosters->gameObject()->ActiveSelf()) << "shown over a level in play";
    Shot(game, "cheat_boosters_game");

    GameData& d = DataManager::Ins()->gameData;
    const int holes = d.extraHoleAmount, hammers = d.breakGlassAmount;
    CoreManager* core = CoreManager::Ins();
    // Counted before the tap, since the number of open holes depends on the level. The cheat must
    // add one to the board while the player's own stock stays the same.
    const std::size_t open = core->holes_on_board.size();
    ASSERT_TRUE(game.TapObject("CheatExtraHole"));
    game.RunFrames(3);
    EXPECT_EQ(core->holes_on_board.size(), open + 1);
    EXPECT_EQ(d.extraHoleAmount, holes) << "the cheat spends nothing";
    ASSERT_TRUE(game.TapObject("CheatBreakGlass"));
    game.RunFrames(3);
    auto* hammer = game.World().FindObjectOfType<ButtonBreakGlass>();
    ASSERT_NE(hammer, nullptr);
    EXPECT_TRUE(hammer->isExecuting);
    EXPECT_FALSE(boosters->BreakGlass()) << "already armed";
    // The hammer is called off before it breaks anything. The unchanged count that follows
    // therefore covers arming and cancelling.
    hammer->OnClickTerminate();
    game.RunFrames(3);
    EXPECT_EQ(d.breakGlassAmount, hammers);
    // Whether a pair can be used depends on the level, so the test accepts both answers. It is
    // read before the call because a successful call uses it up: if it was true, DualBoxes must
    // act and IsDualBoxes must be set; if false, the call must be refused.
    const bool pairAvailable = core->IsDualBoxAvailable();
    EXPECT_EQ(boosters->DualBoxes(), pairAvailable);
    EXPECT_TRUE(core->IsDualBoxes || !pairAvailable);
    EXPECT_FALSE(core->IsDualBoxAvailable()) << "one pair a level";

    // The open panel is a popup to the board: it hides the strip and the countdown waits.
    console->OpenCheatPanel();
    game.RunFrames(2);
    EXPECT_TRUE(UIManager::Ins()->HasOpenPopup());
    EXPECT_FALSE(boosters->gameObject()->ActiveSelf());
    EXPECT_TRUE(console->Panel()->CanWin());
    Shot(game, "cheat_panel_game");

    // The panel's win opens the win popup and closes the panel; the strip stays away.
    ASSERT_TRUE(game.TapObject("CheatWin"));
    game.RunFrames(3);
    EXPECT_FALSE(console->IsPanelOpen());
    ASSERT_TRUE(FormGame::Ins()->popupWin->IsOpen());
    EXPECT_EQ(UIManager::Ins()->PopupOpenCount(), 1) << "the win popup only";
    // Both values are taken after the win and before the repeated attempts, so a second award
    // would show as a difference. The pass may not exist in this run, in which case the 0 is not
    // compared.
    const int waiting = BattlePassManager::Instance() ? BattlePassManager::Instance()->battlePassSaveModel.waitingPoint : 0;
    const int streak = DataManager::Ins()->gameData.wslWinAmount;
    EXPECT_FALSE(console->Panel()->OnClickWin()) << "the level is won already";
    // Even with the popup out of the way, a won level is not won twice.
    FormGame::Ins()->popupWin->gameObject()->SetActive(false);
    EXPECT_FALSE(console->Panel()->OnClickWin());
    // The refused win must not bring back the popup that was just switched off.
    EXPECT_FALSE(FormGame::Ins()->popupWin->gameObject()->ActiveSelf());
    EXPECT_EQ(DataManager::Ins()->gameData.wslWinAmount, streak);
    if (BattlePassManager::Instance()) {
        EXPECT_EQ(BattlePassManager::Instance()->battlePassSaveModel.waitingPoint, waiting);
    }
    game.RunFrames(2);
    EXPECT_FALSE(boosters->gameObject()->ActiveSelf());
    EXPECT_FALSE(boosters->ExtraHole()) << "the level has ended";
}

// Goes through the input field and the button instead of calling OnClickLoadLevel, so the wiring
// between them is tested too. The typed 12 is stored as index 11.
TEST(CheatConsoleTest, ALevelLoadedUnderTheOpenPanelIsHeldByItToo) {
    test_support::TempFolder data{"glasspin_cheats_load"};
    Store(data.path, InAClimb());
    GameHarness game({data.path});
    game.Boot();
    ASSERT_TRUE(game.RunUntil([&] { return HomeReady(game); }, 120 * 15));
    CheatConsole* console = CheatConsole::Create();
    console->OpenCheatPanel();
    CheatPanel* panel = console->Panel();
    panel->levelInputField->SetText("12");
    ASSERT_TRUE(game.TapObject("CheatLevelButton"));
    ASSERT_TRUE(game.RunUntil([] { return SceneShown(SceneId::Game); }, 120 * 15));
    game.RunFrames(2);
    EXPECT_TRUE(console->IsPanelOpen());
    EXPECT_EQ(DataManager::Ins()->gameData.levelIndex, 11);
    // At least one, not exactly one, as the level may open a notice of its own while the panel is
    // up.
    EXPECT_GE(UIManager::Ins()->PopupOpenCount(), 1) << "the new scene's popup service counts the panel";
    console->CloseCheatPanel();
    game.RunFrames(1);
    // Fails only when two or more popups are open after the panel has closed. One may remain, such
    // as the notices that InALevel taps away.
    EXPECT_FALSE(UIManager::Ins()->HasOpenPopup() && UIManager::Ins()->PopupOpenCount() > 1);
}

// ---- the daily challenge ----

TEST(CheatConsoleTest, TheDailyWinClearsEveryLayerLeftAndWinsOnce) {
    test_support::TempFolder data{"glasspin_cheats_daily"};
    Store(data.path, DailyPlayer());
    GameHarness game({data.path, kDailyStart, "off"});
    game.Boot();
    ASSERT_TRUE(game.RunUntil([&] { return HomeReady(game) && !UIManager::Ins()->IsBlocking(); }, 120 * 15));
    CheatConsole* console = CheatConsole::Create();
    CheatPanel* panel = console->Panel();
    EXPECT_FALSE(panel->OnClickWinChallenge()) << "only in the daily challenge";
    // Chosen before the scene is loaded. The same day, 12, is looked up among the completed days
    // at the end.
    DataManager::Ins()->dailyChallengeDay = 12;
    SceneLoader::Ins()->LoadScene(SceneId::DailyChallenge, SceneLoader::Mode::After);
    ASSERT_TRUE(game.RunUntil(
        [] { return SceneShown(SceneId::DailyChallenge) && DCLevelManager::HasInstance() && DCLevelManager::Ins()->Enabled(); },
        120 * 15));
    Board* board = Board::Ins();
    // With a single layer the test could not tell clearing the current layer from clearing those
    // still left.
    ASSERT_GE(board->Layers().size(), 2u) << "a stage of several layers";
    console->OpenCheatPanel();
    game.RunFrames(2);
    EXPECT_TRUE(CheatPanel::CanWinChallenge());
    Shot(game, "cheat_panel_daily");
    ASSERT_TRUE(game.TapObject("CheatWinDaily"));
    game.RunFrames(2);
    EXPECT_FALSE(console->IsPanelOpen());
    // The win is not declared yet at this point, as the wait for IsWon follows. The command is
    // refused here because the layers are already cleared, and again at the end because the level
    // is won.
    EXPECT_FALSE(panel->OnClickWinChallenge()) << "nothing is left to clear";
    ASSERT_TRUE(game.RunUntil([] { return DCLevelManager::Ins()->IsWon(); }, 120 * 5));
    EXPECT_EQ(board->CurrentLayerIndex(), 0);
    const auto& days = DataManager::Ins()->gameData.dcCompletedDays;
    // Exactly one entry: the win was recorded, and the repeated calls did not record it twice.
    EXPECT_EQ(std::count(days.begin(), days.end(), 12), 1);
    EXPECT_FALSE(panel->OnClickWinChallenge()) << "a won level is not won again";
}

// ---- the battle pass's test steps ----

const char* kPassSeason = R"({"id":7,"name":"Test","des":"","duartion":30,"timeBreak":2,"goldExchange":0,
 "listBattlePassModel":[
  {"id":0,"requestValue":5,"listFreeItem":[{"itemValue1":50,"itemValue2":0,"bonusItemTypes":5}],
   "listVipItem":[{"itemValue1":100,"itemValue2":0,"bonusItemTypes":5}]},
  {"id":1,"requestValue":0,"listFreeItem":[{"itemValue1":1,"itemValue2":0,"bonusItemTypes":1}],
   "listVipItem":[{"itemValue1":150,"itemValue2":0,"bonusItemTypes":5}]}],
 "battlePassBankModel":{"requestVaue":100,"maxValue":250}})";

// Covers the pass before its record is loaded, while a season runs, and when the season ends. The
// season used has two tiers, asking 5 and 0 points.
TEST(CheatConsoleTest, ThePassStepsGoThroughThePassOnceItsRecordIsLoaded) {
    test_support::TempFolder data{"glasspin_cheats_pass"};
    {
        // The inner scope closes the stream, so the complete file is on disk before the game boots
        // and reads it.
        std::ofstream out(data.path / "remote_config.json");
        out << R"({"battle_pass_config_data":{"battlePassConfig":[{"status":1,"levelRequest":1}]},"battle_pass_prize_data":)"
            << kPassSeason << "}";
    }
    Store(data.path, AtLevel(20));
    GameHarness game({data.path});
    game.Boot();
    CheatConsole* console = CheatConsole::Create();
    CheatPanel* panel = console->Panel();
    BattlePassManager* pass = nullptr;
    // The condition also stores the pointer, so the test stops as soon as the manager exists. That
    // is early enough to catch it before its record is loaded.
    ASSERT_TRUE(game.RunUntil([&] { return (pass = BattlePassManager::Instance()) != nullptr; }, 120 * 5));
    ASSERT_FALSE(pass->isLoaded) << "the record loads after the remote read";
    EXPECT_FALSE(CheatPanel::CanUsePass());
    EXPECT_FALSE(panel->Add10PointFlyPass()) << "before the load a change would be lost";
    EXPECT_EQ(pass->battlePassSaveModel.totalPoint, 0);
    ASSERT_TRUE(game.RunUntil([&] { return pass->isLoaded; }, 120 * 15));
    game.RunSeconds(1.5);  // the first season check
    BattlePassSaveModel& r = pass->battlePassSaveModel;
    ASSERT_EQ(r.status, 0);
    // Each row goes on from the one before. The first 10 points pay the 5 of tier 0 and leave 5
    // towards tier 1; the next 10 make 15 of 30. Finishing moves passID to 2, past the last tier,
    // and adds no points.
    const struct {
        const char* button;
        int passID, numbPoint, totalPoint;
    } steps[] = {
        {"CheatPassPoints", 1, 5, 10},   // tier 0 (5) passed; tier 1, authored as 0, asks 30
        {"CheatPassPoints", 1, 15, 20},
        {"CheatPassFinish", 2, 15, 20},  // every tier completed
    };
    ASSERT_TRUE(HomeReady(game));
    console->OpenCheatPanel();
    game.RunFrames(2);
    Shot(game, "cheat_panel_pass");
    for (const auto& step : steps) {
        SCOPED_TRACE(step.button);
        ASSERT_TRUE(game.TapObject(step.button));
        game.RunFrames(3);
        EXPECT_EQ(r.passID, step.passID);
        EXPECT_EQ(r.numbPoint, step.numbPoint);
        EXPECT_EQ(r.totalPoint, step.totalPoint);
    }
    EXPECT_EQ(pass->Season().Tier(1)->requestValue, kZeroRequirementPatch);
    // The season ends today and the next one starts tomorrow: a break; the next one is due today.
    ASSERT_TRUE(panel->EndFlyPassAndWaiting());
    EXPECT_EQ(r.status, 1);
    // Read between the two steps, so that the last check shows the second step has not moved on to
    // a new season while rewards wait.
    const int season = r.season;
    ASSERT_TRUE(panel->EndFlyPassAndNext());
    // Two free rewards are claimable: the pass waits for their claim before its new season.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.season, season);
}

}  // namespace
}  // namespace glasspin
