/*
 * Boots the whole game in a harness on a record written beforehand, drives the battle pass by
 * taps, direct calls and moved clocks, and checks the result in memory and in the stored record. A
 * test writes its remote values and player record first, then builds the game, because the game
 * reads them while it starts. It then waits for the home scene, then for the pass values, and only
 * then opens a screen. Waits are counted in frames at 120 a second, so a bound of 120 * 3 is three
 * seconds. The store and analytics services are shared by the whole process, so purchases are
 * reset around the tests and reports are counted from a mark. Some tests need no game and call the
 * season parser and the static helpers directly.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/analytics_service.hpp"
#include "engine/platform/store_service.hpp"
#include "engine/storage/key_value_store.hpp"
#include "engine/storage/player_prefs.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/text.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/date_time_utils.hpp"
#include "game/core/game_data.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/scene_transition.hpp"
#include "game/core/ui_manager.hpp"
#include "game/events/battle_pass/battle_pass_claims.hpp"
#include "game/events/battle_pass/battle_pass_countdown.hpp"
#include "game/events/battle_pass/battle_pass_end_game_ui.hpp"
#include "game/events/battle_pass/battle_pass_manager.hpp"
#include "game/events/battle_pass/battle_pass_screen.hpp"
#include "game/events/battle_pass/home_battle_pass_ui.hpp"
#include "engine/anim/skeleton_animation.hpp"
#include "game/home/form_home.hpp"
#include "game/home/reward_cinematic.hpp"
#include "game/screw/form_game.hpp"
#include "game/screw/game_screen.hpp"
#include "game/screw/popup_win.hpp"
#include "tests/harness/claim_records.hpp"
#include "tests/harness/game_harness.hpp"

using glasspin::BattlePassManager;
using glasspin::BattlePassSaveModel;
using glasspin::BattlePassSeasonStatus;
using glasspin::DataManager;
using glasspin::GameData;
using glasspin::harness::GameHarness;
using glasspin::harness::HarnessOptions;
using glasspin::harness::kTestSeason;
using glasspin::harness::PassPlayer;
using glasspin::harness::PassSeason;
using glasspin::harness::StoreRecord;
using glasspin::harness::WritePassRemote;
namespace DateTimeUtils = glasspin::DateTimeUtils;

namespace {

// The clock every booted game here starts on. It is ten in the morning and not midnight, so a
// check against kStart.Date() shows that a season begins at the start of its day and not at the
// moment of the boot.
const engine::DateTime kStart{2026, 1, 5, 10, 0, 0};

// Moves the trusted clock to `t`.
void SetNow(engine::DateTime t) {
    // The startup time is shifted by the gap between the target and the present reading, so the
    // time already run since the boot stays counted. If the clock reads 10:00:05 and the target is
    // 10:01:05, the startup time moves on by 60 seconds.
    glasspin::GameManager* gm = glasspin::GameManager::Ins();
    gm->SetStartupTime(gm->startupTime + (t - gm->Now()));
}

// Parses the record afresh from PlayerPrefs and does not look at the manager's model. An
// expectation on this value therefore proves that a change was written, while one on
// battlePassSaveModel proves only that it was made in memory.
BattlePassSaveModel StoredPass() {
    BattlePassSaveModel r;
    std::string error;
    r.FromJson(engine::PlayerPrefs::GetString(BattlePassManager::DATA_BATTLE_PASS_SAVED), error);
    return r;
}

// A text that is no date becomes a default DateTime, so a bad date in the record fails the
// comparison with the expected day and does not stop the test.
engine::DateTime Parse(const std::string& text) { return DateTimeUtils::TryParse(text).value_or(engine::DateTime{}); }

// The home counts as ready when its scene is active, the curtain of the scene change is gone and
// nothing blocks input, so a tap sent next can reach a button. A missing loader, curtain or UI
// manager reads as not ready, which lets this be polled from the first frame of a boot.
bool HomeReady(GameHarness& game) {
    if (game.World().ActiveScene().Name() != "Home" || !glasspin::SceneLoader::HasInstance()) return false;
    const glasspin::SceneTransition* curtain = glasspin::SceneLoader::Ins()->transition;
    if (!curtain || curtain->animatedObject->ActiveSelf()) return false;
    return glasspin::UIManager::HasInstance() && !glasspin::UIManager::Ins()->IsBlocking();
}

// The manager is looked up once, before the wait, so call this after HomeReady has held and the
// manager exists. With no manager the condition stays false and the call returns false when its
// ten seconds run out.
bool PassReady(GameHarness& game) {
    BattlePassManager* pass = BattlePassManager::Instance();
    return game.RunUntil([&] { return pass && pass->isGetRemoteConfig; }, 120 * 10);
}

// Screenshots are off unless GLASSPIN_SHOTS holds a folder name; unset and empty both mean none.
// No expectation depends on them, so a plain run passes through these calls without effect.
void Shot(GameHarness& game, const std::string& name) {
    const char* dir = std::getenv("GLASSPIN_SHOTS");
    if (dir && *dir) game.Screenshot(std::filesystem::path(dir) / (name + ".png"));
}

// Each boot gets its own data folder and the common start time. The mere presence of
// GLASSPIN_SHOTS_LARGE selects 1080 by 1920, whatever its value; otherwise the harness keeps its
// own default size.
HarnessOptions Options(const std::filesystem::path& dir) {
    HarnessOptions options{dir, kStart};
    if (std::getenv("GLASSPIN_SHOTS_LARGE")) {
        options.width = 1080;
        options.height = 1920;
    }
    return options;
}

// Tests the same variable as Options, so the name of a picture matches the size it was taken at
// and both sets can lie in one folder. Change the two together.
std::string Suffix() { return std::getenv("GLASSPIN_SHOTS_LARGE") ? "_1080" : "_540"; }

// The store service outlives each game, so a script or a purchase log left by one test would be
// seen by the next; it is reset on both sides. The folder is a member and the game a local of the
// test body, so the game is destroyed before its folder is.
class BattlePassTest : public ::testing::Test {
protected:
    void SetUp() override { engine::StoreService::Instance().Reset(); }
    void TearDown() override { engine::StoreService::Instance().Reset(); }
    test_support::TempFolder data{"glasspin_pass"};
};

// No test season is written here, so the test checks only which windows open and not tiers or
// rewards. With finishedTut false the home button leads to the rules first, which is the path
// under test.
TEST_F(BattlePassTest, TheHomeButtonThePassScreenAndTheRulesPopupWorkByTaps) {
    BattlePassSaveModel pass = PassSeason(kStart);
    pass.finishedTut = false;
    // passID is the index of the tier in progress and so also the number of finished tiers: 3
    // means tiers 0 to 2 are done, with 2 points towards tier 3. Tier 0's free reward is already
    // taken, so the picture of the screen shows rows in several states.
    pass.passID = 3;
    pass.numbPoint = 2;
    pass.freeBonusClaimed = {0};
    StoreRecord(data.path, PassPlayer(30), &pass);
    GameHarness game(Options(data.path));
    game.Boot();
    ASSERT_TRUE(game.RunUntil([&] { return HomeReady(game); }, 120 * 10));
    ASSERT_TRUE(PassReady(game));
    game.RunSeconds(1.0);
    glasspin::HomeBattlePassUI* button = glasspin::HomeBattlePassUI::Instance();
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isUnlock);
    Shot(game, "pass_home" + Suffix());

    // The first tap opens the rules; closing them marks the tutorial done and opens the screen.
    ASSERT_TRUE(game.TapObject("ButtonBattlePass"));
    game.RunSeconds(4.5);
    ASSERT_NE(glasspin::PopupBattlePassInfo::Instance(), nullptr);
    Shot(game, "pass_rules" + Suffix());
    ASSERT_TRUE(game.TapObject("ButtonPassInfoClose"));
    game.RunSeconds(1.5);
    EXPECT_TRUE(BattlePassManager::Instance()->battlePassSaveModel.finishedTut);
    ASSERT_NE(glasspin::PopupBattlePassController::Instance(), nullptr);
    Shot(game, "pass_screen" + Suffix());
}

// Boots at home with the pass read in and its start-up season check done.
void BootHome(GameHarness& game) {
    // The order matters: PassReady reads the manager only once, so the home must stand first. The
    // last 1.2 seconds give the season check at start-up time to run before a test reads or
    // changes the record.
    game.Boot();
    ASSERT_TRUE(game.RunUntil([&] { return HomeReady(game); }, 120 * 10));
    ASSERT_TRUE(PassReady(game));
    game.RunSeconds(1.2);
}

// Walks one record through a whole cycle by moving the clock. From 5 January the season ends on 4
// February after 30 days, and the next one starts on 6 February after a break of 2 days.
TEST_F(BattlePassTest, SeasonStartRunningBreakAndNextSeasonFollowTheTrustedClock) {
    WritePassRemote(data.path);
    StoreRecord(data.path, PassPlayer(20), nullptr);
    GameHarness game(Options(data.path));
    BootHome(game);
    BattlePassManager* pass = BattlePassManager::Instance();
    // A reference to the live model and not a copy: later checks see what the manager changed, and
    // the test's own writes act on the manager's state.
    BattlePassSaveModel& r = pass->battlePassSaveModel;
    // A new player's first season, from 00:00 today, saved at once.
    EXPECT_EQ(r.season, 2);
    EXPECT_EQ(r.Status(), BattlePassSeasonStatus::SeasonRunning);
    EXPECT_EQ(Parse(r.startBattlePassDay), kStart.Date());
    EXPECT_EQ(StoredPass().startBattlePassDay, r.startBattlePassDay);
    const engine::DateTime end = Parse(r.endBattlePassDay);
    const engine::DateTime next = Parse(r.nextBattlePassDay);
    EXPECT_EQ(end, kStart.Date() + engine::TimeSpan::FromDays(30));
    EXPECT_EQ(next, end + engine::TimeSpan::FromDays(2));
    // The points serve as a mark: they must still be 2 while the season is kept, and they turn to
    // 0 only when a new season replaces the record.
    r.numbPoint = 2;

    // The last second of the season still counts as running: the break is not skipped.
    SetNow(end - engine::TimeSpan::FromSeconds(0.4));
    // The remaining time is rounded up: 0.4 seconds left reads as 1. If it were cut down to 0, the
    // season would look finished while it still runs.
    EXPECT_EQ(pass->GetRemainEventTime(), 1);
    pass->CheckBattlePassData();
    EXPECT_EQ(r.season, 2);
    EXPECT_EQ(r.Status(), BattlePassSeasonStatus::SeasonRunning);

    // One second into a break of 2 days leaves 172800 - 1 = 172799 seconds. No frame runs between
    // these lines, so the change to the break and its saving happen within the calls themselves
    // and do not wait for an update.
    SetNow(end + engine::TimeSpan::FromSeconds(1));
    EXPECT_EQ(pass->GetRemainEventTime(), 2 * 86400 - 1);
    EXPECT_EQ(r.Status(), BattlePassSeasonStatus::SeasonBreak);
    EXPECT_EQ(StoredPass().status, 1) << "the break is saved when it begins";

    // A clock gone back before the season start leaves the season as it is.
    SetNow(kStart - engine::TimeSpan::FromDays(3));
    // The clock now reads 2 January, before the season's start on the 5th. The time left must stay
    // positive, and the check must neither start a season nor take the record back from the break
    // to running.
    EXPECT_GT(pass->GetRemainEventTime(), 0);
    pass->CheckBattlePassData();
    EXPECT_EQ(r.season, 2);
    EXPECT_EQ(r.numbPoint, 2);
    EXPECT_EQ(r.Status(), BattlePassSeasonStatus::SeasonBreak);

    // The next season's start: nothing to claim, so a new season begins from that day.
    SetNow(next + engine::TimeSpan::FromHours(5));
    // The clock stands at 05:00 on 6 February, yet the new season is dated from 00:00 of that day,
    // so a late check does not shift the calendar by its hours.
    pass->CheckBattlePassData();
    EXPECT_EQ(r.season, 3);
    EXPECT_EQ(r.numbPoint, 0);
    EXPECT_EQ(r.Status(), BattlePassSeasonStatus::SeasonRunning);
    EXPECT_EQ(Parse(r.startBattlePassDay), next.Date());
    EXPECT_EQ(StoredPass().season, 3);

    // With a reward left and the next start passed, the season waits for the claim.
    r.passID = 1;
    // One finished tier whose reward is unclaimed is enough to hold the change back. The season
    // number stays 3 and the status says that the next one is due, so the reward is not wiped
    // together with the old record.
    SetNow(Parse(r.nextBattlePassDay) + engine::TimeSpan::FromSeconds(10));
    pass->CheckBattlePassData();
    EXPECT_EQ(r.season, 3);
    EXPECT_EQ(r.Status(), BattlePassSeasonStatus::NextSeasonDue);
}

// The saved start is 12 January while the clock reads the 5th. A negative age must not be taken
// for an expired or missing season, so progress, number and start date all have to come through
// the start-up check unchanged.
TEST_F(BattlePassTest, AStartDateAheadOfTheClockNeverWipesARunningSeason) {
    WritePassRemote(data.path);
    // Saved while the device clock ran a week ahead; now the clock reads earlier.
    BattlePassSaveModel saved = PassSeason(kStart + engine::TimeSpan::FromDays(7));
    saved.passID = 1;
    saved.numbPoint = 2;
    saved.seasonPoint = 5;
    StoreRecord(data.path, PassPlayer(20), &saved);
    GameHarness game(Options(data.path));
    BootHome(game);
    const BattlePassSaveModel& r = BattlePassManager::Instance()->battlePassSaveModel;
    EXPECT_EQ(r.season, saved.season);
    EXPECT_EQ(r.passID, 1);
    EXPECT_EQ(r.numbPoint, 2);
    EXPECT_EQ(r.startBattlePassDay, saved.startBattlePassDay);
    EXPECT_EQ(r.Status(), BattlePassSeasonStatus::SeasonRunning);
}

// Runs AddPoint over a table of starting states. In the test season tiers 0 and 1 need 3 points
// each and tier 2 is written with 0, which the parser turns into 30.
TEST_F(BattlePassTest, PointsAndLevelUpsFollowTheTable) {
    WritePassRemote(data.path);
    StoreRecord(data.path, PassPlayer(20), nullptr);
    GameHarness game(Options(data.path));
    BootHome(game);
    BattlePassManager* pass = BattlePassManager::Instance();
    BattlePassSaveModel& r = pass->battlePassSaveModel;
    // A copy taken after the boot, with valid dates and a running status. Every row starts from
    // it, so neither points nor tiers leak from one row into the next.
    const BattlePassSaveModel fresh = r;
    // Each row gives the waiting points, tier and applied points before the call, the two
    // arguments, and then the same three values expected after it. Without apply the sum only
    // waits; with apply the waiting points are added in and the tiers are worked off.
    const struct {
        int waiting, passID, numb, add;
        bool apply;
        int wantWaiting, wantPassID, wantNumb;
    } rows[] = {
        {0, 0, 0, 1, false, 1, 0, 0},     // a won level: one waiting point
        {2, 0, 0, -5, false, 0, 0, 0},    // never below 0
        {0, 0, 0, 3, true, 0, 1, 0},      // exactly the requirement
        {2, 0, 0, 2, true, 0, 1, 1},      // waiting points join the applied ones
        {0, 1, 2, 1, true, 0, 2, 0},      // into the tier of requirement 0, now 30
        {0, 0, 0, 40, true, 0, 3, 4},     // past the last tier the points pile up
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("add " + std::to_string(row.add) + " at tier " + std::to_string(row.passID));
        r = fresh;
        r.waitingPoint = row.waiting;
        r.passID = row.passID;
        r.numbPoint = row.numb;
        // In the last row 40 points pay 3, 3 and 30 for the three tiers, which leaves passID 3 and
        // 4 points over. In the fourth, 2 waiting and 2 new make 4, so tier 0 takes 3 and 1 goes
        // on to tier 1.
        pass->AddPoint(row.add, row.apply);
        EXPECT_EQ(r.waitingPoint, row.wantWaiting);
        EXPECT_EQ(r.passID, row.wantPassID);
        EXPECT_EQ(r.numbPoint, row.wantNumb);
        // In the record at once.
        EXPECT_EQ(StoredPass().waitingPoint, row.wantWaiting);
        EXPECT_EQ(StoredPass().passID, row.wantPassID);
    }
    // A requirement of 0 would make a tier complete as soon as it is reached, so the season the
    // manager holds must already carry the replacement value.
    EXPECT_EQ(pass->Season().Tier(2)->requestValue, glasspin::kZeroRequirementPatch);
    // Outside the running season nothing is earned; after the last tier bank levels are.
    r = fresh;
    r.status = static_cast<int>(BattlePassSeasonStatus::SeasonBreak);
    pass->AddPoint(1, false);
    EXPECT_EQ(r.waitingPoint, 0);
    // The status is still the break here. With all three tiers done, 2 points become 2 bank levels
    // even so, and without the apply flag; before the last tier the same state earned nothing.
    r.passID = 3;
    pass->AddPoint(2, false);
    EXPECT_EQ(r.levelPass, 2);
    EXPECT_EQ(StoredPass().levelPass, 2);
}

// Checks the rules of the season data and the pure helper functions without booting a game, so
// everything here works on plain arguments.
TEST(BattlePassSeasonTest, TheSeasonIsCheckedWhenItIsRead) {
    std::string error;
    auto ok = glasspin::ParseBattlePassSeason(kTestSeason, error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->Tier(2)->requestValue, glasspin::kZeroRequirementPatch) << "patched once, for every reader";
    // Each row replaces one piece of the good season text by a faulty one and names words the
    // error must contain, so a refusal for some other reason does not pass as the right one.
    const struct {
        const char* from;
        const char* to;
        const char* why;
    } broken[] = {
        {R"("listFreeItem":[{"itemValue1":50,"itemValue2":0,"bonusItemTypes":5}])", R"("listFreeItem":[])", "no free reward"},
        {R"("listVipItem":[{"itemValue1":150,"itemValue2":0,"bonusItemTypes":5}])", R"("listVipItem":[])", "no VIP reward"},
        {R"({"id":1,)", R"({"id":5,)", "out of order"},
        {R"("duartion":30)", R"("duartion":-1)", "duartion"},
        {R"("itemValue1":150,"itemValue2":0,"bonusItemTypes":5)", R"("itemValue1":150,"itemValue2":0,"bonusItemTypes":9)", "unknown kind"},
    };
    for (const auto& b : broken) {
        std::string text = kTestSeason;
        const auto at = text.find(b.from);
        // Guards the table itself: if the test season is reworded and the piece is no longer
        // found, the row fails here and does not go on with an unchanged, valid text.
        ASSERT_NE(at, std::string::npos) << b.why;
        text.replace(at, std::string(b.from).size(), b.to);
        // Cleared for every row, so that a message left by the row before cannot satisfy the
        // search below.
        error.clear();
        EXPECT_FALSE(glasspin::ParseBattlePassSeason(text, error)) << b.why;
        EXPECT_NE(error.find(b.why), std::string::npos) << error;
    }
    // A season that parses but has no tiers is refused as well, so readers can count on at least
    // one tier.
    EXPECT_FALSE(glasspin::ParseBattlePassSeason(R"({"id":1,"listBattlePassModel":[]})", error));
    // The scroll target of a list that fits its view, or of a broken layout, is the top.
    EXPECT_EQ(glasspin::PopupBattlePassController::SnapTarget(900, 240, -100, 900), 1.0f);
    EXPECT_EQ(glasspin::PopupBattlePassController::SnapTarget(0, 0, 0, 0), 1.0f);
    // A list of 2000 in a view of 1000 has room to scroll, so the target lies inside the range: 1
    // - 0.5 + 0.025 = 0.525, where 1 is the top.
    EXPECT_NEAR(glasspin::PopupBattlePassController::SnapTarget(2000, 200, -600, 1000), 1 - 0.5f + 0.025f, 1e-5);
    // The samples cover each form of the text. Below a minute only the seconds show; 125 is 2
    // minutes and 5 seconds; 90000 is 86400 + 3600, so it reads as one day and one hour with the
    // smaller units left out.
    const struct {
        int seconds;
        const char* text;
    } times[] = {{5, "05"}, {125, "00:02:05"}, {7205, "02:00:05"}, {90000, "1d1h"}};
    for (const auto& t : times) {
        EXPECT_EQ(glasspin::HomeBattlePassUI::ForMatTimeCounterSeason(t.seconds), t.text);
        EXPECT_EQ(glasspin::PopupBattlePassController::ForMatTimeCounterSeason(t.seconds), t.text) << "one format everywhere";
        EXPECT_EQ(glasspin::TutBattlePassControl::ForMatTimeCounterSeason(t.seconds), t.text);
    }
    // The break's countdown ticks hourly while more than a day is left, never past the last
    // day's start, and by the second within the last day.
    const struct {
        int remaining;
        double tick;
    } ticks[] = {{1, 1}, {86400, 1}, {86401, 1}, {87000, 600}, {90000, 3600}, {90001, 3600}, {400000, 3600}};
    // Above a day the tick is the smaller of an hour and the time left until the last day: 87000 -
    // 86400 = 600, while 400000 is held to 3600. At 86401 both rules give 1 second, so the change
    // to the fine tick leaves no gap.
    for (const auto& t : ticks) EXPECT_EQ(glasspin::SeasonCountdownTick(t.remaining), t.tick) << t.remaining;
    const struct {
        float aspect, scale;
    } scales[] = {{0.5f, 1}, {0.55f, 0.9f}, {0.6f, 0.7f}, {0.75f, 0.6f}};
    // The popup gets smaller as the screen gets wider for its height: full size at an aspect of
    // 0.5, down to 0.6 of it at 0.75.
    for (const auto& a : scales) EXPECT_FLOAT_EQ(glasspin::PopupBattlePassInfo::ScaleForAspect(a.aspect), a.scale);
}

// A failure and a cancel both leave the pass unbought, but only the failure shows a notice; a
// player who cancelled gets no message. Tier 0 is finished in every row, so the purchase alone
// decides whether its VIP reward can be claimed.
TEST_F(BattlePassTest, TheVipPurchaseHasThreeOutcomes) {
    const struct {
        engine::PurchaseOutcome outcome;
        int bought;
        bool notice;
    } rows[] = {{engine::PurchaseOutcome::Purchased, 1, false},
                {engine::PurchaseOutcome::Failed, 0, true},
                {engine::PurchaseOutcome::Cancelled, 0, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(engine::PurchaseOutcomeName(row.outcome)));
        // A folder for each row, since a bought pass is saved and would otherwise be found by the
        // next boot.
        test_support::TempFolder dir{"glasspin_pass_vip"};
        WritePassRemote(dir.path);
        BattlePassSaveModel r = PassSeason(kStart);
        r.passID = 1;
        StoreRecord(dir.path, PassPlayer(20), &r);
        // SetUp runs once for the whole test, so the loop must clear the log and script itself.
        // The count of exactly one purchase further down relies on this.
        engine::StoreService::Instance().Reset();
        engine::StoreService::Instance().SetScript({{row.outcome}});
        GameHarness game(Options(dir.path));
        BootHome(game);
        ASSERT_TRUE(glasspin::OpenPassScreen());
        glasspin::PopupBattlePassController* screen = glasspin::PopupBattlePassController::Instance();
        ASSERT_TRUE(game.RunUntil([&] { return screen->isInit; }, 120 * 3));
        EXPECT_FALSE(BattlePassManager::Instance()->CheckCanClaimVipPassID(0));
        ASSERT_TRUE(game.TapObject("ButtonBuyVip"));
        // Two frames are enough for the tap to be handled while the purchase is still under way,
        // so the button must already refuse a second tap.
        game.RunFrames(2);
        EXPECT_FALSE(screen->btnBuyVip->interactable) << "one purchase at a time";
        game.RunSeconds(0.8);
        if (row.notice) Shot(game, "pass_vip_failed" + Suffix());
        const BattlePassSaveModel& now = BattlePassManager::Instance()->battlePassSaveModel;
        EXPECT_EQ(now.buyVipPass, row.bought);
        EXPECT_EQ(StoredPass().buyVipPass, row.bought);
        EXPECT_EQ(screen->textAlert->Shown(), row.notice ? 1 : 0) << "the failure is told, for 1.5 s";
        EXPECT_EQ(BattlePassManager::Instance()->CheckCanClaimVipPassID(0), row.bought == 1) << "the VIP column unlocks";
        ASSERT_EQ(engine::StoreService::Instance().Log().size(), 1u);
        // With the 0.8 seconds before it this makes 2.4 seconds since the tap, past the 1.5
        // seconds for which the alert stays up.
        game.RunSeconds(1.6);
        EXPECT_EQ(screen->textAlert->Shown(), 0) << "the alert has gone";
        EXPECT_EQ(screen->btnBuyVip->gameObject()->ActiveSelf(), row.bought == 0);
        if (row.bought) Shot(game, "pass_screen_vip" + Suffix());
    }
}

// A second call to open a window reports success but must reuse the one that stands, hence the
// count of one for each. The exchange half then runs on that same screen with 100 coins.
TEST_F(BattlePassTest, ScreensOpenOnceAndTheExchangeTakesCoinsOnlyForPointsItCanCredit) {
    WritePassRemote(data.path);
    BattlePassSaveModel r = PassSeason(kStart);
    r.numbPoint = 1;
    StoreRecord(data.path, PassPlayer(20, 100), &r);
    GameHarness game(Options(data.path));
    BootHome(game);
    ASSERT_TRUE(glasspin::OpenPassScreen());
    ASSERT_TRUE(glasspin::OpenPassScreen());
    game.RunFrames(3);
    EXPECT_EQ(game.World().FindObjectsOfType<glasspin::PopupBattlePassController>().size(), 1u);
    ASSERT_TRUE(glasspin::OpenBattlePassInfo());
    ASSERT_TRUE(glasspin::OpenBattlePassInfo());
    game.RunFrames(3);
    EXPECT_EQ(game.World().FindObjectsOfType<glasspin::PopupBattlePassInfo>().size(), 1u);

    glasspin::PopupBattlePassController* screen = glasspin::PopupBattlePassController::Instance();
    ASSERT_TRUE(game.RunUntil([&] { return screen->isInit; }, 120 * 3));
    BattlePassManager* pass = BattlePassManager::Instance();
    // In the break the points could not be credited: no coins are taken.
    pass->battlePassSaveModel.status = static_cast<int>(BattlePassSeasonStatus::SeasonBreak);
    // Coins must be untouched as well as points: the exchange has to test the season before it
    // charges, or the price would be paid for points AddPoint does not give.
    screen->ExchangeGoldAction();
    EXPECT_EQ(DataManager::Ins()->gameData.coinAmount, 100);
    EXPECT_EQ(pass->battlePassSaveModel.passID, 0);
    // While the season runs: 2 missing points at 0.4 a point cost 1 coin and finish the tier.
    pass->battlePassSaveModel.status = 0;
    // Tier 0 needs 3 points and has 1, so 2 are missing; 2 * 0.4 = 0.8, which is rounded up to a
    // whole coin.
    EXPECT_EQ(screen->ExchangePrice(), 1);
    screen->ExchangeGoldAction();
    EXPECT_EQ(DataManager::Ins()->gameData.coinAmount, 99);
    EXPECT_EQ(pass->battlePassSaveModel.passID, 1);
    // The tier's id is kept in a list of its own, apart from the pass record. The reports read it
    // later to tell tiers finished with coins from those finished by play.
    EXPECT_EQ(engine::PlayerPrefs::GetString(BattlePassManager::kPassBuyIdsKey), "0");
    game.RunSeconds(3.0);
    EXPECT_TRUE(pass->CheckHasClaimFreePassID(0)) << "the full-tier animation claims the tier";
}

// For each icon, count is the running total once it lands and remainder is what is still to come,
// so the two always add up to the points: 2 + 13, then 3 + 12, up to 15 + 0. Fifteen points share
// ten icons, so some carry 2; three points fly one by one.
TEST(BattlePassWidgetTest, TheFlightsCountUpInTenIconsAtMost) {
    using Flight = glasspin::BattlePassEndGameUI::Flight;
    const auto fifteen = glasspin::BattlePassEndGameUI::Flights(15);
    const int counts[] = {2, 3, 4, 6, 8, 9, 10, 12, 14, 15};
    const int left[] = {13, 12, 11, 9, 7, 6, 5, 3, 1, 0};
    ASSERT_EQ(fifteen.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(fifteen[i].count, counts[i]) << i;
        EXPECT_EQ(fifteen[i].remainder, left[i]) << i;
    }
    const auto three = glasspin::BattlePassEndGameUI::Flights(3);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0].count, 1);
    EXPECT_EQ(three[2].remainder, 0);
    EXPECT_TRUE(glasspin::BattlePassEndGameUI::Flights(0).empty());
    (void)sizeof(Flight);
}

// Follows the points through the whole win: 1 applied and 1 waiting give 2 at start-up, then 1 set
// by the test and 1 from the win fly in. That makes 4, of which tier 0 takes 3 and 1 remains.
TEST_F(BattlePassTest, AWinFliesItsPointIntoTheWidgetWhichLevelsUpAndOpensThePass) {
    WritePassRemote(data.path);
    BattlePassSaveModel r = PassSeason(kStart);
    r.numbPoint = 1;
    r.waitingPoint = 1;  // a point an earlier win left waiting
    r.levelPass = 0;
    StoreRecord(data.path, PassPlayer(5), &r);
    GameHarness game(Options(data.path));
    game.Boot();
    ASSERT_TRUE(game.RunUntil([] {
        return glasspin::SceneLoader::HasInstance() && glasspin::SceneLoader::Ins()->CurrentSceneId() == glasspin::SceneId::Game &&
               !glasspin::SceneLoader::Ins()->IsLoading();
    }, 120 * 20));
    ASSERT_TRUE(PassReady(game));
    auto* form = game.World().FindObjectOfType<glasspin::FormGame>();
    // The win popup is opened through the current game screen, so one is built by hand when the
    // scene has none.
    if (!form) form = glasspin::BuildGameScreen();
    game.RunSeconds(1.5);
    BattlePassManager* pass = BattlePassManager::Instance();
    // The start-up applied the earlier point.
    EXPECT_EQ(pass->battlePassSaveModel.waitingPoint, 0);
    // Set again by hand, because the start-up has just emptied it. The win then raises it to 2,
    // which shows that a new point joins those already waiting and does not replace them.
    pass->battlePassSaveModel.waitingPoint = 1;

    glasspin::GameScreen::Current().Open_PopupWin(25);
    EXPECT_EQ(pass->battlePassSaveModel.waitingPoint, 2);
    EXPECT_EQ(StoredPass().waitingPoint, 2) << "the won point is in the record at once";
    game.RunFrames(2);
    glasspin::BattlePassEndGameUI* widget = glasspin::BattlePassEndGameUI::Instance();
    ASSERT_NE(widget, nullptr);
    game.RunSeconds(1.5);
    Shot(game, "pass_widget" + Suffix());
    // The record is credited early, so the waits follow the widget's own progress: first both
    // points have landed, then the level-up has played, and only after that does the pass open by
    // itself.
    ASSERT_TRUE(game.RunUntil([&] { return widget->Arrived() == 2; }, 120 * 3));
    ASSERT_TRUE(game.RunUntil([&] { return widget->LeveledUp(); }, 120 * 3));
    const BattlePassSaveModel& now = pass->battlePassSaveModel;
    EXPECT_EQ(now.passID, 1);
    EXPECT_EQ(now.numbPoint, 1) << "2 applied at start-up, 2 flown in, 3 for the tier";
    EXPECT_EQ(now.waitingPoint, 0);
    EXPECT_EQ(now.levelPass, 0) << "no bank levels before the last tier";
    EXPECT_EQ(StoredPass().passID, 1);
    ASSERT_TRUE(game.RunUntil([] { return glasspin::PopupBattlePassController::Instance() != nullptr; }, 120 * 2));
    game.RunSeconds(1.2);
    Shot(game, "pass_screen_over_win" + Suffix());
    // The tier's free reward is claimed here, outside the home scene, through the pass's own show.
    const int coins = DataManager::Ins()->gameData.coinAmount;
    ASSERT_TRUE(game.TapObject("ButtonClaimAll"));
    game.RunSeconds(3.0);
    EXPECT_EQ(DataManager::Ins()->gameData.coinAmount, coins + 50);
    EXPECT_TRUE(pass->battlePassSaveModel.owedRewards.empty());
    // Closed, the win popup takes its claim again.
    ASSERT_TRUE(game.TapObject("ButtonPassClose"));
    game.RunSeconds(1.0);
    // The win popup's claim is tapped only after the widget has finished, since its show would
    // otherwise still be running. The level index going from 5 to 6 proves that the win itself was
    // claimed.
    ASSERT_TRUE(game.RunUntil([&] { return widget->IsDone(); }, 120 * 3));
    ASSERT_TRUE(game.TapObject("ButtonClaim"));
    EXPECT_TRUE(game.RunUntil([] { return DataManager::Ins()->gameData.levelIndex == 6; }, 120 * 5));
}

// Tiers 0 and 1 are done, so claiming all gives 50 coins and an extra hole: 100 becomes 150. The
// last 4 seconds have no expectation after them; they let the scene change run, so that anything
// still pointing at the closed screen would show up as a crash.
TEST_F(BattlePassTest, ClaimAllThenCloseThenPlayLeavesTheScreenBehindCleanly) {
    WritePassRemote(data.path);
    BattlePassSaveModel r = PassSeason(kStart);
    r.passID = 2;
    r.finishedTut = false;
    StoreRecord(data.path, PassPlayer(20, 100), &r);
    GameHarness game(Options(data.path));
    BootHome(game);
    ASSERT_TRUE(game.TapObject("ButtonBattlePass"));
    game.RunSeconds(4.5);
    ASSERT_TRUE(game.TapObject("ButtonPassInfoClose"));
    ASSERT_TRUE(game.RunUntil([] { auto* s = glasspin::PopupBattlePassController::Instance(); return s && s->isInit; }, 120 * 3));
    game.RunSeconds(1.5);
    ASSERT_TRUE(game.TapObject("ButtonClaimAll"));
    game.RunSeconds(3.0);
    EXPECT_EQ(DataManager::Ins()->gameData.coinAmount, 150);
    ASSERT_TRUE(game.TapObject("ButtonPassClose"));
    game.RunSeconds(2.0);
    EXPECT_EQ(glasspin::PopupBattlePassController::Instance(), nullptr);
    ASSERT_TRUE(game.TapObject("ButtonPlay"));
    game.RunSeconds(4.0);
}

}  // namespace

// ---- the per-tier reports ----

namespace pass_reports {

// The parameters that differ between reports. Level, season and day are the same for all reports
// of one run and are checked while they are collected.
struct Report {
    std::string name;
    int value;
    std::string cash;
    std::string type;
    std::string payment;
};

// Every "masterpass" event sent so far, with the parameters every report carries checked.
std::vector<Report> SentReports(const std::string& level, const std::string& season) {
    std::vector<Report> out;
    // Events are written by worker threads, so without this wait the last reports could be absent
    // from the lines read next.
    engine::AnalyticsService::Instance().WaitForWorkersForTests();
    for (const std::string& line : engine::AnalyticsService::Instance().SentLines()) {
        const nlohmann::json json = nlohmann::json::parse(line);
        if (json.value("type", "") != "event" || json.value("name", "") != "masterpass") continue;
        const nlohmann::json& p = json.at("params");
        EXPECT_EQ(p.value("level", ""), level) << line;
        EXPECT_EQ(p.value("season", ""), season) << line;
        EXPECT_EQ(p.value("day", ""), std::to_string(DataManager::Ins()->gameData.daysPlayedAmount)) << line;
        // A missing parameter becomes -1 or an empty text. The report is still kept, so the
        // comparison shows the gap and the count stays right.
        out.push_back({p.value("name", ""), p.value("value", -1), p.value("cash", ""), p.value("type", ""), p.value("payment_method", "")});
    }
    return out;
}

// The ways a reward can be taken, each through its own code path: a single row, the button for all
// rows, the bank's row, and the panel shown when the season is over.
enum class Claim { Row, ClaimAll, BankRow, Panel };

// The name is used in failure messages and, stripped of spaces and signs, as the name of the test.
// The order of the expected reports counts.
struct ReportCase {
    const char* name;
    Claim claim;
    std::vector<Report> expected;
};

// Builds the record each way of claiming needs. The common start has the VIP pass and two finished
// tiers; the bank and panel cases throw it away and set up their own, which is why the panel case
// buys the pass again.
BattlePassSaveModel ReportRecord(Claim claim) {
    BattlePassSaveModel r = PassSeason(kStart);
    r.buyVipPass = 1;
    r.passID = 2;
    switch (claim) {
        case Claim::Row:
        case Claim::ClaimAll: break;
        case Claim::BankRow: r = glasspin::harness::PassRoadRecord(glasspin::harness::PassRoad::Bank, kStart); break;
        case Claim::Panel:
            // Begun 40 days ago with 30 days of season and 2 of break, so the next start passed 8
            // days ago and the unclaimed rewards hold the old season open. Three bank levels at
            // 100 make 300, which the cap cuts to 250.
            r = PassSeason(kStart - engine::TimeSpan::FromDays(40), 30, 2);
            r.passID = 3;
            r.levelPass = 3;
            r.buyVipPass = 1;
            break;
    }
    return r;
}

// Takes the folder and the store resets from the battle pass fixture and only adds the parameter,
// so each case runs on fresh data.
class PassReportTest : public BattlePassTest, public ::testing::WithParamInterface<ReportCase> {};

// A tier sends one report for each track even when it holds several rewards: tier 0's VIP side
// gives 100 coins and an extra hole, and only the coins are named.
TEST_P(PassReportTest, EachClaimedTierIsReportedWithItsFirstRewardOfItsTrack) {
    const ReportCase c = GetParam();
    WritePassRemote(data.path);
    const BattlePassSaveModel record = ReportRecord(c.claim);
    StoreRecord(data.path, PassPlayer(20), &record);
    {
        // Opened in a scope of its own, after the record is stored and before the game exists, so
        // the file is closed again by the time the game opens it.
        auto opened = engine::KeyValueStore::Open(data.path / "glasspin.db");
        // Tier 1 was finished with coins: its reports say so.
        opened.store->SetString(BattlePassManager::kPassBuyIdsKey, "1");
        opened.store->SetInt(BattlePassManager::kShowClaimKey2, 1);
        opened.store->Save();
    }
    GameHarness game(Options(data.path));
    BootHome(game);
    ASSERT_TRUE(glasspin::OpenPassScreen());
    glasspin::PopupBattlePassController* screen = glasspin::PopupBattlePassController::Instance();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(game.RunUntil([&] { return screen->isInit; }, 120 * 3));
    // Reports sent during the boot or the opening are counted here and skipped later. The level is
    // 21 because the record's level index of 20 counts from 0.
    const std::size_t before = SentReports("21", std::to_string(record.season)).size();
    switch (c.claim) {
        case Claim::Row:
            // Both claims are checked to have gone through, so the empty list of reports means
            // that row claims are silent and not that nothing was claimed.
            screen->listBattlePassCell.at(0)->ClaimFreeBonusItem();
            screen->listBattlePassCell.at(1)->ClaimVipBonusItem();
            EXPECT_TRUE(BattlePassManager::Instance()->CheckHasClaimFreePassID(0));
            EXPECT_TRUE(BattlePassManager::Instance()->CheckHasClaimVipPassID(1));
            break;
        case Claim::ClaimAll: ASSERT_TRUE(game.TapObject("ButtonClaimAll")); break;
        case Claim::BankRow: screen->bonusBankCell->ClaimBonusBank(); break;
        case Claim::Panel: {
            glasspin::PopupClaimBattlePass* panel = screen->popupClaimEndSeason.Get();
            // The panel and its claim button appear at different moments, so both are awaited; a
            // tap on a button that is still hidden would not reach it.
            ASSERT_TRUE(game.RunUntil([&] { return panel->gameObject()->ActiveSelf() && panel->btnClaim->gameObject()->ActiveSelf(); }, 120 * 3));
            game.RunFrames(5);
            // The claim, then the close that takes the bank with it.
            ASSERT_TRUE(game.TapObject("ButtonClaimPanelClaim"));
            game.RunSeconds(5.0);
            panel->CheckEndPass();
            break;
        }
    }
    game.RunSeconds(4.0);
    const std::vector<Report> sent = SentReports("21", std::to_string(record.season));
    // The exact number is compared first, which catches an extra or doubled report and keeps the
    // loop below within the list.
    ASSERT_EQ(sent.size() - before, c.expected.size()) << c.name;
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        SCOPED_TRACE(std::string(c.name) + ", report " + std::to_string(i));
        const Report& got = sent[before + i];
        const Report& want = c.expected[i];
        EXPECT_EQ(got.name, want.name);
        EXPECT_EQ(got.value, want.value);
        EXPECT_EQ(got.cash, want.cash);
        EXPECT_EQ(got.type, want.type);
        EXPECT_EQ(got.payment, want.payment);
    }
}

// The season of the test pass: tier 0 free 50 coins, VIP 100 coins and an extra hole; tier 1
// free an extra hole, VIP 150 coins; tier 2 free 2 hammers, VIP a double box; bank 100 a level,
// cap 250.
INSTANTIATE_TEST_SUITE_P(
    Claims, PassReportTest,
    ::testing::Values(
        ReportCase{"row claims send nothing", Claim::Row, {}},
        ReportCase{"claim-all",
                   Claim::ClaimAll,
                   {{"0", 50, "Gold", "free", "pass_level"},
                    {"1", 1, "ExtraHole", "free", "gold"},
                    {"0", 100, "Gold", "master", "pass_level"},
                    {"1", 150, "Gold", "master", "gold"}}},
        ReportCase{"bank row", Claim::BankRow, {{"bonusbank", 250, "Gold", "bonusbank", "pass_level"}}},
        ReportCase{"claim panel with the bank",
                   Claim::Panel,
                   {{"0", 50, "Gold", "free", "pass_level"},
                    {"1", 1, "ExtraHole", "free", "gold"},
                    {"2", 2, "BreakGlass", "free", "pass_level"},
                    {"0", 100, "Gold", "master", "pass_level"},
                    {"1", 150, "Gold", "master", "gold"},
                    {"2", 1, "DualBox", "master", "pass_level"},
                    {"bonusbank", 250, "Gold", "bonusbank", "pass_level"}}}),
    [](const auto& info) {
        // GoogleTest does not accept spaces or dashes in a parameter's name, so "claim-all"
        // becomes "claimall". The cast is needed because isalnum is undefined for negative char
        // values.
        std::string n = info.param.name;
        std::erase_if(n, [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); });
        return n;
    });

}  // namespace pass_reports

// ---- the aeroplane, the tutorials, the further button and the panel's close ----

namespace pass_views {

// Screen space is used because the marker and the fill it is compared with may hang under
// different parents, where their anchored positions could not be compared.
engine::Vector2 Centre(const engine::RectTransform* r) { return r->ScreenRect().Center(); }

// Compares centres only, with 1.5 units of play on each axis for rounding in the layout; the sizes
// of the two do not matter.
bool Over(const engine::RectTransform* a, const engine::RectTransform* b) {
    const engine::Vector2 d = Centre(a) - Centre(b);
    return std::abs(d.x) < 1.5f && std::abs(d.y) < 1.5f;
}

// The pass's remote values and `record` stored for a level-20 player, then the game booted home
// with the pass screen open and built; `screen` is null when it did not open.
struct OnPassScreen {
    // The screen is a plain pointer into this game's world, so it is valid only as long as the
    // game is held. Callers keep both in one binding for the whole test.
    std::unique_ptr<GameHarness> game;
    glasspin::PopupBattlePassController* screen = nullptr;
};

OnPassScreen OpenScreen(const std::filesystem::path& data, const BattlePassSaveModel& record) {
    WritePassRemote(data);
    StoreRecord(data, PassPlayer(20), &record);
    OnPassScreen on{std::make_unique<GameHarness>(Options(data))};
    BootHome(*on.game);
    if (!glasspin::OpenPassScreen()) return on;
    glasspin::PopupBattlePassController* screen = glasspin::PopupBattlePassController::Instance();
    // The pointer is handed over only once isInit is set. Before that the rows are not all built,
    // and the tests index into them straight away.
    if (screen && on.game->RunUntil([&] { return screen->isInit; }, 120 * 3)) on.screen = screen;
    return on;
}

// One point of the 3 that tier 0 needs puts the fill a third of the way down its row. Positions on
// the track are negative because it runs downwards from the row's top.
TEST_F(BattlePassTest, TheMarkerRidesTheFillOfTheTierInProgressAndFliesWithTheFullTierAnimation) {
    BattlePassSaveModel r = PassSeason(kStart);
    r.numbPoint = 1;  // a third of tier 0
    const auto [game, screen] = OpenScreen(data.path, r);
    ASSERT_NE(screen, nullptr);
    glasspin::BattlePassCellUI* row = screen->listBattlePassCell.at(0).Get();
    engine::RectTransform* marker = screen->airPlane.Get();
    ASSERT_TRUE(marker && row);
    const float height = row->GetComponent<engine::RectTransform>()->SizeDelta().y;
    EXPECT_TRUE(marker->gameObject()->ActiveSelf());
    // The built screen keeps the marker under the content, over the fill's end of the row in progress.
    EXPECT_EQ(marker->gameObject()->Parent(), screen->contentPanel->gameObject());
    EXPECT_TRUE(Over(marker, row->mileStoneProgress.Get()));
    EXPECT_NEAR(row->mileStoneProgress->AnchoredPosition().y, -height / 3, 0.5f);

    // The full-tier animation takes it back onto the row and fills the row in 1 s, the marker on
    // the fill's end all the way.
    row->AnimFullPass();
    game->RunFrames(1);
    // Under the row the marker's anchored position is measured in the row's own space, which is
    // what allows the direct comparison with the fill's progress times the row's height below.
    EXPECT_EQ(marker->gameObject()->Parent(), row->gameObject());
    EXPECT_TRUE(Over(marker, row->mileStoneProgress.Get()));
    float last = marker->AnchoredPosition().y;
    // Samples the flight of one second twelve times. The small allowance in the first check is for
    // rounding only; a marker that jumped back or ran ahead of the fill would fail one of the two.
    for (int frame = 0; frame < 120; frame += 10) {
        game->RunFrames(10);
        const float y = marker->AnchoredPosition().y;
        EXPECT_LE(y, last + 0.01f) << "it only flies down the track, frame " << frame;
        EXPECT_NEAR(y, -row->Progress() * height, 0.5f) << frame;
        last = y;
    }
    game->RunFrames(10);
    EXPECT_NEAR(marker->AnchoredPosition().y, -height, 0.5f);
    EXPECT_FLOAT_EQ(row->Progress(), 1.0f);
    EXPECT_TRUE(BattlePassManager::Instance()->CheckHasClaimFreePassID(0) == false)
        << "the animation claims only what the record allows: tier 0 is not completed";
}

// passID 3 lies one past the last row, index 2, so no row is in progress. The marker has to fall
// back to the last row, at the full height of its track, and not vanish.
TEST_F(BattlePassTest, OnceEveryTierIsDoneTheLastRowCarriesTheMarkerAtItsEnd) {
    BattlePassSaveModel r = PassSeason(kStart);
    r.passID = 3;
    const auto [game, screen] = OpenScreen(data.path, r);
    ASSERT_NE(screen, nullptr);
    glasspin::BattlePassCellUI* last = screen->listBattlePassCell.at(2).Get();
    engine::RectTransform* marker = screen->airPlane.Get();
    EXPECT_EQ(marker->gameObject()->Parent(), screen->contentPanel->gameObject());
    EXPECT_TRUE(Over(marker, last->mileStoneProgress.Get()));
    EXPECT_NEAR(last->mileStoneProgress->AnchoredPosition().y, -last->GetComponent<engine::RectTransform>()->SizeDelta().y, 0.5f);
    // The header's aeroplane plays its two animations on their two tracks.
    engine::SkeletonAnimation* plane = screen->plane.Get();
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->Current(0).AnimationName(), "Plane");
    EXPECT_EQ(plane->Current(1).AnimationName(), "Cloud");
    EXPECT_TRUE(plane->Current(0).Loop() && plane->Current(1).Loop());
}

TEST_F(BattlePassTest, TheBuiltScreenKeepsTheMarkerUnderTheContentOverEveryRowAndScrollingWithIt) {
    BattlePassSaveModel r = PassSeason(kStart);
    r.passID = 1;
    r.numbPoint = 2;
    const auto [game, screen] = OpenScreen(data.path, r);
    ASSERT_NE(screen, nullptr);
    glasspin::BattlePassCellUI* row = screen->listBattlePassCell.at(1).Get();
    engine::RectTransform* marker = screen->airPlane.Get();
    engine::RectTransform* content = screen->contentPanel.Get();
    ASSERT_TRUE(row && marker && content);
    EXPECT_EQ(marker->gameObject()->Parent(), content->gameObject());
    // Later children are drawn on top, so being last in the content is what keeps the marker above
    // the rows. A row added after it would cover it.
    EXPECT_EQ(content->gameObject()->Children().back(), marker->gameObject()) << "drawn over every row";
    EXPECT_TRUE(marker->gameObject()->ActiveInHierarchy());
    EXPECT_TRUE(Over(marker, row->mileStoneProgress.Get())) << "it stays where the row had put it";
    Shot(*game, "pass_marker" + Suffix());

    // It moves with the list.
    engine::ScrollView* scroll = screen->shopScrollRect.Get();
    ASSERT_NE(scroll, nullptr);
    // Tried at the end, the middle and the top of the list. As a child of the content the marker
    // moves with the rows, with no code that has to follow the scroll.
    for (const float at : {0.0f, 0.5f, 1.0f}) {
        scroll->SetVerticalNormalizedPosition(at);
        game->RunFrames(2);
        EXPECT_TRUE(Over(marker, row->mileStoneProgress.Get())) << at;
    }

    // A rebuild lends it to the row again, then puts it back under the content, in the same place.
    screen->ReloadData();
    game->RunFrames(3);
    EXPECT_EQ(marker->gameObject()->Parent(), row->gameObject());
    ASSERT_TRUE(game->RunUntil([&] { return screen->isInit; }, 120 * 3));
    EXPECT_EQ(marker->gameObject()->Parent(), content->gameObject());
    EXPECT_TRUE(Over(marker, row->mileStoneProgress.Get()));
}

TEST_F(BattlePassTest, ARowRefreshEndsTheSlotsTweensAndLeavesTheClaimedMarkWhole) {
    BattlePassSaveModel r = PassSeason(kStart);
    r.passID = 2;
    const auto [game, screen] = OpenScreen(data.path, r);
    ASSERT_NE(screen, nullptr);
    // Each frame of the claimed mark's show, a refresh cuts in: no tween is left on the slot or
    // its mark, and the mark stands whole.
    for (const int cut : {0, 1, 5, 15, 30}) {
        SCOPED_TRACE(cut);
        // The first pass claims tier 0 and the second claims tier 1. From the third on tier 1 is
        // already claimed, so only the show is played again; both ways into the animation get
        // interrupted.
        const std::size_t tier = cut == 0 ? 0 : 1;
        glasspin::BattlePassCellUI* row = screen->listBattlePassCell.at(tier).Get();
        ASSERT_NE(row, nullptr);
        glasspin::BonusItemUI* slot = row->freeBonusItem.Get();
        ASSERT_NE(slot, nullptr);
        engine::GameObject* mark = slot->hasClaimObj.Get();
        ASSERT_NE(mark, nullptr);
        auto* group = mark->GetComponent<engine::CanvasGroup>();
        ASSERT_NE(group, nullptr);
        if (!BattlePassManager::Instance()->CheckHasClaimFreePassID(static_cast<int>(tier))) row->ClaimFreeBonusItem();
        else slot->ClaimBonusItem();  // the show again on a claimed slot
        // A press on the slot under way as well.
        engine::Tween::Scale(slot->transform(), 0.9f, 0.5f);
        game->RunFrames(cut);
        row->ReloadUI();
        EXPECT_FALSE(engine::Tween::IsTweening(slot->gameObject()));
        EXPECT_FALSE(engine::Tween::IsTweening(mark));
        EXPECT_FALSE(engine::Tween::IsTweening(group));
        EXPECT_TRUE(mark->ActiveSelf());
        EXPECT_FLOAT_EQ(group->alpha, 1.0f);
        EXPECT_NEAR(mark->transform().LocalScale().x, 1.0f, 1e-4f);
        EXPECT_NEAR(slot->transform().LocalScale().x, 0.9f, 1e-4f) << "ended where it was going, not half way";
        // Put back by hand so that the next pass on this slot starts from full size.
        slot->transform().SetLocalScale({1, 1, 1});
        game->RunFrames(30);
        EXPECT_NEAR(mark->transform().LocalScale().x, 1.0f, 1e-4f) << "nothing left to move it afterwards";
    }

    // Two shows on one mark never fight: the second starts from the first one's end.
    glasspin::BonusItemUI* slot = screen->listBattlePassCell.at(0)->freeBonusItem.Get();
    engine::GameObject* mark = slot->hasClaimObj.Get();
    slot->ClaimBonusItem();
    game->RunFrames(6);
    slot->ClaimBonusItem();
    // Kill returns how many tweens it ended. One for each target shows that the second show
    // replaced the first; two would mean both were still driving the same mark.
    EXPECT_EQ(engine::Tween::Kill(mark), 1) << "one scale show on the mark";
    EXPECT_EQ(engine::Tween::Kill(mark->GetComponent<engine::CanvasGroup>()), 1) << "one fade on the mark";
}

// The screen is opened directly and not through the home button, so the rules popup does not come
// first. One finished tier gives the tutorial a reward to point at.
TEST_F(BattlePassTest, TheFirstOpeningScrollsUpTheListInItsTimeThenPointsAtTheFirstReward) {
    WritePassRemote(data.path);
    BattlePassSaveModel r = PassSeason(kStart);
    r.passID = 1;
    r.finishedTut = false;
    StoreRecord(data.path, PassPlayer(20), &r);
    GameHarness game(Options(data.path));
    BootHome(game);
    ASSERT_TRUE(glasspin::OpenPassScreen());
    glasspin::PopupBattlePassController* screen = glasspin::PopupBattlePassController::Instance();
    ASSERT_NE(screen, nullptr);
    engine::ScrollView* list = screen->shopScrollRect.Get();
    game.RunFrames(10);
    // A normalized position of 0 is the end of the list and 1 its top, so the list starts low and
    // the tutorial scrolls it upwards.
    EXPECT_LT(list->VerticalNormalizedPosition(), 0.05f) << "the list opens at its end";
    ASSERT_TRUE(game.RunUntil([&] { return screen->isTutorialScrolling; }, 120 * 3));
    // Three tiers: 0.6 s from the end to the top.
    const double start = game.World().time();
    ASSERT_TRUE(game.RunUntil([&] { return !screen->isTutorialScrolling; }, 120 * 2));
    const double took = game.World().time() - start;
    EXPECT_NEAR(took, 0.6, 0.05);
    EXPECT_GT(list->VerticalNormalizedPosition(), 0.99f);
    ASSERT_TRUE(game.RunUntil([&] { return screen->tutClaimItem->ActiveSelf(); }, 120));
    EXPECT_TRUE(BattlePassManager::Instance()->battlePassSaveModel.finishedTut);
    EXPECT_EQ(StoredPass().finishedTut, true);
    auto* tut = screen->tutClaimItem->GetComponent<glasspin::TutClaimBattlePass>();
    ASSERT_NE(tut, nullptr);
    glasspin::BonusItemUI* source = screen->listBattlePassCell.at(0)->freeBonusItem.Get();
    glasspin::BonusItemUI* copy = tut->itemBonusCopy.Get();
    // The tutorial shows a copy of the reward above the dimmed list, so it must sit exactly where
    // the real one lies and show the same 50 coins; the tap on it then has to claim the original.
    EXPECT_TRUE(Over(copy->GetComponent<engine::RectTransform>(), source->GetComponent<engine::RectTransform>()));
    EXPECT_TRUE(copy->canClaimObj->ActiveSelf()) << "shown claimable";
    EXPECT_EQ(copy->bonusItems.itemValue1, 50);
    Shot(game, "pass_claim_tutorial" + Suffix());
    // A tap on the copy claims tier 0's free reward and ends the tutorial.
    ASSERT_TRUE(game.TapObject("TutClaimCopy"));
    game.RunFrames(2);
    EXPECT_FALSE(screen->tutClaimItem->ActiveSelf());
    EXPECT_TRUE(BattlePassManager::Instance()->CheckHasClaimFreePassID(0));
}

// The tutorial comes up by itself on the home when its flag is not yet set. Its two ways out are
// tried in separate games, since the first one already puts it away.
TEST_F(BattlePassTest, TheHomeTutorialCopiesTheButtonWhereItStandsAndATapOnItIsATapOnTheButton) {
    WritePassRemote(data.path);
    BattlePassSaveModel r = PassSeason(kStart);
    r.finishedTut = false;
    StoreRecord(data.path, PassPlayer(20), &r);
    for (bool tapCopy : {false, true}) {
        SCOPED_TRACE(tapCopy ? "tap on the copy" : "tap beside it");
        test_support::TempFolder dir{"glasspin_pass_tut"};
        WritePassRemote(dir.path);
        StoreRecord(dir.path, PassPlayer(20), &r);
        GameHarness game(Options(dir.path));
        BootHome(game);
        glasspin::HomeBattlePassUI* button = glasspin::HomeBattlePassUI::Instance();
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(game.RunUntil([&] { return button->tutBattlePass->ActiveSelf(); }, 120 * 2));
        auto* tut = button->tutBattlePass->GetComponent<glasspin::TutBattlePassControl>();
        ASSERT_NE(tut, nullptr);
        EXPECT_TRUE(Over(tut->homteTembBattlePass.Get(), tut->btnHomeBattlePass.Get()));
        EXPECT_EQ(tut->lblTime->text, button->lblTime->text) << "the copy tells the season's time";
        if (!tapCopy) {
            Shot(game, "pass_home_tutorial" + Suffix());
            // This taps the tutorial's own surface and not the copied button. It must close
            // without passing the tap on, so the rules stay shut.
            ASSERT_TRUE(game.TapObject("TutBattlePass"));
            game.RunFrames(3);
            EXPECT_FALSE(button->tutBattlePass->ActiveSelf());
            EXPECT_EQ(glasspin::PopupBattlePassInfo::Instance(), nullptr) << "a tap beside it only puts it away";
            continue;
        }
        ASSERT_TRUE(game.TapObject("HomeTempBattlePass"));
        game.RunFrames(3);
        EXPECT_FALSE(button->tutBattlePass->ActiveSelf());
        EXPECT_NE(glasspin::PopupBattlePassInfo::Instance(), nullptr) << "the rules, as the button's first tap";
    }
}

// The remote switch decides whether the button shows at all, and the player's level decides
// whether it is locked. The 14 handed to the remote values is the unlock level.
TEST_F(BattlePassTest, TheFurtherButtonShowsByTheHomeButtonsRuleAndOpensThePass) {
    const struct {
        int status;
        int levelIndex;
        bool shown;
        bool locked;
    } rows[] = {{0, 20, false, false}, {1, 10, true, true}, {1, 20, true, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE("switch " + std::to_string(row.status) + ", level index " + std::to_string(row.levelIndex));
        test_support::TempFolder dir{"glasspin_pass_control"};
        WritePassRemote(dir.path, kTestSeason, 14, row.status);
        BattlePassSaveModel r = PassSeason(kStart);
        StoreRecord(dir.path, PassPlayer(row.levelIndex), &r);
        GameHarness game(Options(dir.path));
        BootHome(game);
        auto* control = game.World().FindObjectOfType<glasspin::HomeBattlePassUIControl>(true);
        ASSERT_NE(control, nullptr);
        // It decides on its first frames shown: bring its page in.
        if (glasspin::PanelSwipe* swipe = glasspin::FormHome::Ins()->PanelSwipe())
            game.RunUntil([&] {
                // Asked again on each frame until the swipe reports page 0, since a change
                // requested while the home is still settling may not take hold.
                if (swipe->currentIndex != 0) swipe->ChangePanel(0);
                return control->IsDecided();
            }, 120 * 10);
        ASSERT_TRUE(control->IsDecided());
        EXPECT_EQ(control->btnBattlePass->ActiveSelf(), row.shown);
        if (!row.shown) continue;
        EXPECT_EQ(control->lockObj->ActiveSelf(), row.locked);
        control->BattlePassAction();
        game.RunFrames(3);
        if (row.locked) {
            EXPECT_TRUE(control->descriptionHolder->gameObject()->ActiveSelf());
            // Level index 10 is level 11, and the pass unlocks at level 14, so 14 - 11 = 3 levels
            // are left.
            EXPECT_EQ(control->descriptionText->text, "Complete 3 more levels to unlock ZERUDO VUDU");
            EXPECT_EQ(glasspin::PopupBattlePassController::Instance(), nullptr);
            game.RunSeconds(2.8);
            EXPECT_FALSE(control->descriptionHolder->gameObject()->ActiveSelf());
        } else {
            EXPECT_NE(glasspin::PopupBattlePassController::Instance(), nullptr) << "the tutorial is done: the screen";
        }
    }
}

// The season is 8 days past its next start with tier 0 unclaimed, so opening the screen brings up
// the claim panel by itself.
TEST_F(BattlePassTest, TheClaimPanelFadesAndBouncesOutBeforeItHides) {
    WritePassRemote(data.path);
    BattlePassSaveModel r = PassSeason(kStart - engine::TimeSpan::FromDays(40), 30, 2);
    r.passID = 1;
    StoreRecord(data.path, PassPlayer(20), &r);
    GameHarness game(Options(data.path));
    BootHome(game);
    ASSERT_TRUE(glasspin::OpenPassScreen());
    glasspin::PopupBattlePassController* screen = glasspin::PopupBattlePassController::Instance();
    ASSERT_NE(screen, nullptr);
    glasspin::PopupClaimBattlePass* panel = screen->popupClaimEndSeason.Get();
    ASSERT_TRUE(game.RunUntil([&] { return panel->gameObject()->ActiveSelf() && panel->btnClaim->gameObject()->ActiveSelf(); }, 120 * 3));
    game.RunSeconds(0.5);
    Shot(game, "pass_claim_panel" + Suffix());
    engine::Transform& box = panel->panelBox->transform();
    auto* group = panel->GetComponent<engine::CanvasGroup>();
    // Sampled by frames at 120 a second: the box swells from 1 to 1.05 at 0.05 s, is shrinking and
    // over half faded at 0.175 s, nears 0.5 at 0.25 s, and the panel is hidden by 0.35 s.
    panel->PlayCloseAnimation();
    game.RunFrames(6);  // 0.05 s: the bounce out
    EXPECT_NEAR(box.LocalScale().x, 1.05f, 0.02f);
    float peak = box.LocalScale().x;
    game.RunFrames(15);
    EXPECT_LT(box.LocalScale().x, peak);
    EXPECT_LT(group->alpha, 0.5f);
    game.RunFrames(9);  // 0.25 s: near the end of the shrink
    EXPECT_NEAR(box.LocalScale().x, 0.5f, 0.05f);
    game.RunFrames(12);
    EXPECT_FALSE(panel->gameObject()->ActiveSelf());
    // The scale is put back once the panel is hidden; left at the end of the shrink, the box would
    // start its next opening at half size.
    EXPECT_FLOAT_EQ(box.LocalScale().x, 1.0f) << "ready for its next opening";
}

}  // namespace pass_views
