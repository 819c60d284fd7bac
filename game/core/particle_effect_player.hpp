#pragma once
// Plays a set of UI particle effects together.
#include <vector>

#include "engine/core/object.hpp"

namespace engine {
class ParticleEmitter;
}

namespace glasspin {

class ParticleEffectPlayer : public engine::Component {
public:
    std::vector<engine::ParticleEmitter*> effects;

    void Play();
};

}  // namespace glasspin
