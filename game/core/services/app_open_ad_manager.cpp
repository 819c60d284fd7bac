/*
 * Holds one app-open ad at a time and shows it when the app returns to the foreground. Initialize
 * starts the first load once the service has answered; a loaded ad gets an expiry time and its
 * handlers, and closing it or failing to open it loads the next one.
 */
#include "game/core/services/app_open_ad_manager.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_config.hpp"
#include "game/core/game_data.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/game_settings.hpp"
#include "game/core/services/ads_manager.hpp"

namespace glasspin {

GameSettings& AppOpenAdManager::gameSettings() { return GameManager::Ins()->gameSettings; }
GameConfig& AppOpenAdManager::gameConfig() { return GameManager::Ins()->Config(); }
GameData& AppOpenAdManager::gameData() { return DataManager::Ins()->gameData; }

// The listener captures a plain `this`, so its id is kept for OnDestroy to remove it.
void AppOpenAdManager::Awake() {
    appStateListener = engine::AppOpenAdService::Instance().AddAppStateListener(
        [this](engine::AppState state) { OnAppStateChanged(state); }, Token());
}

void AppOpenAdManager::OnDestroy() {
    if (appStateListener) engine::AppOpenAdService::Instance().RemoveAppStateListener(appStateListener);
    // Zero marks that no listener is registered, so a second call removes nothing.
    appStateListener = 0;
}

void AppOpenAdManager::OnAppStateChanged(engine::AppState state) {
    engine::Log::Info("App state changed to: " + std::string(engine::AppStateName(state)));
    if (state == engine::AppState::Foreground && IsAppOpenAdAvailable() && gameConfig().isShowAOAOnSwitch)
        ShowAppOpenAd();
}

bool AppOpenAdManager::IsPrivacyOptionRequired() const {
    return engine::AppOpenAdService::Instance().GetPrivacyOptionsRequirementStatus() ==
           engine::PrivacyOptionsRequirementStatus::Required;
}

// The comparison is strict: at exactly `expireTime` the ad already counts as expired.
bool AppOpenAdManager::IsAppOpenAdAvailable() const {
    return appOpenAd && appOpenAd->CanShowAd() && engine::WallClock::Current().LocalNow() < expireTime;
}

void AppOpenAdManager::ShowAppOpenAd() {
    if (!gameSettings().IsEnableAds || gameData().isRemoveAdsPurchased) return;
    // HasInstance comes first so that Ins is reached only when a manager exists. The last test
    // keeps this ad from opening over one that is already showing.
    if (!AdsManager::HasInstance() || !AdsManager::Ins()->IsInitialized() || AdsManager::Ins()->IsShowingAds())
        return;
    if (!appOpenAd || !appOpenAd->CanShowAd()) {
        engine::Log::Error("App open ad is not ready yet.");
        return;
    }
    engine::Log::Info("Show app open ad");
    appOpenAd->Show();
}

void AppOpenAdManager::Initialize() {
    engine::Log::Info("Initialize app open ad");
    engine::AppOpenAdService::Instance().Initialize([self = engine::HandleOf(this)] {
        if (self) self->LoadAppOpenAd();
    });
}

void AppOpenAdManager::LoadAppOpenAd() {
    engine::Log::Info("Load app open ad");
    // The old ad is released before the request, so none is available until the new load succeeds.
    if (appOpenAd) {
        appOpenAd->Destroy();
        appOpenAd.reset();
    }
    engine::AppOpenAdService::Instance().Load(
        appOpenAdUnitId, [self = engine::HandleOf(this)](std::shared_ptr<engine::AppOpenAd> ad,
                                                          const std::optional<engine::AdError>& error) {
            if (!self) return;
            // After a failed load there is normally no ad held, and foreground switches show
            // nothing until another load succeeds.
            if (!ad) {
                const std::string message = error ? error->message : std::string();
                engine::Log::Error("App open ad failed to load an ad with error: " + message);
                return;
            }
            engine::Log::Info("App open ad loaded with response: " + ad->GetResponseInfo());
            // The lifetime counts from the answer, not from the request, so a slow load does not
            // shorten it.
            self->expireTime = engine::WallClock::Current().LocalNow() + engine::TimeSpan::FromHours(kAdLifetimeHours);
            // A load answered after a newer one started replaces nothing but the held ad.
            if (self->appOpenAd) self->appOpenAd->Destroy();
            self->appOpenAd = ad;
            self->BindHandlers(*ad);
        });
}

void AppOpenAdManager::BindHandlers(engine::AppOpenAd& ad) {
    // The close and failure handlers keep a handle because the ad may call them after this manager
    // is gone.
    const engine::Handle<AppOpenAdManager> self = engine::HandleOf(this);
    ad.OnAdPaid = [](const engine::AdValue& value) {
        engine::Log::Info("App open ad paid " + std::to_string(value.valueMicros) + " " + value.currencyCode + ".");
    };
    ad.OnAdImpressionRecorded = [] { engine::Log::Info("App open ad recorded an impression."); };
    ad.OnAdClicked = [] { engine::Log::Info("App open ad was clicked."); };
    ad.OnAdFullScreenContentOpened = [] { engine::Log::Info("App open ad full screen content opened."); };
    ad.OnAdFullScreenContentClosed = [self] {
        engine::Log::Info("App open ad full screen content closed.");
        if (self) self->LoadAppOpenAd();
    };
    // Treated like a close: the ad that could not open is discarded and a new one requested.
    ad.OnAdFullScreenContentFailed = [self](const engine::AdError& error) {
        engine::Log::Error("App open ad failed to open full screen content with error: " + error.message);
        if (self) self->LoadAppOpenAd();
    };
}

}  // namespace glasspin
