/*
 * Turns pointer events into a pressed state and shows it as a tint on the target graphic. Presses
 * and releases go through SetPressed, which tells the subclass first and then tints. LateUpdate
 * checks again each frame, because a canvas group above can block the widget without any call
 * arriving here.
 */
#include "engine/ui/selectable.hpp"

#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

void Selectable::Awake() {
    gameObject()->GetOrAddComponent<RectTransform>();
    // A target set before Awake is kept.
    if (!target_) target_ = HandleOf(gameObject()->GetComponent<Graphic>());
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    // Otherwise the old graphic would keep its last state tint.
    if (Graphic* old = target_.Get(); old && old != graphic) old->SetStateTint(Color::White());
    target_ = HandleOf(graphic);
    ApplyState();
}

RectTransform* Selectable::rectTransform() const { return detail::RectAccess::Of(gameObject()); }

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) SetPressed(true);
}

void Selectable::OnPointerUp(PointerEventData&) { SetPressed(false); }

void Selectable::OnDisable() { SetPressed(false); }

void Selectable::LateUpdate() {
    if (pressed_ && !IsInteractable()) SetPressed(false);
    ApplyState();
}

void Selectable::SetPressed(bool pressed) {
    // Lets release, disable and LateUpdate all clear the press, with OnPressChanged called once.
    if (pressed_ == pressed) return;
    pressed_ = pressed;
    OnPressChanged(pressed);
    ApplyState();
}

void Selectable::ApplyState() {
    Graphic* g = target_.Get();
    if (!g) return;
    g->SetStateTint(!IsInteractable() ? colors.disabled : pressed_ ? colors.pressed : colors.normal);
}

}  // namespace engine
