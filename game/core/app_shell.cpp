#include "game/core/app_shell.hpp"

#include "engine/audio/audio_device.hpp"
#include "engine/audio/haptics.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/ad_network.hpp"
#include "engine/platform/analytics_service.hpp"
#include "engine/platform/app_open_ad_service.hpp"
#include "engine/platform/attribution_service.hpp"
#include "engine/platform/remote_config_service.hpp"
#include "engine/render/renderer.hpp"
#include "engine/storage/key_value_store.hpp"
#include "engine/storage/player_prefs.hpp"
#include "game/core/game_loader.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/time_fetcher.hpp"

namespace glasspin {

bool ConnectServices(const ShellSetup& setup) {
    auto opened = engine::KeyValueStore::Open(setup.dataDir / "glasspin.db");
    if (!opened.store) {
        engine::Log::Error("The save database cannot be opened: " + opened.error);
        return false;
    }
    engine::PlayerPrefs::Install(opened.store);
    const engine::PlatformFolders folders{setup.dataDir, setup.contentDir};
    engine::AnalyticsService::Instance().Configure(folders);
    engine::RemoteConfigService::Instance().Configure(folders);
    engine::AttributionService::Instance().Configure(folders);
    if (!setup.timeUrl.empty()) TimeFetcher::SetTimeUrl(setup.timeUrl);
    engine::AdNetwork::Instance().SetNoFill(setup.ads == "nofill");
    engine::AppOpenAdService::Instance().SetNoFill(setup.ads == "nofill");
    // In the window a shown ad waits for its close button; headless it closes by itself.
    engine::AdNetwork::Instance().SetInteractive(!setup.headless);
    engine::AppOpenAdService::Instance().SetInteractive(!setup.headless);
    // Headless runs never make a sound, even on a machine that has a sound card.
    engine::AudioDevice::Instance().Open(setup.headless ? "dummy" : "");
    engine::Haptics::Instance().Open(!setup.headless);
    return true;
}

void DisconnectServices() {
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::Install(nullptr);
    engine::AudioDevice::Instance().Close();
}

void DrawBackground(engine::Renderer& renderer) {
    renderer.FillVerticalGradient(engine::Color::Hex(0x2B2D6E), engine::Color::Hex(0x4B3F9E));
}

void UsePortraitPlayfield(engine::Renderer& renderer) { renderer.SetPlayfieldAspect(kPlayfieldAspect); }

void RegisterScenes(engine::Engine& engine) { engine.RegisterScene("Load", BuildLoadScene); }

void ApplySettings(const ShellSetup& setup) { GameManager::Ins()->gameSettings.IsEnableAds = setup.ads != "off"; }

}  // namespace glasspin
