/*
 * Sets the target to the smallest scale in Prepare and tweens it to the largest in Play; without a
 * target neither acts.
 */
#include "game/core/popping.hpp"

#include "engine/tween/tween.hpp"

namespace glasspin {

void Popping::Prepare() {
    if (target) target->SetLocalScale(engine::Vector3::One() * range.min);
}

void Popping::Play() {
    if (target) engine::Tween::Scale(*target, range.max, duration).SetEase(engine::Ease::OutBack);
}

}  // namespace glasspin
