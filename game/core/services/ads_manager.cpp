/*
 * Turns requests for full-screen ads into SDK calls, and the SDK's notices back into caller
 * callbacks. Initialize leads to OnSdkInitialized, which subscribes the listeners and starts the
 * first loads; after that a failed load schedules its own retry and the end of a show asks for the
 * next ad. The current request lives in `interstitial` or `rewarded`. Notices are matched to it by
 * show id and timers by request id, so late answers leave a newer request alone. Handlers settle
 * the request and the input blocker before they run the caller's callback.
 */
#include "game/core/services/ads_manager.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/attribution_service.hpp"
#include "engine/platform/frame_timers.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_config.hpp"
#include "game/core/game_data.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/game_settings.hpp"
#include "game/core/services/analytics_manager.hpp"
#include "game/core/services/attribution_event_register.hpp"

namespace glasspin {
namespace {

using engine::AdKind;

constexpr float kReferenceCanvasWidth = 1080.0f;
constexpr float kBannerMargin = 30.0f;
// Caps the retry delay at 2^6 = 64 seconds, however many loads fail in a row, and keeps the shift
// well inside an int.
constexpr int kMaxBackOffExponent = 6;

// Index into `listeners`, which has four entries, so the value of a kind used here must stay below
// 4.
std::size_t Slot(AdKind kind) { return static_cast<std::size_t>(kind); }

// Runs a caller's callback unless its owner has gone; a callback may start another request, so
// it is always the last thing a handler does.
void CallOwned(const std::function<void()>& callback, const std::shared_ptr<engine::LifeToken>& owner) {
    if (!callback) return;
    // Without a token the callback has no owner to outlive and simply runs.
    if (owner && !owner->alive) return;
    callback();
}

}  // namespace

// Applies default settings, so the public copies of the key and ad units agree with `settings`
// even before ApplySettings is called from outside.
AdsManager::AdsManager() { ApplySettings(AdsSettings{}); }

GameSettings& AdsManager::gameSettings() { return GameManager::Ins()->gameSettings; }
GameConfig& AdsManager::gameConfig() { return GameManager::Ins()->Config(); }
GameData& AdsManager::gameData() { return DataManager::Ins()->gameData; }

void AdsManager::ApplySettings(const AdsSettings& s) {
    settings = s;
    // SDK calls read these public copies while the revenue reports read `settings`, so changing a
    // copy directly does not change what Settings() returns.
    key = s.key;
    interstitialAdUnitId = s.interstitialAdUnitId;
    rewardedAdUnitId = s.rewardedAdUnitId;
    bannerAdUnitId = s.bannerAdUnitId;
    mrecAdUnitId = s.mrecAdUnitId;
}

// With 3 or -3 configured, counters 3 and 6 match while 0 and 4 do not. The zero test also keeps
// the remainder below from dividing by zero.
bool AdsManager::MatchesCount(int counter, int configured) {
    if (configured == 0 || counter <= 0) return false;
    // Widened, so the most negative count has an absolute value too.
    const std::int64_t every = configured < 0 ? -static_cast<std::int64_t>(configured) : configured;
    return static_cast<std::int64_t>(counter) % every == 0;
}

bool AdsManager::IsInterstitialByWinCount() const {
    // The two names are equal but differ in role: the member is the running count, the config
    // value the interval. Asking changes nothing; the counters go back to 0 in ShowInterstitial.
    return MatchesCount(interstitialWinCount, gameConfig().interstitialWinCount) && interstitialRewardedTimeCounter < 0;
}

bool AdsManager::IsInterstitialByLoseCount() const {
    return MatchesCount(interstitialLoseCount, gameConfig().interstitialLoseCount) &&
           interstitialRewardedTimeCounter < 0;
}

bool AdsManager::IsInterstitialByLeaveCount() const {
    return MatchesCount(interstitialLeaveCount, gameConfig().interstitialLeaveCount) &&
           interstitialRewardedTimeCounter < 0;
}

bool AdsManager::IsInterstitialByCapping() const {
    return interstitialTimeCounter < 0 && interstitialRewardedTimeCounter < 0;
}

// Asks the UI in use now. A ticket lowers the UI it raised, so after a SetUi during a show this
// can answer for a different one.
bool AdsManager::IsBlockingInput() const {
    if (auto ui = installedUi.lock()) return ui->IsBlocking();
    return defaultUi.IsBlocking();
}

// ---- lifecycle ----

void AdsManager::Start() {
    engine::AdNetwork& network = Network();
    // Banner height times density gives pixels, and pixels over scale gives canvas units. On a
    // 1440 pixel wide screen with no factor set, the scale is 1.333; a banner of 50 at density 3
    // is 150 pixels, so 112.5 units, and 142.5 with the margin. The lower bound on the scale
    // prevents a division by zero.
    const float scale =
        canvasScaleFactor > 0 ? canvasScaleFactor : network.ScreenWidthPixels() / kReferenceCanvasWidth;
    bannerHeight = network.GetAdaptiveBannerHeight() * network.GetScreenDensity() / std::max(scale, 0.0001f) +
                   kBannerMargin;
}

void AdsManager::Update() {
    const float dt = engine::Time::deltaTime();
    // A timer at exactly 0 never moves, so a capping of 0 never expires.
    if (interstitialTimeCounter > 0) interstitialTimeCounter -= dt;
    // The last step carries the timer past zero: 0.010 left minus a 0.016 frame gives -0.006. It
    // then rests there, which the checks for below 0 read as expired.
    if (interstitialRewardedTimeCounter > 0) interstitialRewardedTimeCounter -= dt;
    // The record has no remove-ads notice to listen to, so the banner checks the flag itself.
    if (bannerShown && DataManager::HasInstance() && DataManager::Ins()->IsLoaded() && gameData().isRemoveAdsPurchased)
        HideBanner();
}

// The listeners capture `this`, so they are taken off the network before the object goes. An id of
// 0 marks a slot where nothing was registered.
void AdsManager::OnDestroy() {
    engine::AdNetwork& network = Network();
    if (initializedListener) network.RemoveListener(initializedListener);
    for (int& id : listeners) {
        if (id) network.RemoveListener(id);
        id = 0;
    }
}

void AdsManager::Initialize() {
    if (initializeStarted) return;
    initializeStarted = true;
    engine::AdNetwork& network = Network();
    // Registered before InitializeSdk, so the answer finds a listener even if it comes during that
    // call.
    initializedListener = network.AddInitializedListener(
        [this](const engine::SdkConfiguration& configuration) { OnSdkInitialized(configuration); }, Token());
    network.SetSdkKey(key);
    network.InitializeSdk();
}

void AdsManager::OnSdkInitialized(const engine::SdkConfiguration& /*configuration*/) {
    if (isInitialized) return;
    engine::AdNetwork& network = Network();
    // Must be set before the loads below, because RequestLoad returns at once while it is false.
    isInitialized = true;
    // Each kind subscribes before its first load, so that load's answer is heard. The
    // isInitialized check above keeps a repeated notice from registering everything twice.
    SubscribeInterstitial();
    RequestLoad(AdKind::Interstitial);
    SubscribeRewarded();
    RequestLoad(AdKind::Rewarded);

    network.CreateBanner(bannerAdUnitId, engine::AdViewPosition::BottomCenter);
    network.SetBannerExtraParameter(bannerAdUnitId, "adaptive_banner", "true");
    network.SetBannerBackgroundColor(bannerAdUnitId, bannerColor);
    engine::AdListener banner;
    banner.revenuePaid = [this](const engine::AdInfo& info) {
        engine::Log::Info("Banner ad revenue paid");
        LogAdRevenuePaid("banner_ad", info);
    };
    listeners[Slot(AdKind::Banner)] = network.AddListener(AdKind::Banner, std::move(banner), Token());

    engine::Log::Info("Ads SDK initialized");
    // Starts the capping at SDK start, so with a positive capping IsInterstitialByCapping stays
    // false until that time has run down once.
    interstitialTimeCounter = static_cast<float>(gameConfig().interstitialCapping);
    StartRoutine(ShowBannerWhenRecordLoaded(this));
}

engine::Routine AdsManager::ShowBannerWhenRecordLoaded(AdsManager* self) {
    // ShowBanner reads the remove-ads flag from the record, so it has to wait for the loaded
    // record. HasInstance is tested first, so the wait can begin before the data manager exists.
    co_await engine::Until([] { return DataManager::HasInstance() && DataManager::Ins()->IsLoaded(); });
    self->ShowBanner();
}

// Connects the SDK's notices to the handlers. Just one listener id is kept per kind, so a second
// call would lose the id that OnDestroy needs for the first.
void AdsManager::SubscribeInterstitial() {
    engine::AdListener l;
    l.loaded = [this](const engine::AdInfo&) { OnInterstitialLoaded(); };
    l.loadFailed = [this](const std::string&, const engine::AdError& error) {
        OnLoadFailed(AdKind::Interstitial, error);
    };
    l.displayed = [this](const engine::AdInfo& info) { OnInterstitialDisplayed(info); };
    l.clicked = [this](const engine::AdInfo& info) { OnInterstitialClicked(info); };
    l.hidden = [this](const engine::AdInfo& info) { OnInterstitialHidden(info); };
    l.displayFailed = [this](const engine::AdError& error, const engine::AdInfo& info) {
        OnInterstitialDisplayFailed(error, info);
    };
    l.revenuePaid = [this](const engine::AdInfo& info) {
        engine::Log::Info("Interstitial revenue paid");
        LogAdRevenuePaid("interstitial_ad", info);
    };
    listeners[Slot(AdKind::Interstitial)] = Network().AddListener(AdKind::Interstitial, std::move(l), Token());
}

// Same wiring as the interstitial plus the reward notice, which is separate from the close and may
// come before or after it.
void AdsManager::SubscribeRewarded() {
    engine::AdListener l;
    l.loaded = [this](const engine::AdInfo&) { OnRewardedLoaded(); };
    l.loadFailed = [this](const std::string&, const engine::AdError& error) { OnLoadFailed(AdKind::Rewarded, error); };
    l.displayed = [this](const engine::AdInfo& info) { OnRewardedDisplayed(info); };
    l.clicked = [this](const engine::AdInfo& info) { OnRewardedClicked(info); };
    l.hidden = [this](const engine::AdInfo& info) { OnRewardedHidden(info); };
    l.displayFailed = [this](const engine::AdError& error, const engine::AdInfo& info) {
        OnRewardedDisplayFailed(error, info);
    };
    l.revenuePaid = [this](const engine::AdInfo& info) {
        engine::Log::Info("Rewarded ad revenue paid");
        LogAdRevenuePaid("rewarded_ad", info);
    };
    l.rewardReceived = [this](const engine::AdReward&, const engine::AdInfo& info) { OnRewardedReceivedReward(info); };
    listeners[Slot(AdKind::Rewarded)] = Network().AddListener(AdKind::Rewarded, std::move(l), Token());
}

// ---- loads and retries ----

void AdsManager::RequestLoad(AdKind kind) {
    // Before the SDK is up nobody would hear the answer; the start asks for both ads anyway.
    if (!isInitialized) return;
    // Treats everything but an interstitial as rewarded, so banner and MREC must not be passed in.
    LoadState& state = kind == AdKind::Interstitial ? interstitialLoad : rewardedLoad;
    // One load per kind: a load in flight or a retry waiting will bring the next ad.
    if (state.inFlight || state.retryWaiting) return;
    // Set before the SDK call, so an answer given inside that call clears the flag last and does
    // not leave it stuck.
    state.inFlight = true;
    if (kind == AdKind::Interstitial) Network().LoadInterstitial(interstitialAdUnitId);
    else Network().LoadRewardedAd(rewardedAdUnitId);
}

void AdsManager::OnLoadFailed(AdKind kind, const engine::AdError& error) {
    LoadState& state = kind == AdKind::Interstitial ? interstitialLoad : rewardedLoad;
    int& attempt = kind == AdKind::Interstitial ? interstitialRetryAttempt : rewardedRetryAttempt;
    state.inFlight = false;
    ++attempt;
    // The attempt is raised first, so failures in a row wait 2, 4, 8, 16, 32 and then 64 seconds.
    // A successful load sets the attempt back to 0.
    const double delay = static_cast<double>(1 << std::min(kMaxBackOffExponent, attempt));
    // A long error message is cut to fit; snprintf does not write past the buffer.
    char line[160];
    std::snprintf(line, sizeof line, "%s ad failed to load (%s); next load in %.0f s",
                  kind == AdKind::Interstitial ? "Interstitial" : "Rewarded", error.message.c_str(), delay);
    engine::Log::Info(line);
    if (state.retryWaiting) return;
    // While this is set RequestLoad does nothing for the kind, so other requests cannot cut the
    // waiting time short.
    state.retryWaiting = true;
    StartRoutine(RetryLoad(this, kind, delay));
}

engine::Routine AdsManager::RetryLoad(AdsManager* self, AdKind kind, double delay) {
    co_await engine::Seconds(delay);
    LoadState& state = kind == AdKind::Interstitial ? self->interstitialLoad : self->rewardedLoad;
    // Cleared before the request, which would otherwise see a waiting retry and return; loading
    // for this kind would then stop.
    state.retryWaiting = false;
    self->RequestLoad(kind);
}

// ---- blocker and watchdogs ----

void AdsManager::RaiseBlocker(BlockerTicket& ticket) {
    if (ticket.up) return;
    ticket.up = true;
    if (auto ui = installedUi.lock()) {
        ticket.onDefault = false;
        ticket.ui = ui;
        ui->RaiseBlocker();
    } else {
        ticket.onDefault = true;
        defaultUi.RaiseBlocker();
    }
}

void AdsManager::LowerBlocker(BlockerTicket& ticket) {
    if (!ticket.up) return;
    ticket.up = false;
    if (ticket.onDefault) defaultUi.LowerBlocker();
    else if (auto ui = ticket.ui.lock()) ui->LowerBlocker();
}

void AdsManager::StartWatchdog(AdKind kind, std::uint64_t requestId, double seconds, bool onScreen) {
    // The timer is not cancelled when a show ends. The handle covers a manager that is gone, and
    // the request id lets OnWatchdog ignore a request that has been replaced.
    engine::FrameTimers::After(seconds, [self = engine::HandleOf(this), kind, requestId, onScreen] {
        if (self) self->OnWatchdog(kind, requestId, onScreen);
    });
}

void AdsManager::OnWatchdog(AdKind kind, std::uint64_t requestId, bool onScreen) {
    if (kind == AdKind::Interstitial) {
        // Drops timers of replaced or closed requests. If request 5 closed and request 6 is on
        // screen, the timer of 5 finds id 6 and does nothing.
        if (!interstitial || interstitial->id != requestId || !interstitial->open) return;
        if (onScreen) {
            engine::Log::Warning("Interstitial ad never closed; counted as closed");
            // No callback is due here: this timer is started in OnInterstitialDisplayed, which
            // also calls FinishInterstitial.
            interstitial->open = false;
            isShowingInterstitial = false;
            LowerBlocker(interstitial->blocker);
            RequestLoad(AdKind::Interstitial);
        } else if (!interstitial->displayed) {
            FailInterstitial("The interstitial ad did not answer");
        }
        return;
    }
    // For a rewarded ad the end is still owed to the caller, so the on-screen timeout closes the
    // request and then calls `onFailed`. The request object stays, so a reward that arrives later
    // can still be granted.
    if (!rewarded || rewarded->id != requestId || !rewarded->open) return;
    if (onScreen) {
        engine::Log::Warning("Rewarded ad never closed; counted as closed");
        CloseRewarded();
        CallRewardedFailed();
    } else if (!rewarded->displayed) {
        FailRewarded("The rewarded ad did not answer");
    }
}

// Raises the total in the player's record and sends the new total, not the increase, as a user
// property. Called on display, so an ad counts even if it is closed early.
void AdsManager::CountWatched(AdKind kind) {
    GameData& data = gameData();
    if (kind == AdKind::Interstitial) {
        ++data.interstitialAdsWatchedAmount;
        AnalyticsManager::Ins()->SetUserProperty(UserProperty::watch_ads_inter, data.interstitialAdsWatchedAmount);
    } else {
        ++data.rewardedAdsWatchedAmount;
        AnalyticsManager::Ins()->SetUserProperty(UserProperty::watch_ads_reward, data.rewardedAdsWatchedAmount);
    }
}

bool AdsManager::IsCurrent(const std::optional<InterstitialRequest>& r, const engine::AdInfo& info) const {
    // A show id of 0 means that the SDK has not been asked to show this request yet, so it must
    // not match a notice that also carries 0.
    return r && r->open && r->showId != 0 && r->showId == info.showId;
}

bool AdsManager::IsCurrent(const std::optional<RewardedRequest>& r, const engine::AdInfo& info) const {
    return r && r->open && r->showId != 0 && r->showId == info.showId;
}

// ---- interstitial ----

void AdsManager::ShowInterstitial(std::string_view placement, std::function<void()> onFinished,
                                  std::shared_ptr<engine::LifeToken> owner) {
    const bool removeAds = gameData().isRemoveAdsPurchased;
    // A refused request still calls `onFinished` at once, because the flow behind it, such as
    // loading the next level, waits for that call.
    if (!gameSettings().IsEnableAds || removeAds || interstitialRewardedTimeCounter > 0) {
        CallOwned(onFinished, owner);
        return;
    }
    // One at a time: the one already scheduled or on screen keeps its callbacks.
    if (interstitial && interstitial->open) {
        engine::Log::Warning("An interstitial ad is already being shown");
        CallOwned(onFinished, owner);
        return;
    }

    engine::Log::Info("Show interstitial ad");
    AttributionEventRegister::af_inters_ad_eligible();
    // Counters and capping restart for each request that gets this far, even when no ad turns out
    // to be ready below.
    interstitialWinCount = 0;
    interstitialLoseCount = 0;
    interstitialLeaveCount = 0;
    interstitialTimeCounter = static_cast<float>(gameConfig().interstitialCapping);

    // Replaces the previous, already closed request, so references into the old one become
    // invalid. This is why the open check has to come first.
    interstitial.emplace();
    InterstitialRequest& request = *interstitial;
    request.id = nextRequestId++;
    request.placement = std::string(placement);
    request.onFinished = std::move(onFinished);
    request.owner = std::move(owner);
    RaiseBlocker(request.blocker);
    interstitialLoadPlacement = request.placement;

    if (Network().IsInterstitialReady(interstitialAdUnitId)) {
        // Set when the show is scheduled, so IsShowingAds already answers true during the half
        // second before the ad appears.
        isShowingInterstitial = true;
        StartRoutine(ShowInterstitialLater(this, request.id, kInterstitialShowDelay));
        // Counts from the scheduling, not from the show, so it also ends a request whose delay
        // does not run out because game time stands still.
        StartWatchdog(AdKind::Interstitial, request.id, kShowWatchdogSeconds, false);
        return;
    }
    engine::Log::Info("Interstitial ad not ready");
    RequestLoad(AdKind::Interstitial);
    // Closed and unblocked before the callback, which may ask for another interstitial; with
    // `open` still set that request would be turned away.
    request.open = false;
    LowerBlocker(request.blocker);
    FinishInterstitial();
}

engine::Routine AdsManager::ShowInterstitialLater(AdsManager* self, std::uint64_t requestId, float delay) {
    co_await engine::Seconds(delay);
    self->ShowScheduledInterstitial(requestId);
}

void AdsManager::ShowScheduledInterstitial(std::uint64_t requestId) {
    // The request may have timed out during the delay. A show id other than 0 means it was already
    // handed to the SDK and must not be shown twice.
    if (!interstitial || interstitial->id != requestId || !interstitial->open || interstitial->showId != 0) return;
    if (!Network().IsInterstitialReady(interstitialAdUnitId)) {
        FailInterstitial("The interstitial ad was no longer ready");
        return;
    }
    // The returned id is what IsCurrent compares with later notices; until it is stored, no notice
    // belongs to this request.
    interstitial->showId = Network().ShowInterstitial(interstitialAdUnitId, interstitial->placement);
}

// Needs a request in `interstitial`. The callback may replace that request, so the analytics event
// reads the placement before FinishInterstitial runs.
void AdsManager::FailInterstitial(const std::string& message) {
    engine::Log::Warning("Interstitial ad failed to display: " + message);
    InterstitialRequest& request = *interstitial;
    request.open = false;
    isShowingInterstitial = false;
    RequestLoad(AdKind::Interstitial);
    LowerBlocker(request.blocker);
    AnalyticsManager::Ins()->ad_inter_fail(request.placement);
    FinishInterstitial();
}

void AdsManager::FinishInterstitial() {
    InterstitialRequest& request = *interstitial;
    if (request.finished) return;
    request.finished = true;
    // Callback and owner move into locals because the callback may start a new request, whose
    // emplace destroys this one while its function is still running. The `finished` flag keeps the
    // call to one per request.
    const std::function<void()> onFinished = std::move(request.onFinished);
    const std::shared_ptr<engine::LifeToken> owner = request.owner;
    CallOwned(onFinished, owner);
}

void AdsManager::OnInterstitialLoaded() {
    interstitialLoad.inFlight = false;
    interstitialRetryAttempt = 0;
    AttributionEventRegister::af_inters_api_called();
    // Loads that finish before the first interstitial request have no placement and send just the
    // attribution event.
    if (interstitialLoadPlacement) AnalyticsManager::Ins()->ad_inter_load(*interstitialLoadPlacement);
}

void AdsManager::OnInterstitialDisplayed(const engine::AdInfo& info) {
    // A repeated display notice must not count the ad twice or start a second timer.
    if (!IsCurrent(interstitial, info) || interstitial->displayed) return;
    InterstitialRequest& request = *interstitial;
    request.displayed = true;
    AttributionEventRegister::af_inters_displayed();
    LowerBlocker(request.blocker);
    CountWatched(AdKind::Interstitial);
    AnalyticsManager::Ins()->ad_inter_show(request.placement, gameData().levelIndex);
    // Started before the callback, after which `request` may refer to an object that no longer
    // exists.
    StartWatchdog(AdKind::Interstitial, request.id, kOnScreenWatchdogSeconds, true);
    FinishInterstitial();
}

void AdsManager::OnInterstitialDisplayFailed(const engine::AdError& error, const engine::AdInfo& info) {
    if (!IsCurrent(interstitial, info)) {
        // The notice belongs to no open request, for example one that timed out, but the ad is
        // used up all the same, so the next one is requested.
        RequestLoad(AdKind::Interstitial);
        return;
    }
    FailInterstitial(error.message);
}

void AdsManager::OnInterstitialClicked(const engine::AdInfo& info) {
    if (IsCurrent(interstitial, info)) AnalyticsManager::Ins()->ad_inter_click(interstitial->placement);
}

void AdsManager::OnInterstitialHidden(const engine::AdInfo& info) {
    if (!IsCurrent(interstitial, info)) {
        RequestLoad(AdKind::Interstitial);
        return;
    }
    InterstitialRequest& request = *interstitial;
    // Closed before the reload and the callback, so a stale timer finds nothing to do. After a
    // normal display the callback has already run and FinishInterstitial returns at once.
    request.open = false;
    LowerBlocker(request.blocker);
    isShowingInterstitial = false;
    RequestLoad(AdKind::Interstitial);
    AnalyticsManager::Ins()->ad_inter_complete(request.placement);
    // Closed without a display notice: the caller still hears once that it may go on.
    FinishInterstitial();
}

// ---- rewarded ----

void AdsManager::ShowRewardedAd(std::string_view placement, std::string_view buttonName,
                                std::function<void()> onReceivedReward, std::function<void()> onFailed,
                                std::shared_ptr<engine::LifeToken> owner) {
    // Bought ad removal is not checked here: it stops interstitials, banner and MREC, while
    // rewarded ads stay available.
    if (!gameSettings().IsEnableAds) {
        CallOwned(onReceivedReward, owner);
        return;
    }
    // One at a time: the ad on screen keeps its callbacks, the new request ends at once.
    if (rewarded && rewarded->open) {
        engine::Log::Warning("A rewarded ad is already being shown");
        CallOwned(onFailed, owner);
        return;
    }

    engine::Log::Info("Show rewarded ad");
    AttributionEventRegister::af_rewarded_ad_eligible();
    // Restarts on the request itself, so interstitials are held back after it even if no rewarded
    // ad is ready.
    interstitialRewardedTimeCounter = static_cast<float>(gameConfig().interstitialRewardedCapping);

    // Replaces the last request for good; a reward still outstanding for that one finds another
    // show id and is dropped.
    rewarded.emplace();
    RewardedRequest& request = *rewarded;
    request.id = nextRequestId++;
    request.placement = std::string(placement);
    request.buttonName = std::string(buttonName);
    request.onReceivedReward = std::move(onReceivedReward);
    request.onFailed = std::move(onFailed);
    request.owner = std::move(owner);
    RaiseBlocker(request.blocker);

    if (Network().IsRewardedAdReady(rewardedAdUnitId)) {
        isShowingRewardedAd = true;
        // Shown without the delay an interstitial gets, so the show id is known before this call
        // returns to the game.
        request.showId = Network().ShowRewardedAd(rewardedAdUnitId, request.placement);
        StartWatchdog(AdKind::Rewarded, request.id, kShowWatchdogSeconds, false);
        return;
    }
    engine::Log::Warning("Rewarded ad not ready");
    RequestLoad(AdKind::Rewarded);
    request.open = false;
    LowerBlocker(request.blocker);
    if (auto ui = installedUi.lock()) ui->ShowNotice(kAdNotLoadedYetText);
    else defaultUi.ShowNotice(kAdNotLoadedYetText);
    CallRewardedFailed();
}

// Shared end of a show for close, failure and timeout. It runs no callback, so the request is
// still there for the caller to read afterwards.
void AdsManager::CloseRewarded() {
    RewardedRequest& request = *rewarded;
    request.open = false;
    isShowingRewardedAd = false;
    RequestLoad(AdKind::Rewarded);
    LowerBlocker(request.blocker);
}

void AdsManager::CallRewardedFailed() {
    RewardedRequest& request = *rewarded;
    // Close, failure and timeout all lead here, and the flag lets `onFailed` run once. The locals
    // keep the function alive if it starts a new rewarded request.
    if (request.failed) return;
    request.failed = true;
    const std::function<void()> onFailed = std::move(request.onFailed);
    const std::shared_ptr<engine::LifeToken> owner = request.owner;
    CallOwned(onFailed, owner);
}

void AdsManager::FailRewarded(const std::string& message) {
    engine::Log::Warning("Rewarded ad failed to display: " + message);
    CloseRewarded();
    // Reads the request after it was closed but before the callback, which may replace it.
    AnalyticsManager::Ins()->ads_reward_fail(rewarded->placement, rewarded->buttonName, message);
    CallRewardedFailed();
}

void AdsManager::OnRewardedLoaded() {
    rewardedLoad.inFlight = false;
    rewardedRetryAttempt = 0;
    AttributionEventRegister::af_rewarded_api_called();
}

void AdsManager::OnRewardedDisplayed(const engine::AdInfo& info) {
    if (!IsCurrent(rewarded, info) || rewarded->displayed) return;
    RewardedRequest& request = *rewarded;
    request.displayed = true;
    AttributionEventRegister::af_rewarded_displayed();
    AnalyticsManager::Ins()->ads_reward_show(request.placement, request.buttonName);
    CountWatched(AdKind::Rewarded);
    // The blocker stays up while a rewarded ad is on screen, unlike for an interstitial; it comes
    // down with the reward or the close.
    StartWatchdog(AdKind::Rewarded, request.id, kOnScreenWatchdogSeconds, true);
}

void AdsManager::OnRewardedDisplayFailed(const engine::AdError& error, const engine::AdInfo& info) {
    if (!IsCurrent(rewarded, info)) {
        RequestLoad(AdKind::Rewarded);
        return;
    }
    FailRewarded(error.message);
}

void AdsManager::OnRewardedClicked(const engine::AdInfo& info) {
    if (IsCurrent(rewarded, info))
        AnalyticsManager::Ins()->ads_reward_click(rewarded->placement, rewarded->buttonName);
}

void AdsManager::OnRewardedHidden(const engine::AdInfo& info) {
    if (!IsCurrent(rewarded, info)) {
        RequestLoad(AdKind::Rewarded);
        return;
    }
    // A normal close ends in `onFailed` too, whether or not a reward was granted, so callers must
    // treat it as the end of the ad and not as a refusal.
    CloseRewarded();
    CallRewardedFailed();
}

void AdsManager::OnRewardedReceivedReward(const engine::AdInfo& info) {
    // The reward may come after the close; it still belongs to this request's show, as long as no
    // newer request has replaced it.
    if (!rewarded || rewarded->showId == 0 || rewarded->showId != info.showId || rewarded->granted) return;
    RewardedRequest& request = *rewarded;
    // Set before the callback, so a repeated notice grants nothing. `open` is left as it is: if
    // the reward comes first, the close that follows still ends the request, and a new one asked
    // for inside the grant is refused.
    request.granted = true;
    isShowingRewardedAd = false;
    AttributionEventRegister::af_rewarded_ad_completed();
    LowerBlocker(request.blocker);
    AnalyticsManager::Ins()->ads_reward_complete(request.placement, gameData().levelIndex);
    const std::function<void()> grant = std::move(request.onReceivedReward);
    const std::shared_ptr<engine::LifeToken> owner = request.owner;
    CallOwned(grant, owner);
}

// ---- banner, MREC, consent ----

void AdsManager::ShowBanner() {
    if (!gameSettings().IsEnableAds || gameData().isRemoveAdsPurchased) return;
    engine::Log::Info("Show banner ad");
    Network().ShowBanner(bannerAdUnitId);
    // Lets Update watch for a remove-ads purchase while the banner is up; HideBanner clears it, so
    // the banner is hidden once and not every frame.
    bannerShown = true;
}

void AdsManager::HideBanner() {
    engine::Log::Info("Hide banner ad");
    Network().HideBanner(bannerAdUnitId);
    bannerShown = false;
}

void AdsManager::LoadAndShowCmpFlow() {
    Network().ShowCmpForExistingUser([](const std::optional<engine::AdError>&) {});
}

void AdsManager::InitializeMRecAd() {
    engine::AdNetwork& network = Network();
    network.CreateMRec(mrecAdUnitId, engine::AdViewPosition::BottomCenter);
    engine::AdListener mrec;
    mrec.revenuePaid = [this](const engine::AdInfo& info) {
        engine::Log::Info("MRec ad revenue paid");
        LogAdRevenuePaid("mrec_ad", info);
    };
    // Drops the listener of an earlier call, so that a paid impression is not reported twice.
    if (listeners[Slot(AdKind::Mrec)]) network.RemoveListener(listeners[Slot(AdKind::Mrec)]);
    listeners[Slot(AdKind::Mrec)] = network.AddListener(AdKind::Mrec, std::move(mrec), Token());
}

void AdsManager::ShowMRec() {
    if (!gameSettings().IsEnableAds || gameData().isRemoveAdsPurchased) return;
    engine::Log::Info("Show MRec ad");
    // Banner and MREC are both created at the bottom centre, so the banner gives way first.
    HideBanner();
    Network().ShowMRec(mrecAdUnitId);
}

void AdsManager::HideMRec() {
    if (!gameSettings().IsEnableAds || gameData().isRemoveAdsPurchased) return;
    engine::Log::Info("Hide MRec ad");
    // The banner that ShowMRec hid does not come back by itself; that takes a call to ShowBanner.
    Network().HideMRec(mrecAdUnitId);
}

// ---- revenue ----

void AdsManager::LogAdRevenuePaid(std::string_view adFormat, const engine::AdInfo& adInfo) {
    const ImpressionData data(settings.adPlatform, std::string(adFormat), Network().Configuration().countryCode,
                              adInfo.adUnitIdentifier, adInfo.networkName, adInfo.placement, adInfo.revenue);
    std::string line = "Ad impression:";
    for (const auto& [name, value] : data.ToDictionary()) line += " " + name + "=" + value;
    engine::Log::Info(line);
    AnalyticsManager::Ins()->LogAdRevenuePaid(data);

    // Attribution gets its own copy with the two network names set on top, after analytics has
    // received the data without them.
    engine::AttributionValues values = data.ToDictionary();
    values["monetization_network"] = settings.adPlatform;
    values["mediation_network"] = settings.attributionMediationCode;
    engine::AttributionService::Instance().LogAdRevenue(values, data.revenue, "USD");
}

}  // namespace glasspin
