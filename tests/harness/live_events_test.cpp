/*
 * Drives the home screen of a headless game through its two timed events, a win ladder and a
 * weekly screw collection, and checks the saved record, the popups and the input blocker. Most
 * tests write a player record as JSON into a temp folder, boot a harness on that folder at a
 * chosen clock time, and let the home start sequence run while a helper taps away whatever waits
 * for input. Expected coins and milestones are worked out from the live game config, so the
 * harness must be booted before those helpers are called. A few plain tests check the date and
 * label rules without a harness.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/particle_emitter.hpp"
#include "engine/storage/player_prefs.hpp"
#include "engine/ui/button.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_data.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/popup_id.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/scene_transition.hpp"
#include "game/core/ui_manager.hpp"
#include "game/events/screw_collection/button_sc.hpp"
#include "game/events/screw_collection/sc_manager.hpp"
#include "game/events/screw_collection/sc_progress.hpp"
#include "game/events/win_streak/button_wsl.hpp"
#include "game/events/win_streak/popup_wsl.hpp"
#include "game/events/win_streak/wsl_manager.hpp"
#include "game/home/form_home.hpp"
#include "game/home/gift_box_reward_cinematic.hpp"
#include "game/home/home_bootstrapper.hpp"
#include "game/home/level_progress.hpp"
#include "game/home/reward_cinematic.hpp"
#include "game/screw/level_result_handover.hpp"
#include "tests/harness/claim_records.hpp"
#include "tests/harness/flow_support.hpp"
#include "tests/harness/game_harness.hpp"

using glasspin::DataManager;
using glasspin::GameData;
using glasspin::harness::GameHarness;
using namespace glasspin::flow;

namespace {

// 5 January 2026 is a Monday, at 10:00 here. The weekly tests depend on that weekday: the
// collection's next reset falls on 12 January at midnight, six days and 14 hours later.
const engine::DateTime kMonday{2026, 1, 5, 10, 0, 0};

// Gives a reference to the record the running game itself uses, so a test that assigns through it
// changes live state at once. Nothing reaches storage until the game or the test saves.
GameData& Record() { return DataManager::Ins()->gameData; }
const glasspin::GameConfig& Config() { return glasspin::GameManager::Ins()->Config(); }

// Taps whatever a show or popup of the start sequence waits for.
void TapThrough(GameHarness& game) {
    // Each lookup may come back null, because a cinematic need not exist on every frame, so the
    // pointer is checked before use. The gift box is tapped only once its claim button is
    // interactable; until then the call does nothing and the next frame tries again.
    auto* gift = Find<glasspin::GiftBoxRewardCinematic>(game);
    if (gift && gift->claimButton && gift->claimButton->interactable && gift->IsShowing()) game.TapObject("GiftBoxClaim");
    auto* show = Find<glasspin::RewardCinematic>(game);
    if (show && show->IsShowing()) game.TapObject("RewardClaim");
    if (glasspin::UIManager::Ins()->IsPopupOpen(glasspin::PopupId::SCIntroduce)) game.TapObject("ButtonIntroduceOk");
}

// Runs the home start sequence to its end, tapping through its shows.
bool RunHome(GameHarness& game, int seconds = 30) {
    // The sequence is watched only after the curtain has opened. A test that has already waited
    // for the curtain can call this too and simply picks up the sequence where it stands.
    if (!game.RunUntil([&] { return CurtainOpen(game); }, 120 * 10)) return false;
    auto* entry = Find<glasspin::HomeBootstrapper>(game);
    if (!entry) return false;
    // The budget is counted at 120 frames a second, so the default 30 seconds allow 3600 frames.
    // Tapping goes before the frame, letting that frame react to the tap. A sequence that hangs
    // uses up the budget and returns false instead of blocking the run.
    for (int frame = 0; frame < 120 * seconds && !entry->IsDone(); ++frame) {
        TapThrough(game);
        game.RunFrames(1);
    }
    return entry->IsDone();
}

// A player past both unlocks, the ladder opened before, both periods running.
GameData Veteran() { return glasspin::harness::LiveEventsVeteran(kMonday); }

// The screen of the shots: 540x960, or 1080x1920 with GLASSPIN_SHOTS_LARGE set.
glasspin::harness::HarnessOptions Screen(const std::filesystem::path& dir, engine::DateTime start) {
    // Only the presence of the variable matters, not its value. Tests that take no part in the
    // main shots build their options directly and keep the harness's default size.
    glasspin::harness::HarnessOptions options{dir, start};
    if (std::getenv("GLASSPIN_SHOTS_LARGE")) {
        options.width = 1080;
        options.height = 1920;
    }
    return options;
}

// Added to the shot names so that a large run does not overwrite the pictures of a small one.
std::string Size() { return std::getenv("GLASSPIN_SHOTS_LARGE") ? "_1080" : "_540"; }

class LiveEventsTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so tests don't see each other's saves, while
    // several harnesses started inside one test share this folder and thereby act as restarts of
    // the same game.
    test_support::TempFolder data{"glasspin_live_events"};
};

// ---- rules ----

TEST(WinStreakRules, APeriodEndsAtItsHoursFromMidnightAndAShortOneStillLastsItsHours) {
    // The end is midnight of the current day plus the hours, unless that is not later than now;
    // then it is now plus the hours. From 23:30, 48 hours lead to midnight on the 7th, but 1 hour
    // would give 01:00, long past, so 00:30 the next day is used. The 20:00 case with 20 hours
    // lands exactly on now and must count as past. 12 hours from 10:00 end at noon, two hours on.
    const struct {
        engine::DateTime now;
        int hours;
        engine::DateTime end;
    } cases[] = {
        {{2026, 1, 5, 23, 30}, 48, {2026, 1, 7}},         // 24.5 hours on
        {{2026, 1, 5, 0, 0}, 24, {2026, 1, 6}},
        {{2026, 1, 5, 23, 30}, 1, {2026, 1, 6, 0, 30}},   // shorter than the day's rest
        {{2026, 1, 5, 20, 0}, 20, {2026, 1, 6, 16, 0}},
        {{2026, 1, 5, 10, 0}, 12, {2026, 1, 5, 12, 0}},
    };
    for (const auto& c : cases) {
        const engine::DateTime end = glasspin::WSLManager::PeriodEnd(c.now, c.hours);
        EXPECT_EQ(end.Ticks(), c.end.Ticks()) << c.hours << " h from " << c.now.Hour() << ":" << c.now.Minute();
        // With the hours used here the minimum is 1, so the check asks for at least one hour of
        // running time in each case.
        EXPECT_GE((end - c.now).TotalHours(), std::min(c.hours, 1)) << "never over before it begins";
    }
}

TEST(WinStreakRules, LabelsAndCountdown) {
    using glasspin::PopupWSL;
    // Parts that are zero are left out: 7200 seconds give no minutes, and 0 seconds give an empty
    // text.
    EXPECT_EQ(PopupWSL::GetDurationString(7200), "2h");
    EXPECT_EQ(PopupWSL::GetDurationString(150), "2m30s");
    EXPECT_EQ(PopupWSL::GetDurationString(5400), "1h30m");
    EXPECT_EQ(PopupWSL::GetDurationString(0), "");
    EXPECT_EQ(PopupWSL::AmountText(0, 50), "50");
    EXPECT_EQ(PopupWSL::AmountText(3, 2), "x2");
    // The collection's format differs from the ladder's: its parts are spaced, and a text ending
    // in minutes keeps a trailing space. The comparison is exact, so trimming that space would
    // fail here.
    EXPECT_EQ(glasspin::SCProgress::FromSecondsToDuratonString(5400), "1h 30m ");
    EXPECT_EQ(glasspin::SCProgress::FromSecondsToDuratonString(90), "1m 30s");
    EXPECT_EQ(glasspin::SCCountdown::Text(engine::TimeSpan(0, 0, 42)), "42s");
    EXPECT_EQ(glasspin::SCCountdown::Text(engine::TimeSpan(0, 0, 0)), "END");
}

// The result must lie strictly after the given time. Monday at 00:00 therefore yields the Monday a
// week later, not itself, which would end a week at the moment it starts.
TEST(ScrewCollectionRules, TheWeekEndsAtTheNextMondayMidnight) {
    using glasspin::SCManager;
    const struct {
        engine::DateTime now;
        engine::DateTime end;
    } cases[] = {
        {{2026, 1, 5, 10, 0}, {2026, 1, 12}},   // Monday: a week on
        {{2026, 1, 5, 0, 0}, {2026, 1, 12}},
        {{2026, 1, 11, 23, 59}, {2026, 1, 12}}, // Sunday: the next day
        {{2026, 1, 8, 12, 0}, {2026, 1, 12}},
    };
    for (const auto& c : cases) EXPECT_EQ(SCManager::GetStartOfNextMonday(c.now).Ticks(), c.end.Ticks());
}

// ---- the ladder ----

TEST_F(LiveEventsTest, StreakCountsAcrossWinsALossAPeriodEndAndANewPeriod) {
    StoreText(data.path, Veteran().ToJson());
    {
        // The inner scope destroys this harness before the second one boots on the same folder, so
        // the later visit can learn of the first only through what was saved.
        GameHarness game({data.path, kMonday});
        game.Boot();
        ASSERT_TRUE(RunHome(game));
        auto& handover = glasspin::LevelResultHandover::Current();
        EXPECT_EQ(handover.CountStreakWin(45), 1);
        EXPECT_EQ(handover.CountStreakWin(45), 2);
        EXPECT_EQ(handover.CountStreakWin(Config().wslEnableLevel - 2), std::nullopt) << "below the ladder's level";
        // Gives the reset something to clear and something to keep: the shown count must drop to 0
        // along with the real one, while the claimed step stays at 1, so a chest already taken is
        // not due again after a loss.
        Record().wslCollectedWinAmount = 1;
        Record().wslWinAmountHome = 2;
        handover.ResetStreak();  // the lose flow's give-up with its reset
        EXPECT_EQ(Record().wslWinAmount, 0);
        EXPECT_EQ(Record().wslWinAmountHome, 0);
        EXPECT_EQ(Record().wslWinAmountPopup, 0);
        EXPECT_EQ(Record().wslCollectedWinAmount, 1) << "claimed chests stay claimed";
        EXPECT_EQ(handover.CountStreakWin(45), 1);
        // A completed ladder counts nothing more.
        Record().wslWinAmount = Config().wslReward.StepAmount();
        EXPECT_EQ(handover.CountStreakWin(45), std::nullopt);
        // Shown and real count are equal and no chest is claimed, so the period end below has no
        // count left to play. -1 is the value for nothing claimed, and the new period must carry
        // it too.
        Record().wslWinAmount = 2;
        Record().wslWinAmountHome = 2;
        Record().wslCollectedWinAmount = -1;

        // The period ends while the home is shown: the button goes that frame, a new one starts.
        auto* button = Find<glasspin::ButtonWSL>(game);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->gameObject()->ActiveSelf());
        // Moves the clock to Tuesday 17:00, past the end of the record's period, without leaving
        // the home. The button pointer was taken beforehand because the object is about to be
        // switched off.
        glasspin::GameManager::Ins()->SetStartupTime(kMonday.AddHours(31));
        game.RunFrames(2);
        EXPECT_FALSE(button->gameObject()->ActiveSelf());
        EXPECT_EQ(Record().wslWinAmount, 0);
        EXPECT_EQ(Record().wslCollectedWinAmount, -1);
        // While this flag is set, wins are not counted, although the new period is already
        // running. The next home visit clears it, which the second half of the test confirms.
        EXPECT_TRUE(Record().isDelayNewWS);
        EXPECT_GT(Record().WSLResetTime(), glasspin::GameManager::Ins()->Now());
        EXPECT_EQ(handover.CountStreakWin(45), std::nullopt) << "the win after a renewal waits for the next visit";
        DataManager::Ins()->SaveData();
    }
    // The next home visit shows the new ladder at 0 and counts again.
    GameHarness game({data.path, kMonday.AddHours(32)});
    game.Boot();
    ASSERT_TRUE(RunHome(game));
    EXPECT_FALSE(Record().isDelayNewWS);
    auto* button = Find<glasspin::ButtonWSL>(game);
    ASSERT_TRUE(button && button->gameObject()->ActiveSelf());
    EXPECT_EQ(glasspin::LevelResultHandover::Current().CountStreakWin(45), 1);
}

TEST_F(LiveEventsTest, AChestReachedByThePeriodsLastWinIsStillPaid) {
    GameData record = Veteran();
    record.wslWinAmount = 3;  // a chest step
    record.wslWinAmountHome = 2;
    // The period was over an hour before boot, with win 3 counted but not yet shown on the home.
    // The renewal has to set the reward aside before it clears the counts, or the chest would be
    // lost.
    record.WSLResetTime(kMonday.AddHours(-1));
    StoreText(data.path, record.ToJson());
    GameHarness game({data.path, kMonday});
    game.Boot();
    const int coins = 100;
    ASSERT_TRUE(RunHome(game));
    // The ladder is looked up by win count, and a step without a chest may give null, hence the
    // check before its rewards are read.
    const glasspin::WSLRewardSetConfig* chest = Config().wslReward[3];
    ASSERT_NE(chest, nullptr);
    int paid = 0;
    for (const auto& r : chest->rewards)
        if (r.type == glasspin::WSLRewardType::Coin) paid += r.amount;
    // The opening balance of 100 plus the chest's coin entries exactly; a second payment or a lost
    // one would both show here.
    EXPECT_EQ(Record().coinAmount, coins + paid);
    EXPECT_TRUE(Record().wslChestOwed.empty());
    EXPECT_EQ(Record().wslWinAmount, 0) << "the new period starts from zero";
    EXPECT_EQ(glasspin::UIManager::Ins()->BlockCount(), 0);
}

GameData ChestDue() { return glasspin::harness::LadderChestDue(kMonday); }

// The balances a test expects after a chest; 100 coins is what the harness's players start with.
struct Expected {
    int coins = 100;
    int extraHoles = 0;
};

// Adds the step's coins and extra holes to the starting balances and passes over other reward
// types. The step must be one that has a chest, since the lookup is dereferenced directly, and the
// config must be loaded.
Expected AfterChest(int step) {
    Expected e;
    e.extraHoles = GameData{}.extraHoleAmount;
    for (const auto& r : Config().wslReward[step]->rewards) {
        if (r.type == glasspin::WSLRewardType::Coin) e.coins += r.amount;
        if (r.type == glasspin::WSLRewardType::ExtraHole) e.extraHoles += r.amount;
    }
    return e;
}

TEST_F(LiveEventsTest, TheLadderCountsClimbsAndPaysItsChestOnceWithTheBlockerAlwaysLowered) {
    StoreText(data.path, ChestDue().ToJson());
    GameHarness game(Screen(data.path, kMonday));
    game.Boot();
    ASSERT_TRUE(game.RunUntil([&] { return CurtainOpen(game); }, 120 * 10));
    auto* button = Find<glasspin::ButtonWSL>(game);
    ASSERT_NE(button, nullptr);
    // Taps stay blocked from the start of the count until the ladder opens.
    ASSERT_TRUE(game.RunUntil([&] { return !button->IsNextStreakAnimationComplete(); }, 120 * 5));
    EXPECT_TRUE(glasspin::UIManager::Ins()->IsBlocking());
    game.RunSeconds(0.9);
    Shot(game, "wsl_button_count" + Size());
    ASSERT_TRUE(game.RunUntil([&] { return glasspin::UIManager::Ins()->IsPopupOpen(glasspin::PopupId::WSL); }, 120 * 5));
    EXPECT_EQ(Record().wslWinAmountHome, 5);
    game.RunSeconds(2.0);
    Shot(game, "wsl_popup_climb" + Size());
    auto* gift = Find<glasspin::GiftBoxRewardCinematic>(game);
    ASSERT_TRUE(game.RunUntil([&] { return gift->IsShowing(); }, 120 * 5));
    // Taken and saved before anything of it is credited.
    EXPECT_EQ(Record().wslCollectedWinAmount, 5);
    EXPECT_FALSE(Record().wslChestOwed.empty());
    // Reads the stored text, not the record in memory, which shows that the claim was really saved
    // by the time the gift box appears.
    EXPECT_NE(engine::PlayerPrefs::GetString(DataManager::Key).find("\"wslCollectedWinAmount\":5"), std::string::npos);
    ASSERT_TRUE(RunHome(game));
    const Expected e = AfterChest(5);
    EXPECT_EQ(Record().coinAmount, e.coins);
    EXPECT_EQ(Record().extraHoleAmount, e.extraHoles);
    EXPECT_EQ(Record().wslWinAmountPopup, 5);
    // The blocker is a count, so 0 proves that each raise was matched by a lowering; a mere check
    // for a closed popup would miss a leftover one.
    EXPECT_EQ(glasspin::UIManager::Ins()->BlockCount(), 0);
    EXPECT_FALSE(glasspin::WSLManager::CanClaimReward());
    // Opening the ladder again pays nothing more.
    ASSERT_TRUE(game.TapObject("ButtonWSL"));
    // Three seconds give the reopened ladder time to start another claim if it were going to, so
    // the checks below mean more than a look at the first frame.
    game.RunSeconds(3.0);
    Shot(game, "wsl_popup" + Size());
    EXPECT_FALSE(gift->IsShowing());
    EXPECT_EQ(Record().coinAmount, e.coins);
    ASSERT_TRUE(game.TapObject("ButtonClose"));
    game.RunSeconds(0.5);
    EXPECT_FALSE(glasspin::UIManager::Ins()->IsPopupOpen(glasspin::PopupId::WSL));
    EXPECT_EQ(glasspin::UIManager::Ins()->BlockCount(), 0);
}

TEST_F(LiveEventsTest, APeriodEndingDuringTheSequenceStillLowersTheBlockerAndPaysTheChest) {
    StoreText(data.path, ChestDue().ToJson());
    // Starts half a minute before the 30-hour mark, so the old period is still running when the
    // sequence begins and the ladder's count can start.
    GameHarness game({data.path, kMonday.AddHours(30).AddSeconds(-30)});
    game.Boot();
    ASSERT_TRUE(game.RunUntil([&] { return CurtainOpen(game); }, 120 * 10));
    auto* button = Find<glasspin::ButtonWSL>(game);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return !button->IsNextStreakAnimationComplete(); }, 120 * 5));
    // The clock jumps past the period end while the count is playing and the blocker is up. The
    // renewal then clears the win count beneath the running sequence, which still has to finish,
    // pay step 5 and release the input.
    glasspin::GameManager::Ins()->SetStartupTime(kMonday.AddHours(31));
    ASSERT_TRUE(RunHome(game));
    EXPECT_EQ(glasspin::UIManager::Ins()->BlockCount(), 0);
    EXPECT_EQ(Record().coinAmount, AfterChest(5).coins);
    EXPECT_TRUE(Record().wslChestOwed.empty());
    EXPECT_EQ(Record().wslWinAmount, 0);
}

// ---- the collection ----

int MilestoneCoins(int from, int to) {
    // Sums the half-open range from `from` up to but not including `to`, so equal bounds give 0.
    // Milestones that pay something other than coins add nothing.
    int coins = 0;
    const auto& m = Config().scConfig.RewardConfigs;
    for (int i = from; i < to; ++i)
        if (m[static_cast<std::size_t>(i)].RewardType == glasspin::SCRewardType::Coin)
            coins += m[static_cast<std::size_t>(i)].RewardAmount;
    return coins;
}

// Counts `gain` into the milestones from (index, counted) as the home's count does.
void CountInto(int& index, int& counted, int& coins, int gain) {
    // A model of the count to compare the game with. Were the first two milestones to need 40 and
    // 60 screws, 10 counted and a gain of 50 would make 60: the first is passed, 20 remain and the
    // index moves by one. Reaching a milestone exactly passes it, and after the last one the rest
    // simply stays in `counted`. Coins are added to the running total, not replaced.
    const auto& m = Config().scConfig.RewardConfigs;
    int pending = counted + gain;
    const int before = index;
    while (index < static_cast<int>(m.size()) && pending >= m[static_cast<std::size_t>(index)].ScrewCount)
        pending -= m[static_cast<std::size_t>(index++)].ScrewCount;
    counted = pending;
    coins += MilestoneCoins(before, index);
}

TEST_F(LiveEventsTest, TheCollectionCountsOverAWeekWithItsResetAndPaysEachMilestoneOnce) {
    GameData record = Veteran();
    record.SCResetTime(engine::DateTime{2024, 3, 19});  // never run: the first visit starts a week
    record.isFirstTimeOpenSC = true;
    StoreText(data.path, record.ToJson());
    int coins = 100;
    int index = 0;
    int counted = 0;
    // Monday, Wednesday, Sunday just before midnight, and the next Monday after the reset.
    const engine::DateTime visits[] = {kMonday, kMonday.AddDays(2), kMonday.AddDays(6).AddHours(13.9),
                                       kMonday.AddDays(7).AddHours(-9)};
    const int gains[] = {40, 45, 200, 0};
    for (int day = 0; day < 4; ++day) {
        SCOPED_TRACE("visit " + std::to_string(day));
        // A new harness for each visit acts as a restart, so progress passes from day to day
        // through the save alone.
        GameHarness game({data.path, visits[day]});
        game.Boot();
        ASSERT_TRUE(RunHome(game));
        EXPECT_FALSE(Record().isShowIntroduceSC) << "shown once, cleared when it opened";
        // The count took everything pending, milestone by milestone, each paid once.
        EXPECT_EQ(Record().scScrewCollecting, 0);
        EXPECT_EQ(Record().scRewardIndex, index);
        EXPECT_EQ(Record().scScrewCollected, counted);
        EXPECT_EQ(Record().coinAmount, coins);
        EXPECT_TRUE(Record().scRewardOwed.empty());
        EXPECT_EQ(glasspin::UIManager::Ins()->BlockCount(), 0);
        if (day == 1) Shot(game, "sc_button" + Size());
        if (day == 3) {
            // The visit on the 12th is already in the new week, so the next reset is the 19th.
            EXPECT_EQ(Record().SCResetTime().Ticks(), engine::DateTime(2026, 1, 19).Ticks());
            break;
        }
        if (gains[day] > 0) {
            EXPECT_EQ(glasspin::LevelResultHandover::Current().AddScrewsToCollection(45, gains[day]), gains[day]);
        }
        if (day == 2) {
            // Won just before the reset and counted only after it: they open the new week.
            index = 0;
            counted = 0;
        }
        CountInto(index, counted, coins, gains[day]);
        DataManager::Ins()->SaveData();
    }
}

TEST_F(LiveEventsTest, BelowTheUnlockNoScrewsAreAddedAndTheButtonHides) {
    GameData record = Veteran();
    record.levelIndex = 20;
    StoreText(data.path, record.ToJson());
    GameHarness game({data.path, kMonday});
    game.Boot();
    ASSERT_TRUE(RunHome(game));
    EXPECT_EQ(Find<glasspin::ButtonSC>(game), nullptr) << "the entry hides itself";
    const int enable = Config().scConfig.EnableLevel;
    // The level passed in is a zero-based index, so `enable - 1` is the first one that counts and
    // `enable - 2` is still too low. The record stays at index 20 throughout, which shows that the
    // argument decides and not the player's saved level.
    EXPECT_EQ(glasspin::LevelResultHandover::Current().AddScrewsToCollection(enable - 2, 30), std::nullopt);
    EXPECT_EQ(Record().scScrewCollecting, 0);
    EXPECT_EQ(glasspin::LevelResultHandover::Current().AddScrewsToCollection(enable - 1, 30), 30);
    EXPECT_EQ(Record().scScrewCollecting, 30);
}

GameData ScrewsPending(int screws) { return glasspin::harness::ScrewsPending(screws, kMonday); }

TEST_F(LiveEventsTest, TheMilestoneIndexMovesOnAndIsSavedBeforeItsShowCredits) {
    StoreText(data.path, ScrewsPending(1000).ToJson());
    GameHarness game(Screen(data.path, kMonday));
    game.Boot();
    ASSERT_TRUE(game.RunUntil([&] { return CurtainOpen(game); }, 120 * 10));
    auto* show = glasspin::FormHome::Ins()->RewardCinematic();
    ASSERT_TRUE(game.RunUntil([&] { return show->IsShowing(); }, 120 * 10));
    const int first = Config().scConfig.RewardConfigs[0].ScrewCount;
    // By the time the show appears, the milestone is already passed, its screws are taken from the
    // pending ones and its reward is listed as owed. Of the 1000 pending, only the first
    // milestone's share is gone, so milestones are handled one at a time.
    EXPECT_EQ(Record().scRewardIndex, 1);
    EXPECT_EQ(Record().scScrewCollecting, 1000 - first);
    EXPECT_EQ(Record().scRewardOwed.size(), 1u);
    EXPECT_NE(engine::PlayerPrefs::GetString(DataManager::Key).find("\"scRewardIndex\":1"), std::string::npos);
    // The popup's bar shows the record and cannot start a second count of it.
    auto* bar = Find<glasspin::ButtonSC>(game)->progress.Get();
    // The count belongs to whoever began it, known by address. `&game` merely stands for some
    // other owner and is refused, while the bar already holding the count may ask again and
    // succeed.
    EXPECT_FALSE(glasspin::SCManager::TryBeginCount(&game)) << "one count at a time";
    EXPECT_TRUE(glasspin::SCManager::TryBeginCount(bar));
    game.RunSeconds(0.6);
    Shot(game, "sc_reward_show" + Size());
}

TEST_F(LiveEventsTest, AScrewParticleThatNeverArrivesCannotLeaveTheBlockerRaised) {
    StoreText(data.path, ScrewsPending(10).ToJson());
    GameHarness game({data.path, kMonday});
    game.Boot();
    ASSERT_TRUE(game.RunUntil([&] { return CurtainOpen(game); }, 120 * 10));
    auto* button = Find<glasspin::ButtonSC>(game);
    ASSERT_NE(button, nullptr);
    // No screw ever flies: the first-particle event never comes.
    engine::ParticleEmitter* screws = button->progress->screwPi.Get();
    ASSERT_NE(screws, nullptr);
    // Has to be set after the curtain opens, when the button exists, and before the count releases
    // its screws. The sequence must then end without the arrival event, within the shorter budget
    // of 15 seconds.
    screws->settings.count = 0;
    ASSERT_TRUE(RunHome(game, 15));
    EXPECT_EQ(glasspin::UIManager::Ins()->BlockCount(), 0);
    // The 10 screws are still counted in full, so the bookkeeping does not hang on the particles.
    EXPECT_EQ(Record().scScrewCollected, 10);
    EXPECT_EQ(Record().scScrewCollecting, 0);
}

// ---- both events in the start sequence ----

TEST_F(LiveEventsTest, TheHomeSequenceRunsTheLadderThenTheIntroductionThenTheCount) {
    // Gives every step of the sequence something to do at once: a new level for the path, a due
    // chest, an unseen introduction and 30 pending screws.
    GameData record = ChestDue();
    record.isNewLevelAnimation = true;
    record.levelIndex = 46;
    record.scScrewCollecting = 30;
    record.isShowIntroduceSC = true;
    record.isFirstTimeOpenSC = true;
    StoreText(data.path, record.ToJson());
    GameHarness game(Screen(data.path, kMonday));
    game.Boot();
    ASSERT_TRUE(game.RunUntil([&] { return CurtainOpen(game); }, 120 * 10));
    auto* entry = Find<glasspin::HomeBootstrapper>(game);
    auto* path = Find<glasspin::LevelProgress>(game);
    auto* gift = Find<glasspin::GiftBoxRewardCinematic>(game);
    auto* sc = Find<glasspin::ButtonSC>(game);
    std::vector<std::string> order;
    int introFrames = 0;
    // Each step noted when it first shows.
    auto note = [&](const std::string& what) {
        // Keeps only the first sighting of each step, so a step lasting hundreds of frames adds
        // one entry.
        if (std::find(order.begin(), order.end(), what) == order.end()) order.push_back(what);
    };
    // The state is read before the taps, so a popup is noted before a tap can close it. Two steps
    // that first show in the same frame are noted in the order of the checks below.
    for (int frame = 0; frame < 120 * 40 && !entry->IsDone(); ++frame) {
        if (!path->IsNextLevelAnimationComplete()) note("path");
        if (glasspin::UIManager::Ins()->IsPopupOpen(glasspin::PopupId::WSL)) note("ladder");
        if (gift->IsShowing()) note("chest");
        if (glasspin::UIManager::Ins()->IsPopupOpen(glasspin::PopupId::SCIntroduce)) {
            note("introduction");
            if (++introFrames == 60) Shot(game, "sc_introduce" + Size());
        }
        if (!sc->IsCollectComplete()) note("count");
        TapThrough(game);
        game.RunFrames(1);
    }
    ASSERT_TRUE(entry->IsDone());
    const std::vector<std::string> expected{"path", "ladder", "chest", "introduction", "count"};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(glasspin::UIManager::Ins()->BlockCount(), 0);
    // The milestone list opens from the entry, with its tutorial the first time.
    ASSERT_TRUE(game.TapObject("ButtonSC"));
    game.RunSeconds(0.8);
    EXPECT_TRUE(glasspin::UIManager::Ins()->IsPopupOpen(glasspin::PopupId::SC));
    Shot(game, "sc_popup_tutorial" + Size());
    // On the first opening the tutorial lies over the list and is tapped away before the list
    // itself is captured and closed.
    ASSERT_TRUE(game.TapObject("ButtonTapToContinue"));
    game.RunSeconds(0.3);
    Shot(game, "sc_popup" + Size());
    ASSERT_TRUE(game.TapObject("ButtonClose"));
    game.RunSeconds(0.5);
    EXPECT_FALSE(glasspin::UIManager::Ins()->IsPopupOpen(glasspin::PopupId::SC));
    EXPECT_EQ(glasspin::UIManager::Ins()->BlockCount(), 0);
    // All 30 screws remain as progress, so they did not reach the first milestone, and the
    // ladder's claimed step is unaffected by the collection's count.
    EXPECT_EQ(Record().scScrewCollected, 30);
    EXPECT_EQ(Record().wslCollectedWinAmount, 5);
}

}  // namespace

