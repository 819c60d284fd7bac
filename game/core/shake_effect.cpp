/*
 * Each enable stops the running pulse and restores the first-seen scale, so a half-grown scale
 * never becomes the new base.
 */
#include "game/core/shake_effect.hpp"

#include "engine/tween/tween.hpp"

namespace glasspin {

void ShakeEffect::OnEnable() {
    engine::Transform& t = shakeTf ? *shakeTf : transform();
    if (!isInit) {
        startScale = t.LocalScale();
        isInit = true;
    }
    engine::Tween::Kill(t);
    t.SetLocalScale(startScale);
    engine::Tween::Scale(t, shakeScale, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
}

}  // namespace glasspin
