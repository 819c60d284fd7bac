/*
 * Lets three booster cheats act only over a level in play, passing them to the play core or the
 * break-glass button.
 */
#include "game/debug/cheat_booster_console.hpp"

#include "engine/core/engine.hpp"
#include "game/core/scene_loader.hpp"
#include "game/screw/button_break_glass.hpp"
#include "game/screw/core_manager.hpp"

namespace glasspin {

bool CheatBoosterConsole::LevelInPlay() {
    if (!SceneLoader::HasInstance() || SceneLoader::Ins()->CurrentSceneId() != SceneId::Game ||
        SceneLoader::Ins()->IsLoading())
        return false;
    const CoreManager* core = CoreManager::Find();
    return core && !core->IsEndGame();
}

// LevelInPlay is true only when a core was found, so it must be tested before Find() is
// dereferenced.
bool CheatBoosterConsole::ExtraHole() { return LevelInPlay() && CoreManager::Find()->ExtraHoleBooster(); }

bool CheatBoosterConsole::BreakGlass() {
    if (!LevelInPlay()) return false;
    auto* button = engine::Engine::Current().FindObjectOfType<ButtonBreakGlass>();
    // A tap mode already armed is refused; otherwise the flag read below would report the earlier
    // arming as this press's.
    if (!button || button->isExecuting) return false;
    button->UsedByCheat();
    return button->isExecuting;
}

bool CheatBoosterConsole::DualBoxes() { return LevelInPlay() && CoreManager::Find()->DualBoxBooster(); }

}  // namespace glasspin
