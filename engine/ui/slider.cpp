/*
 * Maps a pointer position to a fraction of the slider's rect, the fraction to a value, and the
 * value back to anchors on the fill and handle. Pointer input and code both end in SetValue, which
 * limits the value, redraws and then notifies. The visuals are derived from value_ alone, so they
 * can be refreshed at any time.
 */
#include "engine/ui/slider.hpp"

#include <cmath>

#include "engine/ui/rect_transform.hpp"

namespace engine {

void Slider::SetValue(float v, bool notify) {
    // minValue may be the larger one, for a slider that counts down; the clamp needs its limits in
    // order.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    if (v == value_) {
        // The range or direction may have changed even though the value didn't, so the visuals are
        // still refreshed, without an event.
        UpdateVisuals();
        return;
    }
    value_ = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(v);
}

float Slider::NormalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // Also holds for a reversed range: from 10 to 0, a value of 7.5 gives -2.5 / -10 = 0.25.
    return Mathf::Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t, bool notify) {
    SetValue(minValue + (maxValue - minValue) * Mathf::Clamp01(t), notify);
}

void Slider::SetFillRect(RectTransform* fill) {
    fill_ = HandleOf(fill);
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* handle) {
    handle_ = HandleOf(handle);
    UpdateVisuals();
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) FollowPointer(e.position);
}

// A slider follows the finger from its first movement, not after the drag threshold.
void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) FollowPointer(e.position);
}

void Slider::FollowPointer(Vector2 screen) {
    RectTransform* rt = rectTransform();
    Vector2 local;
    if (!rt || !rt->ScreenPointToLocal(screen, local)) return;
    const Rect r = rt->LocalRect();
    float t = 0;
    switch (direction) {
        // Local x is relative to the pivot, so the rect's left edge is subtracted first. With a
        // width of 200 and a centred pivot, x = 50 gives (50 + 100) / 200 = 0.75, or 0.25 from
        // right to left.
        case Direction::LeftToRight: t = r.width > 0 ? (local.x - r.x) / r.width : 0; break;
        case Direction::RightToLeft: t = r.width > 0 ? 1 - (local.x - r.x) / r.width : 0; break;
        case Direction::BottomToTop: t = r.height > 0 ? (local.y - r.y) / r.height : 0; break;
        case Direction::TopToBottom: t = r.height > 0 ? 1 - (local.y - r.y) / r.height : 0; break;
    }
    SetNormalizedValue(t);
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    const bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    if (RectTransform* f = fill_.Get()) {
        // Starts from the present anchors so that those across the slider's direction are kept.
        Vector2 lo = f->AnchorMin(), hi = f->AnchorMax();
        if (horizontal) {
            // Reversed at 0.25, the fill spans 0.75 to 1.
            lo.x = reversed ? 1 - t : 0;
            hi.x = reversed ? 1 : t;
        } else {
            lo.y = reversed ? 1 - t : 0;
            hi.y = reversed ? 1 : t;
        }
        f->SetAnchors(lo, hi);
    }
    if (RectTransform* h = handle_.Get()) {
        Vector2 lo = h->AnchorMin(), hi = h->AnchorMax();
        const float at = reversed ? 1 - t : t;
        // Both anchors meet at the value, so the handle keeps its own size along the slider.
        if (horizontal) lo.x = hi.x = at;
        else lo.y = hi.y = at;
        h->SetAnchors(lo, hi);
    }
}

}  // namespace engine
