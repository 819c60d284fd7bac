#include "game/screw/level_controller.hpp"

#include <algorithm>
#include <cstdlib>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/services/analytics_manager.hpp"
#include "game/screw/board_refs.hpp"
#include "game/screw/level.hpp"
#include "game/screw/level_factory.hpp"
#include "game/screw/level_manager.hpp"
#include "game/screw/screw.hpp"

namespace glasspin {
namespace {

std::filesystem::path& ContentOverride() {
    static std::filesystem::path dir;
    return dir;
}

}  // namespace

std::filesystem::path LevelController::ContentDir() {
    if (!ContentOverride().empty()) return ContentOverride();
    if (const char* env = std::getenv("GLASSPIN_CONTENT_DIR"); env && *env) return env;
    // A run from inside a checkout (its build folders included) finds the checkout's content.
    std::error_code error;
    std::filesystem::path dir = std::filesystem::current_path(error);
    for (int up = 0; !error && up < 6 && !dir.empty(); ++up, dir = dir.parent_path()) {
        if (std::filesystem::exists(LevelListsPath(dir / "content"), error)) return dir / "content";
        if (dir == dir.parent_path()) break;
    }
    return "content";
}

void LevelController::SetContentDir(std::filesystem::path dir) { ContentOverride() = std::move(dir); }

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
    const std::optional<LevelChoice> choice = LevelManager::Ins()->ChooseTemplate(levelIndex);
    if (!choice) return false;
    const std::optional<LevelData> data = glasspin::LoadLevel(ContentDir(), choice->name);
    if (!data) return false;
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
