#include "game/core/services/app_open_ad_manager.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "engine/core/log.hpp"
#include "engine/platform/app_open_ad_service.hpp"
#include "engine/storage/player_prefs.hpp"
#include "game/core/game_loader.hpp"
#include "game/core/game_manager.hpp"
#include "tests/game/core/captured_log.hpp"
#include "tests/game/core/services/ads_test_support.hpp"

namespace {

using engine::AdLogAction;
using engine::AppOpenAdService;
using glasspin::AppOpenAdManager;
using glasspin::GameManager;
using glasspin::testing::CapturedLog;

class AppOpenAdManagerTest : public glasspin::testing::AdsTest {
protected:
    static AppOpenAdManager& Aoa() { return *AppOpenAdManager::Ins(); }
    static AppOpenAdService& Service() { return AppOpenAdService::Instance(); }

    // Loading takes frames, so the ad is not there when Initialize returns. A failed ASSERT here
    // leaves only this helper, and the calling test still runs on.
    void LoadAppOpenAd() {
        Aoa().Initialize();
        ASSERT_TRUE(driver->RunUntil([] { return Aoa().appOpenAd != nullptr; }, 300));
    }
    // The app goes to the background and comes back.
    void SwitchAway() {
        engine->SendApplicationPause(true);
        // Frames run after each change of state, so work the manager puts off to a later frame is
        // done before the test counts.
        driver->RunFrames(3);
        engine->SendApplicationPause(false);
        driver->RunFrames(3);
    }
    std::size_t Shows() const { return Service().Entries(AdLogAction::Show).size(); }
};

TEST_F(AppOpenAdManagerTest, PrivacyOptionsFollowTheConsentSdk) {
    using Status = engine::PrivacyOptionsRequirementStatus;
    // Unknown has to read as not required, the same as NotRequired.
    const std::pair<Status, bool> cases[] = {
        {Status::Unknown, false}, {Status::NotRequired, false}, {Status::Required, true}};
    for (const auto& [status, required] : cases) {
        // The status changes between calls on the manager, so an answer kept from the first pass
        // would fail at Required.
        Service().SetPrivacyOptionsRequirementStatus(status);
        EXPECT_EQ(Aoa().IsPrivacyOptionRequired(), required);
    }
}

TEST_F(AppOpenAdManagerTest, ReturningToTheForegroundShowsAnAvailableAdOnlyWhenAllowed) {
    struct Case {
        const char* name;
        bool startAds;
        std::function<void(engine::FakeWallClock&)> prepare;
        bool shown;
    };
    const auto none = [](engine::FakeWallClock&) {};
    // Each row but the first changes one condition that alone must stop the ad. The age row moves
    // the clock four hours and one second, just past the limit; exactly four hours is not covered.
    const Case cases[] = {
        {"allowed", true, none, true},
        {"switch showing off", true,
         [](engine::FakeWallClock&) { GameManager::Ins()->Config().isShowAOAOnSwitch = false; }, false},
        {"ads off", true, [](engine::FakeWallClock&) { GameManager::Ins()->gameSettings.IsEnableAds = false; }, false},
        {"ads removed", true, [](engine::FakeWallClock&) { Record().isRemoveAdsPurchased = true; }, false},
        {"ads manager not started", false, none, false},
        {"rewarded ad on screen", true,
         [](engine::FakeWallClock&) { Ads().ShowRewardedAd("popup_spin", "button_spin_ad", nullptr, nullptr); }, false},
        {"held four hours", true,
         [](engine::FakeWallClock& c) { c.Advance(std::chrono::hours(4) + std::chrono::seconds(1)); }, false},
        {"the sdk can no longer show it", true,
         [](engine::FakeWallClock&) { AppOpenAdService::Instance().ExpireAds(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows change settings, the purchase record and the clock, and Shows() counts from the
        // start of a run, so each row needs its own run.
        FreshRun();
        if (c.startAds) StartAds();
        LoadAppOpenAd();
        // The condition changes only after an ad has loaded. A row without a show therefore proves
        // a refusal, not a missing ad.
        c.prepare(*clock);
        CapturedLog log;
        SwitchAway();
        // Both state lines are expected in the refused rows too: the manager hears the change and
        // then decides. For "ads removed" that gives one Background, one Foreground and no show.
        EXPECT_EQ(log.Count(engine::LogLevel::Info, "App state changed to: Background"), 1);
        EXPECT_EQ(log.Count(engine::LogLevel::Info, "App state changed to: Foreground"), 1);
        EXPECT_EQ(Shows(), c.shown ? 1u : 0u);
        // The line must be missing whenever the show is, so the manager has to check everything,
        // the SDK's own answer included, before it writes.
        EXPECT_EQ(log.Count(engine::LogLevel::Info, "Show app open ad"), c.shown ? 1 : 0);
    }
}

TEST_F(AppOpenAdManagerTest, AClosedAdLoadsTheNextAndItsHandlersWrite) {
    StartAds();
    CapturedLog log;
    LoadAppOpenAd();
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Initialize app open ad"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Load app open ad"), 1);
    EXPECT_TRUE(Aoa().IsAppOpenAdAvailable());
    // Keeps the old ad at hand, because the manager's field holds another one by the end.
    const auto first = Aoa().appOpenAd;
    Aoa().ShowAppOpenAd();
    // The ad closes only after its countdown; the two extra seconds leave room for the closing and
    // for the next load.
    driver->RunSeconds(engine::AppOpenAdService::kCountdownSeconds + 2.0);
    // Exactly one of each: handlers attached twice to the same ad would give two.
    for (const char* line : {"App open ad full screen content opened.", "App open ad recorded an impression.",
                             "App open ad paid 12500 USD.", "App open ad full screen content closed."})
        EXPECT_EQ(log.Count(engine::LogLevel::Info, line), 1) << line;
    // One load comes from Initialize and one from the closing of the first ad.
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Load app open ad"), 2);
    EXPECT_TRUE(first->IsDestroyed());
    ASSERT_NE(Aoa().appOpenAd, nullptr);
    EXPECT_NE(Aoa().appOpenAd, first);
    EXPECT_TRUE(Aoa().IsAppOpenAdAvailable());
}

TEST_F(AppOpenAdManagerTest, WithoutInitializeTheForegroundFindsNoAd) {
    StartAds();
    CapturedLog log;
    // Only reaches for the instance. The Foreground line expected below shows that listening for
    // the app state does not depend on Initialize.
    Aoa();
    SwitchAway();
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "App state changed to: Foreground"), 1);
    EXPECT_EQ(Shows(), 0u);
    // Coming back without an ad is an ordinary case and stays silent, while the direct call
    // further down reports an error.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

    Aoa().ShowAppOpenAd();
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "App open ad is not ready yet."), 1);
}

TEST_F(AppOpenAdManagerTest, FailuresOnlyWriteTheError) {
    StartAds();
    CapturedLog log;
    // Set before Initialize, because Initialize starts the first load.
    Service().SetNoFill(true);
    Aoa().Initialize();
    driver->RunSeconds(2.0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "App open ad failed to load an ad with error: No fill"), 1);
    EXPECT_EQ(Aoa().appOpenAd, nullptr);

    Service().SetNoFill(false);
    engine::AdShowScript failing;
    // The script's one step is the failure, so the ad never opens and no closing follows that
    // could cause the next load.
    failing.steps = std::vector<engine::AdShowStep>{engine::AdShowStep::DisplayFailed};
    failing.failureMessage = "broken";
    Service().SetShowScript(failing);
    Aoa().LoadAppOpenAd();
    ASSERT_TRUE(driver->RunUntil([] { return Aoa().appOpenAd != nullptr; }, 300));
    Aoa().ShowAppOpenAd();
    driver->RunSeconds(2.0);
    EXPECT_EQ(
        log.Count(engine::LogLevel::Error, "App open ad failed to open full screen content with error: broken"), 1);
    // The three loads are the one without fill, the one asked for by hand and the one after the
    // failed opening. A retry after the missing fill would make it four.
    EXPECT_EQ(Service().Entries(AdLogAction::Load).size(), 3u) << "a failure to open loads again";
}

// What owns the routine in these tests: nothing but a component to run it on.
class RoutineHost : public engine::Component {};

TEST_F(AppOpenAdManagerTest, ShowAppOpenAdRoutineWaitsForAnAdThenShowsItOnce) {
    FreshRun();
    StartAds();
    auto* host = engine::GameObject::Create("Host")->AddComponent<RoutineHost>();
    CapturedLog log;
    const engine::RoutineHandle routine = host->StartRoutine(glasspin::GameLoader::ShowAppOpenAdRoutine());
    driver->RunSeconds(2.0);
    EXPECT_TRUE(routine.IsRunning()) << "no ad yet: it waits";
    EXPECT_EQ(Shows(), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "App open ad is not ready yet."), 0) << "it never asks early";

    LoadAppOpenAd();
    // The waiting routine needs a frame to notice the ad before it can show it.
    driver->RunFrames(2);
    EXPECT_EQ(Shows(), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Info, "Show app open ad"), 1);
    EXPECT_FALSE(routine.IsRunning());
    // The closed ad is followed by a new one, which the ended routine leaves alone.
    driver->RunSeconds(10.0);
    EXPECT_NE(Aoa().appOpenAd, nullptr);
    EXPECT_EQ(Shows(), 1u);
}

TEST_F(AppOpenAdManagerTest, ShowAppOpenAdRoutineEndsWithItsOwner) {
    FreshRun();
    StartAds();
    auto* host = engine::GameObject::Create("Host")->AddComponent<RoutineHost>();
    host->StartRoutine(glasspin::GameLoader::ShowAppOpenAdRoutine());
    // Lets the routine reach its wait, so that the owner goes away in the middle of it.
    driver->RunFrames(3);
    engine::Object::Destroy(host->gameObject());
    // Gives the destruction a frame to take effect before an ad arrives.
    driver->RunFrames(1);
    LoadAppOpenAd();
    driver->RunSeconds(1.0);
    // A routine still alive would have shown the ad by now, as the test above sees it do within
    // two frames.
    EXPECT_EQ(Shows(), 0u);
}

}  // namespace
