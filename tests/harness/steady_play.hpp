#pragma once
// The real game's steady frames, for the allocation test and the frame bench: a record that opens
// a level in play (or the home scene), and taps on the level's screws the way a player makes them.
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/core/engine.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/storage/key_value_store.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_data.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/ui_manager.hpp"
#include "game/screw/board_refs.hpp"
#include "game/screw/box_screw.hpp"
#include "game/screw/core_manager.hpp"
#include "game/screw/screw.hpp"
#include "tests/harness/game_harness.hpp"

namespace glasspin::harness {

// A level far enough in that no tutorial or first-use notice opens over it, below the level from
// which wins lead home, with screws enough for a few seconds of taps.
inline constexpr int kSteadyPlayLevelIndex = 6;
// The home scene's first level: a start lands there.
inline constexpr int kSteadyHomeLevelIndex = 30;

// Writes a returning player's record at `levelIndex` into the data folder.
inline bool SeedSteadyRecord(const std::filesystem::path& dataDir, int levelIndex) {
    GameData record;
    record.levelIndex = levelIndex;
    record.coinAmount = 500;
    record.isFirstAppOpen = false;
    auto opened = engine::KeyValueStore::Open(dataDir / "glasspin.db");
    if (!opened.store) return false;
    opened.store->SetString(DataManager::Key, record.ToJson());
    return opened.store->Save();
}

inline bool SceneIdle(SceneId id) {
    return SceneLoader::HasInstance() && SceneLoader::Ins()->CurrentSceneId() == id && !SceneLoader::Ins()->IsLoading();
}

// Boots into `id` and lets its opening (curtain, start sequence, banner) play out. A level must
// then be open for taps; the home may show what it offers on arrival.
inline bool BootInto(GameHarness& game, SceneId id) {
    game.Boot();
    if (!game.RunUntilReal([id] { return SceneIdle(id); }, 120 * 30)) return false;
    game.RunSeconds(4.0);
    return id != SceneId::Game || !UIManager::HasInstance() || !UIManager::Ins()->HasOpenPopup();
}

// Picks the next screw a player would tap: a free one of the current box's colour, else any free
// one, else a covered one (which shakes). Between frames: the search itself allocates.
inline std::optional<engine::Vector2> NextScrewTap(GameHarness& game) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera || !CoreManager::HasInstance()) return std::nullopt;
    const BoxScrew* box = Live(CoreManager::Ins()->currentScrewBox);
    Screw* match = nullptr;
    Screw* free = nullptr;
    Screw* covered = nullptr;
    for (Screw* s : game.World().FindObjectsOfType<Screw>()) {
        if (s->IsPulled() || s->IsMoving() || s->IsDestroyPending()) continue;
        if (s->IsBlocked()) {
            if (!covered) covered = s;
        } else if (box && s->screwColor == box->boxType) {
            if (!match) match = s;
        } else if (!free) {
            free = s;
        }
    }
    Screw* pick = match ? match : free ? free : covered;
    if (!pick) return std::nullopt;
    const engine::Vector3 p = camera->WorldToScreenPoint(pick->transform().Position());
    return engine::Vector2{p.x, p.y};
}

}  // namespace glasspin::harness
