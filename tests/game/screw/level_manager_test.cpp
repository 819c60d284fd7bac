/*
 * Checks how the level manager picks a template for a level, finds it again for a replay, falls
 * back when it fails and moves on after a win. The manager, the data manager, the ads manager and
 * the ad network are shared instances, so a test sets up whatever it reads before it acts. In a
 * play, StartLevelIndex turns the saved level and the last main position into a start index,
 * ChooseTemplate turns that into a template, OnLevelStarted remembers the template's main
 * position, and NextLevel clears it again. The interstitial rules are checked both as a table and
 * through NextLevel.
 */
#include "game/screw/level_manager.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "engine/core/random.hpp"
#include "game/screw/level_data.hpp"
#include "tests/game/core/captured_log.hpp"
#include "tests/game/screw/screen_test_support.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using glasspin::InterstitialKind;
using glasspin::LevelChoice;
using glasspin::LevelListKind;
using glasspin::LevelManager;

class LevelManagerTest : public glasspin::testing::ScreenTest {
protected:
    // Rewrites all three lists on the shared manager and returns it, so a test that changes a list
    // must call this first and change it afterwards. The names cover the special positions:
    // "main/a" is in the hard list but sits at main position 0, and "extra/n" is in the normal
    // list but not in the main one, so its main position is -1.
    LevelManager& Lists() {
        LevelManager* manager = LevelManager::Ins();
        manager->level_list_AssetsData.level_list = {"main/a", "main/b", "main/c", "main/d", "main/e"};
        manager->normalLevel_AssetsData.level_list = {"main/b", "main/d", "extra/n"};
        manager->hardlLevel_AssetsData.level_list = {"main/c", "main/e", "main/a"};
        return *manager;
    }
    // Stands in for the rule that says which levels are hard. Indexes 7 and 8 both lie past the
    // five main entries, so 7 draws from the hard list and 8 from the normal one.
    static bool HardAtSeven(int levelIndex) { return levelIndex == 7; }
};

// One level to start. A null name marks a row whose template is drawn: the list is then checked,
// but not which template came out of it.
struct ChoiceCase {
    int levelIndex;
    // The main position left behind by the play before, or -1 when there is none.
    int playingLevelindex;
    std::uint64_t seed;
    LevelListKind list;
    const char* name;
    int playingAfter;  // -2: whatever the draw's main position is
};

TEST_F(LevelManagerTest, ChoosesTheTemplateAndReplaysItByItsMainPosition) {
    LevelManager& manager = Lists();
    const ChoiceCase cases[] = {
        // Inside the main list: that level, and again on a replay.
        {0, 0, 1, LevelListKind::Main, "main/a", 0},
        {3, 3, 1, LevelListKind::Main, "main/d", 3},
        {4, -1, 1, LevelListKind::Main, "main/e", 4},
        // Past it on a hard level: a hard template, kept by its main position unless that is 0.
        {7, -1, 1, LevelListKind::Hard, nullptr, -2},
        {7, -1, 2, LevelListKind::Hard, nullptr, -2},
        {7, -1, 3, LevelListKind::Hard, nullptr, -2},
        // Past it on a normal level: a normal template, drawn anew when it is not in the main list.
        {8, -1, 1, LevelListKind::Normal, nullptr, -2},
        {8, -1, 2, LevelListKind::Normal, nullptr, -2},
        {8, -1, 3, LevelListKind::Normal, nullptr, -2},
    };
    std::set<std::string> drawnHard, drawnNormal;
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.levelIndex) + " seed " + std::to_string(c.seed));
        engine::Random random(c.seed);
        const int start = manager.StartLevelIndex(c.levelIndex, c.playingLevelindex);
        EXPECT_EQ(start, c.levelIndex) << "a first play, or a level inside the main list";
        const std::optional<LevelChoice> choice = manager.ChooseTemplate(start, HardAtSeven, random);
        ASSERT_TRUE(choice);
        EXPECT_EQ(choice->list, c.list);
        if (c.name) {
            EXPECT_EQ(choice->name, c.name);
        }
        // The position is looked up in the main list whichever list the template came from:
        // "main/c" drawn as a hard level carries 2, and "extra/n" carries -1.
        EXPECT_EQ(choice->playingLevelindex, manager.MainPosition(choice->name));
        if (c.playingAfter != -2) {
            EXPECT_EQ(choice->playingLevelindex, c.playingAfter);
        }
        (c.list == LevelListKind::Hard ? drawnHard : drawnNormal).insert(choice->name);

        // The replay: the controller starts again with what this play left behind.
        const int replay = manager.StartLevelIndex(c.levelIndex, choice->playingLevelindex);
        // A position of 0 or below cannot stand for a replay, so the start index stays the level
        // itself. After "main/c" at level 7 the replay starts from 2; after "main/a" it starts
        // from 7 and draws again.
        const bool redraws = choice->playingLevelindex <= 0;
        EXPECT_EQ(replay, redraws ? c.levelIndex : choice->playingLevelindex);
        // Another seed than the first play's, so that the same name coming back below rests on the
        // main position and not on a repeated draw.
        engine::Random other(c.seed + 100);
        const auto again = manager.ChooseTemplate(replay, HardAtSeven, other);
        ASSERT_TRUE(again);
        if (!redraws) {
            EXPECT_EQ(again->name, choice->name);
            // A template first drawn as hard or normal comes back as a Main choice, because the
            // replay index now falls inside the main list: 2 gives "main/c" directly.
            EXPECT_EQ(again->list, LevelListKind::Main);
            EXPECT_EQ(again->playingLevelindex, choice->playingLevelindex);
        }
    }
    EXPECT_GE(drawnHard.size(), 2u) << "the seeds draw more than one template";
    EXPECT_GE(drawnNormal.size(), 2u);
}

// With one entry per list the draw is certain: level 7 must get "main/a" at position 0, and level
// 8 must get "extra/n" at -1. Neither position is above 0, so StartLevelIndex returns the level
// itself both times.
TEST_F(LevelManagerTest, ATemplateAtMainPositionZeroOrOutsideTheMainListIsDrawnAgainOnAReplay) {
    LevelManager& manager = Lists();
    manager.hardlLevel_AssetsData.level_list = {"main/a"};
    manager.normalLevel_AssetsData.level_list = {"extra/n"};
    engine::Random random(5);
    for (int level : {7, 8}) {
        const auto choice = manager.ChooseTemplate(level, HardAtSeven, random);
        ASSERT_TRUE(choice);
        EXPECT_EQ(choice->playingLevelindex, level == 7 ? 0 : -1);
        EXPECT_EQ(manager.StartLevelIndex(level, choice->playingLevelindex), level);
    }
}

// The main list keeps its five entries, so index 7 still lies past it and needs the emptied hard
// list. The result is an empty optional, which a caller has to check before using it. The log line
// counts levels from 1, hence level 8 for index 7.
TEST_F(LevelManagerTest, AnEmptyListPastTheMainListIsLoggedAndChoosesNothing) {
    LevelManager& manager = Lists();
    manager.hardlLevel_AssetsData.level_list.clear();
    glasspin::testing::CapturedLog log;
    engine::Random random(1);
    EXPECT_FALSE(manager.ChooseTemplate(7, HardAtSeven, random));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "No hard level to draw for level 8"), 1);
}

TEST_F(LevelManagerTest, AFailedTemplateFallsBackNearestFirstAndEachOtherTemplateOnce) {
    LevelManager& manager = Lists();
    engine::Random random(3);
    auto names = [](const std::vector<LevelChoice>& choices) {
        std::vector<std::string> out;
        for (const LevelChoice& c : choices) out.push_back(c.name);
        return out;
    };
    // A main level: the main levels after it first, then from the start, then what the other
    // lists add (only "extra/n", drawn outside the main list).
    const auto main = manager.FallbackChoices(LevelChoice{LevelListKind::Main, 2, "main/c", 2}, random);
    // The failed template is at position 2, so the order runs 3, 4 and then wraps to 0, 1, leaving
    // out 2 itself. The hard list adds nothing because its three names are already in the main
    // list.
    EXPECT_EQ(names(main), (std::vector<std::string>{"main/d", "main/e", "main/a", "main/b", "extra/n"}));
    EXPECT_EQ(main[0].list, LevelListKind::Main);
    EXPECT_EQ(main[0].playingLevelindex, 3);
    EXPECT_EQ(main.back().list, LevelListKind::Normal);
    EXPECT_EQ(main.back().playingLevelindex, -1);

    // A drawn hard level: the rest of the hard list first, every template once.
    const auto hard = manager.FallbackChoices(LevelChoice{LevelListKind::Hard, 1, "main/e", 4}, random);
    // Five entries that also form a set of five names mean that no template is repeated. The
    // failed "main/e" is missing, and the two hard entries in front are what remains of that list,
    // in an order the test leaves open.
    ASSERT_EQ(hard.size(), 5u);
    EXPECT_EQ(hard[0].list, LevelListKind::Hard);
    EXPECT_EQ(hard[1].list, LevelListKind::Hard);
    const std::vector<std::string> all = names(hard);
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()),
              (std::set<std::string>{"main/a", "main/b", "main/c", "main/d", "extra/n"}));

    // Nothing chosen at all: every template.
    EXPECT_EQ(manager.FallbackChoices(std::nullopt, random).size(), 6u);
}

TEST_F(LevelManagerTest, ReadsTheListsAndRefusesABadFileWithOneLine) {
    test_support::TempFolder folder("glasspin_lists");
    // Writes to the same path each time, so the second call replaces the good file with the bad
    // one.
    const auto write = [&](const std::string& text) {
        const auto path = folder.path / "lists.json";
        std::ofstream(path) << text;
        return path;
    };
    LevelManager* manager = LevelManager::Ins();
    ASSERT_TRUE(manager->LoadLists(write(R"({"main": ["main/level_001", "main/level_002"],
        "normal": ["main/level_002"], "hard": ["main/level_001"]})")));
    EXPECT_EQ(manager->level_list_AssetsData.level_list,
              (std::vector<std::string>{"main/level_001", "main/level_002"}));
    EXPECT_EQ(manager->hardlLevel_AssetsData.level_list, std::vector<std::string>{"main/level_001"});

    // Captured from here on, so the single error counted below belongs to the second load.
    glasspin::testing::CapturedLog log;
    // The "hard" list is missing, which refuses the file as a whole. The lists of the earlier good
    // load are dropped too, so a failed reload leaves the manager without lists, not with the old
    // ones.
    EXPECT_FALSE(manager->LoadLists(write(R"({"main": ["main/level_001"], "normal": ["main/level_001"]})")));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_FALSE(manager->HasLists());
    EXPECT_TRUE(manager->hardlLevel_AssetsData.level_list.empty());
}

// Past the main list a level is drawn from the normal or the hard list, and an empty one chooses
// nothing, so the shipped content needs entries in both.
TEST_F(LevelManagerTest, TheShippedListsLoad) {
    LevelManager* manager = LevelManager::Ins();
    manager->contentDir = glasspin::testing::ShippedContentFolder();
    ASSERT_TRUE(manager->LoadLists());
    EXPECT_FALSE(manager->normalLevel_AssetsData.level_list.empty());
    EXPECT_FALSE(manager->hardlLevel_AssetsData.level_list.empty());
}

// ---- the next level ----

TEST_F(LevelManagerTest, AWinGoesToTheGameBelowTheHomeLevelAndHomeFromIt) {
    struct Row {
        int won;
        const char* scene;
    };
    // The scene is decided by the raised index: winning 8 gives 9 and stays in the game, while
    // winning 9 gives 10 and goes home.
    for (const Row& row : {Row{0, "Game"}, Row{8, "Game"}, Row{9, "Home"}, Row{30, "Home"}}) {
        SCOPED_TRACE(row.won);
        // Runs the fixture's teardown and setup by hand between rows, since the checks below
        // expect exactly one scene load per row.
        TearDown();
        SetUp();
        Record().levelIndex = row.won;
        // A leftover replay position. NextLevel must reset it to -1, or the next level would start
        // as a replay of main position 4.
        glasspin::DataManager::Ins()->playingLevelindex = 4;
        LevelManager::NextLevel();
        EXPECT_EQ(Record().levelIndex, row.won + 1);
        EXPECT_TRUE(Record().isNewLevelAnimation);
        EXPECT_EQ(glasspin::DataManager::Ins()->playingLevelindex, -1);
        Seconds(1.0);
        EXPECT_EQ(loads[row.scene], 1);
        EXPECT_EQ(loads["Game"] + loads["Home"], 1);
    }
}

// Passing true tells NextLevel that the index was raised before the call. Raising it again would
// give 10, skip a level and load Home instead of Game.
TEST_F(LevelManagerTest, ALevelRaisedAlreadyByASaveIsNotRaisedAgain) {
    Record().levelIndex = 9;
    LevelManager::NextLevel(true);
    EXPECT_EQ(Record().levelIndex, 9);
    EXPECT_TRUE(Record().isNewLevelAnimation);
    Seconds(1.0);
    EXPECT_EQ(loads["Game"], 1) << "the already raised index 9 is still below the home level";
}

TEST_F(LevelManagerTest, TheWinInterstitialIsAskedWithTheRaisedIndex) {
    // Interstitials from level 11: winning level 10 (index 9) reaches level 11 and can show one.
    StartAds();
    struct Row {
        int won;
        bool shown;
    };
    // Winning index 8 reaches index 9, which is level 10 and one short of the limit; winning 9
    // reaches index 10, which is level 11. Asking with the index before the raise would fail the
    // middle row.
    for (const Row& row : {Row{8, false}, Row{9, true}, Row{14, true}}) {
        SCOPED_TRACE(row.won);
        // Both cappings start each row below 0, which counts as run out, so the level alone
        // decides whether the ad is shown.
        glasspin::AdsManager::Ins()->interstitialTimeCounter = -1;
        glasspin::AdsManager::Ins()->interstitialRewardedTimeCounter = -1;
        // The ad network's log is shared and is not emptied between rows, so the count before the
        // win is kept and the difference is compared.
        const std::size_t shows =
            engine::AdNetwork::Instance().Entries(engine::AdKind::Interstitial, engine::AdLogAction::Show).size();
        loads.clear();
        Record().levelIndex = row.won;
        LevelManager::NextLevel();
        Seconds(10.0);
        EXPECT_EQ(engine::AdNetwork::Instance().Entries(engine::AdKind::Interstitial, engine::AdLogAction::Show).size(),
                  shows + (row.shown ? 1 : 0));
        const auto shown = Events("ad_inter_show");
        if (row.shown) {
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown.back()["params"]["placement"], "win_level");
        }
        EXPECT_EQ(loads["Game"] + loads["Home"], 1) << "the next scene follows the interstitial";
    }
}

struct DueCase {
    InterstitialKind kind;
    int levelIndex;
    float capping;
    float rewardedCapping;
    int counter;  // of the kind's results since the last interstitial
    bool due;
};

// Once the level is reached, there are two ways to be due. Either both cappings are below 0, or
// the rewarded one is and the kind's count is a positive multiple of 2. With 30 seconds of capping
// left, a count of 2 is due, but 0 and 3 are not.
TEST_F(LevelManagerTest, AnInterstitialIsDueFromItsLevelOnceTheCappingHasRunOutOrTheCountIsDue) {
    // Authored: from level 11, every second result of a kind.
    const DueCase cases[] = {
        {InterstitialKind::Win, 9, -1, -1, 0, false},
        {InterstitialKind::Win, 10, -1, -1, 0, true},
        {InterstitialKind::Win, 10, 30, -1, 0, false},
        {InterstitialKind::Win, 10, 30, -1, 2, true},
        {InterstitialKind::Win, 10, 30, -1, 3, false},
        {InterstitialKind::Win, 10, -1, 20, 2, false},  // the rewarded capping also holds the count
        {InterstitialKind::Win, 9, 30, -1, 2, false},
        {InterstitialKind::Lose, 10, 30, -1, 4, true},
        {InterstitialKind::Lose, 10, 0, -1, 1, false},  // a capping of 0 never runs out
        {InterstitialKind::Leave, 12, 30, -1, 2, true},
        {InterstitialKind::Leave, 12, -1, -1, 0, true},
    };
    glasspin::AdsManager& ads = *glasspin::AdsManager::Ins();
    for (const DueCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.levelIndex) + " counter " + std::to_string(c.counter));
        ads.interstitialTimeCounter = c.capping;
        ads.interstitialRewardedTimeCounter = c.rewardedCapping;
        // The counters of the other two kinds stay at 0, so a check that read the wrong one would
        // miss the rows that are due by their count alone.
        ads.interstitialWinCount = c.kind == InterstitialKind::Win ? c.counter : 0;
        ads.interstitialLoseCount = c.kind == InterstitialKind::Lose ? c.counter : 0;
        ads.interstitialLeaveCount = c.kind == InterstitialKind::Leave ? c.counter : 0;
        EXPECT_EQ(LevelManager::IsInterstitialDue(c.kind, c.levelIndex, Cfg(), ads), c.due);
        Record().levelIndex = c.levelIndex;
        // The same rule through the helpers without arguments, which take the level from the saved
        // record; that is why the record is set just before. They must agree with the direct call.
        const bool viaRecord = c.kind == InterstitialKind::Win    ? LevelManager::IsWinInterstitial()
                               : c.kind == InterstitialKind::Lose ? LevelManager::IsLoseInterstitial()
                                                                  : LevelManager::IsLeaveInterstitial();
        EXPECT_EQ(viaRecord, c.due);
    }
}

}  // namespace

namespace {

// The saved level index 7 and the template position 4 differ on purpose, so that a mix-up shows.
// The position goes to the data manager and the log line, while the event reports 7 + 1 = 8.
// StartLevelIndex without arguments then returns 4, so the replay gets the same template.
TEST_F(LevelManagerTest, AStartedLevelIsRememberedForAReplayAndReportedAsThePlayersLevel) {
    LevelManager& manager = Lists();
    Record().levelIndex = 7;
    Record().daysPlayedAmount = 3;
    glasspin::testing::CapturedLog log;
    // A replay past the main list: the template is loaded by its main position 4.
    const auto choice = manager.ChooseTemplate(4);
    ASSERT_TRUE(choice);
    LevelManager::OnLevelStarted(*choice);
    EXPECT_EQ(glasspin::DataManager::Ins()->playingLevelindex, 4);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "CurrentLevel: 4"), 1);
    const auto started = Events("level_start");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]["params"]["level"], "8") << "the saved level, not the template's position";
    EXPECT_EQ(started[0]["params"]["day"], "3");
    EXPECT_EQ(manager.StartLevelIndex(), 4);
}

}  // namespace
