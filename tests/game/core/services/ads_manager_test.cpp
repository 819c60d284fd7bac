/*
 * Drives the ads manager against a simulated ad network and checks the caller's callbacks,
 * analytics events, attribution records, saved counters and input blocking. A typical test starts
 * the SDK, sets a script that fixes the steps the network reports, makes a request and runs game
 * time until the answer has come. Two tables cover the ways a rewarded ad and an interstitial can
 * go. Counts taken just before a request serve as baselines, so that what the start-up sent is
 * left out. The capping timers are often set by hand, where -1 means expired.
 */
#include "game/core/services/ads_manager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/platform/ad_network.hpp"
#include "engine/platform/attribution_service.hpp"
#include "engine/storage/player_prefs.hpp"
#include "game/core/game_manager.hpp"
#include "tests/game/core/captured_log.hpp"
#include "tests/game/core/services/ads_test_support.hpp"

namespace {

using engine::AdKind;
using engine::AdLogAction;
using engine::AdShowStep;
using glasspin::AdsManager;
using glasspin::AdsUi;
using glasspin::GameManager;
using glasspin::testing::CapturedLog;
using Steps = std::optional<std::vector<AdShowStep>>;
using Strings = std::vector<std::string>;

class AdsManagerTest : public glasspin::testing::AdsTest {
protected:
    // With no steps given, the ad runs its own course. An empty list is different: the show is
    // accepted but no step is ever reported, which is how the silence cases are made.
    void ScriptShow(AdKind kind, const Steps& steps, double stepSeconds = 0.2) {
        engine::AdShowScript script;
        script.steps = steps;
        script.stepSeconds = stepSeconds;
        Net().SetShowScript(kind, script);
    }
    // Counts entries in the network's log since it was last reset, so tests compare it with an
    // earlier count or begin from a fresh run.
    std::size_t Loads(AdKind kind) const { return Net().Entries(kind, AdLogAction::Load).size(); }
    std::size_t Shows(AdKind kind) const { return Net().Entries(kind, AdLogAction::Show).size(); }
    // Reads the default UI's count only. With another UI installed, this stays at 0 while that UI
    // is blocking.
    int Blockers() { return Ads().DefaultUi().BlockerCount(); }
};

// ---- rewarded ads ----

struct RewardedCase {
    const char* name;
    bool adsOn;
    // False makes the test expire the loaded ad just before the request.
    bool ready;
    Steps steps;  // none: the overlay's own course
    // Must outlast the scripted steps, or the watchdog in the cases where the network goes silent.
    double runSeconds;
    Strings calls;   // the caller's callbacks, in order
    Strings events;  // "ads_reward_" events, in order
    // Expected value of the saved counter. It goes up when an ad is displayed, so it is 1 even
    // where no reward came.
    int watched;
};

// The failed callback also runs when an ad closes after its reward, so a normal view gives granted
// and then failed. If the close comes first, the order is reversed. A caller therefore must not
// read failed as proof that no reward was given.
TEST_F(AdsManagerTest, RewardedPathsCallTheCallerExactlyAsTheAdWent) {
    using S = AdShowStep;
    // Five seconds past the watchdog that ends a show which was displayed and then never closed.
    const double onScreen = AdsManager::kOnScreenWatchdogSeconds + 5;
    // A repeated reward grants once. With ads off the reward is granted at once, with no ad and no
    // events. An ad that never reports anything counts as a failure, while one that was displayed
    // first leaves only the show event.
    const RewardedCase cases[] = {
        {"ads off", false, true, std::nullopt, 1, {"granted"}, {}, 0},
        {"not ready", true, false, std::nullopt, 1, {"failed"}, {}, 0},
        {"watched to the end", true, true, std::nullopt, 8, {"granted", "failed"},
         {"ads_reward_show", "ads_reward_complete"}, 1},
        {"reward then close", true, true, Steps{{S::Displayed, S::RewardReceived, S::Hidden}}, 2, {"granted", "failed"},
         {"ads_reward_show", "ads_reward_complete"}, 1},
        {"close then reward", true, true, Steps{{S::Displayed, S::Hidden, S::RewardReceived}}, 2, {"failed", "granted"},
         {"ads_reward_show", "ads_reward_complete"}, 1},
        {"closed without reward", true, true, Steps{{S::Displayed, S::Clicked, S::Hidden}}, 2, {"failed"},
         {"ads_reward_show", "ads_reward_click"}, 1},
        {"reward twice", true, true, Steps{{S::Displayed, S::RewardReceived, S::RewardReceived, S::Hidden}}, 2,
         {"granted", "failed"}, {"ads_reward_show", "ads_reward_complete"}, 1},
        {"display failed", true, true, Steps{{S::DisplayFailed}}, 2, {"failed"}, {"ads_reward_fail"}, 0},
        {"silence", true, true, Steps{std::vector<AdShowStep>{}}, AdsManager::kShowWatchdogSeconds + 2, {"failed"},
         {"ads_reward_fail"}, 0},
        {"displayed, then silence", true, true, Steps{{S::Displayed}}, onScreen, {"failed"}, {"ads_reward_show"}, 1},
    };
    for (const RewardedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own run, because the checks on shows, notices and watched ads below
        // compare totals, not differences.
        FreshRun();
        StartAnalytics();
        GameManager::Ins()->gameSettings.IsEnableAds = c.adsOn;
        StartAds();
        ScriptShow(AdKind::Rewarded, c.steps);
        // Done after the start, which has loaded an ad by then; the expiry takes that ad away
        // again.
        if (!c.ready) Net().ExpireAd(AdKind::Rewarded);
        // Baselines for events, attribution and loads, taken after the start and before the
        // request.
        const std::size_t events = EventCount();
        const std::size_t attribution = AttributionCount();
        const std::size_t loads = Loads(AdKind::Rewarded);

        Strings calls;
        Ads().ShowRewardedAd("popup_spin", "button_spin_ad", [&] { calls.push_back("granted"); },
                             [&] { calls.push_back("failed"); });
        // These two cases have no ad to wait for, so the callback runs inside the request itself.
        if (!c.adsOn || !c.ready) {
            EXPECT_EQ(calls, c.calls) << "answered at once";
        }
        if (c.adsOn) {
            EXPECT_FLOAT_EQ(Ads().interstitialRewardedTimeCounter, 40.0f)
                << "every request restarts the rewarded capping";
        }
        if (c.adsOn && c.ready) {
            EXPECT_TRUE(calls.empty()) << "never inside the request";
            EXPECT_EQ(Blockers(), 1);
            EXPECT_TRUE(Ads().IsShowingAds());
        }
        // No callback may come before this point when an ad is shown; the caller is answered from
        // later frames.
        driver->RunSeconds(c.runSeconds);

        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(EventsSince(events, "ads_reward_"), c.events);
        EXPECT_EQ(Record().rewardedAdsWatchedAmount, c.watched);
        EXPECT_EQ(Blockers(), 0);
        EXPECT_FALSE(Ads().IsShowingRewardedAd());
        // The player gets a notice only when no ad was ready, not when a show fails later.
        EXPECT_EQ(Ads().DefaultUi().NoticeCount(), c.ready ? 0 : 1);
        if (!c.adsOn) {
            EXPECT_TRUE(EventsSince(events).empty());
            EXPECT_TRUE(AttributionSince(attribution).empty());
            // The timer keeps its expired value, so a reward given with ads off does not hold back
            // interstitials.
            EXPECT_FLOAT_EQ(Ads().interstitialRewardedTimeCounter, -1.0f);
            EXPECT_EQ(Shows(AdKind::Rewarded), 0u);
            continue;
        }
        // The eligible event comes first and is sent even when no ad turns out to be ready.
        EXPECT_EQ(AttributionSince(attribution).front(), "af_rewarded_ad_eligible");
        EXPECT_EQ(Shows(AdKind::Rewarded), c.ready ? 1u : 0u);
        EXPECT_GT(Loads(AdKind::Rewarded), loads) << "the next ad is asked for";
    }
}

TEST_F(AdsManagerTest, RemovedAdsStillShowRewardedAdsButNoInterstitial) {
    StartAds();
    // Set after the start, so the manager has to look at the record at the time of each request.
    Record().isRemoveAdsPurchased = true;
    Strings calls;
    Ads().ShowRewardedAd("popup_more_life", "button_one_more_life", [&] { calls.push_back("granted"); },
                         [&] { calls.push_back("failed"); });
    EXPECT_FLOAT_EQ(Ads().interstitialRewardedTimeCounter, 40.0f);
    driver->RunSeconds(8.0);
    EXPECT_EQ(calls, (Strings{"granted", "failed"}));
    EXPECT_EQ(Shows(AdKind::Rewarded), 1u);

    // Clears the 40 s started by the rewarded request. Otherwise that timer could refuse the
    // interstitial and the removed-ads check would not be tested.
    Ads().interstitialRewardedTimeCounter = -1;
    Ads().ShowInterstitial("win_level", [&] { calls.push_back("finished"); });
    EXPECT_EQ(calls.back(), "finished");
    driver->RunSeconds(2.0);
    EXPECT_EQ(Shows(AdKind::Interstitial), 0u);
    EXPECT_FALSE(Net().IsBannerShowing());
}

TEST_F(AdsManagerTest, AWatchedAdCountsWhenDisplayedNotWhenRequested) {
    StartAds();
    // With steps one second apart, the 0.5 s mark below falls after Displayed and before
    // RewardReceived, and the 1.5 s mark falls after the reward.
    ScriptShow(AdKind::Rewarded, Steps{{AdShowStep::Displayed, AdShowStep::RewardReceived, AdShowStep::Hidden}}, 1.0);
    Ads().ShowRewardedAd("popup_spin", "button_spin_ad", nullptr, nullptr);
    EXPECT_EQ(Record().rewardedAdsWatchedAmount, 0);
    driver->RunSeconds(0.5);
    EXPECT_EQ(Record().rewardedAdsWatchedAmount, 1);
    // The new total is also sent as a user property, with the number written as text.
    const auto properties = SentUserProperties();
    ASSERT_FALSE(properties.empty());
    EXPECT_EQ(properties.back()["name"], "watch_ads_reward");
    EXPECT_EQ(properties.back()["value"], "1");
    EXPECT_EQ(Blockers(), 1) << "up until the reward or the close";
    driver->RunSeconds(1.0);
    EXPECT_EQ(Blockers(), 0);
}

// The token ties both callbacks to the popup. Once the popup is destroyed neither may run, yet the
// manager still finishes the show, lowers the blocker and records the reward.
TEST_F(AdsManagerTest, ALateGrantAfterItsOwnerIsGoneDoesNothing) {
    StartAds();
    ScriptShow(AdKind::Rewarded, Steps{{AdShowStep::Displayed, AdShowStep::RewardReceived, AdShowStep::Hidden}}, 1.0);
    engine::GameObject* popup = engine::GameObject::Create("Popup");
    int calls = 0;
    Ads().ShowRewardedAd("popup_lose_revive", "button_revive_ad", [&] { ++calls; }, [&] { ++calls; },
                         popup->Token());
    driver->RunSeconds(0.5);
    // Half a second in, the ad is on screen and its reward has not come yet.
    engine::Object::Destroy(popup);
    const std::size_t events = EventCount();
    driver->RunSeconds(3.0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Blockers(), 0);
    EXPECT_EQ(EventsSince(events, "ads_reward_"), (Strings{"ads_reward_complete"})) << "the reward was still earned";
}

// A request made during a show is failed at once and must not replace the stored callbacks. The
// first caller still gets its own answers when its ad ends.
TEST_F(AdsManagerTest, ASecondRequestDuringAShowCannotTakeTheFirstOnesCallbacks) {
    StartAds();
    Strings calls;
    Ads().ShowRewardedAd("popup_spin", "button_spin_ad", [&] { calls.push_back("first granted"); },
                         [&] { calls.push_back("first failed"); });
    driver->RunSeconds(1.0);
    Ads().ShowRewardedAd("popup_win", "button_claim_win_multi", [&] { calls.push_back("second granted"); },
                         [&] { calls.push_back("second failed"); });
    EXPECT_EQ(calls, (Strings{"second failed"}));
    // Long enough for the first ad to finish; the order of the list shows that the second caller
    // was answered long before.
    driver->RunSeconds(8.0);
    EXPECT_EQ(calls, (Strings{"second failed", "first granted", "first failed"}));
    EXPECT_EQ(Shows(AdKind::Rewarded), 1u);
    EXPECT_EQ(Blockers(), 0);

    Strings finished;
    // The first rewarded request started 40 s of capping and only about 9 s have passed, so the
    // timer is cleared by hand.
    Ads().interstitialRewardedTimeCounter = -1;
    Ads().ShowInterstitial("win_level", [&] { finished.push_back("first"); });
    Ads().ShowInterstitial("popup_lose_give_up", [&] { finished.push_back("second"); });
    // The second interstitial is finished at once while the first still waits for its ad.
    EXPECT_EQ(finished, (Strings{"second"}));
    driver->RunSeconds(6.0);
    EXPECT_EQ(finished, (Strings{"second", "first"}));
}

TEST_F(AdsManagerTest, TheNoticeAndBlockerGoToTheInstalledUi) {
    StartAds();
    Net().ExpireAd(AdKind::Rewarded);
    auto ui = std::make_shared<AdsUi>();
    // From here on notices and blockers go to this UI, so the default's counts must stay at 0.
    Ads().SetUi(ui);
    Ads().ShowRewardedAd("popup_spin", "button_spin_ad", nullptr, nullptr);
    EXPECT_EQ(ui->NoticeCount(), 1);
    EXPECT_EQ(ui->LastNotice(), AdsManager::kAdNotLoadedYetText);
    EXPECT_EQ(Ads().DefaultUi().NoticeCount(), 0);

    // A UI that goes away while its blocker is up leaves the default alone.
    Ads().interstitialRewardedTimeCounter = -1;
    // Without a ready interstitial the request would finish at once and never raise a blocker,
    // leaving nothing to test.
    ASSERT_TRUE(Net().IsInterstitialReady(Ads().interstitialAdUnitId));
    Ads().ShowInterstitial("win_level", nullptr);
    EXPECT_EQ(ui->BlockerCount(), 1);
    EXPECT_TRUE(Ads().IsBlockingInput());
    // Drops the test's reference while the blocker is up. When the ad ends, the default UI must
    // not receive a lowering for a raise it never saw.
    ui.reset();
    driver->RunSeconds(6.0);
    EXPECT_EQ(Blockers(), 0);
    EXPECT_FALSE(Ads().IsBlockingInput());
}

// Raises are counted, so two raises need two lowers. An extra lower at 0 is not remembered: if the
// count had gone to -1, the calls below would end at 0 instead of 1.
TEST_F(AdsManagerTest, TheDefaultBlockerNeverGoesBelowZero) {
    AdsUi ui;
    ui.LowerBlocker();
    EXPECT_EQ(ui.BlockerCount(), 0);
    ui.RaiseBlocker();
    ui.RaiseBlocker();
    ui.LowerBlocker();
    EXPECT_EQ(ui.BlockerCount(), 1);
    EXPECT_TRUE(ui.IsBlocking());
}

// ---- interstitials ----

struct InterstitialCase {
    const char* name;
    // Runs after the start and after the counters are set, right before the request, so it can
    // undo one condition at a time.
    std::function<void(AdsManager&)> prepare;
    bool passes;  // the request passes the manager's own checks
    bool ready;
    // The ad is ready when asked for but expires before the delayed show, so readiness has to be
    // tested a second time.
    bool expireDuringDelay;
    Steps steps;
    double runSeconds;
    Strings events;  // "ad_inter_" events, in order
    // Counts displayed ads only; an ad closed without being displayed leaves it at 0 although a
    // complete event is sent.
    int watched;
};

// However the ad goes, the caller's callback runs once, because the game continues from it.
// Refused and not-ready requests are answered inside the call, the others after the ad has ended.
TEST_F(AdsManagerTest, InterstitialPathsFinishExactlyOnce) {
    using S = AdShowStep;
    const auto none = [](AdsManager&) {};
    // The first three cases are refused by the manager and send nothing. All the others use up the
    // chance and end with a load event, even those in which no ad was shown.
    const InterstitialCase cases[] = {
        {"ads off", [](AdsManager&) { GameManager::Ins()->gameSettings.IsEnableAds = false; }, false, true, false,
         std::nullopt, 1, {}, 0},
        {"ads removed", [](AdsManager&) { glasspin::DataManager::Ins()->gameData.isRemoveAdsPurchased = true; }, false,
         true, false, std::nullopt, 1, {}, 0},
        {"rewarded capping running", [](AdsManager& a) { a.interstitialRewardedTimeCounter = 12; }, false, true, false,
         std::nullopt, 1, {}, 0},
        {"not ready", none, true, false, false, std::nullopt, 2, {"ad_inter_load"}, 0},
        {"watched to the end", none, true, true, false, std::nullopt, 6,
         {"ad_inter_show", "ad_inter_complete", "ad_inter_load"}, 1},
        {"displayed and closed", none, true, true, false, Steps{{S::Displayed, S::Clicked, S::Hidden}}, 2,
         {"ad_inter_show", "ad_inter_click", "ad_inter_complete", "ad_inter_load"}, 1},
        {"display failed", none, true, true, false, Steps{{S::DisplayFailed}}, 2, {"ad_inter_fail", "ad_inter_load"},
         0},
        {"closed unseen", none, true, true, false, Steps{{S::Hidden}}, 2, {"ad_inter_complete", "ad_inter_load"}, 0},
        {"silence", none, true, true, false, Steps{std::vector<AdShowStep>{}}, AdsManager::kShowWatchdogSeconds + 2,
         {"ad_inter_fail", "ad_inter_load"}, 0},
        {"readiness lost", none, true, true, true, std::nullopt, 2, {"ad_inter_fail", "ad_inter_load"}, 0},
    };
    for (const InterstitialCase& c : cases) {
        SCOPED_TRACE(c.name);
        FreshRun();
        StartAnalytics();
        StartAds();
        // Gives the timer and the three counters values that a reset would visibly change; a
        // refused request has to leave them as they are.
        Ads().interstitialTimeCounter = -1;
        Ads().interstitialWinCount = 4;
        Ads().interstitialLoseCount = 2;
        Ads().interstitialLeaveCount = 1;
        ScriptShow(AdKind::Interstitial, c.steps);
        if (!c.ready) Net().ExpireAd(AdKind::Interstitial);
        c.prepare(Ads());
        const std::size_t events = EventCount();
        const std::size_t attribution = AttributionCount();

        int finished = 0;
        // Starts at -1 so that a callback which never ran cannot be taken for one that ran with no
        // blocker up.
        int blockersWhenFinished = -1;
        Ads().ShowInterstitial("win_level", [&] {
            ++finished;
            // Read inside the callback, because the blocker must already be down when the caller
            // goes on.
            blockersWhenFinished = Blockers();
        });
        if (!c.passes || !c.ready) {
            EXPECT_EQ(finished, 1) << "answered at once";
        } else {
            EXPECT_EQ(finished, 0) << "waits for the ad";
            EXPECT_EQ(Blockers(), 1);
            EXPECT_TRUE(Ads().IsShowingInterstitial());
        }
        // Halfway through the delay the request has been accepted but the network has not been
        // asked to show anything.
        if (c.expireDuringDelay) {
            driver->RunSeconds(AdsManager::kInterstitialShowDelay / 2);
            Net().ExpireAd(AdKind::Interstitial);
        }
        driver->RunSeconds(c.runSeconds);

        EXPECT_EQ(finished, 1);
        EXPECT_EQ(blockersWhenFinished, 0);
        EXPECT_EQ(Blockers(), 0);
        EXPECT_FALSE(Ads().IsShowingInterstitial());
        EXPECT_EQ(EventsSince(events, "ad_inter_"), c.events);
        EXPECT_EQ(Record().interstitialAdsWatchedAmount, c.watched);
        // A refused request is checked for having changed nothing, and the rest of the loop, which
        // expects a used chance, is skipped.
        if (!c.passes) {
            EXPECT_EQ(Ads().interstitialWinCount, 4) << "the chance is not used";
            EXPECT_FLOAT_EQ(Ads().interstitialTimeCounter, -1.0f);
            EXPECT_TRUE(AttributionSince(attribution).empty());
            continue;
        }
        EXPECT_EQ(Ads().interstitialWinCount, 0);
        EXPECT_EQ(Ads().interstitialLoseCount, 0);
        EXPECT_EQ(Ads().interstitialLeaveCount, 0);
        EXPECT_GT(Ads().interstitialTimeCounter, 0.0f) << "the chance is used up";
        EXPECT_EQ(AttributionSince(attribution).front(), "af_inters_ad_eligible");
        // If the ad expired during the delay, the show call is never made; the fail event comes
        // from the manager's own check.
        EXPECT_EQ(Shows(AdKind::Interstitial), c.ready && !c.expireDuringDelay ? 1u : 0u);
    }
}

TEST_F(AdsManagerTest, TheInterstitialShowsHalfASecondAfterTheRequest) {
    StartAds();
    // The 120 s interval timer has just been started by the SDK and is still running, yet the show
    // goes ahead. ShowInterstitial does not check that timer; IsInterstitialByCapping answers for
    // it.
    Ads().ShowInterstitial("win_level", nullptr);
    // Stops two steps before the delay ends, and the next run goes to two steps after it, so
    // rounding in the frame times cannot tip the result.
    driver->RunSeconds(AdsManager::kInterstitialShowDelay - 2 * kStep);
    EXPECT_EQ(Shows(AdKind::Interstitial), 0u);
    driver->RunSeconds(4 * kStep);
    EXPECT_EQ(Shows(AdKind::Interstitial), 1u);
    EXPECT_EQ(Net().Entries(AdKind::Interstitial, AdLogAction::Show)[0].detail, "placement win_level");
}

TEST_F(AdsManagerTest, LoadsReportTheLatestPlacementOnlyOnceOneWasAskedFor) {
    StartAds();
    // The first load happens before any placement is known, so analytics gets no load event,
    // although attribution does record the call.
    EXPECT_EQ(EventsSince(0, "ad_inter_load"), Strings{});
    const auto attribution = AttributionSince(0);
    EXPECT_NE(std::find(attribution.begin(), attribution.end(), "af_inters_api_called"), attribution.end());

    Ads().ShowInterstitial("popup_lose_give_up", nullptr);
    // Covers the delay, the ad and its close, after which the next load is made and reported with
    // the placement just used.
    driver->RunSeconds(6.0);
    const auto sent = SentEvents();
    ASSERT_EQ(EventsSince(0, "ad_inter_load").size(), 1u);
    for (const auto& line : sent) {
        if (line["name"] == "ad_inter_load") {
            EXPECT_EQ(line["params"]["placement"], "popup_lose_give_up");
        }
    }
}

// ---- loads ----

TEST_F(AdsManagerTest, FailedLoadsBackOffAndALoadResetsTheBackOff) {
    // Set before the start, so the very first load fails and the waits begin at their shortest.
    Net().SetNoFill(true);
    Ads().Initialize();
    // The waits add up to 190 s, and the extra 5 s leave room for the latency of each load. That
    // gives the first load and seven retries.
    driver->RunSeconds(2 + 4 + 8 + 16 + 32 + 64 + 64 + 5);
    const auto loads = Net().Entries(AdKind::Interstitial, AdLogAction::Load);
    const double latency = engine::AdLoadScript{}.latencySeconds;
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    ASSERT_GE(loads.size(), 8u);
    // A gap between two loads holds the latency of the failed one and then the wait, so the
    // latency is taken off. The wait doubles from 2 s and stays at 64 s.
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_NEAR(loads[i + 1].time - loads[i].time - latency, expected[i], 3 * kStep) << "after failure " << i + 1;
    EXPECT_TRUE(Net().Entries(AdKind::Interstitial, AdLogAction::LoadIgnored).empty());

    // The next load succeeds; once that ad is used, a failure waits 2 s again.
    Net().SetNoFill(false);
    // The retry already waiting may need up to 64 s, so 70 s are allowed, converted here into
    // frames.
    ASSERT_TRUE(driver->RunUntil([] { return Net().IsInterstitialReady(Ads().interstitialAdUnitId); },
                                 static_cast<int>(70 / kStep)));
    Net().SetNoFill(true);
    Ads().interstitialRewardedTimeCounter = -1;
    Ads().ShowInterstitial("win_level", nullptr);
    // Enough for the show, the failed load that follows it, and the retries after 2 s and 4 s.
    driver->RunSeconds(12.0);
    const auto later = Net().Entries(AdKind::Interstitial, AdLogAction::Load);
    ASSERT_GE(later.size(), loads.size() + 3);
    const std::size_t n = later.size();
    // The last three loads give two gaps. They are 2 s and 4 s again, where a back-off that had
    // not been reset would wait 64 s.
    EXPECT_NEAR(later[n - 2].time - later[n - 3].time - latency, 2.0, 3 * kStep);
    EXPECT_NEAR(later[n - 1].time - later[n - 2].time - latency, 4.0, 3 * kStep);
}

TEST_F(AdsManagerTest, OneLoadInFlightPerKindWhateverTheRequests) {
    engine::AdLoadScript hang;
    // The load stays unanswered, so the manager has one in flight throughout and the three
    // requests below must not add another.
    hang.then = engine::StepOutcome::Hang;
    Net().SetLoadScript(AdKind::Rewarded, hang);
    Ads().Initialize();
    driver->RunSeconds(1.0);
    for (int i = 0; i < 3; ++i) Ads().ShowRewardedAd("popup_spin", "button_spin_ad", nullptr, nullptr);
    driver->RunSeconds(1.0);
    EXPECT_EQ(Loads(AdKind::Rewarded), 1u);

    // Not-ready requests while a retry waits start no second chain.
    RestartRun();
    glasspin::testing::ResetAdStandIns();
    driver->SetStepSize(kStep);
    glasspin::DataManager::Ins()->LoadData();
    Net().SetNoFill(true);
    Ads().Initialize();
    driver->RunSeconds(1.0);
    // The five requests spread over 1.5 s all fall within the first 2 s wait or close to its end.
    for (int i = 0; i < 5; ++i) {
        Ads().ShowRewardedAd("popup_spin", "button_spin_ad", nullptr, nullptr);
        driver->RunSeconds(0.3);
    }
    // About 9.5 s have passed by the end. Retries are due after about 2 s and 6 s, and the next
    // only after 14 s, so three loads are expected.
    driver->RunSeconds(2 + 4 + 1);
    EXPECT_EQ(Loads(AdKind::Rewarded), 3u) << "the first load and two retries";
    EXPECT_TRUE(Net().Entries(AdKind::Rewarded, AdLogAction::LoadIgnored).empty());
}

// ---- capping timers and counters ----

TEST_F(AdsManagerTest, CappingTimersRunOnGameTimeAndGateInterstitials) {
    // The timers count down with game time, and an interstitial is allowed only once both are
    // below zero.
    StartAds();
    EXPECT_NEAR(Ads().interstitialTimeCounter, 120.0f, 1.0f) << "starts with the SDK";
    EXPECT_FALSE(Ads().IsInterstitialByCapping());
    driver->RunSeconds(60);
    EXPECT_NEAR(Ads().interstitialTimeCounter, 60.0f, 1.5f);
    // In total 121 s, one more than the capping, since the timer must go below zero and not just
    // reach it.
    driver->RunSeconds(61);
    EXPECT_LT(Ads().interstitialTimeCounter, 0.0f);
    EXPECT_TRUE(Ads().IsInterstitialByCapping());

    // A rewarded request, even with no ad, holds interstitials back for 40 s.
    Net().ExpireAd(AdKind::Rewarded);
    Ads().ShowRewardedAd("popup_spin", "button_spin_ad", nullptr, nullptr);
    EXPECT_FLOAT_EQ(Ads().interstitialRewardedTimeCounter, 40.0f);
    EXPECT_FALSE(Ads().IsInterstitialByCapping());
    // A count that a successful request would reset to 0, so keeping it shows that the refusal
    // came first.
    Ads().interstitialWinCount = 2;
    int finished = 0;
    Ads().ShowInterstitial("win_level", [&] { ++finished; });
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Ads().interstitialWinCount, 2) << "refused, so nothing is used up";
    driver->RunSeconds(41);
    EXPECT_LT(Ads().interstitialRewardedTimeCounter, 0.0f);
    EXPECT_TRUE(Ads().IsInterstitialByCapping());

    // A capping of 0 stays at 0, which never counts as expired.
    GameManager::Ins()->Config().interstitialCapping = 0;
    // The request restarts the interval timer from the configuration, which is now 0.
    Ads().ShowInterstitial("win_level", nullptr);
    driver->RunSeconds(10);
    // A timer at 0 no longer counts down, so it never gets below zero. With this setting the
    // interval check stays false after the first request.
    EXPECT_FLOAT_EQ(Ads().interstitialTimeCounter, 0.0f);
    EXPECT_FALSE(Ads().IsInterstitialByCapping());
}

TEST_F(AdsManagerTest, CountersMatchMultiplesOfTheConfiguredCount) {
    struct Case {
        // Used for the win, lose and leave counts alike, since all three follow the same rule.
        int configured;
        std::vector<int> matching;
        std::vector<int> notMatching;
    };
    // A counter matches when it is positive and a multiple of the configured count, whose sign
    // does not matter: with -4, both 4 and 8 match. A count of 0 matches nothing. The smallest int
    // has no positive counterpart that fits in an int, so it is included to cover that edge.
    const Case cases[] = {
        {3, {3, 6, 9}, {0, 1, 2, 4, 5, 7, -3}},
        {0, {}, {0, 1, 2, 3, 100}},
        {-1, {1, 2, 3, 17}, {0, -1}},
        {-4, {4, 8}, {2, 6}},
        {std::numeric_limits<int>::min(), {}, {1, std::numeric_limits<int>::max()}},
    };
    glasspin::GameConfig& config = GameManager::Ins()->Config();
    AdsManager& ads = Ads();
    // The counter checks also need the rewarded timer to be expired, so it is cleared for the
    // whole table.
    ads.interstitialRewardedTimeCounter = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configured);
        config.interstitialWinCount = c.configured;
        config.interstitialLoseCount = c.configured;
        config.interstitialLeaveCount = c.configured;
        for (int counter : c.matching) {
            // One value goes into all three counters, so a check that read the wrong counter would
            // not be noticed here.
            ads.interstitialWinCount = ads.interstitialLoseCount = ads.interstitialLeaveCount = counter;
            EXPECT_TRUE(ads.IsInterstitialByWinCount()) << counter;
            EXPECT_TRUE(ads.IsInterstitialByLoseCount()) << counter;
            EXPECT_TRUE(ads.IsInterstitialByLeaveCount()) << counter;
        }
        for (int counter : c.notMatching) {
            ads.interstitialWinCount = ads.interstitialLoseCount = ads.interstitialLeaveCount = counter;
            EXPECT_FALSE(ads.IsInterstitialByWinCount()) << counter;
            EXPECT_FALSE(ads.IsInterstitialByLoseCount()) << counter;
            EXPECT_FALSE(ads.IsInterstitialByLeaveCount()) << counter;
        }
    }
    // Only once the rewarded capping has expired.
    config.interstitialWinCount = 3;
    ads.interstitialWinCount = 3;
    // The count of 3 matches, so the running timer alone must make the check false.
    ads.interstitialRewardedTimeCounter = 5;
    EXPECT_FALSE(ads.IsInterstitialByWinCount());
    ads.interstitialRewardedTimeCounter = 0;
    EXPECT_FALSE(ads.IsInterstitialByWinCount()) << "a timer at 0 has not expired";
}

// ---- revenue ----

TEST_F(AdsManagerTest, RevenueGoesToAnalyticsTwiceAndToAttributionOnce) {
    // Set before the ad is shown, because the country is part of the impression that analytics
    // receives.
    Net().SetCountryCode("FR");
    StartAds();
    engine::AdShowScript script;
    script.revenue = 0.0375;
    Net().SetShowScript(AdKind::Rewarded, script);
    const std::size_t events = EventCount();
    const std::size_t attribution = AttributionCount();
    Ads().ShowRewardedAd("popup_daily_bonus", "popup_daily_bonus_claim_ad", nullptr, nullptr);
    driver->RunSeconds(8);

    const auto sent = SentEvents();
    std::vector<nlohmann::ordered_json> impressions;
    // Finding the text at position 0 is a prefix test, so both impression names are collected,
    // including the longer one.
    for (std::size_t i = events; i < sent.size(); ++i)
        if (sent[i]["name"].get<std::string>().rfind("ad_impression", 0) == 0) impressions.push_back(sent[i]);
    ASSERT_EQ(impressions.size(), 2u);
    EXPECT_EQ(impressions[0]["name"], "ad_impression");
    EXPECT_EQ(impressions[1]["name"], "ad_impression_vorn");
    const nlohmann::ordered_json expected = {
        {"ad_platform", "SimMediation"}, {"ad_format", "rewarded_ad"}, {"country_code", "FR"},
        {"ad_unit_id", Ads().rewardedAdUnitId}, {"network", "SimNetwork"}, {"placement", "popup_daily_bonus"},
        {"value", 0.0375}, {"currency", "USD"}};
    // ordered_json compares objects in the order of their keys, so the parameters must also be
    // sent in the order listed above.
    EXPECT_EQ(impressions[0]["params"], expected);
    EXPECT_EQ(impressions[1]["params"], expected);

    std::vector<nlohmann::ordered_json> records;
    const auto lines = SentAttribution();
    for (std::size_t i = attribution; i < lines.size(); ++i)
        if (lines[i]["type"] == "ad_revenue") records.push_back(lines[i]);
    ASSERT_EQ(records.size(), 1u);
    // The amount is sent twice in one record: as a number at the top level and as text among the
    // values.
    EXPECT_DOUBLE_EQ(records[0]["revenue"].get<double>(), 0.0375);
    EXPECT_EQ(records[0]["currency"], "USD");
    EXPECT_EQ(records[0]["values"]["ad_format"], "rewarded_ad");
    EXPECT_EQ(records[0]["values"]["value"], "0.0375");
    EXPECT_EQ(records[0]["values"]["monetization_network"], "SimMediation");
    EXPECT_EQ(records[0]["values"]["mediation_network"], "sim_mediation");
}

// ---- banner, settings, consent ----

TEST_F(AdsManagerTest, TheBannerShowsOnceTheRecordIsLoadedAndHidesWhenAdsAreRemoved) {
    Ads();
    driver->RunFrames(1);
    // 64 * 2.625 = 168, and 168 + 30 = 198. The height is already known before the SDK has
    // started, so a layout can reserve the space early.
    EXPECT_FLOAT_EQ(Ads().BannerHeight(), 198.0f) << "64 dp at 2.625 on a 1080-wide canvas, plus 30";
    const std::size_t events = EventCount();
    StartAds();
    driver->RunSeconds(1.0);
    EXPECT_TRUE(Net().IsBannerShowing());
    EXPECT_EQ(Net().BannerExtraParameter("adaptive_banner"), "true");
    EXPECT_EQ(Net().BannerBackgroundColor(), Ads().bannerColor);
    const Strings impressions = EventsSince(events, "ad_impression");
    EXPECT_EQ(impressions, (Strings{"ad_impression", "ad_impression_vorn"})) << "the banner's first impression";

    // Nobody tells the manager about this change; it has to notice it in the record within the
    // next two frames.
    Record().isRemoveAdsPurchased = true;
    driver->RunFrames(2);
    EXPECT_FALSE(Net().IsBannerShowing());
    // Asking for the banner directly must not get past the removed-ads check either.
    Ads().ShowBanner();
    EXPECT_FALSE(Net().IsBannerShowing());
    EXPECT_FLOAT_EQ(Ads().BannerHeight(), 198.0f) << "the same with or without a banner";
}

TEST_F(AdsManagerTest, WithAdsOffNoBannerShows) {
    // Switched off before the start, so the banner is never created as visible in the first place.
    GameManager::Ins()->gameSettings.IsEnableAds = false;
    StartAds();
    driver->RunSeconds(1.0);
    EXPECT_FALSE(Net().IsBannerShowing());
}

TEST_F(AdsManagerTest, KeyAndAdUnitsComeFromTheSettings) {
    glasspin::AdsSettings settings;
    settings.key = "another-key";
    settings.interstitialAdUnitId = "00000000000000aa";
    settings.rewardedAdUnitId = "00000000000000bb";
    settings.bannerAdUnitId = "00000000000000cc";
    // Applied before the start, because the loads and the banner made there already use these ids.
    Ads().ApplySettings(settings);
    // Captures from before the start, so that the lines written while the key is handed over are
    // searched as well.
    CapturedLog log;
    StartAds();
    EXPECT_TRUE(Net().HasSdkKey());
    EXPECT_EQ(Net().Entries(AdKind::Interstitial, AdLogAction::Load).at(0).adUnitId, "00000000000000aa");
    EXPECT_EQ(Net().Entries(AdKind::Rewarded, AdLogAction::Load).at(0).adUnitId, "00000000000000bb");
    EXPECT_EQ(Net().Entries(AdKind::Banner, AdLogAction::Create).at(0).adUnitId, "00000000000000cc");
    // Each captured line is searched, whatever its level: the key must not appear in the log.
    for (const auto& [level, text] : log.lines) EXPECT_EQ(text.find("another-key"), std::string::npos) << text;

    const glasspin::AdsSettings defaults;
    // Checks only the form of the built-in settings, so a cut-off or mistyped value is caught
    // without repeating it here.
    EXPECT_EQ(defaults.key.size(), 86u);
    for (const std::string* unit :
         {&defaults.interstitialAdUnitId, &defaults.rewardedAdUnitId, &defaults.bannerAdUnitId}) {
        EXPECT_EQ(unit->size(), 16u);
        // npos means that no character outside the lowercase hexadecimal digits was found.
        EXPECT_EQ(unit->find_first_not_of("0123456789abcdef"), std::string::npos);
    }
}

TEST_F(AdsManagerTest, TheConsentFlowIsOpenedAndItsResultIgnored) {
    StartAds();
    Ads().LoadAndShowCmpFlow();
    driver->RunSeconds(1.0);
    // The network files the consent flow under the interstitial kind, which is why it is looked up
    // there.
    EXPECT_EQ(Net().Entries(AdKind::Interstitial, AdLogAction::ConsentFlow).size(), 1u);
}

TEST_F(AdsManagerTest, BeforeTheSdkStartsRewardedRequestsFailAndInterstitialsFinish) {
    int failed = 0;
    int finished = 0;
    Ads().ShowRewardedAd("popup_spin", "button_spin_ad", nullptr, [&] { ++failed; });
    // A refusal by the capping would finish the request too, so the timer is cleared to make sure
    // it gets as far as the missing ad.
    Ads().interstitialRewardedTimeCounter = -1;
    Ads().ShowInterstitial("win_level", [&] { ++finished; });
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Blockers(), 0);
    EXPECT_EQ(Loads(AdKind::Rewarded), 0u) << "nobody would hear the answer yet";

    // The start then asks for both ads as usual.
    StartAds();
    // Exactly one load of each kind shows that the early requests left no extra load waiting for
    // the start.
    EXPECT_EQ(Loads(AdKind::Rewarded), 1u);
    EXPECT_EQ(Loads(AdKind::Interstitial), 1u);
}

}  // namespace
