// The lose flow on the game screen without a board: the lose popup's revives and give-up, the
// lose-a-life popup's leave and replay roads, the more-lives and pause popups, and what each
// road does to lives, the interstitial counters, the streak, the climb record and the scene.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/core/life_manager.hpp"
#include "game/core/persistent_object.hpp"
#include "game/core/popup_id.hpp"
#include "game/screw/button_pause.hpp"
#include "game/screw/form_game.hpp"
#include "game/screw/level_attempt.hpp"
#include "game/screw/popup_lose.hpp"
#include "game/screw/popup_lose_life.hpp"
#include "game/screw/popup_more_life.hpp"
#include "game/screw/popup_pause.hpp"
#include "tests/game/screw/screen_test_support.hpp"

namespace glasspin {
namespace {

// The lives a case starts with. Build turns them into the record: 0, 1 or 3 lives, where Unlimited
// also stores 3 and adds unlimited time, so a life wrongly taken under unlimited time would still
// show as 2.
enum class Lives { None, One, Some, Unlimited };

// Labels a row in a trace. The return after the switch is reached only by a value outside the
// enumerators. Calls that pass a LoseType, as in the panel test, resolve to another overload
// through the argument's type.
const char* Name(Lives lives) {
    switch (lives) {
        case Lives::None: return "0 lives";
        case Lives::One: return "1 life";
        case Lives::Some: return "3 lives";
        case Lives::Unlimited: return "unlimited";
    }
    return "";
}

// Build must come before Lose, because Lose reads the form that Build stores. The tests that loop
// over rows call TearDown and SetUp themselves, so that lives, counters, scene loads and events of
// one row do not leak into the next.
class LoseFlowTest : public testing::ScreenTest {
protected:
    static constexpr int kHomeLevel = 12;   // past the back-home level, interstitials enabled
    static constexpr int kEarlyLevel = 5;   // below both

    // The base screen is set up first and the life service is added to it. The service has to
    // exist before Build, which asks it for unlimited time.
    void SetUp() override {
        ScreenTest::SetUp();
        MakeKeptService<LifeManager>("LifeManager");
    }

    // Writes the record first and builds the screen from it afterwards, then runs two frames. The
    // features are marked as introduced, one flag per unlock level, and levelResults is emptied so
    // that ClimbLosses counts just the losses of the attempt under test. Whatever a test wants
    // different in these fields must be set after this call.
    FormGame* Build(int levelIndex, Lives lives = Lives::Some) {
        Record().levelIndex = levelIndex;
        Record().isFeaturesIntroduceFinished.assign(Cfg().featureUnlockLevels.size(), true);
        Record().isInSession = true;
        Record().levelResults.clear();
        Record().lifeAmount = lives == Lives::None ? 0 : lives == Lives::One ? 1 : 3;
        // The stored amount stays at 3 beside the unlimited time, which lets the tests compare
        // LivesNow before and after a road that should be free.
        if (lives == Lives::Unlimited) LifeManager::Ins()->AddUnlimitedTime(3600);
        form = BuildGameScreen();
        Frames(2);
        return form;
    }

    // Opens the popup through the game screen, as a lost level does, and not through the
    // UIManager. The same popup object serves later losses on that screen, so a test may keep the
    // pointer from the first call and use it after the second.
    PopupLose* Lose(LoseType cause = LoseType::out_of_space) {
        GameScreen::Current().Open_PopupLose(cause);
        Frames(1);
        return form->popupLose.Get();
    }
    // The cast gives null when the popup found is of another type, and the callers use the result
    // without a check, so the popup has to have been opened by then.
    static PopupLoseLife* LoseLife() {
        return dynamic_cast<PopupLoseLife*>(UIManager::Ins()->GetPopup(PopupId::LoseLife));
    }
    static PopupMoreLife* MoreLife() {
        return dynamic_cast<PopupMoreLife*>(UIManager::Ins()->GetPopup(PopupId::MoreLife));
    }
    // Goes straight to the lose-a-life popup, with the leave type choosing its texts and its road.
    // No lose popup has opened on this way, so no climb loss is on record yet when it appears.
    static PopupLoseLife* OpenLoseLife(LeaveType type) {
        return UIManager::Ins()->OpenPopup<PopupLoseLife>(PopupId::LoseLife, type);
    }

    // Due by the two capping timers having run out; not due while the interstitial capping runs
    // (the counters stay below their configured count of 2).
    static void InterstitialDue(bool due) {
        AdsManager* ads = AdsManager::Ins();
        // The value 60 is also below the limit of 100 that InterstitialAsked tests, so a row that
        // is not due cannot pass for one in which a request restarted the capping. The rewarded
        // timer is set as run out in both cases, which leaves the decision to this one.
        ads->interstitialTimeCounter = due ? -1.0f : 60.0f;
        ads->interstitialRewardedTimeCounter = -1.0f;
    }
    // A request that passed restarts the interstitial capping (120 s).
    static bool InterstitialAsked() { return AdsManager::Ins()->interstitialTimeCounter > 100.0f; }
    // Counts the false entries, since a win is stored as true: {true, false} gives 1.
    static int ClimbLosses() {
        int n = 0;
        for (const bool win : Record().levelResults) n += win ? 0 : 1;
        return n;
    }
    // The stored number, which says nothing about unlimited time.
    static int LivesNow() { return Record().lifeAmount; }

    // Set by the latest Build; a pointer from before a TearDown belongs to the previous screen.
    FormGame* form = nullptr;
};

// ---- giving up ----

struct GiveUpRow {
    bool fromHomeLevel;
    int revives;
    int streak;
    bool due;
    Lives lives;
};

// Gives labels such as "home level, 2 revives, streak 3, interstitial due, 1 life".
std::string Describe(const GiveUpRow& r) {
    return std::string(r.fromHomeLevel ? "home level" : "early level") + ", " + std::to_string(r.revives) +
           " revives, streak " + std::to_string(r.streak) + (r.due ? ", interstitial due, " : ", not due, ") +
           Name(r.lives);
}

// Runs 2 x 2 x 2 x 2 x 4 = 64 rows over three roads. An early level reloads the game at no cost, a
// home level with a revive left hands over to the lose-a-life popup, and a home level without one
// takes a life and goes home. The expected values are worked out from the row and not listed, so a
// changed rule has to be changed in the flags below the presses.
TEST_F(LoseFlowTest, TheGiveUpTable) {
    std::vector<GiveUpRow> rows;
    for (const bool from : {false, true})
        for (const int revives : {0, 2})
            for (const int streak : {0, 3})
                for (const bool due : {false, true})
                    for (const Lives lives : {Lives::None, Lives::One, Lives::Some, Lives::Unlimited})
                        rows.push_back({from, revives, streak, due, lives});
    for (const GiveUpRow& row : rows) {
        SCOPED_TRACE(Describe(row));
        // The framework has already run SetUp once before the body, hence the TearDown first. Its
        // own TearDown after the body then pairs with the SetUp of the last row.
        TearDown();
        SetUp();
        Build(row.fromHomeLevel ? kHomeLevel : kEarlyLevel, row.lives);
        // Board, streak and timers are set before Lose, because the popup chooses its buttons and
        // records the loss as it opens.
        board->revivesLeft = row.revives;
        board->moved = true;
        Record().wslWinAmount = row.streak;
        InterstitialDue(row.due);
        const int livesBefore = LivesNow();
        PopupLose* lose = Lose();
        // The expectations below hold for a streak that has not reached its last step; a shorter
        // reward ladder in the configuration would stop the test here.
        ASSERT_LT(row.streak, Cfg().wslReward.StepAmount()) << "a streak still running";
        EXPECT_EQ(lose->keepPlayingGroup->ActiveSelf(), row.revives > 0);
        EXPECT_EQ(lose->minusHeartObject->ActiveSelf(), row.fromHomeLevel && row.lives != Lives::Unlimited);
        // An early level says "Retry" whatever revives are left. On a home level the revives
        // decide between "Give Up", which still leads to a question, and "Quit", which leaves.
        EXPECT_EQ(lose->giveUpText->text, !row.fromHomeLevel ? "Retry" : row.revives > 0 ? "Give Up" : "Quit");

        // The warning needs something to lose and a way to keep it: a home level, a revive left
        // and a running streak. With any of them absent the first press already acts.
        const bool warns = row.fromHomeLevel && row.revives > 0 && row.streak > 0;
        lose->OnClickGiveUp();
        if (warns) {
            EXPECT_FALSE(UIManager::Ins()->IsPopupOpen(PopupId::LoseLife)) << "the first press only warns";
            // Gives the description time to slide to the warning position before it is measured
            // and the second press is made.
            Seconds(0.6);
            EXPECT_FLOAT_EQ(lose->descriptionTransform->AnchoredPosition().x, PopupLose::kWarnX);
            lose->OnClickGiveUp();
        }
        Seconds(1.0);

        const bool asksLoseLife = row.fromHomeLevel && row.revives > 0;
        // With no lives there is nothing to take, so the amount stays at 0 and does not go
        // negative. When the lose-a-life popup asks, the life is left for that popup to take.
        const bool takesLife = row.fromHomeLevel && !asksLoseLife && row.lives != Lives::Unlimited &&
                               row.lives != Lives::None;
        const int livesAfter = livesBefore - (takesLife ? 1 : 0);
        const bool goesHome = row.fromHomeLevel && !asksLoseLife;
        const bool resets = goesHome && row.due;
        // A due interstitial resets the streak, but it is requested only when the player goes home
        // without lives. With one life, 1 - 1 = 0 and it is requested; with three, 2 remain, so
        // the streak is reset and no request is made; with none, 0 stays 0 and it is requested.
        const bool interstitial = resets && livesAfter == 0 && row.lives != Lives::Unlimited;
        EXPECT_EQ(UIManager::Ins()->IsPopupOpen(PopupId::LoseLife), asksLoseLife);
        if (asksLoseLife) {
            EXPECT_EQ(LoseLife()->leaveType, LeaveType::Lose);
        }
        EXPECT_EQ(LivesNow(), livesAfter);
        // Going home adds one to the lose counter unless the interstitial was requested, in which
        // case the counter stands at 0. The early level and the question popup leave it untouched.
        EXPECT_EQ(AdsManager::Ins()->interstitialLoseCount, goesHome && !interstitial ? 1 : 0);
        EXPECT_EQ(Record().wslWinAmount, resets ? 0 : row.streak);
        EXPECT_EQ(InterstitialAsked(), interstitial);
        EXPECT_EQ(loads["Home"], goesHome ? 1 : 0);
        EXPECT_EQ(loads["Game"], row.fromHomeLevel ? 0 : 1);
        EXPECT_EQ(ClimbLosses(), 1) << "recorded when the popup opened";
    }
}

// ---- leaving from the lose-a-life popup ----

struct LeaveRow {
    LeaveType type;
    bool moved;
    int streak;
    bool due;
    Lives lives;
};

// Again 64 rows. The leave type decides which counter moves and whether this popup records the
// climb loss; a moved board decides whether a life is taken.
TEST_F(LoseFlowTest, TheLeaveTable) {
    std::vector<LeaveRow> rows;
    for (const LeaveType type : {LeaveType::BackHome, LeaveType::Lose})
        for (const bool moved : {false, true})
            for (const int streak : {0, 3})
                for (const bool due : {false, true})
                    for (const Lives lives : {Lives::None, Lives::One, Lives::Some, Lives::Unlimited})
                        rows.push_back({type, moved, streak, due, lives});
    for (const LeaveRow& row : rows) {
        const bool home = row.type == LeaveType::BackHome;
        SCOPED_TRACE(std::string(home ? "back home" : "lose") + (row.moved ? ", moved" : ", untouched") +
                     ", streak " + std::to_string(row.streak) + (row.due ? ", due, " : ", not due, ") +
                     Name(row.lives));
        TearDown();
        SetUp();
        Build(kHomeLevel, row.lives);
        board->moved = row.moved;
        Record().wslWinAmount = row.streak;
        InterstitialDue(row.due);
        const int livesBefore = LivesNow();
        PopupLoseLife* popup = OpenLoseLife(row.type);
        EXPECT_EQ(popup->title_tmp->text, "QUIT LEVEL");
        EXPECT_EQ(popup->button_label_tmp->text, "LEAVE");
        EXPECT_EQ(popup->thumbnail->ActiveSelf(), row.lives != Lives::Unlimited);
        EXPECT_EQ(popup->thumbnailUnlimitedLife->ActiveSelf(), row.lives == Lives::Unlimited);

        popup->OnClickLeave();
        // Only the way home from a running level warns about the streak. For Lose the first press
        // already leaves, so the warning is not repeated there.
        if (home && row.streak > 0) {
            Frames(1);
            EXPECT_EQ(loads["Home"], 0) << "the first press only warns";
            EXPECT_FALSE(LevelAttempt::Ins()->IsLeaving());
            popup->OnClickLeave();
        }
        popup->OnClickLeave();  // a double tap leaves once
        Seconds(1.0);

        const bool takesLife = row.moved && row.lives != Lives::Unlimited && row.lives != Lives::None;
        const int livesAfter = livesBefore - (takesLife ? 1 : 0);
        // Being moved matters here only through the life it costs: with one life, a moved board
        // ends at 0 and asks for the interstitial, while an untouched one keeps its life and does
        // not. With no lives both ask.
        const bool interstitial = row.due && livesAfter == 0 && row.lives != Lives::Unlimited;
        // An untouched board is not counted as a leave or a loss, even though the scene changes.
        const int counted = row.moved && !interstitial ? 1 : 0;
        EXPECT_EQ(LivesNow(), livesAfter);
        EXPECT_EQ(AdsManager::Ins()->interstitialLeaveCount, home ? counted : 0);
        EXPECT_EQ(AdsManager::Ins()->interstitialLoseCount, home ? 0 : counted);
        // The streak follows the due timers alone. It is reset even when lives remain and no
        // interstitial is requested.
        EXPECT_EQ(Record().wslWinAmount, row.due ? 0 : row.streak);
        EXPECT_EQ(InterstitialAsked(), interstitial);
        EXPECT_EQ(loads["Home"], 1);
        // The way home records its loss here, for an untouched board too, as no lose popup came
        // before it.
        EXPECT_EQ(ClimbLosses(), home ? 1 : 0) << "a Lose recorded its loss when the lose popup opened";
    }
}

// Each road starts with one life, a moved board and due timers, so the life taken leaves 0 and the
// interstitial is requested. Zero revives let the give-up press go home directly, without the
// lose-a-life popup between.
TEST_F(LoseFlowTest, TheInterstitialOfEachRoadCarriesItsPlacement) {
    struct Row {
        const char* road;
        const char* placement;
    };
    for (const Row& row : {Row{"give up", "popup_lose_give_up"}, Row{"leave", "popup_lose_life_leave"},
                           Row{"lose", "popup_lose_life_lose"}}) {
        SCOPED_TRACE(row.road);
        TearDown();
        SetUp();
        StartAds();
        Build(kHomeLevel, Lives::One);
        board->moved = true;
        board->revivesLeft = 0;
        InterstitialDue(true);
        // Copied into a string so that the comparisons below test the text and not the pointers.
        const std::string road = row.road;
        if (road == "give up") Lose()->OnClickGiveUp();
        else OpenLoseLife(road == "leave" ? LeaveType::BackHome : LeaveType::Lose)->OnClickLeave();
        EXPECT_EQ(loads["Home"], 0) << "the interstitial comes first";
        Seconds(3.0);
        const auto shown = Events("ad_inter_show");
        // Fatal, because the next line indexes the first event.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]["params"]["placement"], row.placement);
        EXPECT_EQ(loads["Home"], 1);
        EXPECT_EQ(LivesNow(), 0);
    }
}

// The streak survives a give-up or a leave unless an interstitial is due at that moment.
TEST_F(LoseFlowTest, TheStreakResetsOnlyWhenAnInterstitialIsDue) {
    // Build gives three lives, so one remains after the give-up in addition to a spare: 3 - 1 = 2.
    // No interstitial is requested even in the due case, which shows that the reset hangs on the
    // timers and not on an ad being shown.
    for (const bool due : {false, true}) {
        SCOPED_TRACE(due ? "due" : "not due");
        TearDown();
        SetUp();
        Build(kHomeLevel);
        board->revivesLeft = 0;
        Record().wslWinAmount = 4;
        // The home scene and the popup keep their own copies of the streak, and the three must be
        // reset or kept together.
        Record().wslWinAmountHome = 4;
        Record().wslWinAmountPopup = 4;
        InterstitialDue(due);
        Lose()->OnClickGiveUp();
        Seconds(1.0);
        EXPECT_EQ(Record().wslWinAmount, due ? 0 : 4);
        EXPECT_EQ(Record().wslWinAmountHome, due ? 0 : 4);
        EXPECT_EQ(Record().wslWinAmountPopup, due ? 0 : 4);
        EXPECT_EQ(loads["Home"], 1);
    }
}

// ---- replays ----

TEST_F(LoseFlowTest, AReplayWithOneLifeAsksForLivesAndAfterARefillToTheMaximumCostsNone) {
    // A replay would spend the single life and leave none to play with, so the first press has to
    // ask for more.
    Build(kHomeLevel, Lives::One);
    board->moved = true;
    Record().coinAmount = 1000;
    PopupLoseLife* popup = OpenLoseLife(LeaveType::Replay);
    EXPECT_EQ(popup->title_tmp->text, "REPLAY LEVEL");
    EXPECT_EQ(popup->button_label_tmp->text, "REPLAY");
    EXPECT_TRUE(popup->thumbnailReplay->ActiveSelf());
    // This press takes nothing. It opens the more-lives popup and sets lifeRestored, and the
    // replay waits for another press.
    popup->OnClickLeave();
    Frames(1);
    ASSERT_TRUE(UIManager::Ins()->IsPopupOpen(PopupId::MoreLife));
    EXPECT_TRUE(popup->IsOpen()) << "the more-lives popup opens over it";
    EXPECT_TRUE(popup->lifeRestored);
    EXPECT_EQ(LivesNow(), 1);
    MoreLife()->OnClickRefill();
    EXPECT_EQ(LivesNow(), Cfg().lifeAmountMax);
    EXPECT_EQ(Record().coinAmount, 1000 - Cfg().refillLifePrice);
    EXPECT_FALSE(MoreLife()->IsOpen());
    // The first of these presses replays without a charge because the lives were refilled to the
    // maximum; the second must not load the game again.
    popup->OnClickLeave();
    popup->OnClickLeave();
    Seconds(1.0);
    EXPECT_EQ(LivesNow(), Cfg().lifeAmountMax) << "the refill paid for the replay";
    EXPECT_EQ(loads["Game"], 1);
    EXPECT_EQ(ClimbLosses(), 1) << "once, however often Replay was pressed";
}

// Unlike a full refill, a single life by ad does not pay for the replay: 1 + 1 = 2, and the replay
// takes one, leaving 1.
TEST_F(LoseFlowTest, AReplayAfterOneLifeByAdCostsThatLife) {
    GameManager::Ins()->gameSettings.IsEnableAds = false;  // the reward is granted at once
    Build(kHomeLevel, Lives::One);
    board->moved = true;
    PopupLoseLife* popup = OpenLoseLife(LeaveType::Replay);
    popup->OnClickLeave();
    Frames(1);
    MoreLife()->OnClickOneMore();
    // The first grant closed the more-lives popup, so this second press must add nothing.
    MoreLife()->OnClickOneMore();
    EXPECT_EQ(LivesNow(), 2);
    popup->OnClickLeave();
    Seconds(1.0);
    EXPECT_EQ(LivesNow(), 1);
    EXPECT_EQ(loads["Game"], 1);
    EXPECT_EQ(ClimbLosses(), 1);
    GameManager::Ins()->gameSettings.IsEnableAds = true;
}

// Three lives become 2 after a replay, while unlimited time leaves the stored 3 as it is.
TEST_F(LoseFlowTest, ReplaysTakeOneLifeAndAreFreeWithUnlimitedLives) {
    struct Row {
        Lives lives;
        int after;
    };
    for (const Row& row : {Row{Lives::Some, 2}, Row{Lives::Unlimited, 3}}) {
        SCOPED_TRACE(Name(row.lives));
        TearDown();
        SetUp();
        Build(kHomeLevel, row.lives);
        board->moved = true;
        PopupLoseLife* popup = OpenLoseLife(LeaveType::Replay);
        EXPECT_EQ(popup->thumbnailReplay_UnlimitedLife->ActiveSelf(), row.lives == Lives::Unlimited);
        popup->OnClickLeave();
        Seconds(1.0);
        EXPECT_EQ(LivesNow(), row.after);
        EXPECT_EQ(loads["Game"], 1);
    }
    // Unlimited lives with a single life left: still free, and nothing is asked for.
    TearDown();
    SetUp();
    Record().lifeAmount = 1;
    Build(kHomeLevel, Lives::Unlimited);
    // Build has just written 3 lives for the unlimited case, so the single life has to be set
    // after it.
    Record().lifeAmount = 1;
    board->moved = true;
    OpenLoseLife(LeaveType::Replay)->OnClickLeave();
    Seconds(1.0);
    EXPECT_FALSE(UIManager::Ins()->IsPopupOpen(PopupId::MoreLife));
    EXPECT_EQ(LivesNow(), 1);
    EXPECT_EQ(loads["Game"], 1);
}

// A revived attempt that is lost again and then replayed or left records its climb loss once.
TEST_F(LoseFlowTest, TheClimbLossIsRecordedOncePerAttempt) {
    // Each round loses, revives for coins and loses again before it takes one of the three ways
    // out. The level_fail event counts openings and so reaches 2, while the climb record belongs
    // to the attempt and stays at 1.
    for (const LeaveType type : {LeaveType::Replay, LeaveType::BackHome, LeaveType::Lose}) {
        SCOPED_TRACE(static_cast<int>(type));
        TearDown();
        SetUp();
        Build(kHomeLevel);
        board->moved = true;
        Record().coinAmount = 1000;
        PopupLose* lose = Lose(LoseType::out_of_space);
        lose->OnClickKeepPlayingCoin();
        ASSERT_FALSE(lose->IsOpen());
        Seconds(0.5);
        Lose(LoseType::bomb);
        EXPECT_EQ(Events("level_fail").size(), 2u) << "one per opening";
        if (type == LeaveType::Lose) {
            lose->OnClickGiveUp();  // a revive is left: the lose-a-life popup asks
            ASSERT_TRUE(UIManager::Ins()->IsPopupOpen(PopupId::LoseLife));
        } else {
            OpenLoseLife(type);
        }
        // Pressed twice, since neither a second load nor a second climb loss may follow. Replay
        // loads the game and the other two load home, so the sum of both loads is 1 for each type.
        LoseLife()->OnClickLeave();
        LoseLife()->OnClickLeave();
        Seconds(1.0);
        EXPECT_EQ(ClimbLosses(), 1);
        EXPECT_EQ(loads["Game"] + loads["Home"], 1);
    }
}

// ---- revives ----

TEST_F(LoseFlowTest, ACoinReviveTakesExactlyThePriceAndOneCoinLessBuysNothing) {
    // With exactly the price the balance ends at 0 and the board is revived; with one coin less
    // the balance stays at price - 1, the popup stays open and the game stays ended.
    for (const int extra : {0, -1}) {
        SCOPED_TRACE(extra);
        TearDown();
        SetUp();
        Build(kHomeLevel);
        const int price = Cfg().reviveCoinPrice;
        Record().coinAmount = price + extra;
        PopupLose* lose = Lose(LoseType::out_of_time);
        EXPECT_EQ(lose->reviveCoinPriceTmp->text, std::to_string(price));
        lose->OnClickKeepPlayingCoin();
        // After a paid revive the popup is closed, so this press must not charge or revive a
        // second time.
        lose->OnClickKeepPlayingCoin();
        const bool paid = extra == 0;
        EXPECT_EQ(Record().coinAmount, paid ? 0 : price - 1);
        EXPECT_EQ(board->revives.size(), paid ? 1u : 0u);
        EXPECT_EQ(lose->IsOpen(), !paid);
        EXPECT_EQ(board->endGame, !paid);
    }
}

// The test board notes the attempt even when it does not help. The coin press therefore leaves one
// entry, and the ad press that follows must not add another once the offer is hidden.
TEST_F(LoseFlowTest, AReviveThatWouldDoNothingCostsNothingAndIsNoLongerOffered) {
    Build(kHomeLevel);
    board->reviveHelps = false;
    Record().coinAmount = 1000;
    PopupLose* lose = Lose(LoseType::out_of_move);
    EXPECT_TRUE(lose->outOfMoveDescription->ActiveSelf());
    lose->OnClickKeepPlayingCoin();
    EXPECT_EQ(Record().coinAmount, 1000);
    EXPECT_TRUE(lose->IsOpen());
    EXPECT_TRUE(board->endGame) << "the loss stands";
    EXPECT_FALSE(lose->keepPlayingGroup->ActiveSelf());
    lose->OnClickKeepPlayingAd();
    EXPECT_EQ(board->revives.size(), 1u);
}

TEST_F(LoseFlowTest, AnAdReviveRevivesOnceAndAStaleGrantDoesNothing) {
    StartAds();
    ScriptRewarded({engine::AdShowStep::Displayed, engine::AdShowStep::RewardReceived, engine::AdShowStep::Hidden});
    Build(kHomeLevel);
    PopupLose* lose = Lose(LoseType::bomb);
    lose->OnClickKeepPlayingAd();
    // Pressed while the first ad is pending; the single Show entry below proves that it starts no
    // second ad.
    lose->OnClickKeepPlayingAd();
    Seconds(1.0);
    EXPECT_EQ(board->revives.size(), 1u);
    EXPECT_FALSE(lose->IsOpen());
    EXPECT_EQ(engine::AdNetwork::Instance().Entries(engine::AdKind::Rewarded, engine::AdLogAction::Show).size(), 1u);

    // The next loss: an ad asked for, then (before its late reward) a coin revive and a third loss.
    Seconds(2.0);
    ScriptRewarded({engine::AdShowStep::Displayed, engine::AdShowStep::Hidden, engine::AdShowStep::RewardReceived},
                   0.2);
    Record().coinAmount = 1000;
    // Leaves enough revives for the coin revive and for the third loss to offer one, so that the
    // late reward is turned away for its opening and not for want of revives.
    board->revivesLeft = 2;
    Lose(LoseType::bomb);
    lose->OnClickKeepPlayingAd();
    // Stops between the close of the ad and its reward. The coin revive is only possible once the
    // ad is no longer pending.
    ASSERT_TRUE(driver->RunUntil([&] { return !lose->IsAdPending(); }, 240)) << "the ad closed";
    lose->OnClickKeepPlayingCoin();
    EXPECT_EQ(board->revives.size(), 2u);
    Lose(LoseType::out_of_time);
    Seconds(1.0);
    EXPECT_EQ(board->revives.size(), 2u) << "the late reward belonged to the earlier opening";
    EXPECT_TRUE(lose->IsOpen());
    EXPECT_EQ(Record().coinAmount, 1000 - Cfg().reviveCoinPrice);
}

// The reward may follow the close, so a closed ad must not be taken as final while the same
// opening of the popup is still there. The stale grant above differs in that another opening has
// replaced it.
TEST_F(LoseFlowTest, ARewardReportedAfterTheAdsCloseStillRevives) {
    StartAds();
    ScriptRewarded({engine::AdShowStep::Displayed, engine::AdShowStep::Hidden, engine::AdShowStep::RewardReceived});
    Build(kHomeLevel);
    PopupLose* lose = Lose(LoseType::out_of_space);
    lose->OnClickKeepPlayingAd();
    Seconds(1.0);
    EXPECT_EQ(board->revives.size(), 1u);
    EXPECT_FALSE(lose->IsOpen());
}

TEST_F(LoseFlowTest, TheEndlessStreakDrainStopsWhenThePopupCloses) {
    Build(kHomeLevel);
    Record().wslWinAmount = 3;
    Record().coinAmount = 1000;
    PopupLose* lose = Lose();
    EXPECT_TRUE(lose->IsStreakDraining());
    Seconds(1.0);
    EXPECT_LT(std::stoi(lose->winStreakText->text), 3) << "the count runs down";
    // Taken while the drain is running and compared with the count after the close. The test asks
    // for fewer tweens and not for zero, as others may still be running.
    const int tweens = engine::Tween::ActiveCount();
    lose->OnClickKeepPlayingCoin();
    EXPECT_FALSE(lose->IsStreakDraining());
    Seconds(1.0);
    EXPECT_LT(engine::Tween::ActiveCount(), tweens);
}

// Four causes and four panels: each row checks the three that must stay hidden as well as the one
// that shows.
TEST_F(LoseFlowTest, EachCauseShowsItsOwnPanel) {
    for (const LoseType cause : {LoseType::out_of_space, LoseType::bomb, LoseType::out_of_move, LoseType::out_of_time}) {
        SCOPED_TRACE(std::string(Name(cause)));
        TearDown();
        SetUp();
        Build(kHomeLevel);
        PopupLose* lose = Lose(cause);
        EXPECT_EQ(lose->holeDescription->ActiveSelf(), cause == LoseType::out_of_space);
        EXPECT_EQ(lose->bombDescription->ActiveSelf(), cause == LoseType::bomb);
        EXPECT_EQ(lose->outOfMoveDescription->ActiveSelf(), cause == LoseType::out_of_move);
        EXPECT_EQ(lose->timeDescription->ActiveSelf(), cause == LoseType::out_of_time);
        const auto failed = Events("level_fail");
        ASSERT_EQ(failed.size(), 1u);
        EXPECT_EQ(failed[0]["params"]["lose_type"], std::string(Name(cause)));
    }
}

// ---- more lives and pause ----

TEST_F(LoseFlowTest, TooFewCoinsForARefillKeepTheGamesPopupOpenAndCloseTheHomes) {
    // One coin short of the price, with no lives. The game scene keeps the popup open after the
    // failed refill and the home scene closes it; neither takes a coin or gives a life.
    Build(kHomeLevel, Lives::None);
    Record().coinAmount = Cfg().refillLifePrice - 1;
    auto* popup = UIManager::Ins()->OpenPopup<PopupMoreLife>(PopupId::MoreLife);
    EXPECT_EQ(popup->refillPriceText->text, std::to_string(Cfg().refillLifePrice));
    const auto offers = Events("ads_reward_offer");
    ASSERT_FALSE(offers.empty());
    EXPECT_EQ(offers.back()["params"]["placement"], "popup_more_life");
    EXPECT_EQ(offers.back()["params"]["button_name"], "button_one_more_life");
    popup->OnClickRefill();
    EXPECT_TRUE(popup->IsOpen()) << "in the game scene";
    EXPECT_EQ(LivesNow(), 0);

    SceneLoader::Ins()->LoadScene(SceneId::Home, SceneLoader::Mode::After);
    Seconds(1.0);
    ASSERT_EQ(SceneLoader::Ins()->CurrentSceneId(), SceneId::Home);
    // The popup is opened and fetched anew, since the earlier pointer belongs to the scene that
    // was left.
    popup = UIManager::Ins()->OpenPopup<PopupMoreLife>(PopupId::MoreLife);
    popup->OnClickRefill();
    EXPECT_FALSE(popup->IsOpen()) << "in the home scene";
    EXPECT_EQ(LivesNow(), 0);
    EXPECT_EQ(Record().coinAmount, Cfg().refillLifePrice - 1);
}

TEST_F(LoseFlowTest, ARefillOrALifeByAdFillsTheLivesAndFullLivesAreNotSoldAgain) {
    GameManager::Ins()->gameSettings.IsEnableAds = false;  // the reward is granted at once
    Build(kHomeLevel, Lives::None);
    Record().coinAmount = 600;
    auto* popup = UIManager::Ins()->OpenPopup<PopupMoreLife>(PopupId::MoreLife);
    popup->OnClickOneMore();
    EXPECT_EQ(LivesNow(), 1);
    EXPECT_FALSE(popup->IsOpen());
    // The popup object outlives its closing and can still be pressed here, so the claim itself has
    // to check that it is open.
    popup->OnClickOneMore();
    EXPECT_EQ(LivesNow(), 1) << "a closed popup pays nothing";

    // Two bonus lives raise the limit, so the refill goes to lifeAmountMax + 2. The second press
    // below finds the popup closed and pays nothing.
    Record().bonusLifeFlyPass = 2;
    UIManager::Ins()->OpenPopup(PopupId::MoreLife);
    popup->OnClickRefill();
    popup->OnClickRefill();
    EXPECT_EQ(LivesNow(), Cfg().lifeAmountMax + 2) << "the pass's bonus lives included";
    EXPECT_EQ(Record().coinAmount, 600 - Cfg().refillLifePrice);

    UIManager::Ins()->OpenPopup(PopupId::MoreLife);
    popup->OnClickRefill();
    EXPECT_EQ(Record().coinAmount, 600 - Cfg().refillLifePrice) << "nothing to refill, nothing paid";
    EXPECT_FALSE(popup->IsOpen());
    GameManager::Ins()->gameSettings.IsEnableAds = true;
}

// Covers the way from the pause popup. An untouched level goes home at once with its 3 lives and
// no climb loss; a moved one loads nothing until the lose-a-life popup is confirmed, and then has
// 2 lives and one loss.
TEST_F(LoseFlowTest, ThePausePopupLeavesAnUntouchedLevelFreeAndAsksAfterAMove) {
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "moved" : "untouched");
        TearDown();
        SetUp();
        Build(kHomeLevel);
        board->moved = moved;
        engine::Engine::Current().FindObjectOfType<ButtonPause>()->OnClick();
        auto* pause = dynamic_cast<PopupPause*>(UIManager::Ins()->GetPopup(PopupId::Pause));
        ASSERT_NE(pause, nullptr);
        EXPECT_TRUE(pause->homeButton->ActiveSelf());
        // A handle and not a plain pointer, because on the untouched road the scene changes and
        // the popup may be gone with it.
        const engine::Handle<PopupPause> watched = engine::HandleOf(pause);
        pause->OnClickHome();
        Seconds(1.0);
        EXPECT_EQ(loads["Home"], moved ? 0 : 1);
        if (moved) {
            EXPECT_TRUE(UIManager::Ins()->IsPopupOpen(PopupId::LoseLife));
            ASSERT_TRUE(watched);
            EXPECT_FALSE(watched->IsOpen()) << "the pause popup makes way";
        }
        EXPECT_EQ(LivesNow(), 3);
        EXPECT_EQ(ClimbLosses(), 0);
        if (!moved) continue;
        EXPECT_EQ(LoseLife()->leaveType, LeaveType::BackHome);
        LoseLife()->OnClickLeave();
        Seconds(1.0);
        EXPECT_EQ(LivesNow(), 2);
        EXPECT_EQ(ClimbLosses(), 1);
        EXPECT_EQ(loads["Home"], 1);
    }
}

}  // namespace
}  // namespace glasspin
