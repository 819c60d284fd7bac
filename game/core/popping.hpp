#pragma once
// A step that pops an object's uniform scale from range.min to range.max with OutBack.
#include "game/core/animation_base.hpp"
#include "game/core/ranges.hpp"

namespace engine {
class Transform;
}

namespace glasspin {

class Popping : public AnimationBase {
public:
    FloatRange range{0, 1};
    engine::Transform* target = nullptr;

    void Prepare() override;
    void Play() override;
};

}  // namespace glasspin
