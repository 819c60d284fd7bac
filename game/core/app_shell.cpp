#include "game/core/app_shell.hpp"

#include <SDL.h>

#include "engine/audio/audio_device.hpp"
#include "engine/audio/clip_bank.hpp"
#include "engine/audio/haptics.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/ad_network.hpp"
#include "engine/platform/analytics_service.hpp"
#include "engine/platform/app_open_ad_service.hpp"
#include "engine/platform/attribution_service.hpp"
#include "engine/platform/remote_config_service.hpp"
#include "engine/render/renderer.hpp"
#include "engine/storage/folder_lock.hpp"
#include "engine/storage/key_value_store.hpp"
#include "engine/storage/player_prefs.hpp"
#include "game/core/content_root.hpp"
#include "game/core/game_loader.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/time_fetcher.hpp"

namespace glasspin {

namespace {

// The run's ownership of its data folder; released by DisconnectServices or by the process's end.
engine::FolderLock& DataFolderLock() {
    static engine::FolderLock lock;
    return lock;
}

}  // namespace

bool ConnectServices(const ShellSetup& setup) {
    // Before anything reads or writes the folder: a second instance must leave it untouched.
    DataFolderLock().Release();
    std::error_code madeError;
    std::filesystem::create_directories(setup.dataDir, madeError);
    engine::FolderLock::Result locked = engine::FolderLock::Acquire(setup.dataDir);
    if (!locked.lock.Held()) {
        engine::Log::Error(locked.heldElsewhere ? "Glasspin is already running on the data folder \"" +
                                                      std::filesystem::absolute(setup.dataDir).string() +
                                                      "\"; this one quits"
                                                : "The data folder cannot be locked: " + locked.error);
        return false;
    }
    DataFolderLock() = std::move(locked.lock);
    // Before the audio device starts opening on its thread: SDL's start of a subsystem is not
    // made for two threads at once.
    engine::Haptics::Instance().Open(!setup.headless);
    // Headless runs never make a sound, even on a machine that has a sound card, and need no
    // audio thread to say so. The window's device opens on a thread of its own, from here on
    // while the database opens and the GL driver loads, once SDL's video is up on this one.
    if (setup.headless) engine::AudioDevice::Instance().OpenSilent();
    else if (SDL_WasInit(SDL_INIT_VIDEO)) engine::AudioDevice::Instance().OpenInBackground();
    else engine::AudioDevice::Instance().Open();

    auto opened = engine::KeyValueStore::Open(setup.dataDir / "glasspin.db");
    if (!opened.store) {
        engine::Log::Error("The save database cannot be opened: " + opened.error);
        DataFolderLock().Release();
        return false;
    }
    // A data folder removed while the game runs is made again at the next save, and owned again
    // first: another instance may have started on it meanwhile.
    opened.store->SetFolderRemadeHook([](const std::filesystem::path& folder) {
        if (DataFolderLock().StillInPlace()) return true;
        engine::FolderLock::Result again = engine::FolderLock::Acquire(folder);
        if (!again.lock.Held()) {
            engine::Log::Error("The data folder was made again but cannot be owned: " + again.error);
            return false;
        }
        DataFolderLock() = std::move(again.lock);
        engine::Log::OpenFile(folder.string());
        return true;
    });
    engine::PlayerPrefs::Install(opened.store);
    const std::filesystem::path content = setup.contentDir.empty() ? ChooseContentRoot().root : setup.contentDir;
    SetContentRoot(content);
    const engine::PlatformFolders folders{setup.dataDir, content};
    engine::AnalyticsService::Instance().Configure(folders);
    engine::RemoteConfigService::Instance().Configure(folders);
    engine::AttributionService::Instance().Configure(folders);
    if (!setup.timeUrl.empty()) TimeFetcher::SetTimeUrl(setup.timeUrl);
    engine::AdNetwork::Instance().SetNoFill(setup.ads == "nofill");
    engine::AppOpenAdService::Instance().SetNoFill(setup.ads == "nofill");
    // In the window a shown ad waits for its close button; headless it closes by itself.
    engine::AdNetwork::Instance().SetInteractive(!setup.headless);
    engine::AppOpenAdService::Instance().SetInteractive(!setup.headless);
    // Nothing is heard headless, so nothing is rendered; the window renders off the start-up
    // path and keeps the clips for the next run.
    if (setup.headless) engine::ClipBank::Instance().UseSilent();
    else engine::ClipBank::Instance().StartBackground(setup.dataDir / "audio_cache");
    return true;
}

void DisconnectServices() {
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::Install(nullptr);
    engine::AudioDevice::Instance().Close();
    engine::ClipBank::Instance().Reset();
    SetContentRoot({});
    DataFolderLock().Release();
}

void DrawBackground(engine::Renderer& renderer) {
    renderer.FillVerticalGradient(engine::Color::Hex(0x2B2D6E), engine::Color::Hex(0x4B3F9E));
}

void UsePortraitPlayfield(engine::Renderer& renderer) { renderer.SetPlayfieldAspect(kPlayfieldAspect); }

void RegisterScenes(engine::Engine& engine) { engine.RegisterScene("Load", BuildLoadScene); }

// Only "off" disables ads; "on", "nofill" and any other text leave them enabled.
void ApplySettings(const ShellSetup& setup) { GameManager::Ins()->gameSettings.IsEnableAds = setup.ads != "off"; }

}  // namespace glasspin
