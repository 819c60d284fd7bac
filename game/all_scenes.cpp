#include "game/all_scenes.hpp"

#include "engine/core/engine.hpp"
#include "game/core/app_shell.hpp"

namespace glasspin {

void RegisterAllScenes(engine::Engine& engine) {
    RegisterScenes(engine);
}

}  // namespace glasspin
