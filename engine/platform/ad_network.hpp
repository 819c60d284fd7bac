#pragma once
// Stand-in for the ad-mediation SDK: an SDK key, initialisation with an "initialised" notice that
// carries the country code, interstitial and rewarded units (load, is-ready, show), a banner and
// an MREC view (create, show, hide, background colour, extra parameters), the adaptive banner
// height and screen density, and the consent flow for an existing user.
//
// Every outcome reaches the listeners on the main thread during a later frame, never inside the
// call that caused it: latencies run on unscaled engine frame time (frame_timers.hpp), and what
// the on-screen ad does (countdown, reward, close, click) arrives from the overlay's Phase::Input
// hook. A shown ad is drawn by AdOverlay: the rewarded ad counts down 5 s, the interstitial 3 s;
// the reward arrives when the countdown ends, before the close. Headless the ad closes by itself
// after the countdown; interactive runs (SetInteractive) wait for the close button.
//
// Tests script each ad kind: load outcomes and latency, the show's course (or an exact list of
// callbacks, including none at all), revenue amounts, lost readiness. Every call and outcome is
// kept in a readable log with its game time. The SDK key is kept, never logged.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/platform/platform_script.hpp"

namespace engine {

// AppOpen ads come from the app-open SDK (app_open_ad_service.hpp); the kind is shared for logs.
enum class AdKind { Interstitial, Rewarded, Banner, Mrec, AppOpen };
inline constexpr std::size_t kAdKindCount = 5;

// "interstitial", "rewarded", "banner", "mrec", "app open".
std::string_view AdKindName(AdKind kind);

// What the SDK reports about one ad.
struct AdInfo {
    std::string adUnitIdentifier;
    // "INTER", "REWARDED", "BANNER", "MREC" or "APP_OPEN".
    std::string adFormat;
    std::string networkName;
    // The placement given to the show; empty for loads and views.
    std::string placement;
    // US dollars; set on revenue callbacks.
    double revenue = 0.0;
    // The show this callback belongs to (the value Show returned); 0 for loads and views.
    std::uint64_t showId = 0;
};

struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string label = "coins";
    int amount = 1;
};

struct SdkConfiguration {
    std::string countryCode;
};

// Callbacks of one ad kind; any may be empty. Views (banner, MREC) use loaded, loadFailed,
// clicked, revenuePaid, expanded and collapsed.
struct AdListener {
    std::function<void(const AdInfo&)> loaded;
    std::function<void(const std::string& adUnitId, const AdError&)> loadFailed;
    std::function<void(const AdInfo&)> displayed;
    std::function<void(const AdError&, const AdInfo&)> displayFailed;
    std::function<void(const AdInfo&)> clicked;
    std::function<void(const AdInfo&)> hidden;
    std::function<void(const AdInfo&)> revenuePaid;
    std::function<void(const AdReward&, const AdInfo&)> rewardReceived;
    std::function<void(const AdInfo&)> expanded;
    std::function<void(const AdInfo&)> collapsed;
};

enum class AdViewPosition { TopCenter, BottomCenter };

// One callback of a scripted show.
enum class AdShowStep { Displayed, Clicked, RevenuePaid, RewardReceived, Hidden, DisplayFailed };

struct AdLoadScript {
    // The outcome of each load in turn; loads beyond the list take `then`. Hang never answers,
    // and the unit then stays busy loading.
    std::vector<StepOutcome> outcomes;
    StepOutcome then = StepOutcome::Succeed;
    double latencySeconds = 0.5;
    std::string networkName = "SimNetwork";

    // The first `failures` loads fail, every later one succeeds.
    static AdLoadScript FailTimes(int failures, double latencySeconds = 0.5);
};

struct AdShowScript {
    // None: the overlay's own course (displayed and revenue, the countdown, the reward of a
    // rewarded ad when it ends, then the close). Otherwise exactly these callbacks, one every
    // `stepSeconds` starting with the next frame; an empty list is a show that never answers.
    // After the last step the show is over for the SDK, whether or not a close was in the list.
    std::optional<std::vector<AdShowStep>> steps;
    double stepSeconds = 0.1;
    // The overlay's course waits for the close button even headless.
    bool waitForClick = false;
    // Paid per impression, US dollars.
    double revenue = 0.0125;
    // The message of a scripted display failure.
    std::string failureMessage = "The ad failed to display";
};

// Screen facts the adaptive banner height depends on. The defaults are a common 1080-pixel phone.
struct AdDevice {
    float screenWidthDp = 411.4286f;
    float density = 2.625f;
};

enum class AdLogAction {
    Initialize,
    Initialized,
    Load,
    LoadIgnored,  // asked while a load of the same kind was in flight
    Loaded,
    LoadFailed,
    Expired,
    Show,
    Displayed,
    DisplayFailed,
    Clicked,
    RewardReceived,
    Hidden,
    RevenuePaid,
    Create,
    Hide,
    ConsentFlow,
};

// "load", "load ignored", "displayed" ...
std::string_view AdLogActionName(AdLogAction action);

struct AdLogEntry {
    double time = 0;  // game time (engine time) when it happened
    AdKind kind = AdKind::Interstitial;
    AdLogAction action = AdLogAction::Load;
    std::string adUnitId;
    std::string detail;

    // e.g. "   12.500  rewarded      load  b2e47d19a06c5f83".
    std::string ToString() const;
};

class AdNetwork {
public:
    static constexpr double kRewardedCountdownSeconds = 5.0;
    static constexpr double kInterstitialCountdownSeconds = 3.0;
    static constexpr double kDefaultInitializeLatency = 0.3;

    static AdNetwork& Instance();

    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    // ---- SDK ----
    void SetSdkKey(std::string key) { sdkKey_ = std::move(key); }
    bool HasSdkKey() const { return !sdkKey_.empty(); }
    // The notice comes once per InitializeSdk that succeeds. With an owner, nothing is called
    // once the owner's token reads dead. Returns an id for RemoveListener.
    int AddInitializedListener(std::function<void(const SdkConfiguration&)> listener,
                               std::shared_ptr<LifeToken> owner = nullptr);
    // Without a key the SDK logs one error and never reports initialised.
    void InitializeSdk();
    bool IsInitialized() const { return initialized_; }
    const SdkConfiguration& Configuration() const { return configuration_; }

    // Callbacks of one kind. With an owner, nothing is called once the owner's token reads dead.
    int AddListener(AdKind kind, AdListener listener, std::shared_ptr<LifeToken> owner = nullptr);
    void RemoveListener(int id);

    // ---- interstitial and rewarded ----
    // One load per kind at a time: a load asked while one is in flight is logged and ignored.
    void LoadInterstitial(const std::string& adUnitId) { Load(AdKind::Interstitial, adUnitId); }
    bool IsInterstitialReady(const std::string& adUnitId) const { return IsReady(AdKind::Interstitial, adUnitId); }
    // Returns the show's id, carried by every callback of it. A show without a ready ad, or while
    // another full-screen ad is on screen, answers with a display failure.
    std::uint64_t ShowInterstitial(const std::string& adUnitId, const std::string& placement = {}) {
        return Show(AdKind::Interstitial, adUnitId, placement);
    }
    void LoadRewardedAd(const std::string& adUnitId) { Load(AdKind::Rewarded, adUnitId); }
    bool IsRewardedAdReady(const std::string& adUnitId) const { return IsReady(AdKind::Rewarded, adUnitId); }
    std::uint64_t ShowRewardedAd(const std::string& adUnitId, const std::string& placement = {}) {
        return Show(AdKind::Rewarded, adUnitId, placement);
    }
    // A full-screen ad of this SDK is on screen (or shown and not yet answered).
    bool IsFullScreenAdShowing() const { return onScreenShow_ != 0; }

    // ---- banner and MREC ----
    // A view loads as soon as it is made; each load is paid once, when it is first seen.
    void CreateBanner(const std::string& adUnitId, AdViewPosition position) {
        CreateView(AdKind::Banner, adUnitId, position);
    }
    void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value);
    void SetBannerBackgroundColor(const std::string& adUnitId, Color color);
    void ShowBanner(const std::string& adUnitId) { SetViewVisible(AdKind::Banner, adUnitId, true); }
    void HideBanner(const std::string& adUnitId) { SetViewVisible(AdKind::Banner, adUnitId, false); }
    bool IsBannerShowing() const;
    std::string BannerExtraParameter(const std::string& key) const;
    Color BannerBackgroundColor() const;
    void CreateMRec(const std::string& adUnitId, AdViewPosition position) {
        CreateView(AdKind::Mrec, adUnitId, position);
    }
    void ShowMRec(const std::string& adUnitId) { SetViewVisible(AdKind::Mrec, adUnitId, true); }
    void HideMRec(const std::string& adUnitId) { SetViewVisible(AdKind::Mrec, adUnitId, false); }
    bool IsMRecShowing() const;

    // Height in dp of an adaptive banner this wide (dp); the full screen width when not above 0.
    float GetAdaptiveBannerHeight(float widthDp = -1.0f) const;
    // Pixels per dp.
    float GetScreenDensity() const { return device_.density; }
    float ScreenWidthPixels() const { return device_.screenWidthDp * device_.density; }

    // ---- consent ----
    // Opens the consent flow for a user who has already answered once; `completed` gets no
    // error when the flow was closed normally.
    void ShowCmpForExistingUser(std::function<void(const std::optional<AdError>&)> completed);

    // ---- app and tests ----
    // Every load fails, as with no ad inventory at all (--ads nofill).
    void SetNoFill(bool noFill) { noFill_ = noFill; }
    bool NoFill() const { return noFill_; }
    // Shown ads wait for the close button instead of closing by themselves (the window).
    void SetInteractive(bool interactive) { interactive_ = interactive; }
    void SetInitializeScript(const StepScript& script) { initializeScript_ = script; }
    void SetCountryCode(std::string code) { countryCode_ = std::move(code); }
    void SetDevice(const AdDevice& device) { device_ = device; }
    void SetLoadScript(AdKind kind, const AdLoadScript& script);
    void SetShowScript(AdKind kind, const AdShowScript& script);
    // Revenue paid for each banner or MREC load, US dollars.
    void SetViewRevenue(AdKind kind, double revenue);
    // The loaded ad of this kind stops being ready, as when it expires on a phone.
    void ExpireAd(AdKind kind);
    // Loads of this kind asked and not answered yet (0 or 1).
    bool IsLoading(AdKind kind) const;

    const std::vector<AdLogEntry>& Entries() const { return log_; }
    // Entries of one kind and action, in order.
    std::vector<AdLogEntry> Entries(AdKind kind, AdLogAction action) const;
    // The whole log, one entry per line.
    std::string LogText() const;
    // Back to a fresh process: not initialised, no key, no listeners, no ads, default scripts,
    // empty log, and every pending completion dropped.
    void ResetForTests();

private:
    struct Subscriber {
        int id = 0;
        AdKind kind = AdKind::Interstitial;
        AdListener callbacks;
        std::shared_ptr<LifeToken> owner;
        bool removed = false;
    };
    struct InitSubscriber {
        int id = 0;
        std::function<void(const SdkConfiguration&)> callback;
        std::shared_ptr<LifeToken> owner;
        bool removed = false;
    };
    struct Unit {
        std::string adUnitId;
        bool loading = false;
        std::uint64_t loadTicket = 0;
        std::size_t loadsStarted = 0;
        bool ready = false;
        std::string readyNetwork;
        AdLoadScript load;
        AdShowScript show;
        // Views only.
        bool created = false;
        bool visible = false;
        bool paidForLoad = false;
        AdViewPosition position = AdViewPosition::BottomCenter;
        Color background = Color::Black();
        std::map<std::string, std::string> extras;
        double viewRevenue = 0.0004;
    };

    AdNetwork();
    Unit& UnitOf(AdKind kind) { return units_[static_cast<std::size_t>(kind)]; }
    const Unit& UnitOf(AdKind kind) const { return units_[static_cast<std::size_t>(kind)]; }
    void Record(AdKind kind, AdLogAction action, const std::string& adUnitId, std::string detail = {});
    // Runs `action` after `seconds` of unscaled frame time unless the network is reset meanwhile.
    void Later(double seconds, std::function<void()> action);
    template <class Fn>
    void Notify(AdKind kind, Fn&& fn);

    void Load(AdKind kind, const std::string& adUnitId);
    void CompleteLoad(AdKind kind, std::uint64_t ticket, StepOutcome outcome);
    bool IsReady(AdKind kind, const std::string& adUnitId) const;
    std::uint64_t Show(AdKind kind, const std::string& adUnitId, const std::string& placement);
    void BeginCourse(AdKind kind, std::uint64_t showId, const AdInfo& info);
    void RunStep(AdKind kind, std::uint64_t showId, const AdInfo& info, AdShowStep step);
    void EndShow(std::uint64_t showId);
    void CreateView(AdKind kind, const std::string& adUnitId, AdViewPosition position);
    void SetViewVisible(AdKind kind, const std::string& adUnitId, bool visible);
    void PayViewIfSeen(AdKind kind);
    void RefreshBannerOverlay();

    std::shared_ptr<LifeToken> session_;
    std::string sdkKey_;
    bool initializing_ = false;
    bool initialized_ = false;
    StepScript initializeScript_{StepOutcome::Succeed, kDefaultInitializeLatency};
    std::string countryCode_ = "US";
    SdkConfiguration configuration_;
    AdDevice device_;
    bool noFill_ = false;
    bool interactive_ = false;
    std::array<Unit, kAdKindCount> units_;
    std::vector<std::shared_ptr<Subscriber>> subscribers_;
    std::vector<std::shared_ptr<InitSubscriber>> initSubscribers_;
    int nextListenerId_ = 1;
    std::uint64_t nextShowId_ = 1;
    std::uint64_t onScreenShow_ = 0;
    std::uint64_t overlayId_ = 0;
    std::vector<AdLogEntry> log_;
};

}  // namespace engine
