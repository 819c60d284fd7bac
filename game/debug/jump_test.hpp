#pragma once
// The jump test: the rectangle hops to its destination's height in one arc of `power` units and
// is put back where it was when the hop lands.
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/tween/tween.hpp"

namespace engine {
class RectTransform;
}

namespace glasspin {

class Test final : public engine::Component {
public:
    engine::Handle<engine::RectTransform> destination;
    float power = 400;  // canvas units above the straight line
    float speed = 600;  // canvas units per second of height to cover

    // False (and nothing moves) without a destination, or while a jump is under way: a second
    // jump would remember a point in mid-air as the place to go back to.
    bool Jump();
    bool IsJumping() const;
    // Seconds a jump from `fromY` to `toY` takes; never negative.
    static float Duration(float fromY, float toY, float speed);

protected:
    void OnDestroy() override;

private:
    engine::Vector2 originalPosition{};
    engine::TweenHandle jump;
};

}  // namespace glasspin
