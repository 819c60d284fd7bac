#pragma once
// Stand-in for the second ads SDK, the one behind app-open ads, and its consent companion:
// initialisation, loading an app-open ad (an object that can tell whether it can be shown, shows
// once and reports through its handlers), the app-state notice (foreground or background, from
// the engine's application pause), and whether the consent SDK requires a privacy-options entry.
//
// As with the mediation stand-in, every answer arrives on the main thread in a later frame, never
// inside the call; latencies run on unscaled engine frame time, the shown ad is an AdOverlay with
// a 3-second countdown, and tests script loads and shows and read a log with game times.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/platform/ad_network.hpp"
#include "engine/platform/platform_script.hpp"

namespace engine {

class AppStateNotifier;

enum class AppState { Foreground, Background };

// "Foreground", "Background".
std::string_view AppStateName(AppState state);

enum class PrivacyOptionsRequirementStatus { Unknown, NotRequired, Required };

// What one impression paid: micro-units of the currency.
struct AdValue {
    std::int64_t valueMicros = 0;
    std::string currencyCode = "USD";
};

// A loaded app-open ad. It shows at most once; a destroyed ad calls none of its handlers.
class AppOpenAd {
public:
    std::function<void(const AdValue&)> OnAdPaid;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdError&)> OnAdFullScreenContentFailed;

    // Not shown yet, not destroyed, and not expired on the SDK's side.
    bool CanShowAd() const;
    // Answers through the handlers on a later frame: opened, impression and paid, then closed;
    // or failed to open when it cannot be shown now.
    void Show();
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }
    const std::string& AdUnitId() const { return adUnitId_; }
    std::string GetResponseInfo() const;

private:
    friend class AppOpenAdService;
    std::string adUnitId_;
    std::string networkName_;
    std::uint64_t serial_ = 0;
    bool shown_ = false;
    bool destroyed_ = false;
    bool expired_ = false;
    std::weak_ptr<AppOpenAd> self_;
};

class AppOpenAdService {
public:
    static constexpr double kCountdownSeconds = 3.0;

    static AppOpenAdService& Instance();

    AppOpenAdService(const AppOpenAdService&) = delete;
    AppOpenAdService& operator=(const AppOpenAdService&) = delete;

    // `ready` is called once the SDK has started; later calls report ready again.
    void Initialize(std::function<void()> ready);
    bool IsInitialized() const { return initialized_; }

    using LoadCompleted = std::function<void(std::shared_ptr<AppOpenAd>, const std::optional<AdError>&)>;
    // `completed` gets the ad, or none and the error. A load before Initialize fails.
    void Load(const std::string& adUnitId, LoadCompleted completed);

    // The app came to the foreground or went to the background. With an owner, nothing is
    // called once the owner's token reads dead. Adding the first listener of an engine makes a
    // small object that hears the engine's application pause.
    int AddAppStateListener(std::function<void(AppState)> listener, std::shared_ptr<LifeToken> owner = nullptr);
    void RemoveAppStateListener(int id);

    PrivacyOptionsRequirementStatus GetPrivacyOptionsRequirementStatus() const { return privacyStatus_; }

    // ---- app and tests ----
    // What the operating system reports; the listeners hear it on a later frame.
    void ReportAppState(AppState state);
    void SetPrivacyOptionsRequirementStatus(PrivacyOptionsRequirementStatus status) { privacyStatus_ = status; }
    void SetInitializeScript(const StepScript& script) { initializeScript_ = script; }
    void SetLoadScript(const AdLoadScript& script);
    void SetShowScript(const AdShowScript& script) { showScript_ = script; }
    void SetNoFill(bool noFill) { noFill_ = noFill; }
    void SetInteractive(bool interactive) { interactive_ = interactive; }
    // Every ad handed out so far stops being showable.
    void ExpireAds();

    const std::vector<AdLogEntry>& Entries() const { return log_; }
    std::vector<AdLogEntry> Entries(AdLogAction action) const;
    std::string LogText() const;
    // Back to a fresh process: not initialised, no listeners, default scripts, empty log,
    // pending answers dropped, ads handed out no longer showable.
    void ResetForTests();

private:
    friend class AppOpenAd;
    struct StateSubscriber {
        int id = 0;
        std::function<void(AppState)> callback;
        std::shared_ptr<LifeToken> owner;
        bool removed = false;
    };

    AppOpenAdService();
    void Record(AdLogAction action, const std::string& adUnitId, std::string detail = {});
    void Later(double seconds, std::function<void()> action);
    void ShowAd(const std::shared_ptr<AppOpenAd>& ad);
    void RunStep(const std::weak_ptr<AppOpenAd>& ad, AdShowStep step);
    void EndShow(std::uint64_t serial);
    void EnsureNotifier();

    std::shared_ptr<LifeToken> session_;
    bool initializing_ = false;
    bool initialized_ = false;
    std::vector<std::function<void()>> readyWaiting_;
    StepScript initializeScript_{StepOutcome::Succeed, AdNetwork::kDefaultInitializeLatency};
    AdLoadScript loadScript_;
    std::size_t loadsStarted_ = 0;
    AdShowScript showScript_;
    bool noFill_ = false;
    bool interactive_ = false;
    PrivacyOptionsRequirementStatus privacyStatus_ = PrivacyOptionsRequirementStatus::NotRequired;
    std::vector<std::shared_ptr<StateSubscriber>> stateSubscribers_;
    std::vector<std::weak_ptr<AppOpenAd>> handedOut_;
    Handle<AppStateNotifier> notifier_;
    int nextListenerId_ = 1;
    std::uint64_t nextSerial_ = 1;
    std::uint64_t onScreen_ = 0;
    std::uint64_t overlayId_ = 0;
    std::vector<AdLogEntry> log_;
};

}  // namespace engine
