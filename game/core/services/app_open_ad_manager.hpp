#pragma once
// App-open ads, shown when the app comes back to the foreground, from the second ads SDK; and the
// consent SDK's answer whether the settings need a privacy-options entry.
//
// The start-up sequence never calls Initialize, so in normal play no app-open ad is loaded and
// the foreground check finds none.
#include <memory>
#include <string>

#include "engine/core/datetime.hpp"
#include "engine/platform/app_open_ad_service.hpp"
#include "game/core/services/ads_settings.hpp"
#include "game/core/singleton.hpp"

namespace glasspin {

class GameConfig;
struct GameData;
struct GameSettings;

class AppOpenAdManager : public Singleton<AppOpenAdManager> {
public:
    // A loaded ad counts as available for this long on the device clock.
    static constexpr double kAdLifetimeHours = 4.0;

    // The app-open ad unit: a setting (AdsSettings).
    std::string appOpenAdUnitId = AdsSettings{}.appOpenAdUnitId;
    // The loaded ad, or none.
    std::shared_ptr<engine::AppOpenAd> appOpenAd;
    // Device-clock local time at which the loaded ad stops counting as available.
    engine::DateTime expireTime;

    bool IsPrivacyOptionRequired() const;
    // An ad is held, the SDK says it can be shown, and the device clock is before expireTime.
    bool IsAppOpenAdAvailable() const;
    void ShowAppOpenAd();
    void Initialize();
    void LoadAppOpenAd();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static GameSettings& gameSettings();
    static GameConfig& gameConfig();
    static GameData& gameData();
    void OnAppStateChanged(engine::AppState state);
    void BindHandlers(engine::AppOpenAd& ad);

    int appStateListener = 0;
};

}  // namespace glasspin
