/*
 * Simulates an app-open ad SDK whose initialisation, loads, shows and app-state notices are
 * answered through timers. Later wraps each delayed answer in a check of the session token, so a
 * reset silences whatever is still queued. Showing an ad claims onScreen_ with its serial; then
 * either scripted steps or the overlay's callbacks drive RunStep, which logs, calls the ad's
 * handlers and releases the screen through EndShow. The service holds ads weakly, so the caller's
 * reference is what keeps a loaded ad alive between answers.
 */
#include "engine/platform/app_open_ad_service.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/platform/ad_overlay.hpp"
#include "engine/platform/frame_timers.hpp"

namespace engine {

// Hears the engine's application pause on behalf of the SDK's app-state notice.
class AppStateNotifier : public Component {
protected:
    void OnApplicationPause(bool paused) override {
        AppOpenAdService::Instance().ReportAppState(paused ? AppState::Background : AppState::Foreground);
    }
};

namespace {

constexpr int kNoFillCode = 3;
constexpr int kNotInitializedCode = 0;
constexpr int kCannotShowCode = 8;
constexpr int kScriptedFailureCode = 1;

double GameTime() { return Engine::Exists() ? Engine::Current().time() : 0.0; }

}  // namespace

std::string_view AppStateName(AppState state) {
    return state == AppState::Foreground ? "Foreground" : "Background";
}

// ---- the ad ----

bool AppOpenAd::CanShowAd() const { return !shown_ && !destroyed_ && !expired_; }

void AppOpenAd::Show() {
    // self_ is set by Load, so an ad constructed in any other way has nothing to lock and Show
    // does nothing.
    if (auto self = self_.lock()) AppOpenAdService::Instance().ShowAd(self);
}

// Just sets a flag: an overlay already on screen stays there, and later steps are still logged but
// call no handlers.
void AppOpenAd::Destroy() { destroyed_ = true; }

std::string AppOpenAd::GetResponseInfo() const {
    return "{ \"adUnitId\": \"" + adUnitId_ + "\", \"adapter\": \"" + networkName_ + "\" }";
}

// ---- the service ----

AppOpenAdService& AppOpenAdService::Instance() {
    static AppOpenAdService instance;
    return instance;
}

// The token has to exist before the body runs, because ResetForTests writes to the current one
// before replacing it.
AppOpenAdService::AppOpenAdService() : session_(std::make_shared<LifeToken>()) { ResetForTests(); }

void AppOpenAdService::Record(AdLogAction action, const std::string& adUnitId, std::string detail) {
    log_.push_back({GameTime(), AdKind::AppOpen, action, adUnitId, std::move(detail)});
}

void AppOpenAdService::Later(double seconds, std::function<void()> action) {
    // The token is captured when the answer is scheduled, so an action queued before a reset stays
    // dead even though a new session has begun.
    const bool started = FrameTimers::After(seconds, [session = session_, action = std::move(action)] {
        if (session->alive) action();
    });
    if (!started) Log::Error("App-open ads: no engine is running, so an answer can never be delivered");
}

void AppOpenAdService::Initialize(std::function<void()> ready) {
    Record(AdLogAction::Initialize, {});
    if (initialized_) {
        if (ready) Later(0.0, std::move(ready));
        return;
    }
    // Queued before the initializing_ test, so callers that arrive while a start is under way are
    // all answered by that one start.
    if (ready) readyWaiting_.push_back(std::move(ready));
    if (initializing_) return;
    initializing_ = true;
    const StepScript script = initializeScript_;
    // Fail and Hang act alike here: initializing_ stays true and the waiting callbacks stay queued
    // until a reset.
    if (script.outcome != StepOutcome::Succeed) return;
    Later(script.latencySeconds, [] {
        AppOpenAdService& self = Instance();
        self.initializing_ = false;
        self.initialized_ = true;
        self.Record(AdLogAction::Initialized, {});
        std::vector<std::function<void()>> waiting;
        // The flags are already set, so a callback can load at once. The list is swapped out first
        // because a callback that resets the service clears readyWaiting_, which would otherwise
        // be the list being walked.
        waiting.swap(self.readyWaiting_);
        for (auto& callback : waiting) callback();
    });
}

void AppOpenAdService::SetLoadScript(const AdLoadScript& script) {
    loadScript_ = script;
    loadsStarted_ = 0;
}

void AppOpenAdService::Load(const std::string& adUnitId, LoadCompleted completed) {
    Record(AdLogAction::Load, adUnitId);
    // Tested when Load is called, not when the answer is due, so initialisation finishing in
    // between does not rescue the load. Such a load uses up no scripted outcome.
    if (!initialized_) {
        Later(0.0, [adUnitId, completed = std::move(completed)] {
            Instance().Record(AdLogAction::LoadFailed, adUnitId, "not initialised");
            if (completed) completed(nullptr, AdError{kNotInitializedCode, "The SDK is not initialised"});
        });
        return;
    }
    // Outcomes are used up in call order, then the fallback applies: with outcomes {Fail, Succeed}
    // and then = Hang, the first load fails, the second succeeds and the third onwards get no
    // answer. No-fill overrides even a Hang, and that load still advances the counter.
    StepOutcome outcome =
        loadsStarted_ < loadScript_.outcomes.size() ? loadScript_.outcomes[loadsStarted_] : loadScript_.then;
    ++loadsStarted_;
    if (noFill_) outcome = StepOutcome::Fail;
    if (outcome == StepOutcome::Hang) return;
    Later(loadScript_.latencySeconds, [adUnitId, outcome, network = loadScript_.networkName,
                                       completed = std::move(completed)] {
        AppOpenAdService& self = Instance();
        if (outcome == StepOutcome::Fail) {
            self.Record(AdLogAction::LoadFailed, adUnitId, "no fill");
            if (completed) completed(nullptr, AdError{kNoFillCode, "No fill"});
            return;
        }
        auto ad = std::make_shared<AppOpenAd>();
        ad->adUnitId_ = adUnitId;
        ad->networkName_ = network;
        ad->serial_ = self.nextSerial_++;
        // A weak self-reference lets Show find the owning pointer without a cycle that would keep
        // the ad alive for good.
        ad->self_ = ad;
        // Entries for ads already released are dropped here, which keeps the list from growing
        // with every load.
        std::erase_if(self.handedOut_, [](const std::weak_ptr<AppOpenAd>& w) { return w.expired(); });
        self.handedOut_.push_back(ad);
        self.Record(AdLogAction::Loaded, adUnitId, network);
        if (completed) completed(ad, std::nullopt);
    });
}

void AppOpenAdService::ShowAd(const std::shared_ptr<AppOpenAd>& ad) {
    Record(AdLogAction::Show, ad->adUnitId_);
    const std::weak_ptr<AppOpenAd> weak = ad;
    // onScreen_ covers the gap between an accepted Show and the overlay opening in a later frame;
    // the other two tests catch full-screen ads from elsewhere. Refusal because of another ad
    // leaves shown_ false, so the same ad can be tried again.
    if (!ad->CanShowAd() || onScreen_ != 0 || AdOverlay::Instance().IsOpen() ||
        AdNetwork::Instance().IsFullScreenAdShowing()) {
        const std::string why = ad->CanShowAd() ? "Another ad is already showing" : "The ad can not be shown";
        Later(0.0, [weak, why] {
            auto held = weak.lock();
            if (!held) return;
            Instance().Record(AdLogAction::DisplayFailed, held->adUnitId_, why);
            if (!held->destroyed_ && held->OnAdFullScreenContentFailed)
                held->OnAdFullScreenContentFailed({kCannotShowCode, why});
        });
        return;
    }
    // Claimed at once rather than when the overlay opens, so a second Show in the same frame is
    // refused.
    ad->shown_ = true;
    onScreen_ = ad->serial_;

    if (showScript_.steps) {
        const std::vector<AdShowStep> steps = *showScript_.steps;
        const double gap = std::max(0.0, showScript_.stepSeconds);
        for (std::size_t i = 0; i < steps.size(); ++i)
            Later(gap * static_cast<double>(i), [weak, step = steps[i]] { Instance().RunStep(weak, step); });
        // Three steps with a gap of 0.5 run at 0, 0.5 and 1.0 seconds, and this release follows at
        // 1.5. It frees the screen for scripts without a Hidden step and does nothing if the show
        // has already ended.
        Later(gap * static_cast<double>(steps.size()), [serial = ad->serial_] { Instance().EndShow(serial); });
        return;
    }
    Later(0.0, [weak, serial = ad->serial_] {
        AppOpenAdService& self = Instance();
        if (self.onScreen_ != serial) return;
        AdOverlayCourse course;
        course.subtitle = "App open ad";
        course.countdownSeconds = kCountdownSeconds;
        course.closeByItself = !self.interactive_ && !self.showScript_.waitForClick;
        AdOverlayListener listener;
        // The overlay calls its listener directly, not through Later, so these callbacks need
        // their own session check.
        listener.closed = [session = self.session_, weak] {
            if (session->alive) Instance().RunStep(weak, AdShowStep::Hidden);
        };
        listener.clicked = [session = self.session_, weak] {
            if (session->alive) Instance().RunStep(weak, AdShowStep::Clicked);
        };
        // Opened before the Displayed step, which would otherwise find no overlay and open a
        // scripted one without countdown or close button.
        self.overlayId_ = AdOverlay::Instance().Open(course, std::move(listener));
        self.RunStep(weak, AdShowStep::Displayed);
        self.RunStep(weak, AdShowStep::RevenuePaid);
    });
}

void AppOpenAdService::RunStep(const std::weak_ptr<AppOpenAd>& weak, AdShowStep step) {
    // Holding the locked pointer for the whole step lets a handler drop the caller's last
    // reference without destroying the ad under it.
    auto ad = weak.lock();
    if (!ad) return;
    const bool live = !ad->destroyed_;
    switch (step) {
        case AdShowStep::Displayed:
            if (onScreen_ == ad->serial_ && !AdOverlay::Instance().IsOpen()) {
                AdOverlayCourse course;
                course.subtitle = "App open ad";
                course.scripted = true;
                overlayId_ = AdOverlay::Instance().Open(course, {});
            }
            Record(AdLogAction::Displayed, ad->adUnitId_);
            if (live && ad->OnAdFullScreenContentOpened) ad->OnAdFullScreenContentOpened();
            if (live && ad->OnAdImpressionRecorded) ad->OnAdImpressionRecorded();
            break;
        case AdShowStep::RevenuePaid: {
            // Rounding matters because the product can land just below a whole number; revenue of
            // 0.0123 becomes 12300 micros instead of possibly 12299.
            const AdValue value{static_cast<std::int64_t>(std::llround(showScript_.revenue * 1e6)), "USD"};
            char amount[32];
            std::snprintf(amount, sizeof amount, "%lld micros", static_cast<long long>(value.valueMicros));
            Record(AdLogAction::RevenuePaid, ad->adUnitId_, amount);
            if (live && ad->OnAdPaid) ad->OnAdPaid(value);
            break;
        }
        case AdShowStep::Clicked:
            Record(AdLogAction::Clicked, ad->adUnitId_);
            if (live && ad->OnAdClicked) ad->OnAdClicked();
            break;
        // App-open ads have no reward handler, so this step of the shared script type is ignored
        // and not logged.
        case AdShowStep::RewardReceived:
            break;
        case AdShowStep::Hidden:
            // The screen is released before the handler runs, so a handler that shows the next ad
            // finds onScreen_ free.
            EndShow(ad->serial_);
            Record(AdLogAction::Hidden, ad->adUnitId_);
            if (live && ad->OnAdFullScreenContentClosed) ad->OnAdFullScreenContentClosed();
            break;
        case AdShowStep::DisplayFailed:
            EndShow(ad->serial_);
            Record(AdLogAction::DisplayFailed, ad->adUnitId_, showScript_.failureMessage);
            if (live && ad->OnAdFullScreenContentFailed)
                ad->OnAdFullScreenContentFailed({kScriptedFailureCode, showScript_.failureMessage});
            break;
    }
}

void AppOpenAdService::EndShow(std::uint64_t serial) {
    // The serial guards against late calls: if ad 1 has closed and ad 2 is showing, the trailing
    // release for ad 1 leaves ad 2 alone.
    if (onScreen_ != serial) return;
    onScreen_ = 0;
    AdOverlay::Instance().Close(overlayId_);
    overlayId_ = 0;
}

void AppOpenAdService::ExpireAds() {
    for (auto& weak : handedOut_)
        if (auto ad = weak.lock()) {
            // Logged once per ad, however often ExpireAds is called.
            if (!ad->expired_) Record(AdLogAction::Expired, ad->adUnitId_);
            ad->expired_ = true;
        }
}

// ---- app state ----

void AppOpenAdService::EnsureNotifier() {
    if (notifier_ || !Engine::Exists()) return;
    GameObject* object = GameObject::Create("AppStateNotifier");
    Engine::Current().DontDestroyOnLoad(object);
    notifier_ = HandleOf(object->AddComponent<AppStateNotifier>());
}

int AppOpenAdService::AddAppStateListener(std::function<void(AppState)> listener, std::shared_ptr<LifeToken> owner) {
    EnsureNotifier();
    auto s = std::make_shared<StateSubscriber>();
    s->id = nextListenerId_++;
    s->callback = std::move(listener);
    s->owner = std::move(owner);
    stateSubscribers_.push_back(s);
    return s->id;
}

void AppOpenAdService::RemoveAppStateListener(int id) {
    for (auto it = stateSubscribers_.begin(); it != stateSubscribers_.end(); ++it) {
        if ((*it)->id == id) {
            (*it)->removed = true;
            // Erasing alone would not stop a notice being delivered, since its snapshot still
            // holds the subscriber; the removed flag does. Returning at once avoids using the
            // invalidated iterator.
            stateSubscribers_.erase(it);
            return;
        }
    }
}

void AppOpenAdService::ReportAppState(AppState state) {
    Later(0.0, [state] {
        // Copied at delivery, so callbacks may add or remove listeners during the loop. A listener
        // added after the report but before delivery still hears it; one added by a callback waits
        // for the next.
        const auto snapshot = Instance().stateSubscribers_;
        for (const auto& s : snapshot) {
            if (s->removed || (s->owner && !s->owner->alive) || !s->callback) continue;
            s->callback(state);
        }
    });
}

// ---- tests ----

std::vector<AdLogEntry> AppOpenAdService::Entries(AdLogAction action) const {
    std::vector<AdLogEntry> out;
    for (const AdLogEntry& e : log_)
        if (e.action == action) out.push_back(e);
    return out;
}

std::string AppOpenAdService::LogText() const {
    std::string text;
    for (const AdLogEntry& e : log_) text += e.ToString() + "\n";
    return text;
}

void AppOpenAdService::ResetForTests() {
    // Kills pending timers and overlay callbacks before anything else is cleared; the new token
    // serves work scheduled from here on.
    session_->alive = false;
    session_ = std::make_shared<LifeToken>();
    initializing_ = false;
    initialized_ = false;
    readyWaiting_.clear();
    initializeScript_ = {StepOutcome::Succeed, AdNetwork::kDefaultInitializeLatency};
    loadScript_ = {};
    loadsStarted_ = 0;
    showScript_ = {};
    noFill_ = false;
    interactive_ = false;
    privacyStatus_ = PrivacyOptionsRequirementStatus::NotRequired;
    for (auto& s : stateSubscribers_) s->removed = true;
    stateSubscribers_.clear();
    for (auto& weak : handedOut_)
        if (auto ad = weak.lock()) ad->expired_ = true;
    handedOut_.clear();
    // Has to run while overlayId_ still holds the id. An overlay opened by another service is left
    // alone, because onScreen_ is zero then.
    if (onScreen_ != 0) AdOverlay::Instance().Close(overlayId_);
    onScreen_ = 0;
    overlayId_ = 0;
    nextListenerId_ = 1;
    log_.clear();
}

}  // namespace engine
