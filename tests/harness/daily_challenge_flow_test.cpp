// The daily challenge in the real game: the home's entry opens the calendar, today is played and
// won by the bot or lost by time and by moves, with the revives and both boosters through their
// ads, and the calendar's reward track pays each newly reached set once (a kill at any frame of
// its show is the kill-anywhere harness's). GLASSPIN_SHOTS names a folder for the screens' PNGs
// (GLASSPIN_SHOTS_LARGE: at 1080x1920).
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "app/autoplay.hpp"
#include "engine/net/reachability.hpp"
#include "engine/platform/ad_network.hpp"
#include "engine/storage/player_prefs.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_data.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/popup_id.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/services/ads_manager.hpp"
#include "game/core/scene_transition.hpp"
#include "game/core/ui_manager.hpp"
#include "game/daily_challenge/board.hpp"
#include "game/daily_challenge/dc_level_manager.hpp"
#include "game/daily_challenge/dc_screen.hpp"
#include "game/daily_challenge/popup_daily_challenge.hpp"
#include "game/daily_challenge/rainbow_nut.hpp"
#include "game/home/gift_box_reward_cinematic.hpp"
#include "tests/harness/claim_records.hpp"
#include "tests/harness/flow_support.hpp"
#include "tests/harness/game_harness.hpp"

namespace glasspin {
namespace {

using flow::StoreText;
using flow::Tap;
using harness::GameHarness;

// A Tuesday in the middle of January; the reward track ships with sets at 3, 7, 14, 21 and 28.
const engine::DateTime kStart = harness::kDailyStart;

// A player past the unlock level who has seen both explanations.
GameData Player() { return harness::DailyPlayer(); }

// The scene's name alone is too early for a tap: the loader may still be busy and the curtain
// still drawn. The instance is tested before Ins() is used, and a loader without a transition
// counts as not shown.
bool Shown(const std::string& scene) {
    if (engine::Engine::Current().ActiveScene().Name() != scene || !SceneLoader::HasInstance()) return false;
    const SceneTransition* curtain = SceneLoader::Ins()->transition;
    return !SceneLoader::Ins()->IsLoading() && curtain && !curtain->animatedObject->ActiveSelf();
}

// Does nothing when the folder variable is unset or empty. The size variable counts as set
// whatever its value, and gives the suffix: "dc_scene" is written as dc_scene_540.png or
// dc_scene_1080.png.
void Shot(GameHarness& game, const std::string& name) {
    const char* dir = std::getenv("GLASSPIN_SHOTS");
    if (!dir || !*dir) return;
    const bool large = std::getenv("GLASSPIN_SHOTS_LARGE") != nullptr;
    game.Screenshot(std::filesystem::path(dir) / (name + (large ? "_1080" : "_540") + ".png"));
}

// Reads the same size variable as Shot, so the suffix in the file name matches the screen that was
// drawn. With `ads` left at "off" a rewarded ad is granted at once; tests of the ad's course pass
// "on".
harness::HarnessOptions Options(const std::filesystem::path& dir, std::string ads = "off") {
    harness::HarnessOptions o{dir, kStart, std::move(ads)};
    if (std::getenv("GLASSPIN_SHOTS_LARGE")) {
        o.width = 1080;
        o.height = 1920;
    }
    return o;
}

// Null until the calendar exists. OpenCalendar tests for that, and the other callers use the
// result unchecked, so they must come after it has succeeded.
PopupDailyChallenge* Calendar(GameHarness& game) { return game.World().FindObjectOfType<PopupDailyChallenge>(); }

// From the home screen to the open calendar with its track looked at.
bool OpenCalendar(GameHarness& game) {
    // The order of the test matters: UIManager is asked only once the home is shown.
    if (!game.RunUntil([] { return Shown("Home") && !UIManager::Ins()->IsBlocking(); }, 120 * 10)) return false;
    if (!game.TapObject("ButtonDailyChallenge")) return false;
    return game.RunUntil([&] { return Calendar(game) && UIManager::Ins()->IsPopupOpen(PopupId::DailyChallenge); }, 120);
}

// From the open calendar into today's challenge, its stage started.
bool PlayToday(GameHarness& game) {
    // The track is waited for here and not in OpenCalendar, so a test can open the calendar and
    // watch its rewards being shown before it goes on.
    if (!game.RunUntil([&] { return Calendar(game)->IsTrackDone(); }, 120 * 3)) return false;
    if (!game.TapObject("ButtonPlayDC")) return false;
    // Enabled() turns true when the stage starts. With the gameplay tutorial still due the stage
    // waits for a tap that is not made here, so such a record runs into the time limit; the test
    // of the screens goes in by hand for that reason.
    return game.RunUntil([] { return Shown("DailyChallenge") && DCLevelManager::HasInstance() && DCLevelManager::Ins()->Enabled(); },
                         120 * 10);
}

// Boots to the home, then goes through the calendar into today's challenge.
bool BootIntoToday(GameHarness& game) {
    // ASSERT macros return void and cannot stand in a function that returns bool. ADD_FAILURE
    // records which half went wrong, and the caller's ASSERT_TRUE then ends the test.
    game.Boot();
    if (!OpenCalendar(game)) {
        ADD_FAILURE() << "the calendar did not open";
        return false;
    }
    if (!PlayToday(game)) {
        ADD_FAILURE() << "today's challenge did not start";
        return false;
    }
    return true;
}

// Dereferences without a check, so it may be called only while the challenge scene has its
// manager, that is after PlayToday or an equal wait.
DCLevelManager& Manager() { return *DCLevelManager::Ins(); }

std::string FindText(GameHarness& game, const std::string& name) {
    engine::GameObject* go = game.World().Find(name);
    const engine::Text* t = go ? go->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : std::string("<none>");
}

// A day without an entry reads as 0, the same as a stored 0. A test that needs the entry itself to
// be gone has to ask ContainsKey.
int Retries(int day) {
    const int* n = DataManager::Ins()->gameData.retryByDay.Find(day);
    return n ? *n : 0;
}

class DailyChallengeFlowTest : public ::testing::Test {
protected:
    test_support::TempFolder data{"glasspin_dc_flow"};
};

TEST_F(DailyChallengeFlowTest, TheEntryOpensTheCalendarAndTheBotWinsTodayFromIt) {
    StoreText(data.path, Player().ToJson());
    GameHarness game(Options(data.path));
    game.Boot();
    ASSERT_TRUE(game.RunUntil([] { return Shown("Home") && !UIManager::Ins()->IsBlocking(); }, 120 * 10));
    Shot(game, "dc_home_entry");
    AutoplayBot* bot = AutoplayBot::Create({.playDaily = true});
    // The bot is followed from the home into the challenge, back home and into the screw game. The
    // handle lets the long wait for the win test that the bot still exists before reading it.
    const engine::Handle<AutoplayBot> watched = engine::HandleOf(bot);
    ASSERT_TRUE(game.RunUntil([] { return Shown("DailyChallenge"); }, 120 * 20));
    EXPECT_FALSE(DataManager::Ins()->gameData.isDCFreeAvailable) << "the free play is used when it starts";
    // The start date is the 12th of January, so today's challenge is day 12; the same number is
    // the key of the retries and the entry in the completed days.
    EXPECT_EQ(DataManager::Ins()->dailyChallengeDay, 12);
    ASSERT_TRUE(game.RunUntil([&] { return watched && watched->DailyWon() == 1; }, 120 * 60 * 4));
    ASSERT_TRUE(game.RunUntil([] { return engine::Engine::Current().ActiveScene().Name() == "Home"; }, 120 * 10));
    const GameData& d = DataManager::Ins()->gameData;
    EXPECT_EQ(d.dcCompletedDays, std::vector<int>{12});
    EXPECT_FALSE(d.retryByDay.ContainsKey(12));
    // Back home the bot goes on with the screw levels, not with the calendar.
    ASSERT_TRUE(game.RunUntil([] { return engine::Engine::Current().ActiveScene().Name() == "Game"; }, 120 * 20));
    EXPECT_EQ(watched->DailyWon(), 1);
}

// The calendar's first opening stands its notice over the grid: the bot answers it, then plays.
TEST_F(DailyChallengeFlowTest, TheBotGetsPastTheCalendarsFirstNoticeAndPlaysToday) {
    GameData record = Player();
    // True means the notice is still to come. It has to be false by the time the challenge is
    // shown, which proves that the bot answered it and did not get round it.
    record.isDCPopupTut = true;
    StoreText(data.path, record.ToJson());
    GameHarness game(Options(data.path));
    game.Boot();
    ASSERT_TRUE(game.RunUntil([] { return Shown("Home") && !UIManager::Ins()->IsBlocking(); }, 120 * 10));
    AutoplayBot::Create({.playDaily = true});
    ASSERT_TRUE(game.RunUntil([] { return Shown("DailyChallenge"); }, 120 * 30));
    EXPECT_FALSE(DataManager::Ins()->gameData.isDCPopupTut);
    EXPECT_FALSE(DataManager::Ins()->gameData.isDCFreeAvailable);
}

TEST_F(DailyChallengeFlowTest, ALossByTimeIsRevivedByAdThenByCoinsThenNoMore) {
    StoreText(data.path, Player().ToJson());
    GameHarness game(Options(data.path));
    game.Boot();
    ASSERT_TRUE(OpenCalendar(game));
    Shot(game, "dc_calendar");
    ASSERT_TRUE(PlayToday(game));
    Shot(game, "dc_scene");
    UIManager* ui = UIManager::Ins();
    // Leaves 0.05 s on the clock, about 6 frames, so the loss comes from the countdown running out
    // and not from a direct call. The countdown must be running for this, hence the revive checks
    // before the next use.
    auto lose = [&] {
        Manager().floatCountdown = 0.05f;
        return game.RunUntil([&] { return ui->IsPopupOpen(PopupId::LoseDC); }, 120);
    };
    // Looks the popup up afresh after each loss instead of keeping a pointer from an earlier
    // opening.
    auto popup = [&] { return dynamic_cast<PopupLoseDC*>(ui->GetPopup(PopupId::LoseDC)); };
    ASSERT_TRUE(lose());
    game.RunSeconds(0.5);
    Shot(game, "dc_lose_time");
    EXPECT_EQ(Manager().causeOfFailure, CauseOfFailure::Time);
    EXPECT_TRUE(popup()->reviveGroup->ActiveSelf());
    EXPECT_TRUE(popup()->reviveAd->ActiveSelf());
    // With ads off the revive by ad is granted at once.
    ASSERT_TRUE(game.TapObject("ButtonReviveAd"));
    game.RunSeconds(0.4);
    EXPECT_FALSE(ui->IsPopupOpen(PopupId::LoseDC));
    EXPECT_EQ(Manager().ReviveCount(), 1);
    // 60 s added to what was left, and the clock has run on since the popup closed.
    EXPECT_GT(Manager().floatCountdown, 59.0f);
    EXPECT_LE(Manager().floatCountdown, 60.0f);
    EXPECT_TRUE(Manager().Enabled());
    EXPECT_TRUE(Board::Ins()->InputHandlingOn());
    // The label drops the fraction: with between 59 and 60 s left it reads 00:59, not 01:00.
    EXPECT_EQ(FindText(game, "TimeText"), "00:59");

    ASSERT_TRUE(lose());
    EXPECT_TRUE(popup()->reviveGroup->ActiveSelf());
    EXPECT_FALSE(popup()->reviveAd->ActiveSelf()) << "the second revive is by coins only";
    ASSERT_TRUE(game.TapObject("ButtonReviveCoin"));
    game.RunSeconds(0.4);
    // The player starts with 500 coins, so this revive cost 100 and the earlier one by ad cost
    // nothing.
    EXPECT_EQ(DataManager::Ins()->gameData.coinAmount, 400);
    EXPECT_EQ(Manager().ReviveCount(), 2);

    ASSERT_TRUE(lose());
    EXPECT_FALSE(popup()->reviveGroup->ActiveSelf()) << "a level allows two revives";
    EXPECT_EQ(Retries(12), 3) << "every loss counts, also the revived ones";
    ASSERT_TRUE(game.TapObject("ButtonGiveUp"));
    ASSERT_TRUE(game.RunUntil([] { return Shown("Home"); }, 120 * 10));
    // Giving up brings the player home without the day being entered as won.
    EXPECT_TRUE(DataManager::Ins()->gameData.dcCompletedDays.empty());
}

TEST_F(DailyChallengeFlowTest, ALossByMovesComesTenSecondsAfterTheNoticeAndItsReviveUnlocksTheRainbowNut) {
    StoreText(data.path, Player().ToJson());
    GameHarness game(Options(data.path));
    ASSERT_TRUE(BootIntoToday(game));
    UIManager* ui = UIManager::Ins();
    // The last rainbow nut is the one a revive from a loss by moves opens, so it must be locked
    // here or the check after the revive would prove nothing.
    RainbowNut* rainbow = Board::Ins()->RainbowNuts().back();
    ASSERT_TRUE(rainbow->IsLock());
    // What the board reports when no useful move is left.
    Manager().NoMoreMovesAvailable();
    game.RunFrames(1);
    EXPECT_TRUE(Manager().IsNoMoreMovesAvailable());
    // One frame of the ten seconds has already gone and the notice still says 10, so this count
    // does not drop the fraction the way the clock's label does.
    EXPECT_EQ(FindText(game, "OutOfMovesText"), "Out of moves.\nGame over in 10s.");
    EXPECT_TRUE(game.World().FindObjectOfType<ButtonRandomSwap>()->hand->ActiveSelf()) << "the hint hand points at the swap";
    // The pause button does nothing while the notice counts.
    ASSERT_TRUE(Tap(game, "ButtonPauseDC"));
    EXPECT_FALSE(ui->IsPopupOpen(PopupId::PauseDC));
    game.RunSeconds(5.0);
    Shot(game, "dc_out_of_moves");
    EXPECT_EQ(FindText(game, "OutOfMovesText"), "Out of moves.\nGame over in 5s.");
    // Together with the 5 s above this makes 9.9 s, just short of the 10. The wait that follows
    // allows 30 frames, a quarter of a second, so a loss that comes clearly early or late fails.
    game.RunSeconds(4.9);
    EXPECT_FALSE(ui->IsPopupOpen(PopupId::LoseDC));
    ASSERT_TRUE(game.RunUntil([&] { return ui->IsPopupOpen(PopupId::LoseDC); }, 30));
    EXPECT_EQ(Manager().causeOfFailure, CauseOfFailure::Move);
    EXPECT_FALSE(Manager().IsNoMoreMovesAvailable());
    game.RunSeconds(0.5);
    Shot(game, "dc_lose_moves");
    auto* popup = dynamic_cast<PopupLoseDC*>(ui->GetPopup(PopupId::LoseDC));
    ASSERT_TRUE(popup->reviveGroup->ActiveSelf());
    // The loss was by moves with time still on the clock, so what the revive has to give is a
    // move: it unlocks the rainbow nut.
    ASSERT_TRUE(game.TapObject("ButtonReviveCoin"));
    game.RunSeconds(0.4);
    EXPECT_FALSE(rainbow->IsLock());
    EXPECT_EQ(Manager().ReviveCount(), 1);
    EXPECT_TRUE(Manager().Enabled());
    EXPECT_EQ(Retries(12), 1);
}

TEST_F(DailyChallengeFlowTest, ALossByTimeStopsTheNoticeAndItsReviveLeavesTheBoardPlayable) {
    StoreText(data.path, Player().ToJson());
    GameHarness game(Options(data.path));
    ASSERT_TRUE(BootIntoToday(game));
    UIManager* ui = UIManager::Ins();
    Manager().NoMoreMovesAvailable();
    game.RunSeconds(3);
    // Lets the clock run out 3 s into the notice, so the two ways to lose overlap and the one by
    // time comes first.
    Manager().floatCountdown = 0.05f;
    ASSERT_TRUE(game.RunUntil([&] { return ui->IsPopupOpen(PopupId::LoseDC); }, 60));
    EXPECT_EQ(Manager().causeOfFailure, CauseOfFailure::Time);
    EXPECT_FALSE(Manager().IsNoMoreMovesAvailable()) << "the notice ends with the loss";
    EXPECT_FALSE(Manager().outOfMoves->ActiveSelf());
    // The notice's 10 s pass with the popup open: no second loss is counted.
    game.RunSeconds(8);
    // The 3 s before the loss and the 8 s after it make 11, past the notice's 10. A notice still
    // counting behind the popup would have added a second retry by now.
    EXPECT_EQ(Retries(12), 1);
    ASSERT_TRUE(game.TapObject("ButtonReviveAd"));
    // Longer than a whole notice of 10 s, so one that the revive had resumed or started again
    // would also have ended in a loss within this run.
    game.RunSeconds(12);
    EXPECT_FALSE(ui->IsPopupOpen(PopupId::LoseDC)) << "the revive is not followed by a loss by moves";
    EXPECT_TRUE(Manager().Enabled());
    EXPECT_TRUE(Board::Ins()->InputHandlingOn());
    // Out of moves as well as time: the revive gave the rainbow nut too.
    EXPECT_FALSE(Board::Ins()->RainbowNuts().back()->IsLock());
    EXPECT_EQ(Retries(12), 1);
}

TEST_F(DailyChallengeFlowTest, AReviveThatCouldNotHelpIsNotSold) {
    StoreText(data.path, Player().ToJson());
    GameHarness game(Options(data.path));
    ASSERT_TRUE(BootIntoToday(game));
    UIManager* ui = UIManager::Ins();
    // The rainbow nut was already bought: out of moves now, a revive would unlock nothing.
    Board::Ins()->RainbowNuts().back()->Unlock();
    Manager().NoMoreMovesAvailable();
    // Ten seconds of notice and one to spare.
    ASSERT_TRUE(game.RunUntil([&] { return ui->IsPopupOpen(PopupId::LoseDC); }, 120 * 11));
    auto* popup = dynamic_cast<PopupLoseDC*>(ui->GetPopup(PopupId::LoseDC));
    EXPECT_FALSE(popup->reviveGroup->ActiveSelf());
    // Calls the handler directly because the hidden button cannot be tapped: the refusal has to be
    // in the handler too, not only in what the popup shows.
    popup->OnClickReviveCoin();
    EXPECT_EQ(DataManager::Ins()->gameData.coinAmount, 500) << "no coins are taken for it";
    EXPECT_EQ(Manager().ReviveCount(), 0);
}

// One course of a rewarded ad: the steps the simulated network goes through, in order, and whether
// the booster may run after them.
struct AdCase {
    std::string name;
    std::vector<engine::AdShowStep> steps;
    bool granted;
};

// GoogleTest finds this by the argument's type, so it has to stay in AdCase's namespace. It makes
// a failure name the case instead of printing the struct's bytes.
void PrintTo(const AdCase& c, std::ostream* os) { *os << c.name; }

// The first and the last case both display and hide the ad and differ only in RewardReceived, so a
// booster that ran on the ad's closing would pass the first and fail the last.
const AdCase kAdCases[] = {
    {"granted", {engine::AdShowStep::Displayed, engine::AdShowStep::RewardReceived, engine::AdShowStep::Hidden}, true},
    {"failed", {engine::AdShowStep::DisplayFailed}, false},
    {"closed early", {engine::AdShowStep::Displayed, engine::AdShowStep::Hidden}, false},
};

class DailyBoosterAdTest : public ::testing::TestWithParam<AdCase> {
protected:
    test_support::TempFolder data{"glasspin_dc_ads"};
};

TEST_P(DailyBoosterAdTest, TheAutomaticMoveAndTheRandomSwapRunOnlyOnAGrantedAd) {
    const AdCase& c = GetParam();
    StoreText(data.path, Player().ToJson());
    GameHarness game(Options(data.path, "on"));
    ASSERT_TRUE(BootIntoToday(game));
    game.RunSeconds(2);  // the rewarded ad loads
    // Set once for the rewarded kind and used by both boosters below: the ad for the swap takes
    // the same course as the one for the automatic move.
    engine::AdShowScript script;
    script.steps = c.steps;
    engine::AdNetwork::Instance().SetShowScript(engine::AdKind::Rewarded, script);
    auto* autoMove = game.World().FindObjectOfType<ButtonAutoMove>();
    ASSERT_TRUE(game.TapObject("ButtonAutoMove"));
    game.RunSeconds(1.0);
    if (c.granted) {
        // A second after the tap more than 18 s must be left. A countdown below zero stands for no
        // automatic move running, which is what the other branch and the loss further down check.
        EXPECT_GT(autoMove->countdown, 18.0f);
        EXPECT_TRUE(Board::Ins()->IsAutoMove());
        EXPECT_FALSE(autoMove->adIcon->ActiveSelf());
        EXPECT_TRUE(autoMove->countObject->ActiveSelf());
        Shot(game, "dc_auto_move");
        // A tap while it counts does nothing; a loss ends it, and a revive does not bring it back.
        const float before = autoMove->countdown;
        autoMove->OnClick();
        EXPECT_NEAR(autoMove->countdown, before, 0.01f);
    } else {
        EXPECT_LT(autoMove->countdown, 0.0f);
        EXPECT_FALSE(Board::Ins()->IsAutoMove());
        EXPECT_TRUE(autoMove->adIcon->ActiveSelf());
    }

    ASSERT_TRUE(Board::Ins()->CanRandomSwap()) << "the day's level starts with a swap to make";
    game.RunSeconds(2);  // the next rewarded ad loads
    // Raises the notice so that the swap has something to end: a granted swap must take it down,
    // and one without its reward must leave it counting.
    Manager().NoMoreMovesAvailable();
    game.RunFrames(1);
    // Read just before the tap, since the automatic moves of the granted case may already have
    // added to the count.
    const int moves = Board::Ins()->MoveCount();
    ASSERT_TRUE(game.TapObject("ButtonRandomSwap"));
    game.RunSeconds(1.0);
    EXPECT_EQ(Board::Ins()->MoveCount(), moves + (c.granted ? 1 : 0));
    EXPECT_EQ(Manager().IsNoMoreMovesAvailable(), !c.granted);
    // The hint hand stays until the board says a move is there again.
    EXPECT_TRUE(game.World().FindObjectOfType<ButtonRandomSwap>()->hand->ActiveSelf());
    // Without a grant there are no automatic moves for a loss to end.
    if (c.granted) {
        // A loss ends the automatic moves; the revive does not bring them back.
        Manager().floatCountdown = 0.05f;
        ASSERT_TRUE(game.RunUntil([] { return UIManager::Ins()->IsPopupOpen(PopupId::LoseDC); }, 60));
        EXPECT_LT(autoMove->countdown, 0.0f);
        EXPECT_FALSE(Board::Ins()->IsAutoMove());
        EXPECT_TRUE(autoMove->adIcon->ActiveSelf());
        EXPECT_FALSE(game.World().FindObjectOfType<ButtonRandomSwap>()->hand->ActiveSelf()) << "hidden on the loss";
        // A revive by coins needs no ad, so this step depends neither on the script set above nor
        // on another ad having loaded.
        ASSERT_TRUE(game.TapObject("ButtonReviveCoin"));
        game.RunSeconds(0.5);
        EXPECT_FALSE(Board::Ins()->IsAutoMove());
        EXPECT_TRUE(autoMove->adIcon->ActiveSelf());
    }
}

// No name generator is given, so the cases are numbered 0 to 2. Passing AdCase's name as one would
// not work as it stands: "closed early" has a space, which a test name may not contain.
INSTANTIATE_TEST_SUITE_P(Ads, DailyBoosterAdTest, ::testing::ValuesIn(kAdCases));

// Seven days won and nothing collected: the sets at 3 and 7 are both newly reached.
GameData SevenDaysWon() { return harness::DailySevenDaysWon(); }

// The totals after both sets: 500 coins at the start and 250 from the track make 750. The
// collected index counts sets from zero, with -1 for none, so 1 means that the sets at 3 and at 7
// days are both taken. Exact sums make a set paid twice fail.
void ExpectTrackPaid(const GameData& d) {
    EXPECT_EQ(d.coinAmount, 500 + 100 + 150);
    EXPECT_EQ(d.extraHoleAmount, 2);
    EXPECT_EQ(d.dcRewardCollectedIndex, 1);
    EXPECT_TRUE(d.dcRewardOwed.empty());
}

// Runs the calendar's track to its end, claiming each show.
bool RunTrack(GameHarness& game, const std::function<void()>& eachFrame = {}) {
    PopupDailyChallenge* calendar = Calendar(game);
    auto* show = calendar->rewardCinematic.Get();
    // Gives up after 30 s and returns false if the track is still not done. With nothing to
    // collect it goes round without a tap until the calendar reports the end, so it also serves a
    // second opening.
    for (int frame = 0; frame < 120 * 30 && !calendar->IsTrackDone(); ++frame) {
        if (eachFrame) eachFrame();
        // The button exists before it can be pressed, so the tap waits until it is interactable.
        // The same line claims one show after another.
        if (show->claimButton && show->claimButton->interactable) game.TapObject("DCGiftBoxClaim");
        game.RunFrames(1);
    }
    return calendar->IsTrackDone();
}

TEST_F(DailyChallengeFlowTest, TheTrackPaysEveryNewlyReachedSetOnceInOrder) {
    StoreText(data.path, SevenDaysWon().ToJson());
    GameHarness game(Options(data.path));
    game.Boot();
    ASSERT_TRUE(OpenCalendar(game));
    auto* show = Calendar(game)->rewardCinematic.Get();
    // Stops at the first show with its claim still open, the moment when the set is marked as
    // collected but its content is not yet credited. RunTrack makes the claim afterwards.
    ASSERT_TRUE(game.RunUntil([&] { return show->claimButton->interactable; }, 120 * 6));
    game.RunSeconds(0.3);
    Shot(game, "dc_track_show");
    EXPECT_EQ(DataManager::Ins()->gameData.dcRewardCollectedIndex, 0) << "taken before it is credited";
    EXPECT_EQ(DataManager::Ins()->gameData.dcRewardOwed.size(), 1u);
    ASSERT_TRUE(RunTrack(game));
    ExpectTrackPaid(DataManager::Ins()->gameData);
    game.RunSeconds(0.6);
    Shot(game, "dc_calendar_collected");
    ASSERT_TRUE(game.TapObject("ButtonCloseDC"));
    game.RunFrames(3);
    EXPECT_FALSE(UIManager::Ins()->IsPopupOpen(PopupId::DailyChallenge));
    // Opening again collects nothing more.
    ASSERT_TRUE(OpenCalendar(game));
    // The record now has index 1 and nothing owed, so a second run must leave the same totals.
    ASSERT_TRUE(RunTrack(game));
    ExpectTrackPaid(DataManager::Ins()->gameData);
}

TEST_F(DailyChallengeFlowTest, TheScreensAndPopupsOfTheMode) {
    GameData record = Player();
    record.isDCPopupTut = true;
    record.isDCGameplayTut = true;
    record.dcCompletedDays = {2, 5, 6};
    // Three days are won, which reaches the set at 3. Index 0 marks it as already collected, so no
    // reward show comes between the calendar and the steps below.
    record.dcRewardCollectedIndex = 0;
    StoreText(data.path, record.ToJson());
    GameHarness game(Options(data.path));
    game.Boot();
    ASSERT_TRUE(OpenCalendar(game));
    game.RunSeconds(0.5);
    Shot(game, "dc_calendar_tutorial");
    ASSERT_TRUE(game.TapObject("ButtonTapToContinueDC"));
    game.RunSeconds(1.2);
    Shot(game, "dc_calendar_today");
    // A missed day offers play by ad, a won one shows its state, a later one cannot be picked.
    PopupDailyChallenge* calendar = Calendar(game);
    calendar->DayCellOf(3)->Click();
    EXPECT_TRUE(calendar->buttonPlayAd->ActiveSelf());
    Shot(game, "dc_calendar_missed");
    calendar->DayCellOf(5)->Click();
    EXPECT_TRUE(calendar->buttonFinished->ActiveSelf());
    // The 20th lies after today, the 12th, so the click is ignored and the 5th stays selected.
    calendar->DayCellOf(20)->Click();
    EXPECT_EQ(calendar->currentDay->Day(), 5);
    calendar->DayCellOf(12)->Click();
    EXPECT_TRUE(calendar->buttonPlay->ActiveSelf());
    EXPECT_EQ(FindText(game, "MonthText"), "Jan 2027");
    ASSERT_TRUE(game.TapObject("ButtonPlayDC"));
    // The condition is also evaluated while the scenes change, so the instance is tested before
    // the popup is asked for.
    ASSERT_TRUE(game.RunUntil([] { return UIManager::HasInstance() && UIManager::Ins()->IsPopupOpen(PopupId::DCTut) &&
                                          Shown("DailyChallenge"); }, 120 * 10));
    game.RunSeconds(0.5);
    Shot(game, "dc_tutorial");
    EXPECT_FALSE(Manager().Enabled()) << "the stage waits for the tutorial";
    ASSERT_TRUE(game.TapObject("ButtonTapToContinue"));
    ASSERT_TRUE(game.RunUntil([] { return Manager().Enabled(); }, 120));
    EXPECT_EQ(FindText(game, "DayText"), "Day\n12");
    // The bottom bar stands on the banner, or on the screen's edge once ads are removed.
    FormDC* form = FormDC::Ins();
    EXPECT_EQ(form->bottomBarTransform->AnchoredPosition().y, AdsManager::Ins()->BannerHeight());
    // Changes the flag in the record directly and then has the form place itself again. It is set
    // back below, with a second call, so the rest of the test runs with the banner in place.
    DataManager::Ins()->gameData.isRemoveAdsPurchased = true;
    form->UpdatePositionWithBanner();
    EXPECT_EQ(form->bottomBarTransform->AnchoredPosition().y, 0.0f);
    EXPECT_EQ(form->bannerBackgroundTransform->Size().y, 0.0f);
    DataManager::Ins()->gameData.isRemoveAdsPurchased = false;
    form->UpdatePositionWithBanner();
    EXPECT_EQ(FindText(game, "TimeText"), "05:00");
    game.RunSeconds(1.3);  // the tutorial's closing, then a second of play
    EXPECT_EQ(FindText(game, "TimeText"), "04:59");
    ASSERT_TRUE(game.TapObject("ButtonPauseDC"));
    game.RunSeconds(0.5);
    EXPECT_TRUE(UIManager::Ins()->IsPopupOpen(PopupId::PauseDC));
    Shot(game, "dc_pause");
    // Compared for exact equality below, which is right for a float here: a paused countdown must
    // not be written to at all.
    const float left = Manager().floatCountdown;
    game.RunSeconds(1.0);
    EXPECT_EQ(Manager().floatCountdown, left) << "the countdown stands still while paused";
    ASSERT_TRUE(game.TapObject("ButtonResume"));
    game.RunSeconds(0.4);
    EXPECT_TRUE(Manager().Enabled());
    // The board's win, as its bottom layer is solved.
    Manager().WinStage();
    ASSERT_TRUE(game.RunUntil([] { return UIManager::Ins()->IsPopupOpen(PopupId::WinDC); }, 60));
    game.RunSeconds(0.5);
    Shot(game, "dc_win");
    // Day 12 joins the days already won, each listed once and in order.
    EXPECT_EQ(DataManager::Ins()->gameData.dcCompletedDays, (std::vector<int>{2, 5, 6, 12}));
    ASSERT_TRUE(game.TapObject("ButtonContinue"));
    ASSERT_TRUE(game.RunUntil([] { return Shown("Home"); }, 120 * 10));
}

TEST_F(DailyChallengeFlowTest, AMissedDayIsPlayedAfterAnAdAndNothingStartsOffline) {
    StoreText(data.path, Player().ToJson());
    GameHarness game(Options(data.path));
    game.Boot();
    ASSERT_TRUE(OpenCalendar(game));
    ASSERT_TRUE(game.RunUntil([&] { return Calendar(game)->IsTrackDone(); }, 120 * 3));
    // Makes the whole process count as offline until the override is taken away again below. That
    // has to happen before the ad for the missed day, which needs a connection.
    engine::Reachability::SetOverride(false);
    ASSERT_TRUE(game.TapObject("ButtonPlayDC"));
    game.RunFrames(3);
    EXPECT_TRUE(UIManager::Ins()->IsPopupOpen(PopupId::NoInternet));
    EXPECT_TRUE(DataManager::Ins()->gameData.isDCFreeAvailable) << "the free play is kept";
    ASSERT_TRUE(game.TapObject("ButtonOk"));
    game.RunSeconds(0.5);
    engine::Reachability::SetOverride(std::nullopt);
    Calendar(game)->DayCellOf(4)->Click();
    ASSERT_TRUE(game.TapObject("ButtonPlayAdDC"));
    ASSERT_TRUE(game.RunUntil([] { return Shown("DailyChallenge"); }, 120 * 10));
    EXPECT_EQ(DataManager::Ins()->dailyChallengeDay, 4);
    // The manager has to take the picked day from DataManager rather than from the clock, which
    // still says the 12th.
    EXPECT_EQ(Manager().day, 4);
    EXPECT_EQ(FindText(game, "DayText"), "Day\n4");
    EXPECT_TRUE(DataManager::Ins()->gameData.isDCFreeAvailable) << "a day by ad leaves today's free play";
}

TEST_F(DailyChallengeFlowTest, AMonthThatBeginsWhileTheAppRunsStartsTheCalendarsNewMonth) {
    GameData record = Player();
    // Eight seconds before February. The run of 12 s below crosses midnight with the game open, so
    // the change of month has to be noticed without a new start.
    const engine::DateTime lastEvening{2027, 1, 31, 23, 59, 52};
    record.LastAppOpenTime(lastEvening);
    record.dcCompletedDays = {3, 9, 30};
    record.dcRewardCollectedIndex = 0;
    record.dcSeason = 6;
    record.retryByDay.Set(30, 2);
    StoreText(data.path, record.ToJson());
    harness::HarnessOptions o = Options(data.path);
    // Options starts the clock on the 12th, so it is moved to the record's last-seen time;
    // otherwise the game would start well before it was last seen.
    o.localStart = lastEvening;
    GameHarness game(o);
    game.Boot();
    ASSERT_TRUE(game.RunUntil([] { return Shown("Home") && !UIManager::Ins()->IsBlocking(); }, 120 * 10));
    // Still January: the home start must not have cleared the month's wins ahead of time.
    EXPECT_EQ(DataManager::Ins()->gameData.dcCompletedDays.size(), 3u);
    // Past midnight on the trusted clock, without a restart.
    game.RunSeconds(12);
    ASSERT_EQ(GameManager::Ins()->Now().Month(), 2);
    ASSERT_TRUE(OpenCalendar(game));
    game.RunFrames(2);
    // A reference to the live record, not a copy, so the check after the save reads the current
    // value.
    const GameData& d = DataManager::Ins()->gameData;
    EXPECT_EQ(FindText(game, "MonthText"), "Feb 2027");
    EXPECT_TRUE(d.dcCompletedDays.empty());
    // Back to -1, no set collected, so the track of the new month begins with its first set.
    EXPECT_EQ(d.dcRewardCollectedIndex, -1);
    EXPECT_EQ(d.dcSeason, 7);
    EXPECT_EQ(d.retryByDay.Count(), 0u);
    EXPECT_EQ(Calendar(game)->DayCellOf(3)->GetComponentInChildren<engine::Text>()->text, "3");
    EXPECT_EQ(Calendar(game)->DayCellOf(29), nullptr) << "February 2027 has 28 days";
    // Saved so: the next start does not begin February a second time.
    ASSERT_TRUE(DataManager::Ins()->SaveData());
    // The month is kept as one running number, year times 12 plus the month counted from zero:
    // February 2027 is 2027 * 12 + 1 = 24325. December to January is then a step of one like the
    // others.
    EXPECT_EQ(d.dcMonth, 2027 * 12 + 1);
}

}  // namespace
}  // namespace glasspin
