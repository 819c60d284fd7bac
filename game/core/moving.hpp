#pragma once
// A step that slides a rect's anchored position from `start` to `end`.
#include "engine/core/math.hpp"
#include "game/core/animation_base.hpp"

namespace engine {
class RectTransform;
}

namespace glasspin {

class Moving : public AnimationBase {
public:
    engine::Vector2 start{};
    engine::Vector2 end{};
    engine::RectTransform* rect = nullptr;

    void Prepare() override;
    void Play() override;
};

}  // namespace glasspin
