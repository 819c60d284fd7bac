/*
 * Prepare must set the alpha to range.min first, since Play gives the tween only an end value and
 * duration.
 */
#include "game/core/fade_canvas_group.hpp"

#include "engine/ui/canvas_group.hpp"
#include "engine/ui/ui_tween.hpp"

namespace glasspin {

void FadeCanvasGroup::Prepare() {
    if (canvasGroup) canvasGroup->alpha = range.min;
}

void FadeCanvasGroup::Play() { engine::UiTween::Fade(canvasGroup, range.max, duration); }

}  // namespace glasspin
