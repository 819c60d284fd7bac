#pragma once
// A step that fades a UI graphic from range.min to range.max.
#include "game/core/animation_base.hpp"
#include "game/core/ranges.hpp"

namespace engine {
class Graphic;
}

namespace glasspin {

class FadeGraphic : public AnimationBase {
public:
    FloatRange range{0, 1};
    engine::Graphic* graphic = nullptr;

    void Prepare() override;
    void Play() override;
};

}  // namespace glasspin
