#pragma once
// The hammer booster: shown at a chosen plate, its swing breaks the plate at the moment of impact.
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Animator;
}

namespace glasspin {

class Glass;

class Hammer : public engine::Component {
public:
    engine::Handle<Glass> glassToBreak;
    // The impact effect.
    engine::GameObject* hammerSlam = nullptr;
    engine::Animator* animator = nullptr;

    void OnSpawn(Glass* glass);
    // Animation events: the impact, and the end of the swing.
    void BreakGlass();
    void OnDespawn();
};

}  // namespace glasspin
