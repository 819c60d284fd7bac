#include "game/core/game_manager.hpp"

#include "engine/core/engine.hpp"
#include "engine/net/reachability.hpp"

namespace glasspin {

void GameManager::Awake() {
    engine::Engine& engine = engine::Engine::Current();
    engine.SetTargetFrameRate(60);
    // Back-dated by the time already run, so Now reads the device time at this moment even
    // when the manager is made after start-up.
    const engine::TimeSpan run = engine::TimeSpan::FromSeconds(engine.realtimeSinceStartup());
    startupTime = engine::WallClock::Current().LocalNow() - run;
}

engine::DateTime GameManager::Now() const {
    return startupTime + engine::TimeSpan::FromSeconds(engine::Engine::Current().realtimeSinceStartup());
}

bool GameManager::IsInternetAvailable() const { return engine::Reachability::IsInternetAvailable(); }

}  // namespace glasspin
