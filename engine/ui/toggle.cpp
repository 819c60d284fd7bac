/*
 * Keeps the on/off value apart from the position drawn, which follows it over time. SetIsOn
 * changes the value and notifies at once; LateUpdate then moves the drawn position towards it, and
 * Show applies each position to the attached parts.
 */
#include "engine/ui/toggle.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

void Toggle::SetIsOn(bool on, bool notify) {
    if (on == isOn_) return;
    isOn_ = on;
    // Jumps when there is no transition, or when the toggle is inactive or disabled and so cannot
    // count on LateUpdate to animate it.
    if (transitionSeconds <= 0 || !IsActiveAndEnabled()) Show(on ? 1.0f : 0.0f);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::SetCheckmark(Graphic* checkmark) {
    checkmark_ = HandleOf(checkmark);
    Show(isOn_ ? 1.0f : 0.0f);
}

void Toggle::SetSwitch(RectTransform* knob, Image* track, float inset) {
    knob_ = HandleOf(knob);
    track_ = HandleOf(track);
    inset_ = inset;
    Show(isOn_ ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::LateUpdate() {
    Selectable::LateUpdate();
    const float target = isOn_ ? 1.0f : 0.0f;
    if (shown_ == target) return;
    const float step = transitionSeconds > 0 ? Time::unscaledDeltaTime() / transitionSeconds : 1.0f;
    // Clamping lands exactly on the target, which the equality test above relies on to stop. At
    // 0.14 seconds, a 0.07 second frame moves half way.
    Show(shown_ < target ? std::min(target, shown_ + step) : std::max(target, shown_ - step));
}

void Toggle::Show(float t) {
    shown_ = t;
    // Smoothstep, so the knob eases in and out.
    const float e = t * t * (3 - 2 * t);
    if (Graphic* c = checkmark_.Get()) c->SetAlpha(e);
    if (RectTransform* k = knob_.Get()) {
        const Vector2 a{e, 0.5f};
        k->SetAnchors(a, a);
        k->SetPivot(a);
        // With inset 6 the offset runs from 6 when off, through 0 half way, to -6 when on.
        k->SetAnchoredPosition({inset_ * (1 - 2 * e), 0});
    }
    if (Image* track = track_.Get()) track->color = Color::Lerp(offColor, onColor, e);
}

}  // namespace engine
