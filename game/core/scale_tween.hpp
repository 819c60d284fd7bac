#pragma once
// Pops an object in from nothing to `targetScale` (OutBack), when enabled or on Play().
#include "engine/core/object.hpp"

namespace glasspin {

class ScaleTween : public engine::Component {
public:
    engine::Transform* target = nullptr;  // its own transform unless set
    bool playOnEnable = true;
    float targetScale = 1.0f;
    float duration = 0.5f;

    void Play();

protected:
    void OnEnable() override;
};

}  // namespace glasspin
