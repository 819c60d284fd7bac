#pragma once
// Shakes the camera's local position or rotation for a while, then puts it back.
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace glasspin {

class CameraShake final : public engine::Component {
public:
    void ShakePosition(float duration, float magnitude);
    void ShakeRotation(float duration, float magnitude);

private:
    engine::Routine PositionRoutine(float duration, float magnitude);
    engine::Routine RotationRoutine(float duration, float magnitude);
};

}  // namespace glasspin
