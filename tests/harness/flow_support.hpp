#pragma once
// What the end-to-end flow tests share: the saved record a run starts from, where the game stands
// (the game scene loaded, the home's curtain lifted, its start sequence done), objects found and
// tapped by name, and screenshots to look at.
//
// Not in the harness namespace, so a test's own helper of the same name is never made ambiguous
// by argument-dependent lookup on the harness.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/storage/key_value_store.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/scene_transition.hpp"
#include "game/home/home_bootstrapper.hpp"
#include "tests/harness/game_harness.hpp"

namespace glasspin::flow {

using harness::GameHarness;

// Writes `json` as the saved player record in `dataDir`, as an earlier run would have left it.
inline void StoreText(const std::filesystem::path& dataDir, const std::string& json) {
    auto opened = engine::KeyValueStore::Open(dataDir / "glasspin.db");
    ASSERT_TRUE(opened.store);
    opened.store->SetString(DataManager::Key, json);
    ASSERT_TRUE(opened.store->Save());
}

template <class T>
T* Find(GameHarness& game) {
    return game.World().FindObjectOfType<T>();
}

// Whether the named object is there and active in the hierarchy.
inline bool Active(GameHarness& game, const std::string& name) {
    engine::GameObject* go = game.World().Find(name);
    return go && go->ActiveInHierarchy();
}

// The game scene, done loading.
inline bool InGameScene() {
    return SceneLoader::HasInstance() && SceneLoader::Ins()->CurrentSceneId() == SceneId::Game &&
           !SceneLoader::Ins()->IsLoading();
}

// The home scene with its curtain lifted.
inline bool CurtainOpen(GameHarness& game) {
    if (game.World().ActiveScene().Name() != "Home" || !SceneLoader::HasInstance()) return false;
    const SceneTransition* curtain = SceneLoader::Ins()->transition;
    return curtain && !curtain->animatedObject->ActiveSelf();
}

// The home scene with its start sequence done.
inline bool HomeReady(GameHarness& game) {
    if (game.World().ActiveScene().Name() != "Home") return false;
    auto* entry = Find<HomeBootstrapper>(game);
    return entry && entry->IsDone();
}

// Taps a named object and lets the tap land; false when there is none.
inline bool Tap(GameHarness& game, const std::string& name) {
    if (!game.TapObject(name)) return false;
    game.RunFrames(2);
    return true;
}

// Writes a PNG when GLASSPIN_SHOTS names a folder, to look at the screens.
inline void Shot(GameHarness& game, const std::string& name) {
    const char* dir = std::getenv("GLASSPIN_SHOTS");
    if (dir && *dir) game.Screenshot(std::filesystem::path(dir) / (name + ".png"));
}

}  // namespace glasspin::flow
