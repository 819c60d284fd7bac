/*
 * Grows an object from zero scale, first killing the tweens on its transform so a replay does not
 * compete with them.
 */
#include "game/core/scale_tween.hpp"

#include "engine/tween/tween.hpp"

namespace glasspin {

void ScaleTween::OnEnable() {
    if (playOnEnable) Play();
}

void ScaleTween::Play() {
    engine::Transform& t = target ? *target : transform();
    engine::Tween::Kill(t);
    t.SetLocalScale(engine::Vector3::Zero());
    engine::Tween::Scale(t, targetScale, duration).SetEase(engine::Ease::OutBack);
}

}  // namespace glasspin
