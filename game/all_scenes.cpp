/*
 * Runs each module's registration in a fixed order: the app shell first, then battle pass, win
 * streak and screw collection, which take no engine, and last the home, game and daily challenge
 * scenes.
 */
#include "game/all_scenes.hpp"

#include "engine/core/engine.hpp"
#include "game/core/app_shell.hpp"
#include "game/daily_challenge/dc_scene.hpp"
#include "game/events/battle_pass/battle_pass_manager.hpp"
#include "game/events/screw_collection/screw_collection_home.hpp"
#include "game/events/win_streak/win_streak_home.hpp"
#include "game/home/home_scene.hpp"
#include "game/screw/game_scene.hpp"

namespace glasspin {

void RegisterAllScenes(engine::Engine& engine) {
    RegisterScenes(engine);
    RegisterBattlePassManager();
    RegisterWinStreak();
    RegisterScrewCollection();
    RegisterHomeScene(engine);
    RegisterGameScene(engine);
    RegisterDailyChallengeScene(engine);
}

}  // namespace glasspin
