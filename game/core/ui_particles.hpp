#pragma once
// Particles drawn in the UI's draw order: a layer stretched over its parent, whose emitter the
// canvas draws where the layer stands. The layer never takes taps.
#include <string>

namespace engine {
class GameObject;
class ParticleEmitter;
}  // namespace engine

namespace glasspin {

engine::ParticleEmitter* CreateParticleLayer(engine::GameObject* parent, const std::string& name);

// Coins for the reward shows: `count` of them in a burst of 0.4 s, turning as they fly.
engine::ParticleEmitter* CreateCoinBurst(engine::GameObject* parent, const std::string& name, int count);

}  // namespace glasspin
