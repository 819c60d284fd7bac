#include "game/screw/level_controller.hpp"

#include <algorithm>
#include <cstdlib>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "game/core/content_root.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/services/analytics_manager.hpp"
#include "game/screw/board_refs.hpp"
#include "game/screw/level.hpp"
#include "game/screw/level_factory.hpp"
#include "game/screw/level_manager.hpp"
#include "game/screw/screw.hpp"

namespace glasspin {
std::filesystem::path LevelController::ContentDir() { return ContentRoot(); }

void LevelController::SetContentDir(std::filesystem::path dir) { SetContentRoot(std::move(dir)); }

Level* CurrentLevel() {
    if (!LevelController::HasInstance()) return nullptr;
    return Live(LevelController::Ins()->currentLevel);
}

// The level is reached through the cached instance (CurrentLevel asks HasInstance, which never
// searches), so the scene's controller caches itself as soon as it is made.
void LevelController::Awake() { Ins(); }

void LevelController::Start() { StartRoutine(StartLevel()); }

engine::Routine LevelController::StartLevel() {
    co_await engine::EndOfFrame();
    // A level given directly before the scene's first frame is played instead.
    if (Live(currentLevel)) co_return;
    LoadLevel(LevelManager::Ins()->StartLevelIndex());
}

bool LevelController::LoadLevel(int levelIndex) {
    LevelManager* manager = LevelManager::Ins();
    std::optional<LevelChoice> choice = manager->ChooseTemplate(levelIndex);
    const std::filesystem::path content = ContentDir();
    // The loader logs why a file is missing or refused.
    std::optional<LevelData> data = choice ? glasspin::LoadLevel(content, choice->name) : std::nullopt;
    if (!data) {
        // Never an empty board: another level that can be played stands in.
        const std::string failed = choice ? choice->name : std::string();
        for (const LevelChoice& other : manager->FallbackChoices(choice, engine::Random::Shared())) {
            data = glasspin::LoadLevel(content, other.name);
            if (!data) continue;
            engine::Log::Warning("Level " + std::to_string(levelIndex + 1) +
                                 (failed.empty() ? std::string() : " (" + failed + ")") +
                                 " cannot be played; playing " + other.name + " instead");
            choice = other;
            break;
        }
    }
    if (!data) {
        engine::Log::Error("No screw level in \"" + content.string() + "\" can be played");
        return false;
    }
    LoadLevelData(*data);
    currentLevelName = choice->name;
    LevelManager::OnLevelStarted(*choice);
    return true;
}

void LevelController::NextLevel() { LevelManager::NextLevel(); }
bool LevelController::IsWinInterstitial() const { return LevelManager::IsWinInterstitial(); }
bool LevelController::IsLoseInterstitial() const { return LevelManager::IsLoseInterstitial(); }
bool LevelController::IsLeaveInterstitial() const { return LevelManager::IsLeaveInterstitial(); }

Level* LevelController::LoadLevelData(const LevelData& data) {
    if (Level* old = Live(currentLevel)) {
        // Screws leave their plates and so the level's tree: they go with it all the same.
        for (Screw* screw : engine::Engine::Current().FindObjectsOfType<Screw>(true))
            engine::Object::Destroy(screw->gameObject());
        engine::Object::Destroy(old->gameObject());
    }
    Level* level = BuildLevel(data);
    currentLevel = engine::HandleOf(level);
    currentLevelName = data.name;
    level->OnInit();
    return level;
}

}  // namespace glasspin
