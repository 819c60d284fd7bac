/*
 * Asks the engine, on Awake, to keep the object through scene loads.
 */
#include "game/core/persistent_object.hpp"

#include "engine/core/engine.hpp"

namespace glasspin {

void PersistentObject::Awake() { engine::Engine::Current().DontDestroyOnLoad(gameObject()); }

}  // namespace glasspin
