/*
 * Moves a rectangle along a tweened arc whose height and duration come from the gap to the
 * destination, measured in the parent's coordinates.
 */
#include "game/debug/jump_test.hpp"

#include <cmath>

#include "engine/ui/rect_transform.hpp"

namespace glasspin {

float Test::Duration(float fromY, float toY, float speed) {
    // A zero, negative or NaN speed gives 0 rather than a division; 300 units at speed 600 take
    // 0.5 seconds.
    if (!(speed > 0)) return 0;
    return std::abs(fromY - toY) / speed;
}

bool Test::IsJumping() const { return jump.IsActive(); }

bool Test::Jump() {
    engine::RectTransform* self = gameObject()->GetComponent<engine::RectTransform>();
    const engine::RectTransform* target = destination.Get();
    const engine::RectTransform* parent = self ? self->ParentRect() : nullptr;
    if (!self || !target || !parent || IsJumping()) return false;
    // The destination's height in this rectangle's own coordinates.
    engine::Vector2 here, there;
    if (!parent->ScreenPointToLocal(self->ScreenRect().Center(), here) ||
        !parent->ScreenPointToLocal(target->ScreenRect().Center(), there))
        return false;
    originalPosition = self->AnchoredPosition();
    const engine::Vector2 from = originalPosition;
    const float rise = there.y - here.y;
    const float arc = power;
    jump = engine::Tween::To([] { return 0.0f; },
                             [self, from, rise, arc](float t) {
                                 // The parabola is 0 at both ends and peaks at t = 0.5, where 4 *
                                 // 0.5 * 0.5 = 1 adds the full power.
                                 self->SetAnchoredPosition({from.x, from.y + rise * t + arc * 4 * t * (1 - t)});
                             },
                             1.0f, Duration(here.y, there.y, speed))
               .SetEase(engine::Ease::Linear)
               .SetTarget(gameObject())
               .OnComplete([self, from] { self->SetAnchoredPosition(from); });
    return true;
}

// The tween's callbacks hold a raw pointer to the rectangle, so it ends with this component.
void Test::OnDestroy() { jump.Kill(); }

}  // namespace glasspin
