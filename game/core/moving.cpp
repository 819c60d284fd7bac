/*
 * Puts the rect at its start in Prepare, then tweens its anchored position in Play.
 */
#include "game/core/moving.hpp"

#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_tween.hpp"

namespace glasspin {

void Moving::Prepare() {
    if (rect) rect->SetAnchoredPosition(start);
}

void Moving::Play() { engine::UiTween::AnchorPos(rect, end, duration); }

}  // namespace glasspin
