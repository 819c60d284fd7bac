/*
 * Play names no start alpha, so Prepare has to run first to set range.min.
 */
#include "game/core/fade_graphic.hpp"

#include "engine/ui/graphic.hpp"
#include "engine/ui/ui_tween.hpp"

namespace glasspin {

void FadeGraphic::Prepare() {
    if (graphic) graphic->SetAlpha(range.min);
}

void FadeGraphic::Play() { engine::UiTween::Fade(graphic, range.max, duration); }

}  // namespace glasspin
