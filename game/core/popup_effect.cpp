/*
 * Resets the scale to 0.7 on every enable, so OutBack replays in full and overshoots before
 * settling.
 */
#include "game/core/popup_effect.hpp"

#include "engine/tween/tween.hpp"

namespace glasspin {

void PopupEffect::OnEnable() {
    engine::Transform& t = popupTf ? *popupTf : transform();
    t.SetLocalScale(engine::Vector3::One() * 0.7f);
    engine::Tween::Scale(t, scaleTarget, 0.3f).SetEase(engine::Ease::OutBack);
}

}  // namespace glasspin
