/*
 * Drives the scripted ad network, the overlay that draws its ads and the app-open ad service on a
 * headless engine, and checks which callbacks arrive and when. All three are singletons, so the
 * fixture resets them around each test, and the table-driven tests reset again between rows. The
 * usual path is StartSdk, LoadReady, a Recorder registered as listener, a show call, then enough
 * simulated seconds for the callbacks to land in the Recorder. Registering after LoadReady keeps
 * "loaded" out of the recorded list. Answers come on later frames than the request, so many tests
 * expect silence straight after a call and step the driver afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/platform/ad_network.hpp"
#include "engine/platform/ad_overlay.hpp"
#include "engine/platform/app_open_ad_service.hpp"
#include "engine/render/renderer.hpp"
#include "tests/engine/platform/platform_test_support.hpp"

using namespace engine;

namespace {

constexpr const char* kInter = "inter-unit";
constexpr const char* kReward = "reward-unit";
constexpr const char* kBanner = "banner-unit";
// Given to SetSdkKey by StartSdk. It must stay distinctive, because NeedsAKeyAndNeverWritesIt
// searches the log lines for this exact text.
constexpr const char* kSecretKey = "k3y-that-must-never-reach-a-log_0123456789";
// Used for time tolerances: 3 * kFrame is 0.025 s, which leaves room for an event that lands a few
// frames late.
constexpr double kFrame = 1.0 / 120.0;

// Puts the ad singletons and the input state back to their starting point. Scripted taps are
// cleared too, since one left in the queue would otherwise reach the next test's overlay. After
// this call the SDK has to be started again and listeners registered again.
void ResetAds() {
    AdNetwork::Instance().ResetForTests();
    AppOpenAdService::Instance().ResetForTests();
    AdOverlay::Instance().ResetForTests();
    ScriptedInput::Clear();
    Input::Reset();
}

// Every callback one kind received, as short names, with the game time it arrived at.
struct Recorder {
    // One callback as it arrived. showId ties it to the value a show call returned; load callbacks
    // belong to no show and are stored with 0.
    struct Heard {
        std::string what;
        double time;
        std::uint64_t showId;
    };
    std::vector<Heard> heard;

    // The closures hold a raw pointer to this Recorder, so it must stay alive and in place while
    // frames run with the listener registered. Copying or moving the Recorder leaves the callbacks
    // writing to the old one.
    AdListener Listener() {
        auto add = [this](std::string what, std::uint64_t showId) {
            heard.push_back({std::move(what), Engine::Current().time(), showId});
        };
        AdListener l;
        l.loaded = [add](const AdInfo&) { add("loaded", 0); };
        l.loadFailed = [add](const std::string&, const AdError&) { add("load failed", 0); };
        l.displayed = [add](const AdInfo& i) { add("displayed", i.showId); };
        l.displayFailed = [add](const AdError&, const AdInfo& i) { add("display failed", i.showId); };
        l.clicked = [add](const AdInfo& i) { add("clicked", i.showId); };
        l.hidden = [add](const AdInfo& i) { add("hidden", i.showId); };
        l.revenuePaid = [add](const AdInfo& i) { add("revenue", i.showId); };
        l.rewardReceived = [add](const AdReward&, const AdInfo& i) { add("reward", i.showId); };
        return l;
    }
    // Drops times and ids, so a test can compare the order of events with one vector.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Heard& h : heard) out.push_back(h.what);
        return out;
    }
    // Returns the first match, or nullptr if the event was not heard. The pointer goes into the
    // vector, so a later callback that makes the vector grow invalidates it.
    const Heard* Find(const std::string& what) const {
        for (const Heard& h : heard)
            if (h.what == what) return &h;
        return nullptr;
    }
};

// Adds ad helpers and a copy of the engine log to the platform fixture. The helpers that use
// ASSERT macros return early only from themselves; a test that must stop with them wraps the call
// in ASSERT_NO_FATAL_FAILURE.
class AdNetworkTest : public platform_test::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        ResetAds();
        // Registered after ResetAds, so logLines starts with what the test itself causes.
        logId = Log::AddListener([this](LogLevel, const std::string& text) { logLines.push_back(text); });
    }
    void TearDown() override {
        // The log listener captures this fixture, so it has to be gone before the fixture is
        // destroyed.
        Log::RemoveListener(logId);
        ResetAds();
        PlatformTest::TearDown();
    }

    AdNetwork& Net() { return AdNetwork::Instance(); }

    void StartSdk() {
        Net().SetSdkKey(kSecretKey);
        Net().InitializeSdk();
        // Initialisation completes on a later frame, so the helper steps until it is reported and
        // fails if the limit is reached first.
        ASSERT_TRUE(driver->RunUntil([&] { return Net().IsInitialized(); }, 240));
    }
    // Loads one ad of the kind and steps until it is ready.
    void LoadReady(AdKind kind) {
        // Any kind other than Rewarded is treated as an interstitial here and in the calls below,
        // so banners cannot be loaded through this helper.
        const std::string unit = kind == AdKind::Rewarded ? kReward : kInter;
        if (kind == AdKind::Rewarded) Net().LoadRewardedAd(unit);
        else Net().LoadInterstitial(unit);
        ASSERT_TRUE(driver->RunUntil(
            [&] {
                return kind == AdKind::Rewarded ? Net().IsRewardedAdReady(unit) : Net().IsInterstitialReady(unit);
            },
            480));
    }

    // A 270x480 frame the overlay draws into, cleared red before the overlay every frame, with a
    // blue adaptive banner shown at the bottom. Every frame draws here, so fewer, longer frames
    // keep the test quick.
    void ShowBannerOverRed() {
        frame = HeadlessRenderer::Create(270, 480);
        ASSERT_NE(frame, nullptr);
        // With 0.05 s steps one simulated second takes 20 frames, against 120 at the kFrame
        // length.
        driver->SetStepSize(0.05);
        engine->AddPhaseHook(Phase::Render, [this] { frame->Clear(Color{1, 0, 0, 1}); });
        // The overlay gets a plain pointer while the fixture keeps ownership. Tests that use this
        // helper detach it with SetRenderer(nullptr) before they end.
        AdOverlay::Instance().SetRenderer(frame.get());
        // The banner calls below need a running SDK, so a failed start ends this helper too.
        ASSERT_NO_FATAL_FAILURE(StartSdk());
        Net().CreateBanner(kBanner, AdViewPosition::BottomCenter);
        Net().SetBannerBackgroundColor(kBanner, Color{0, 0, 1, 1});
        Net().SetBannerExtraParameter(kBanner, "adaptive_banner", "true");
        Net().ShowBanner(kBanner);
    }

    std::vector<std::string> logLines;
    std::unique_ptr<HeadlessRenderer> frame;

private:
    int logId = 0;
};

// ---- SDK start ----

TEST_F(AdNetworkTest, InitialisesOnALaterFrameWithTheCountryCode) {
    Net().SetCountryCode("DE");
    std::vector<std::string> heard;
    Net().AddInitializedListener([&](const SdkConfiguration& c) { heard.push_back(c.countryCode); });
    Net().SetSdkKey(kSecretKey);
    Net().InitializeSdk();
    EXPECT_TRUE(heard.empty()) << "never inside the call";
    EXPECT_FALSE(Net().IsInitialized());

    // The extra 0.1 s carries the run past the frame on which the latency ends.
    driver->RunSeconds(AdNetwork::kDefaultInitializeLatency + 0.1);
    EXPECT_EQ(heard, (std::vector<std::string>{"DE"}));
    EXPECT_TRUE(Net().IsInitialized());
    EXPECT_EQ(Net().Configuration().countryCode, "DE");
}

// First tries to start without a key, then with one. The refused attempt logs an error and sends
// no notice, and it must not block the second attempt, so the listener registered at the top hears
// one notice in total.
TEST_F(AdNetworkTest, NeedsAKeyAndNeverWritesIt) {
    int notices = 0;
    Net().AddInitializedListener([&](const SdkConfiguration&) { ++notices; });
    Net().InitializeSdk();
    driver->RunSeconds(2.0);
    EXPECT_EQ(notices, 0);
    EXPECT_FALSE(Net().IsInitialized());
    EXPECT_FALSE(Errors().empty());

    StartSdk();
    // A load and a show follow so that the log holds more than the start-up lines when it is
    // searched for the key.
    LoadReady(AdKind::Rewarded);
    Net().ShowRewardedAd(kReward, "somewhere");
    driver->RunSeconds(7.0);
    EXPECT_EQ(notices, 1);
    // The key could leak through two places: the engine log copied into logLines and the network's
    // own action log. Both are searched.
    for (const std::string& line : logLines) EXPECT_EQ(line.find(kSecretKey), std::string::npos) << line;
    EXPECT_EQ(Net().LogText().find(kSecretKey), std::string::npos);
}

// ---- loads ----

struct LoadCase {
    // Row label, printed by SCOPED_TRACE when a check in that row fails.
    const char* name;
    AdLoadScript script;
    bool noFill;
    // What each of three loads in a row reports: "loaded", "load failed" or nothing.
    std::vector<std::string> answers;
};

// Asks for three loads one after another in each row and compares the answers with the table. A
// row with no answers stands for a load that hangs.
TEST_F(AdNetworkTest, LoadOutcomesFollowTheScriptAfterTheLatency) {
    AdLoadScript slow;
    slow.latencySeconds = 1.5;
    AdLoadScript hang;
    hang.then = StepOutcome::Hang;
    const LoadCase cases[] = {
        {"success", AdLoadScript{}, false, {"loaded", "loaded", "loaded"}},
        {"slow success", slow, false, {"loaded", "loaded", "loaded"}},
        {"fail twice", AdLoadScript::FailTimes(2), false, {"load failed", "load failed", "loaded"}},
        {"never answers", hang, false, {}},
        {"no fill", AdLoadScript{}, true, {"load failed", "load failed", "load failed"}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the listener that still points at the previous row's Recorder, which went out of
        // scope with that row, and any load left hanging.
        ResetAds();
        StartSdk();
        Net().SetLoadScript(AdKind::Rewarded, c.script);
        // No fill wins over the load script: that row uses the default script, which succeeds in
        // the first row, and still expects three failures.
        Net().SetNoFill(c.noFill);
        Recorder rec;
        Net().AddListener(AdKind::Rewarded, rec.Listener());
        for (int i = 0; i < 3; ++i) {
            const double asked = engine->time();
            Net().LoadRewardedAd(kReward);
            // Right after the request only the earlier answers may be present. On the third load
            // of "fail twice" i is 2, so two events are expected; in the hanging row the count
            // stays 0.
            EXPECT_EQ(rec.heard.size(), static_cast<std::size_t>(i < static_cast<int>(c.answers.size()) ? i : 0))
                << "never inside the call";
            driver->RunSeconds(c.script.latencySeconds + 0.1);
            if (c.answers.empty()) {
                // The hanging row skips the checks below, which would index an empty answers list.
                EXPECT_TRUE(rec.heard.empty());
                EXPECT_TRUE(Net().IsLoading(AdKind::Rewarded));
                continue;
            }
            ASSERT_EQ(rec.heard.size(), static_cast<std::size_t>(i + 1));
            EXPECT_EQ(rec.heard[i].what, c.answers[i]);
            // The latency counts from the request: the slow row must answer 1.5 s after asking,
            // give or take 0.025 s.
            EXPECT_NEAR(rec.heard[i].time - asked, c.script.latencySeconds, 3 * kFrame);
            EXPECT_EQ(Net().IsRewardedAdReady(kReward), c.answers[i] == "loaded");
        }
        const auto loads = Net().Entries(AdKind::Rewarded, AdLogAction::Load);
        const auto ignored = Net().Entries(AdKind::Rewarded, AdLogAction::LoadIgnored);
        // A hanging load keeps its kind busy, so the first request is logged as Load and the next
        // two as LoadIgnored. In the other rows each load has finished before the next one starts,
        // which gives three and none.
        EXPECT_EQ(loads.size(), c.answers.empty() ? 1u : 3u);
        EXPECT_EQ(ignored.size(), c.answers.empty() ? 2u : 0u);
    }
}

// The second interstitial request is dropped with no callback of its own, not queued, so one
// "loaded" arrives. The rewarded load goes through at the same time because the limit counts for
// each kind separately.
TEST_F(AdNetworkTest, OneLoadInFlightPerKind) {
    StartSdk();
    Recorder inter, reward;
    Net().AddListener(AdKind::Interstitial, inter.Listener());
    Net().AddListener(AdKind::Rewarded, reward.Listener());
    Net().LoadInterstitial(kInter);
    Net().LoadInterstitial(kInter);
    Net().LoadRewardedAd(kReward);
    EXPECT_TRUE(Net().IsLoading(AdKind::Interstitial));
    driver->RunSeconds(1.0);
    EXPECT_EQ(inter.Names(), (std::vector<std::string>{"loaded"}));
    EXPECT_EQ(reward.Names(), (std::vector<std::string>{"loaded"}));
    EXPECT_EQ(Net().Entries(AdKind::Interstitial, AdLogAction::Load).size(), 1u);
    EXPECT_EQ(Net().Entries(AdKind::Interstitial, AdLogAction::LoadIgnored).size(), 1u);
}

// The failure arrives within three frames and must also clear the loading state, or a later load
// of that kind would be ignored.
TEST_F(AdNetworkTest, LoadsBeforeTheSdkStartsFail) {
    Recorder rec;
    Net().AddListener(AdKind::Interstitial, rec.Listener());
    Net().LoadInterstitial(kInter);
    driver->RunFrames(3);
    EXPECT_EQ(rec.Names(), (std::vector<std::string>{"load failed"}));
    EXPECT_FALSE(Net().IsLoading(AdKind::Interstitial));
}

// ---- shows ----

TEST_F(AdNetworkTest, TheOverlayCourseCountsDownThenRewardsThenCloses) {
    // One row for each full-screen kind. The lists differ by "reward", which an interstitial does
    // not send.
    struct Course {
        AdKind kind;
        double countdown;
        std::vector<std::string> heard;
    };
    const Course courses[] = {
        {AdKind::Rewarded, AdNetwork::kRewardedCountdownSeconds, {"displayed", "revenue", "reward", "hidden"}},
        {AdKind::Interstitial, AdNetwork::kInterstitialCountdownSeconds, {"displayed", "revenue", "hidden"}},
    };
    for (const Course& c : courses) {
        SCOPED_TRACE(std::string(AdKindName(c.kind)));
        ResetAds();
        StartSdk();
        LoadReady(c.kind);
        Recorder rec;
        Net().AddListener(c.kind, rec.Listener());
        const std::uint64_t id = c.kind == AdKind::Rewarded ? Net().ShowRewardedAd(kReward, "spot")
                                                            : Net().ShowInterstitial(kInter, "spot");
        EXPECT_TRUE(rec.heard.empty());
        // The show counts as running as soon as the call returns, although "displayed" has not
        // been delivered yet.
        EXPECT_TRUE(Net().IsFullScreenAdShowing());
        EXPECT_FALSE(c.kind == AdKind::Rewarded ? Net().IsRewardedAdReady(kReward) : Net().IsInterstitialReady(kInter))
            << "a shown ad is used up";
        // The ad closes kAutoCloseDelaySeconds after the countdown, so that delay has to stay
        // under the one second added here or "hidden" would come too late for the checks.
        driver->RunSeconds(c.countdown + 1.0);

        EXPECT_EQ(rec.Names(), c.heard);
        for (const auto& h : rec.heard) EXPECT_EQ(h.showId, id);
        // Times are measured from "displayed" and not from the show call, which leaves out the
        // frames between the two.
        const double shownAt = rec.Find("displayed")->time;
        if (c.kind == AdKind::Rewarded) {
            // The reward falls due when the countdown ends, before the ad closes.
            EXPECT_NEAR(rec.Find("reward")->time - shownAt, c.countdown, 3 * kFrame);
        }
        EXPECT_NEAR(rec.Find("hidden")->time - shownAt, c.countdown + AdOverlay::kAutoCloseDelaySeconds, 3 * kFrame);
        EXPECT_FALSE(Net().IsFullScreenAdShowing());
        EXPECT_FALSE(AdOverlay::Instance().IsOpen());
        EXPECT_EQ(Net().Entries(c.kind, AdLogAction::Show).size(), 1u);
    }
}

// A show script replaces the normal course: the listed steps arrive in the listed order and
// nothing is added, not even revenue. The rows include a reward that comes after the close and a
// show that reports nothing at all.
TEST_F(AdNetworkTest, ScriptedShowsDeliverExactlyTheirSteps) {
    using S = AdShowStep;
    struct Case {
        const char* name;
        std::vector<AdShowStep> steps;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"reward then close", {S::Displayed, S::RewardReceived, S::Hidden}, {"displayed", "reward", "hidden"}},
        {"close then reward", {S::Displayed, S::Hidden, S::RewardReceived}, {"displayed", "hidden", "reward"}},
        {"close without reward", {S::Displayed, S::Clicked, S::Hidden}, {"displayed", "clicked", "hidden"}},
        {"display failed", {S::DisplayFailed}, {"display failed"}},
        {"silence", {}, {}},
        {"revenue", {S::Displayed, S::RevenuePaid, S::Hidden}, {"displayed", "revenue", "hidden"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetAds();
        StartSdk();
        LoadReady(AdKind::Rewarded);
        AdShowScript script;
        script.steps = c.steps;
        script.stepSeconds = 0.25;
        Net().SetShowScript(AdKind::Rewarded, script);
        Recorder rec;
        Net().AddListener(AdKind::Rewarded, rec.Listener());
        Net().ShowRewardedAd(kReward, "spot");
        EXPECT_TRUE(rec.heard.empty());
        // Each step takes 0.25 s, so three steps run for 0.75 + 0.2 = 0.95 s. The silent row runs
        // for just 0.2 s.
        driver->RunSeconds(0.25 * static_cast<double>(c.steps.size()) + 0.2);
        EXPECT_EQ(rec.Names(), c.heard);
        // Compares neighbouring events, so rows with one event or none skip the loop.
        for (std::size_t i = 1; i < rec.heard.size(); ++i)
            EXPECT_NEAR(rec.heard[i].time - rec.heard[i - 1].time, 0.25, 3 * kFrame);
        // Holds for the silent row as well: without any callback the network must still stop
        // reporting a show, or later shows would be refused.
        EXPECT_FALSE(Net().IsFullScreenAdShowing()) << "the SDK is done after the last step";
        EXPECT_FALSE(AdOverlay::Instance().IsOpen());
    }
}

// Covers three refusals: no ad was loaded, the ad expired, and another ad is on screen.
TEST_F(AdNetworkTest, AShowWithoutAReadyAdOrOverAnotherFailsToDisplay) {
    StartSdk();
    Recorder inter, reward;
    Net().AddListener(AdKind::Interstitial, inter.Listener());
    Net().AddListener(AdKind::Rewarded, reward.Listener());

    // A refused show still returns an id, and the later "display failed" carries it, so a caller
    // can match the failure to its request.
    const std::uint64_t none = Net().ShowInterstitial(kInter, "spot");
    driver->RunFrames(3);
    EXPECT_EQ(inter.Names(), (std::vector<std::string>{"display failed"}));
    EXPECT_EQ(inter.heard[0].showId, none);

    // Readiness lost between the ready test and the show.
    LoadReady(AdKind::Interstitial);
    Net().ExpireAd(AdKind::Interstitial);
    EXPECT_FALSE(Net().IsInterstitialReady(kInter));
    Net().ShowInterstitial(kInter, "spot");
    driver->RunFrames(3);
    // The list runs over the whole test so far: the refusal above, the load by LoadReady, then the
    // refusal after the expiry.
    EXPECT_EQ(inter.Names(), (std::vector<std::string>{"display failed", "loaded", "display failed"}));

    LoadReady(AdKind::Interstitial);
    LoadReady(AdKind::Rewarded);
    // Takes the screen with the rewarded ad, so that the interstitial below is refused although it
    // is ready.
    const std::uint64_t first = Net().ShowRewardedAd(kReward, "spot");
    driver->RunFrames(3);
    const std::uint64_t second = Net().ShowInterstitial(kInter, "spot");
    driver->RunFrames(3);
    ASSERT_FALSE(inter.heard.empty());
    EXPECT_EQ(inter.heard.back().what, "display failed");
    EXPECT_EQ(inter.heard.back().showId, second);
    EXPECT_TRUE(Net().IsInterstitialReady(kInter)) << "a refused show keeps its ad";
    // Lets the rewarded ad run to its end. Its "hidden" must carry the first id, which shows that
    // the refused interstitial did not disturb it.
    driver->RunSeconds(6.0);
    EXPECT_EQ(reward.Names().back(), "hidden");
    EXPECT_EQ(reward.heard.back().showId, first);
}

TEST_F(AdNetworkTest, TheCloseButtonClosesOnAPressAndReleaseInsideIt) {
    StartSdk();
    LoadReady(AdKind::Interstitial);
    AdShowScript script;
    // Keeps the ad open after the countdown instead of closing it by itself, which gives the taps
    // below time to act.
    script.waitForClick = true;
    Net().SetShowScript(AdKind::Interstitial, script);
    Recorder rec;
    Net().AddListener(AdKind::Interstitial, rec.Listener());
    Net().ShowInterstitial(kInter, "spot");
    AdOverlay& overlay = AdOverlay::Instance();
    // What the game under the ad sees of the taps.
    int gamePresses = 0;
    // Counts the presses that ordinary game code would read in the Tweens phase, so a press the
    // overlay swallows leaves the counter alone.
    engine->AddPhaseHook(Phase::Tweens, [&] { gamePresses += Input::GetMouseButtonDown(0) ? 1 : 0; });
    driver->RunFrames(3);
    ASSERT_TRUE(overlay.IsOpen());
    EXPECT_FALSE(overlay.CloseButtonShown());
    // The rectangle can be read before the button is shown, which lets the test tap the spot
    // early.
    const Vector2 close = overlay.CloseButtonRect().Center();

    // Before the countdown ends the button is not there.
    ScriptedInput::Tap(close);
    driver->RunFrames(4);
    EXPECT_TRUE(overlay.IsOpen());

    // Two seconds beyond the countdown; without waitForClick the ad would have closed by now.
    driver->RunSeconds(AdNetwork::kInterstitialCountdownSeconds + 2.0);
    EXPECT_TRUE(overlay.IsOpen()) << "waits for the player";
    EXPECT_TRUE(overlay.CloseButtonShown());
    EXPECT_DOUBLE_EQ(overlay.Remaining(), 0.0);

    // Pressed inside, released outside: not a close.
    ScriptedInput::Press(close);
    ScriptedInput::Release(overlay.ScreenRect().Center(), 1);
    driver->RunFrames(4);
    EXPECT_TRUE(overlay.IsOpen());

    // A tap on the ad itself is a click.
    ScriptedInput::Tap(overlay.ScreenRect().Center());
    driver->RunFrames(4);
    EXPECT_TRUE(overlay.IsOpen());

    ScriptedInput::Tap(close);
    driver->RunFrames(6);
    EXPECT_FALSE(overlay.IsOpen());
    // Of the gestures made while the ad was up, two count as clicks. The list does not say which
    // gesture caused which click.
    EXPECT_EQ(rec.Names(), (std::vector<std::string>{"displayed", "revenue", "clicked", "clicked", "hidden"}));
    EXPECT_EQ(gamePresses, 0) << "taps on the ad never reach the game";
    ScriptedInput::Tap(close);
    driver->RunFrames(4);
    // The same tap reaches the game once the ad has closed. This also proves that the counter
    // works, so the zero above means the presses were blocked.
    EXPECT_EQ(gamePresses, 1);
}

// SetInteractive has the effect of waitForClick without a show script: after 20 s the reward has
// been paid, yet "hidden" waits for the tap.
TEST_F(AdNetworkTest, InteractiveShowsWaitForTheCloseButton) {
    StartSdk();
    Net().SetInteractive(true);
    LoadReady(AdKind::Rewarded);
    Recorder rec;
    Net().AddListener(AdKind::Rewarded, rec.Listener());
    Net().ShowRewardedAd(kReward, "spot");
    driver->RunSeconds(20.0);
    EXPECT_EQ(rec.Names(), (std::vector<std::string>{"displayed", "revenue", "reward"}));
    ScriptedInput::Tap(AdOverlay::Instance().CloseButtonRect().Center());
    driver->RunFrames(6);
    EXPECT_EQ(rec.Names().back(), "hidden");
}

TEST_F(AdNetworkTest, TheOverlayCountsDownOnUnscaledTime) {
    StartSdk();
    LoadReady(AdKind::Rewarded);
    Recorder rec;
    Net().AddListener(AdKind::Rewarded, rec.Listener());
    // At scale 0 scaled time stands still, so a countdown that used it would not reach the reward
    // or the close.
    engine->SetTimeScale(0.0);
    Net().ShowRewardedAd(kReward, "spot");
    driver->RunSeconds(AdNetwork::kRewardedCountdownSeconds + 1.0);
    EXPECT_EQ(rec.Names(), (std::vector<std::string>{"displayed", "revenue", "reward", "hidden"}));
}

// ---- drawing ----

TEST_F(AdNetworkTest, TheOverlayDrawsAboveWhatWasDrawnBefore) {
    ASSERT_NO_FATAL_FAILURE(ShowBannerOverRed());
    HeadlessRenderer* renderer = frame.get();
    // Pixels are packed with alpha in the top byte, then red, green and blue: the red clear colour
    // reads 0xFFFF0000 and the blue banner 0xFF0000FF.
    auto redAt = [&](int x, int y) { return renderer->PixelAt(x, y) == 0xFFFF0000u; };
    driver->RunSeconds(1.0);
    // The frame is 480 rows high, so row 479 is the last one; column 1 shows that the strip
    // reaches the left side.
    EXPECT_EQ(renderer->PixelAt(1, 479), 0xFF0000FFu) << "banner strip at the bottom";
    EXPECT_TRUE(redAt(135, 240));

    LoadReady(AdKind::Interstitial);
    Net().ShowInterstitial(kInter, "spot");
    driver->RunFrames(4);
    EXPECT_FALSE(redAt(5, 5));
    EXPECT_FALSE(redAt(135, 240));
    EXPECT_FALSE(redAt(1, 479)) << "the ad covers the banner";

    // Long enough for the interstitial to count down and close by itself. The centre turns red
    // again because the Render hook clears the frame and nothing covers it there.
    driver->RunSeconds(5.0);
    EXPECT_TRUE(redAt(135, 240));
    // The overlay's pointer must go before the fixture frees the frame.
    AdOverlay::Instance().SetRenderer(nullptr);
}

// A headless run switches drawing off for the frames it does not keep: the banner and the ad
// draw nothing then, and come back with the next kept frame.
TEST_F(AdNetworkTest, TheOverlayDrawsNothingWhileDrawingIsOff) {
    ASSERT_NO_FATAL_FAILURE(ShowBannerOverRed());
    HeadlessRenderer* renderer = frame.get();
    AdOverlay::Instance().SetDrawingEnabled(false);
    driver->RunSeconds(1.0);
    // The hook still clears the frame while drawing is off, so red shows that the banner was
    // skipped and not merely left over from an earlier frame.
    EXPECT_EQ(renderer->PixelAt(1, 479), 0xFFFF0000u) << "no banner drawn";
    AdOverlay::Instance().SetDrawingEnabled(true);
    driver->RunFrames(1);
    EXPECT_EQ(renderer->PixelAt(1, 479), 0xFF0000FFu);
    AdOverlay::Instance().SetRenderer(nullptr);
}

// ---- banner and MREC ----

TEST_F(AdNetworkTest, AdaptiveBannerHeightFollowsTheWidth) {
    // Without an argument the device width is used. Widths 200 and 320 both give 50, and 800 and
    // 900 both give 90, so the height does not simply grow in proportion.
    EXPECT_FLOAT_EQ(Net().GetAdaptiveBannerHeight(), 64.0f);
    EXPECT_FLOAT_EQ(Net().GetAdaptiveBannerHeight(320), 50.0f);
    EXPECT_FLOAT_EQ(Net().GetAdaptiveBannerHeight(200), 50.0f);
    EXPECT_FLOAT_EQ(Net().GetAdaptiveBannerHeight(900), 90.0f);
    EXPECT_FLOAT_EQ(Net().GetScreenDensity(), 2.625f);
    Net().SetDevice({800, 2.0f});
    EXPECT_FLOAT_EQ(Net().GetAdaptiveBannerHeight(), 90.0f);
    EXPECT_FLOAT_EQ(Net().GetScreenDensity(), 2.0f);
    // Pixels are the device width times its density: 800 * 2.0 = 1600.
    EXPECT_FLOAT_EQ(Net().ScreenWidthPixels(), 1600.0f);
}

// Revenue is tied to a loaded ad being seen, not to the load or to the number of ShowBanner calls.
TEST_F(AdNetworkTest, ABannerIsPaidOnceForEachLoadWhenSeen) {
    StartSdk();
    Net().SetViewRevenue(AdKind::Banner, 0.002);
    std::vector<double> paid;
    AdListener l;
    l.revenuePaid = [&](const AdInfo& info) { paid.push_back(info.revenue); };
    Net().AddListener(AdKind::Banner, l);
    Net().CreateBanner(kBanner, AdViewPosition::BottomCenter);
    Net().SetBannerBackgroundColor(kBanner, Color{0, 1, 0, 1});
    Net().SetBannerExtraParameter(kBanner, "adaptive_banner", "true");
    EXPECT_EQ(Net().BannerExtraParameter("adaptive_banner"), "true");
    EXPECT_EQ(Net().BannerBackgroundColor(), (Color{0, 1, 0, 1}));
    // Gives the load started by CreateBanner time to finish while the banner is still hidden.
    driver->RunSeconds(1.0);
    EXPECT_TRUE(paid.empty()) << "loaded but not seen";

    Net().ShowBanner(kBanner);
    EXPECT_TRUE(Net().IsBannerShowing());
    driver->RunFrames(3);
    Net().HideBanner(kBanner);
    Net().ShowBanner(kBanner);
    driver->RunFrames(3);
    // Hiding and showing the same loaded ad again adds no second payment.
    EXPECT_EQ(paid, (std::vector<double>{0.002}));
    Net().HideBanner(kBanner);
    EXPECT_FALSE(Net().IsBannerShowing());
    EXPECT_FALSE(AdOverlay::Instance().BannerVisible());

    // An MREC without an ad unit is refused with a log line.
    const std::size_t errors = Errors().size();
    Net().CreateMRec("", AdViewPosition::BottomCenter);
    EXPECT_EQ(Errors().size(), errors + 1);
    EXPECT_FALSE(Net().IsMRecShowing());
}

// ---- consent, listeners, log ----

TEST_F(AdNetworkTest, TheConsentFlowAnswersLaterWithoutError) {
    int answers = 0;
    // Starts as true, so the final check passes only if the callback ran and reported no error.
    bool error = true;
    Net().ShowCmpForExistingUser([&](const std::optional<AdError>& e) {
        ++answers;
        error = e.has_value();
    });
    EXPECT_EQ(answers, 0);
    driver->RunSeconds(1.0);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(error);
}

// Three listeners wait for the same load. One owner ends and one listener is removed after the
// request but before the answer, so both conditions have to be honoured when the callback is
// delivered. The kept listener proves that an answer did arrive.
TEST_F(AdNetworkTest, ListenersOfADeadOwnerOrRemovedHearNothing) {
    StartSdk();
    Recorder kept, gone, removed;
    Lifetime owner;
    Net().AddListener(AdKind::Interstitial, kept.Listener());
    Net().AddListener(AdKind::Interstitial, gone.Listener(), owner.Token());
    const int id = Net().AddListener(AdKind::Interstitial, removed.Listener());
    Net().LoadInterstitial(kInter);
    owner.End();
    Net().RemoveListener(id);
    driver->RunSeconds(1.0);
    EXPECT_EQ(kept.Names(), (std::vector<std::string>{"loaded"}));
    EXPECT_TRUE(gone.heard.empty());
    EXPECT_TRUE(removed.heard.empty());
}

TEST_F(AdNetworkTest, AResetDropsWhatIsStillOnItsWay) {
    StartSdk();
    Recorder rec;
    Net().AddListener(AdKind::Rewarded, rec.Listener());
    Net().LoadRewardedAd(kReward);
    ResetAds();
    // Registered again after the reset: otherwise silence could mean only that the listener was
    // gone, and not that the pending answer was dropped.
    Net().AddListener(AdKind::Rewarded, rec.Listener());
    driver->RunSeconds(1.0);
    EXPECT_TRUE(rec.heard.empty());
    EXPECT_FALSE(Net().IsLoading(AdKind::Rewarded));
}

TEST_F(AdNetworkTest, TheLogIsReadableWithGameTimes) {
    StartSdk();
    driver->RunSeconds(2.0);
    LoadReady(AdKind::Rewarded);
    const auto loads = Net().Entries(AdKind::Rewarded, AdLogAction::Load);
    ASSERT_EQ(loads.size(), 1u);
    // The start-up and the two seconds above have already passed, so a time counted from the load
    // itself would fail here.
    EXPECT_GT(loads[0].time, 2.0);
    const std::string line = loads[0].ToString();
    EXPECT_NE(line.find("rewarded"), std::string::npos) << line;
    EXPECT_NE(line.find("load"), std::string::npos) << line;
    EXPECT_NE(line.find(kReward), std::string::npos) << line;
    // LogText must contain the entry exactly as ToString writes it, so a change to one format has
    // to reach the other.
    EXPECT_NE(Net().LogText().find(line), std::string::npos);
}

// ---- app-open ads ----

class AppOpenAdServiceTest : public AdNetworkTest {
protected:
    AppOpenAdService& Aoa() { return AppOpenAdService::Instance(); }

    // Starts the service, loads one ad and steps until it arrives. The result is null if no ad
    // came in time. It can be called repeatedly in a test, which relies on Initialize answering
    // again when the service is already running.
    std::shared_ptr<AppOpenAd> LoadAd() {
        bool ready = false;
        Aoa().Initialize([&] { ready = true; });
        driver->RunUntil([&] { return ready; }, 240);
        std::shared_ptr<AppOpenAd> ad;
        Aoa().Load("aoa-unit", [&](std::shared_ptr<AppOpenAd> a, const std::optional<AdError>&) { ad = a; });
        driver->RunUntil([&] { return ad != nullptr; }, 240);
        return ad;
    }
};

TEST_F(AppOpenAdServiceTest, AnAdShowsOnceAndReportsThroughItsHandlers) {
    std::shared_ptr<AppOpenAd> ad = LoadAd();
    ASSERT_NE(ad, nullptr);
    EXPECT_TRUE(ad->CanShowAd());
    std::vector<std::string> heard;
    ad->OnAdFullScreenContentOpened = [&] { heard.push_back("opened"); };
    ad->OnAdImpressionRecorded = [&] { heard.push_back("impression"); };
    ad->OnAdPaid = [&](const AdValue& v) {
        heard.push_back("paid " + std::to_string(v.valueMicros) + " " + v.currencyCode);
    };
    ad->OnAdFullScreenContentClosed = [&] { heard.push_back("closed"); };
    ad->OnAdFullScreenContentFailed = [&](const AdError&) { heard.push_back("failed"); };
    ad->Show();
    EXPECT_TRUE(heard.empty());
    // The ad is used up by the call itself, before "opened" is delivered.
    EXPECT_FALSE(ad->CanShowAd());
    driver->RunSeconds(AppOpenAdService::kCountdownSeconds + 1.0);
    // The amount is in millionths of the currency unit: 12500 micros are 0.0125 USD.
    EXPECT_EQ(heard, (std::vector<std::string>{"opened", "impression", "paid 12500 USD", "closed"}));

    ad->Show();
    driver->RunFrames(3);
    EXPECT_EQ(heard.back(), "failed") << "an ad shows once";
}

TEST_F(AppOpenAdServiceTest, LoadsFailBeforeInitialiseAndWithNoFill) {
    std::vector<std::string> errors;
    auto completed = [&](std::shared_ptr<AppOpenAd> ad, const std::optional<AdError>& e) {
        // The error is read only when no ad came, so a failed load must supply one; dereferencing
        // an empty optional is undefined.
        errors.push_back(ad ? "ad" : e->message);
    };
    Aoa().Load("aoa-unit", completed);
    EXPECT_TRUE(errors.empty());
    driver->RunFrames(3);
    ASSERT_EQ(errors.size(), 1u);
    // Before initialisation any error text will do, whereas the no-fill case below fixes the exact
    // message.
    EXPECT_NE(errors[0], "ad");

    // LoadAd also initialises the service, so the next failure can come only from the no-fill
    // setting.
    ASSERT_NE(LoadAd(), nullptr);
    Aoa().SetNoFill(true);
    Aoa().Load("aoa-unit", completed);
    driver->RunSeconds(1.0);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[1], "No fill");
}

// Loads two ads so that each can be spoiled in its own way: one destroyed by its holder, the other
// expired through the service.
TEST_F(AppOpenAdServiceTest, DestroyedOrExpiredAdsCannotShow) {
    std::shared_ptr<AppOpenAd> destroyed = LoadAd();
    std::shared_ptr<AppOpenAd> expired = LoadAd();
    int calls = 0;
    destroyed->OnAdFullScreenContentFailed = [&](const AdError&) { ++calls; };
    destroyed->Destroy();
    EXPECT_FALSE(destroyed->CanShowAd());
    // Show on a destroyed ad is a silent no-op for its handlers, unlike a second Show on a used
    // ad, which reports a failure.
    destroyed->Show();
    Aoa().ExpireAds();
    EXPECT_FALSE(expired->CanShowAd());
    driver->RunFrames(3);
    EXPECT_EQ(calls, 0) << "a destroyed ad calls none of its handlers";
}

// State changes are delivered on a later frame, so each pause call is followed by a few frames
// before the next one. A listener whose owner has ended hears neither change.
TEST_F(AppOpenAdServiceTest, TheAppStateNoticeFollowsTheEnginePause) {
    std::vector<std::string> states;
    Lifetime owner;
    int deadCalls = 0;
    Aoa().AddAppStateListener([&](AppState s) { states.emplace_back(AppStateName(s)); });
    Aoa().AddAppStateListener([&](AppState) { ++deadCalls; }, owner.Token());
    owner.End();
    engine->SendApplicationPause(true);
    EXPECT_TRUE(states.empty());
    driver->RunFrames(3);
    engine->SendApplicationPause(false);
    driver->RunFrames(3);
    EXPECT_EQ(states, (std::vector<std::string>{"Background", "Foreground"}));
    EXPECT_EQ(deadCalls, 0);
}

TEST_F(AppOpenAdServiceTest, PrivacyOptionsStatusIsScripted) {
    // NotRequired is the state after the reset in SetUp; the value set below then stays until the
    // next reset.
    EXPECT_EQ(Aoa().GetPrivacyOptionsRequirementStatus(), PrivacyOptionsRequirementStatus::NotRequired);
    Aoa().SetPrivacyOptionsRequirementStatus(PrivacyOptionsRequirementStatus::Required);
    EXPECT_EQ(Aoa().GetPrivacyOptionsRequirementStatus(), PrivacyOptionsRequirementStatus::Required);
}

}  // namespace
