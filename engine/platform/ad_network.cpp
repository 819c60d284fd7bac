/*
 * Simulates an ad mediation SDK inside the process, with scripts deciding whether loads and shows
 * succeed, fail or hang, and when. State is kept in one Unit per ad kind, and delayed results go
 * through Later, which drops them once the session that posted them has been reset. Record logs
 * what happens and Notify passes events to the listeners of that kind. The SDK must be initialised
 * before a load can succeed, and a load must succeed before a show. A single show id,
 * onScreenShow_, keeps full-screen ads from overlapping, while banner views follow their own
 * created, visible and ready flags.
 */
#include "engine/platform/ad_network.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/ad_overlay.hpp"
#include "engine/platform/frame_timers.hpp"

namespace engine {
namespace {

// Error codes in the style of a mediation SDK.
constexpr int kNoFillCode = 204;
constexpr int kNotInitializedCode = -5;
constexpr int kNoAdReadyCode = -24;
constexpr int kAlreadyShowingCode = -23;
constexpr int kScriptedFailureCode = -4205;

constexpr double kConsentFlowLatency = 0.3;

// The value that goes into AdInfo; AdKindName gives the readable form used in logs. The final
// return covers a value outside the enumerators.
std::string_view FormatOf(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial: return "INTER";
        case AdKind::Rewarded: return "REWARDED";
        case AdKind::Banner: return "BANNER";
        case AdKind::Mrec: return "MREC";
        case AdKind::AppOpen: return "APP_OPEN";
    }
    return "INTER";
}

// The network is a static object and can be used with no engine, in which case log entries are
// stamped 0.
double GameTime() { return Engine::Exists() ? Engine::Current().time() : 0.0; }

}  // namespace

std::string_view AdKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial: return "interstitial";
        case AdKind::Rewarded: return "rewarded";
        case AdKind::Banner: return "banner";
        case AdKind::Mrec: return "mrec";
        case AdKind::AppOpen: return "app open";
    }
    return "interstitial";
}

std::string_view AdLogActionName(AdLogAction action) {
    switch (action) {
        case AdLogAction::Initialize: return "initialize";
        case AdLogAction::Initialized: return "initialized";
        case AdLogAction::Load: return "load";
        case AdLogAction::LoadIgnored: return "load ignored";
        case AdLogAction::Loaded: return "loaded";
        case AdLogAction::LoadFailed: return "load failed";
        case AdLogAction::Expired: return "expired";
        case AdLogAction::Show: return "show";
        case AdLogAction::Displayed: return "displayed";
        case AdLogAction::DisplayFailed: return "display failed";
        case AdLogAction::Clicked: return "clicked";
        case AdLogAction::RewardReceived: return "reward received";
        case AdLogAction::Hidden: return "hidden";
        case AdLogAction::RevenuePaid: return "revenue paid";
        case AdLogAction::Create: return "create";
        case AdLogAction::Hide: return "hide";
        case AdLogAction::ConsentFlow: return "consent flow";
    }
    return "?";
}

std::string AdLogEntry::ToString() const {
    char head[32];
    std::snprintf(head, sizeof head, "%9.3f  ", time);
    std::string line = head;
    std::string kindName(AdKindName(kind));
    // Pads to 12 characters, the length of "interstitial", so the action column lines up. The max
    // keeps a longer name from being cut.
    kindName.resize(std::max<std::size_t>(kindName.size(), 12), ' ');
    line += kindName;
    line += "  ";
    line += AdLogActionName(action);
    if (!adUnitId.empty()) line += "  " + adUnitId;
    if (!detail.empty()) line += "  (" + detail + ")";
    return line;
}

AdLoadScript AdLoadScript::FailTimes(int failures, double latencySeconds) {
    AdLoadScript script;
    script.outcomes.assign(static_cast<std::size_t>(std::max(0, failures)), StepOutcome::Fail);
    script.then = StepOutcome::Succeed;
    script.latencySeconds = latencySeconds;
    return script;
}

AdNetwork& AdNetwork::Instance() {
    static AdNetwork instance;
    return instance;
}

// The token has to exist before the reset, which writes to session_->alive before replacing it.
AdNetwork::AdNetwork() : session_(std::make_shared<LifeToken>()) { ResetForTests(); }

void AdNetwork::Record(AdKind kind, AdLogAction action, const std::string& adUnitId, std::string detail) {
    log_.push_back({GameTime(), kind, action, adUnitId, std::move(detail)});
}

void AdNetwork::Later(double seconds, std::function<void()> action) {
    // The lambda holds its own reference to the token of the session that posted it. After a reset
    // that token stays readable but is no longer alive, so the action is skipped instead of
    // reaching the new session.
    const bool started = FrameTimers::After(seconds, [session = session_, action = std::move(action)] {
        if (session->alive) action();
    });
    if (!started) Log::Error("Ad network: no engine is running, so a callback can never be delivered");
}

template <class Fn>
void AdNetwork::Notify(AdKind kind, Fn&& fn) {
    // A snapshot, so listeners may subscribe, unsubscribe or call back into the SDK.
    const std::vector<std::shared_ptr<Subscriber>> snapshot = subscribers_;
    // Flags are tested just before each call, not when the copy is made. A listener removed by an
    // earlier one in the same round is therefore skipped, and one added during the round waits for
    // the next event.
    for (const auto& s : snapshot) {
        if (s->removed || s->kind != kind) continue;
        if (s->owner && !s->owner->alive) continue;
        fn(s->callbacks);
    }
}

// ---- SDK ----

int AdNetwork::AddInitializedListener(std::function<void(const SdkConfiguration&)> listener,
                                      std::shared_ptr<LifeToken> owner) {
    auto s = std::make_shared<InitSubscriber>();
    // Both listener lists draw from one counter, so an id is found in only one of them and
    // RemoveListener needs no hint about which.
    s->id = nextListenerId_++;
    s->callback = std::move(listener);
    s->owner = std::move(owner);
    initSubscribers_.push_back(s);
    return s->id;
}

void AdNetwork::InitializeSdk() {
    // Logged before the checks, so refused and repeated calls show up too. The entry needs a kind,
    // and Interstitial stands for the SDK as a whole.
    Record(AdKind::Interstitial, AdLogAction::Initialize, {});
    if (sdkKey_.empty()) {
        Log::Error("Ad network: no SDK key is set, so the SDK cannot start");
        return;
    }
    // A repeat call while a start is pending adds its log entry but does not schedule a second
    // completion.
    if (initializing_) return;
    initializing_ = true;
    const StepScript script = initializeScript_;
    // Hang leaves initializing_ set and posts nothing, so no initialized callback follows.
    if (script.outcome == StepOutcome::Hang) return;
    if (script.outcome == StepOutcome::Fail) {
        Log::Error("Ad network: the SDK could not start");
        return;
    }
    Later(script.latencySeconds, [] {
        AdNetwork& self = Instance();
        self.initializing_ = false;
        self.initialized_ = true;
        // Read when the start completes, so a country set during the latency still counts.
        self.configuration_.countryCode = self.countryCode_;
        self.Record(AdKind::Interstitial, AdLogAction::Initialized, {}, "country " + self.countryCode_);
        // Callbacks may add or remove listeners, or reset the network, so the loop runs on copies
        // of the list and the configuration.
        const auto snapshot = self.initSubscribers_;
        const SdkConfiguration configuration = self.configuration_;
        for (const auto& s : snapshot) {
            // The callback itself is tested as well, because calling an empty std::function
            // throws.
            if (s->removed || (s->owner && !s->owner->alive) || !s->callback) continue;
            s->callback(configuration);
        }
    });
}

int AdNetwork::AddListener(AdKind kind, AdListener listener, std::shared_ptr<LifeToken> owner) {
    auto s = std::make_shared<Subscriber>();
    s->id = nextListenerId_++;
    s->kind = kind;
    s->callbacks = std::move(listener);
    s->owner = std::move(owner);
    subscribers_.push_back(s);
    return s->id;
}

// Marks the entry as removed before erasing it. A notification in progress holds its own
// reference, so erasing alone would not stop the call. An unknown id does nothing.
void AdNetwork::RemoveListener(int id) {
    for (auto it = subscribers_.begin(); it != subscribers_.end(); ++it) {
        if ((*it)->id == id) {
            (*it)->removed = true;
            subscribers_.erase(it);
            return;
        }
    }
    for (auto it = initSubscribers_.begin(); it != initSubscribers_.end(); ++it) {
        if ((*it)->id == id) {
            (*it)->removed = true;
            initSubscribers_.erase(it);
            return;
        }
    }
}

// ---- loads ----

void AdNetwork::Load(AdKind kind, const std::string& adUnitId) {
    Unit& unit = UnitOf(kind);
    // One load at a time per kind, whichever ad unit it names. The ignored call gets a log entry
    // but no callback.
    if (unit.loading) {
        Record(kind, AdLogAction::LoadIgnored, adUnitId, "a load is in flight");
        return;
    }
    Record(kind, AdLogAction::Load, adUnitId);
    unit.adUnitId = adUnitId;
    if (!initialized_) {
        // The failure is posted through Later, as real results are. loading stays false, so the
        // caller may try again without waiting for it.
        Later(0.0, [kind, adUnitId] {
            Instance().Record(kind, AdLogAction::LoadFailed, adUnitId, "not initialised");
            Instance().Notify(kind, [&](const AdListener& l) {
                if (l.loadFailed) l.loadFailed(adUnitId, {kNotInitializedCode, "The SDK is not initialised"});
            });
        });
        return;
    }
    unit.loading = true;
    // CompleteLoad compares this number with the unit's current one, so a completion can only
    // finish the load that posted it.
    const std::uint64_t ticket = ++unit.loadTicket;
    // Picks the outcome by how many loads have started. With outcomes {Fail, Fail} and then =
    // Succeed, loads 0 and 1 fail and load 2 onwards succeeds.
    StepOutcome outcome = unit.loadsStarted < unit.load.outcomes.size() ? unit.load.outcomes[unit.loadsStarted]
                                                                        : unit.load.then;
    ++unit.loadsStarted;
    // Applied after the count has moved on, so a load forced to fail still uses up its scripted
    // outcome. It also turns a Hang into a failure.
    if (noFill_) outcome = StepOutcome::Fail;
    // loading stays true with no timer to clear it, so further loads of this kind are ignored
    // until a reset.
    if (outcome == StepOutcome::Hang) return;
    Later(unit.load.latencySeconds, [kind, ticket, outcome] { Instance().CompleteLoad(kind, ticket, outcome); });
}

void AdNetwork::CompleteLoad(AdKind kind, std::uint64_t ticket, StepOutcome outcome) {
    Unit& unit = UnitOf(kind);
    if (!unit.loading || ticket != unit.loadTicket) return;
    // Cleared before listeners run, so a loadFailed callback can start the next load directly.
    unit.loading = false;
    // Copied because a listener may call Load with another ad unit, which overwrites unit.adUnitId
    // while this event is still going out.
    const std::string adUnitId = unit.adUnitId;
    if (outcome == StepOutcome::Fail) {
        Record(kind, AdLogAction::LoadFailed, adUnitId, "no fill");
        Notify(kind, [&](const AdListener& l) {
            if (l.loadFailed) l.loadFailed(adUnitId, {kNoFillCode, "No fill"});
        });
        return;
    }
    unit.ready = true;
    // Kept with the ad, so changing the load script later does not rename the network of an ad
    // already loaded.
    unit.readyNetwork = unit.load.networkName;
    // Each successful load may earn view revenue once more; PayViewIfSeen sets this flag again.
    unit.paidForLoad = false;
    Record(kind, AdLogAction::Loaded, adUnitId, unit.readyNetwork);
    // Nothing has been shown yet, so placement, revenue and show id are empty or zero.
    const AdInfo info{adUnitId, std::string(FormatOf(kind)), unit.readyNetwork, {}, 0.0, 0};
    Notify(kind, [&](const AdListener& l) {
        if (l.loaded) l.loaded(info);
    });
    // A view can be made visible before its ad arrives. This is where such a view gets drawn and
    // paid for.
    if (kind == AdKind::Banner || kind == AdKind::Mrec) {
        RefreshBannerOverlay();
        PayViewIfSeen(kind);
    }
}

bool AdNetwork::IsReady(AdKind kind, const std::string& adUnitId) const {
    const Unit& unit = UnitOf(kind);
    // The id must match the unit's latest one: an ad loaded for one ad unit is not ready for
    // another of the same kind.
    return initialized_ && unit.ready && unit.adUnitId == adUnitId;
}

// Only logged; listeners are not told. The next Show of this kind finds no ready ad and reports a
// display failure.
void AdNetwork::ExpireAd(AdKind kind) {
    Unit& unit = UnitOf(kind);
    if (!unit.ready) return;
    unit.ready = false;
    Record(kind, AdLogAction::Expired, unit.adUnitId);
}

bool AdNetwork::IsLoading(AdKind kind) const { return UnitOf(kind).loading; }

// ---- shows ----

std::uint64_t AdNetwork::Show(AdKind kind, const std::string& adUnitId, const std::string& placement) {
    Unit& unit = UnitOf(kind);
    // Taken before any check, so a refused show has an id too and its displayFailed event carries
    // it. Ids start at 1, leaving 0 to mean that nothing is on screen.
    const std::uint64_t showId = nextShowId_++;
    Record(kind, AdLogAction::Show, adUnitId, placement.empty() ? std::string() : "placement " + placement);
    // Timers and overlay callbacks carry copies of this, so every event of a show reports the same
    // network, placement and revenue even if the script changes meanwhile.
    const AdInfo info{adUnitId, std::string(FormatOf(kind)), unit.readyNetwork, placement, unit.show.revenue, showId};

    auto failLater = [this, kind, info](int code, std::string message) {
        Later(0.0, [kind, info, code, message] {
            Instance().Record(kind, AdLogAction::DisplayFailed, info.adUnitIdentifier, message);
            Instance().Notify(kind, [&](const AdListener& l) {
                if (l.displayFailed) l.displayFailed({code, message}, info);
            });
        });
    };
    // Checked before the screen is, so a show with no ad reports that even while another ad is up.
    if (!IsReady(kind, adUnitId)) {
        failLater(kNoAdReadyCode, "No ad is ready to show");
        return showId;
    }
    // Returns before ready is cleared, so the refused ad is not used up and can be shown later.
    if (onScreenShow_ != 0 || AdOverlay::Instance().IsOpen()) {
        failLater(kAlreadyShowingCode, "Another ad is already showing");
        return showId;
    }
    // The ad is spent and the screen claimed now, not when the timer fires. A second Show made
    // before then is refused.
    unit.ready = false;
    onScreenShow_ = showId;

    // Without a step list the overlay's own countdown and buttons drive the show. An empty list is
    // different: it sends no events and only ends the show.
    if (!unit.show.steps) {
        Later(0.0, [kind, showId, info] { Instance().BeginCourse(kind, showId, info); });
        return showId;
    }
    const std::vector<AdShowStep> steps = *unit.show.steps;
    const double gap = std::max(0.0, unit.show.stepSeconds);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // With a gap of 0.5 and three steps, they run at 0, 0.5 and 1.0 seconds, and EndShow
        // follows at 1.5.
        Later(gap * static_cast<double>(i), [kind, showId, info, step = steps[i]] {
            Instance().RunStep(kind, showId, info, step);
        });
    }
    // Whatever the list said, the SDK is done with this show after its last step.
    Later(gap * static_cast<double>(steps.size()), [showId] { Instance().EndShow(showId); });
    return showId;
}

void AdNetwork::BeginCourse(AdKind kind, std::uint64_t showId, const AdInfo& info) {
    if (onScreenShow_ != showId) return;
    const Unit& unit = UnitOf(kind);
    AdOverlayCourse course;
    course.subtitle = kind == AdKind::Rewarded ? "Rewarded video" : "Interstitial";
    course.countdownSeconds = kind == AdKind::Rewarded ? kRewardedCountdownSeconds : kInterstitialCountdownSeconds;
    // Closes unaided only when neither interactive mode nor the show script asks to wait for a
    // click.
    course.closeByItself = !interactive_ && !unit.show.waitForClick;
    AdOverlayListener listener;
    // Overlay callbacks do not pass through Later, so each carries the session token and checks it
    // itself.
    std::shared_ptr<LifeToken> session = session_;
    // Only rewarded ads listen for the end of the countdown, so an interstitial shown this way
    // reports no reward.
    if (kind == AdKind::Rewarded) {
        listener.countdownEnded = [session, kind, showId, info] {
            if (session->alive) Instance().RunStep(kind, showId, info, AdShowStep::RewardReceived);
        };
    }
    listener.closed = [session, kind, showId, info] {
        if (session->alive) Instance().RunStep(kind, showId, info, AdShowStep::Hidden);
    };
    listener.clicked = [session, kind, showId, info] {
        if (session->alive) Instance().RunStep(kind, showId, info, AdShowStep::Clicked);
    };
    // The overlay has to be open before the Displayed step, which would otherwise open a scripted
    // one in its place.
    overlayId_ = AdOverlay::Instance().Open(course, std::move(listener));
    RunStep(kind, showId, info, AdShowStep::Displayed);
    RunStep(kind, showId, info, AdShowStep::RevenuePaid);
}

void AdNetwork::RunStep(AdKind kind, std::uint64_t showId, const AdInfo& info, AdShowStep step) {
    const std::string& unitId = info.adUnitIdentifier;
    // Beyond opening or closing the overlay, no step checks that the show is still current. A
    // script can therefore send events in unusual orders, such as a reward after Hidden, and
    // listeners will get them.
    switch (step) {
        case AdShowStep::Displayed:
            // Opens the overlay for scripted shows, which skip BeginCourse. The id test keeps a
            // late Displayed from putting up an overlay for a show that has ended.
            if (onScreenShow_ == showId && !AdOverlay::Instance().IsOpen()) {
                AdOverlayCourse course;
                course.subtitle = kind == AdKind::Rewarded ? "Rewarded video" : "Interstitial";
                course.scripted = true;
                overlayId_ = AdOverlay::Instance().Open(course, {});
            }
            Record(kind, AdLogAction::Displayed, unitId);
            Notify(kind, [&](const AdListener& l) {
                if (l.displayed) l.displayed(info);
            });
            break;
        case AdShowStep::Clicked:
            Record(kind, AdLogAction::Clicked, unitId);
            Notify(kind, [&](const AdListener& l) {
                if (l.clicked) l.clicked(info);
            });
            break;
        case AdShowStep::RevenuePaid: {
            char amount[32];
            // Six decimals keep small amounts visible: 0.0125 is logged as "0.012500 USD".
            std::snprintf(amount, sizeof amount, "%.6f USD", info.revenue);
            Record(kind, AdLogAction::RevenuePaid, unitId, amount);
            Notify(kind, [&](const AdListener& l) {
                if (l.revenuePaid) l.revenuePaid(info);
            });
            break;
        }
        case AdShowStep::RewardReceived: {
            const AdReward reward;
            Record(kind, AdLogAction::RewardReceived, unitId);
            Notify(kind, [&](const AdListener& l) {
                if (l.rewardReceived) l.rewardReceived(reward, info);
            });
            break;
        }
        case AdShowStep::Hidden:
            // The screen is released before listeners run, so a hidden callback can show the next
            // ad at once instead of being told that one is already showing.
            EndShow(showId);
            Record(kind, AdLogAction::Hidden, unitId);
            Notify(kind, [&](const AdListener& l) {
                if (l.hidden) l.hidden(info);
            });
            break;
        case AdShowStep::DisplayFailed: {
            // Released first, as for Hidden, so a listener can react with another show.
            EndShow(showId);
            const AdError error{kScriptedFailureCode, UnitOf(kind).show.failureMessage};
            Record(kind, AdLogAction::DisplayFailed, unitId, error.message);
            Notify(kind, [&](const AdListener& l) {
                if (l.displayFailed) l.displayFailed(error, info);
            });
            break;
        }
    }
}

void AdNetwork::EndShow(std::uint64_t showId) {
    // Makes repeated and late calls harmless. If show 3 is hidden early and show 4 starts, the
    // closing timer of show 3 finds 4 here and leaves its overlay alone.
    if (onScreenShow_ != showId) return;
    onScreenShow_ = 0;
    AdOverlay::Instance().Close(overlayId_);
    overlayId_ = 0;
}

// ---- views ----

void AdNetwork::CreateView(AdKind kind, const std::string& adUnitId, AdViewPosition position) {
    if (adUnitId.empty()) {
        Log::Error(std::string("Ad network: a ") + std::string(AdKindName(kind)) + " needs an ad unit id");
        return;
    }
    Unit& unit = UnitOf(kind);
    Record(kind, AdLogAction::Create, adUnitId);
    unit.created = true;
    unit.position = position;
    // A view that is created again waits for a new load before it counts as filled. visible is
    // left as it was.
    unit.ready = false;
    Load(kind, adUnitId);
}

void AdNetwork::SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value) {
    Unit& unit = UnitOf(AdKind::Banner);
    // Settings for a banner that was not created, or for another ad unit, are dropped without a
    // log entry.
    if (!unit.created || unit.adUnitId != adUnitId) return;
    unit.extras[key] = value;
    // The "adaptive_banner" key changes the height, so the overlay is worked out again.
    RefreshBannerOverlay();
}

void AdNetwork::SetBannerBackgroundColor(const std::string& adUnitId, Color color) {
    Unit& unit = UnitOf(AdKind::Banner);
    if (!unit.created || unit.adUnitId != adUnitId) return;
    unit.background = color;
    RefreshBannerOverlay();
}

std::string AdNetwork::BannerExtraParameter(const std::string& key) const {
    const auto& extras = UnitOf(AdKind::Banner).extras;
    auto it = extras.find(key);
    // A key that was never set reads as an empty string, and looking it up does not add it.
    return it == extras.end() ? std::string() : it->second;
}

Color AdNetwork::BannerBackgroundColor() const { return UnitOf(AdKind::Banner).background; }

bool AdNetwork::IsBannerShowing() const {
    const Unit& unit = UnitOf(AdKind::Banner);
    // Tells whether the banner was asked to be visible, not whether an ad has loaded. The overlay
    // also needs ready.
    return unit.created && unit.visible;
}

bool AdNetwork::IsMRecShowing() const {
    const Unit& unit = UnitOf(AdKind::Mrec);
    return unit.created && unit.visible;
}

void AdNetwork::SetViewVisible(AdKind kind, const std::string& adUnitId, bool visible) {
    Unit& unit = UnitOf(kind);
    if (!unit.created || unit.adUnitId != adUnitId) {
        Log::Error(std::string("Ad network: no ") + std::string(AdKindName(kind)) + " was made for that ad unit");
        return;
    }
    Record(kind, visible ? AdLogAction::Show : AdLogAction::Hide, adUnitId);
    unit.visible = visible;
    RefreshBannerOverlay();
    // Does nothing after a hide, since the view is no longer visible.
    PayViewIfSeen(kind);
}

void AdNetwork::PayViewIfSeen(AdKind kind) {
    Unit& unit = UnitOf(kind);
    // Called both when a load completes and when visibility changes, so whichever comes last
    // triggers the payment.
    if (!unit.visible || !unit.ready || unit.paidForLoad) return;
    // Set before the event is posted, so hiding and showing the view again in the meantime cannot
    // queue a second payment.
    unit.paidForLoad = true;
    const AdInfo info{unit.adUnitId, std::string(FormatOf(kind)), unit.readyNetwork, {}, unit.viewRevenue, 0};
    Later(0.0, [kind, info] {
        char amount[32];
        std::snprintf(amount, sizeof amount, "%.6f USD", info.revenue);
        Instance().Record(kind, AdLogAction::RevenuePaid, info.adUnitIdentifier, amount);
        Instance().Notify(kind, [&](const AdListener& l) {
            if (l.revenuePaid) l.revenuePaid(info);
        });
    });
}

float AdNetwork::GetAdaptiveBannerHeight(float widthDp) const {
    // Zero or a negative width means the full width of the device screen.
    const float width = widthDp > 0 ? widthDp : device_.screenWidthDp;
    // Anchored adaptive banners keep the 320x50 shape, between 50 and 90 dp high.
    return std::clamp(std::round(width * 50.0f / 320.0f), 50.0f, 90.0f);
}

void AdNetwork::RefreshBannerOverlay() {
    const Unit& unit = UnitOf(AdKind::Banner);
    // Only the exact text "true" turns this on; anything else keeps the fixed height of 50.
    const bool adaptive = BannerExtraParameter("adaptive_banner") == "true";
    const float heightDp = adaptive ? GetAdaptiveBannerHeight() : 50.0f;
    // The overlay takes the height as a share of the width: 50 over 320 is 0.15625. The lower
    // bound of 1 avoids dividing by zero.
    const float perWidth = heightDp / std::max(1.0f, device_.screenWidthDp);
    AdOverlay::Instance().SetBanner(unit.created && unit.visible && unit.ready, unit.background, perWidth);
}

// ---- consent ----

void AdNetwork::ShowCmpForExistingUser(std::function<void(const std::optional<AdError>&)> completed) {
    Record(AdKind::Interstitial, AdLogAction::ConsentFlow, {});
    // Reports success after a fixed delay, with nullopt meaning no error. It does not need the SDK
    // to be initialised.
    Later(kConsentFlowLatency, [completed = std::move(completed)] {
        if (completed) completed(std::nullopt);
    });
}

// ---- tests ----

void AdNetwork::SetLoadScript(AdKind kind, const AdLoadScript& script) {
    Unit& unit = UnitOf(kind);
    unit.load = script;
    // The new script starts from its first outcome. A load already in flight keeps the outcome it
    // was given when it started.
    unit.loadsStarted = 0;
}

// Scripted steps of a running show are already on timers, so replacing the script does not change
// which of them run.
void AdNetwork::SetShowScript(AdKind kind, const AdShowScript& script) { UnitOf(kind).show = script; }

void AdNetwork::SetViewRevenue(AdKind kind, double revenue) { UnitOf(kind).viewRevenue = revenue; }

// Returns copies in the order they were logged, so the result stays valid after a reset.
std::vector<AdLogEntry> AdNetwork::Entries(AdKind kind, AdLogAction action) const {
    std::vector<AdLogEntry> out;
    for (const AdLogEntry& e : log_)
        if (e.kind == kind && e.action == action) out.push_back(e);
    return out;
}

std::string AdNetwork::LogText() const {
    std::string text;
    for (const AdLogEntry& e : log_) text += e.ToString() + "\n";
    return text;
}

void AdNetwork::ResetForTests() {
    // Pending timers and overlay callbacks hold this old token, so marking it dead cancels them
    // all. The new token must come after, or they would be left alive.
    session_->alive = false;
    session_ = std::make_shared<LifeToken>();
    // A notification in progress may still hold these subscribers in its copy; the flag stops it
    // from calling the rest.
    for (auto& s : subscribers_) s->removed = true;
    for (auto& s : initSubscribers_) s->removed = true;
    subscribers_.clear();
    initSubscribers_.clear();
    sdkKey_.clear();
    initializing_ = false;
    initialized_ = false;
    initializeScript_ = {StepOutcome::Succeed, kDefaultInitializeLatency};
    countryCode_ = "US";
    configuration_ = {};
    device_ = {};
    noFill_ = false;
    interactive_ = false;
    for (Unit& unit : units_) unit = Unit{};
    // Show ids may repeat after this, which works because callbacks of older shows died with their
    // session. Listener ids keep counting, so an old id cannot remove a new listener.
    nextShowId_ = 1;
    // Has to run before the two ids below are cleared, as it needs both to find the open overlay.
    if (onScreenShow_ != 0) AdOverlay::Instance().Close(overlayId_);
    onScreenShow_ = 0;
    overlayId_ = 0;
    log_.clear();
}

}  // namespace engine
