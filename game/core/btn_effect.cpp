/*
 * Starts an endless back-and-forth scale tween on the given transform, or on its own.
 */
#include "game/core/btn_effect.hpp"

#include "engine/tween/tween.hpp"

namespace glasspin {

void BtnEffect::Start() {
    engine::Transform& t = tf ? *tf : transform();
    engine::Tween::Scale(t, scale, 0.5f).SetEase(engine::Ease::Linear).SetLoops(-1, engine::LoopType::Yoyo);
}

}  // namespace glasspin
