#pragma once
// How a reward particle flies: its curve's points, flight time, dip and ease.
#include "engine/tween/ease.hpp"
#include "game/core/ranges.hpp"

namespace glasspin {

struct ParticleConfig {
    int resolution = 10;
    float moveDuration = 1.2f;
    FloatRange centerWeight{0.4f, 0.5f};
    // About 1 to 10 for a canvas drawn by a camera, 100 to 1000 for an overlay canvas.
    FloatRange downWeight{800.0f, 1000.0f};
    // Progress 0..1 to 0..1; empty means linear.
    engine::AnimationCurve moveAnimationCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
};

}  // namespace glasspin
