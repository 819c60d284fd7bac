#pragma once
// Every scene the game ships, registered with the engine: the start-up scene of the app shell
// and the scenes of each mode. The app and the test harness call this one function.
namespace engine {
class Engine;
}

namespace glasspin {

void RegisterAllScenes(engine::Engine& engine);

}  // namespace glasspin
