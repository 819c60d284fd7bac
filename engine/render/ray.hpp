#pragma once
// A half-line in world space, e.g. from a screen point into the scene.
#include "engine/core/math.hpp"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length
    constexpr Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
