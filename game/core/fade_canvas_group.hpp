#pragma once
// A step that fades a canvas group from range.min to range.max.
#include "game/core/animation_base.hpp"
#include "game/core/ranges.hpp"

namespace engine {
class CanvasGroup;
}

namespace glasspin {

class FadeCanvasGroup : public AnimationBase {
public:
    FloatRange range{0, 1};
    engine::CanvasGroup* canvasGroup = nullptr;

    void Prepare() override;
    void Play() override;
};

}  // namespace glasspin
