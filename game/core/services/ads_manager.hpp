#pragma once
// The game's one door to the ad-mediation SDK: it starts the SDK, keeps one interstitial, one
// rewarded ad and the banner loaded, shows a rewarded ad with a granted and a failed callback,
// shows an interstitial when a flow asks and its own last checks pass, keeps the result counters
// and the two capping timers the level flows decide on, reports every paid impression to
// analytics and attribution, and opens the consent flow.
//
//     AdsManager::Ins()->ShowRewardedAd("popup_spin", "button_spin_ad",
//                                       [this] { Spin(); }, [this] { EndAd(); }, Token());
//     AdsManager::Ins()->ShowInterstitial("win_level", [] { LoadNextLevel(); });
//
// Every request gets its own callbacks; a later request never takes them over. A rewarded
// request always ends with `onFailed` ("the ad is over", also after a watched ad) and grants at
// most once, in the order the SDK reports reward and close; with ads off it only grants, at once.
// An interstitial request calls `onFinished` exactly once. With an owner token, a callback whose
// owner has died is dropped. A show that finds its ad gone, or that hears nothing for
// kShowWatchdogSeconds, counts as a display failure; an ad on screen that never closes counts as
// closed after kOnScreenWatchdogSeconds. Both run on unscaled frame time, which stops while a
// phone holds the game in the background for a full-screen ad.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/routine.hpp"
#include "engine/platform/ad_network.hpp"
#include "game/core/services/ads_settings.hpp"
#include "game/core/services/ads_ui.hpp"
#include "game/core/singleton.hpp"

namespace glasspin {

class GameConfig;
struct GameData;
struct GameSettings;

class AdsManager : public Singleton<AdsManager> {
public:
    static constexpr double kShowWatchdogSeconds = 10.0;
    static constexpr double kOnScreenWatchdogSeconds = 180.0;
    // Game time between a passing interstitial request and its show.
    static constexpr float kInterstitialShowDelay = 0.5f;
    static constexpr std::string_view kAdNotLoadedYetText = "No ad is ready yet. Please try again in a moment.";

    // ---- scene-set ----
    // Background behind the banner.
    engine::Color bannerColor = engine::Color::Hex(0x2B2D6E);
    // Screen pixels per canvas unit of the screens' canvas; converts the banner height. 0 takes
    // it from the device width against the 1080-unit reference width.
    float canvasScaleFactor = 0.0f;

    // ---- settings (AdsSettings) ----
    std::string key;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string bannerAdUnitId;
    std::string mrecAdUnitId;

    // Level results since the last interstitial request that passed; raised by the result flows.
    int interstitialWinCount = 0;
    int interstitialLoseCount = 0;
    int interstitialLeaveCount = 0;
    // Capping timers in seconds of game time: expired while below 0, -1 when never started.
    float interstitialTimeCounter = -1.0f;
    float interstitialRewardedTimeCounter = -1.0f;
    // Canvas units that screens keep free at the bottom for the banner.
    float bannerHeight = 168.0f;

    AdsManager();

    // Takes the key, the ad units and the report names; call before Initialize.
    void ApplySettings(const AdsSettings& settings);
    const AdsSettings& Settings() const { return settings; }

    // Starts the SDK. Called once by the start-up sequence; later calls do nothing.
    void Initialize();

    void ShowRewardedAd(std::string_view placement, std::string_view buttonName, std::function<void()> onReceivedReward,
                        std::function<void()> onFailed, std::shared_ptr<engine::LifeToken> owner = nullptr);
    void ShowInterstitial(std::string_view placement, std::function<void()> onFinished,
                          std::shared_ptr<engine::LifeToken> owner = nullptr);

    // The counter is above 0, a multiple of the configured count (its absolute value; 0 never
    // matches) and the rewarded capping has expired.
    bool IsInterstitialByWinCount() const;
    bool IsInterstitialByLoseCount() const;
    bool IsInterstitialByLeaveCount() const;
    // Both capping timers have expired.
    bool IsInterstitialByCapping() const;
    // An interstitial or a rewarded ad is scheduled or on screen.
    bool IsShowingAds() const { return isShowingInterstitial || isShowingRewardedAd; }
    bool IsShowingInterstitial() const { return isShowingInterstitial; }
    bool IsShowingRewardedAd() const { return isShowingRewardedAd; }
    bool IsInitialized() const { return isInitialized; }
    float BannerHeight() const { return bannerHeight; }

    void ShowBanner();
    void HideBanner();
    // The consent flow for a user who has answered before; its result is ignored.
    void LoadAndShowCmpFlow();
    void InitializeMRecAd();
    void ShowMRec();
    void HideMRec();

    // One paid impression to analytics ("ad_impression", "ad_impression_vorn") and attribution.
    void LogAdRevenuePaid(std::string_view adFormat, const engine::AdInfo& adInfo);

    // The popup service's blocker and notice; none (or one that has died) uses the default.
    void SetUi(const std::shared_ptr<AdsUi>& ui) { installedUi = ui; }
    AdsUi& DefaultUi() { return defaultUi; }
    // The blocker of the UI in use is up.
    bool IsBlockingInput() const;

    // `counter` matches a configured count: above 0 and a multiple of its absolute value.
    static bool MatchesCount(int counter, int configured);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // One raise of the blocker, lowered at most once, on the UI that was raised.
    struct BlockerTicket {
        bool up = false;
        bool onDefault = true;
        std::weak_ptr<AdsUi> ui;
    };
    struct InterstitialRequest {
        std::uint64_t id = 0;
        std::string placement;
        std::function<void()> onFinished;
        std::shared_ptr<engine::LifeToken> owner;
        std::uint64_t showId = 0;
        BlockerTicket blocker;
        bool open = true;  // still waiting for callbacks of its show
        bool displayed = false;
        bool finished = false;
    };
    struct RewardedRequest {
        std::uint64_t id = 0;
        std::string placement;
        std::string buttonName;
        std::function<void()> onReceivedReward;
        std::function<void()> onFailed;
        std::shared_ptr<engine::LifeToken> owner;
        std::uint64_t showId = 0;
        BlockerTicket blocker;
        bool open = true;
        bool displayed = false;
        bool granted = false;
        bool failed = false;
    };
    struct LoadState {
        bool inFlight = false;
        bool retryWaiting = false;
    };

    static GameSettings& gameSettings();
    static GameConfig& gameConfig();
    static GameData& gameData();
    static engine::AdNetwork& Network() { return engine::AdNetwork::Instance(); }
    static engine::Routine RetryLoad(AdsManager* self, engine::AdKind kind, double delay);
    static engine::Routine ShowInterstitialLater(AdsManager* self, std::uint64_t requestId, float delay);
    static engine::Routine ShowBannerWhenRecordLoaded(AdsManager* self);

    void OnSdkInitialized(const engine::SdkConfiguration& configuration);
    void SubscribeInterstitial();
    void SubscribeRewarded();
    void RequestLoad(engine::AdKind kind);
    void OnLoadFailed(engine::AdKind kind, const engine::AdError& error);
    void RaiseBlocker(BlockerTicket& ticket);
    void LowerBlocker(BlockerTicket& ticket);
    bool IsCurrent(const std::optional<InterstitialRequest>& r, const engine::AdInfo& info) const;
    bool IsCurrent(const std::optional<RewardedRequest>& r, const engine::AdInfo& info) const;
    void StartWatchdog(engine::AdKind kind, std::uint64_t requestId, double seconds, bool onScreen);
    void OnWatchdog(engine::AdKind kind, std::uint64_t requestId, bool onScreen);
    void CountWatched(engine::AdKind kind);

    void ShowScheduledInterstitial(std::uint64_t requestId);
    void FailInterstitial(const std::string& message);
    void FinishInterstitial();
    void OnInterstitialLoaded();
    void OnInterstitialDisplayed(const engine::AdInfo& info);
    void OnInterstitialDisplayFailed(const engine::AdError& error, const engine::AdInfo& info);
    void OnInterstitialClicked(const engine::AdInfo& info);
    void OnInterstitialHidden(const engine::AdInfo& info);

    void FailRewarded(const std::string& message);
    void CloseRewarded();
    void CallRewardedFailed();
    void OnRewardedLoaded();
    void OnRewardedDisplayed(const engine::AdInfo& info);
    void OnRewardedDisplayFailed(const engine::AdError& error, const engine::AdInfo& info);
    void OnRewardedClicked(const engine::AdInfo& info);
    void OnRewardedHidden(const engine::AdInfo& info);
    void OnRewardedReceivedReward(const engine::AdInfo& info);

    AdsSettings settings;
    bool initializeStarted = false;
    bool isInitialized = false;
    bool isShowingInterstitial = false;
    bool isShowingRewardedAd = false;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    LoadState interstitialLoad;
    LoadState rewardedLoad;
    bool bannerShown = false;
    // The loaded reaction stays bound to the latest interstitial request's placement.
    std::optional<std::string> interstitialLoadPlacement;
    std::optional<InterstitialRequest> interstitial;
    std::optional<RewardedRequest> rewarded;
    std::uint64_t nextRequestId = 1;
    int initializedListener = 0;
    int listeners[4] = {0, 0, 0, 0};
    AdsUi defaultUi;
    std::weak_ptr<AdsUi> installedUi;
};

}  // namespace glasspin
