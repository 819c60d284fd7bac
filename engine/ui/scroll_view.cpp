/*
 * Scrolls by writing the content's anchored position, in answer to drags, wheel steps, a
 * normalized position set in code, or time passing in LateUpdate. Drags and wheel steps work out a
 * wanted position, ask OffsetFor how far it would break the edges, and correct it before
 * MoveContentTo writes it. LateUpdate springs and coasts while no drag is on; during a drag it
 * measures the speed that coasting later starts from. It ends by comparing with the last frame's
 * position to raise onValueChanged.
 */
#include "engine/ui/scroll_view.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {
namespace {

float Axis(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
void SetAxis(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

// A critically damped spring towards `target`; `speed` carries over between frames.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    // Keeps the division below finite when the smooth time is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        speed = dt > 0 ? (out - target) / dt : 0.0f;
    }
    return out;
}

// How far an elastic edge gives when pulled `over` past it: less and less, never beyond the view.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    // With a view of 100, a pull of 100 gives 35.5 and a pull of 1000 gives 84.6. The sign of
    // `over` is kept.
    return (1.0f - 1.0f / (std::fabs(over) * 0.55f / viewSize + 1.0f)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

}  // namespace

void ScrollView::Awake() { gameObject()->GetOrAddComponent<RectTransform>(); }

RectTransform* ScrollView::rectTransform() const { return detail::RectAccess::Of(gameObject()); }

void ScrollView::SetContent(RectTransform* content) {
    content_ = HandleOf(content);
    // Makes LateUpdate take its starting position from the new content, so the jump between two
    // contents is read neither as drag speed nor as a change to report.
    hasPrevious_ = false;
}

void ScrollView::SetViewport(RectTransform* viewport) { viewport_ = HandleOf(viewport); }

RectTransform* ScrollView::Viewport() const {
    if (RectTransform* v = viewport_.Get()) return v;
    return detail::RectAccess::Of(gameObject());
}

Rect ScrollView::ViewBounds() const {
    RectTransform* v = Viewport();
    return v ? v->LocalRect() : Rect{};
}

Rect ScrollView::ContentBounds() const {
    RectTransform* v = Viewport();
    RectTransform* c = content_.Get();
    if (!v || !c) return {};
    Affine2 toView;
    if (!detail::Invert(v->WorldMatrix(), toView)) return {};
    // Applied right to left: content space to world, then world to viewport space.
    const Affine2 m = toView * c->WorldMatrix();
    const Rect r = c->LocalRect();
    // All four corners are needed, since under rotation or a negative scale any of them can be the
    // outermost.
    const Vector2 corners[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}};
    Vector2 lo = m.Apply(corners[0]), hi = lo;
    for (const Vector2& p : corners) {
        const Vector2 q = m.Apply(p);
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    return Rect::MinMax(lo, hi);
}

Vector2 ScrollView::OffsetFor(Vector2 delta) const {
    Vector2 offset{};
    if (movementType == MovementType::Unrestricted || !content_) return offset;
    const Rect view = ViewBounds();
    const Rect content = ContentBounds();
    const RectTransform* c = content_.Get();
    for (int axis = 0; axis < 2; ++axis) {
        if (!Allows(axis)) continue;
        // Shifts the bounds rather than the content, so a caller can test a move before making it.
        float lo = Axis(content.Min(), axis) + Axis(delta, axis);
        float hi = Axis(content.Max(), axis) + Axis(delta, axis);
        const float viewLo = Axis(view.Min(), axis), viewHi = Axis(view.Max(), axis);
        // Content smaller than the view counts as view-sized, grown around its pivot.
        const float excess = (viewHi - viewLo) - (hi - lo);
        // With a view of 0..100, content at 40..80 and pivot 1, the excess of 60 all goes below:
        // -20..80. The offset is then +20, which brings the content's top to the view's top.
        if (excess > 0) {
            const float pivot = Axis(c->Pivot(), axis);
            lo -= excess * pivot;
            hi += excess * (1 - pivot);
        }
        // The span is now at least as long as the view, so only one end can leave a gap. Content
        // at -150..90 in a view of 0..100 gives +10.
        if (axis == 0) {
            if (lo > viewLo) offset.x = viewLo - lo;
            else if (hi < viewHi) offset.x = viewHi - hi;
        } else {
            if (hi < viewHi) offset.y = viewHi - hi;
            else if (lo > viewLo) offset.y = viewLo - lo;
        }
    }
    return offset;
}

void ScrollView::MoveContentTo(Vector2 p) {
    RectTransform* c = content_.Get();
    if (!c) return;
    const Vector2 now = c->AnchoredPosition();
    // A locked axis keeps its present value, whatever the caller worked out for it.
    if (!horizontal) p.x = now.x;
    if (!vertical) p.y = now.y;
    if (p != now) c->SetAnchoredPosition(p);
}

float ScrollView::Normalized(int axis) const {
    const Rect view = ViewBounds(), content = ContentBounds();
    const float hidden = Axis(content.Size(), axis) - Axis(view.Size(), axis);
    // Nothing is hidden, so there is no range to divide by; the answer is just whether the content
    // sticks out past the low edge.
    if (hidden <= 0) return Axis(view.Min(), axis) > Axis(content.Min(), axis) ? 1.0f : 0.0f;
    // View 0..100 and content -150..150 hide 200, giving 150 / 200 = 0.75. The result is not
    // clamped, so an overshoot reads below 0 or above 1.
    return (Axis(view.Min(), axis) - Axis(content.Min(), axis)) / hidden;
}

void ScrollView::SetNormalized(int axis, float value) {
    RectTransform* c = content_.Get();
    if (!c) return;
    const Rect view = ViewBounds(), content = ContentBounds();
    const float hidden = Axis(content.Size(), axis) - Axis(view.Size(), axis);
    // The reverse of Normalized: 0.75 with 200 hidden wants the content's low edge 150 below the
    // view's. This path doesn't ask Allows, so code can also place an axis the player can't
    // scroll.
    const float wantMin = Axis(view.Min(), axis) - value * std::max(hidden, 0.0f);
    const float move = wantMin - Axis(content.Min(), axis);
    if (std::fabs(move) < 1e-4f) return;
    Vector2 p = c->AnchoredPosition();
    SetAxis(p, axis, Axis(p, axis) + move);
    c->SetAnchoredPosition(p);
    velocity_ = {};
}

void ScrollView::SetNormalizedPosition(Vector2 p) {
    SetNormalized(0, p.x);
    SetNormalized(1, p.y);
}

void ScrollView::OnInitializePotentialDrag(PointerEventData&) { velocity_ = {}; }

void ScrollView::OnBeginDrag(PointerEventData& e) {
    RectTransform* v = Viewport();
    RectTransform* c = content_.Get();
    if (!v || !c || !IsActiveAndEnabled()) return;
    // A viewport squashed flat has no local point to measure from, so the drag doesn't start.
    if (!v->ScreenPointToLocal(e.position, pointerStart_)) return;
    contentStart_ = c->AnchoredPosition();
    dragging_ = true;
}

void ScrollView::OnDrag(PointerEventData& e) {
    RectTransform* v = Viewport();
    RectTransform* c = content_.Get();
    if (!dragging_ || !v || !c) return;
    Vector2 local;
    if (!v->ScreenPointToLocal(e.position, local)) return;
    // Measured from the start of the drag, not from the last event, so edge corrections don't pile
    // up from one event to the next. Viewport space is used because it stays put while the content
    // moves.
    Vector2 p = contentStart_ + (local - pointerStart_);
    const Vector2 offset = OffsetFor(p - c->AnchoredPosition());
    p += offset;
    if (movementType == MovementType::Elastic) {
        const Vector2 view = ViewBounds().Size();
        // The offset has already put the content back on the edge; this lets part of the pull
        // through again. An offset of -100 in a view of 100 leaves it 35.5 past the edge.
        if (offset.x != 0) p.x -= RubberDelta(offset.x, view.x);
        if (offset.y != 0) p.y -= RubberDelta(offset.y, view.y);
    }
    MoveContentTo(p);
}

void ScrollView::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollView::OnScroll(PointerEventData& e) {
    RectTransform* c = content_.Get();
    if (!c || !IsActiveAndEnabled()) return;
    // A wheel step up shows what is above: the content moves down.
    Vector2 d{e.scrollDelta.x, -e.scrollDelta.y};
    // With one axis enabled, the stronger wheel direction drives it, so a sideways wheel still
    // scrolls a vertical list.
    if (vertical && !horizontal && std::fabs(d.x) > std::fabs(d.y)) d = {0, d.x};
    if (horizontal && !vertical && std::fabs(d.y) > std::fabs(d.x)) d = {d.y, 0};
    Vector2 p = c->AnchoredPosition() + d * scrollSensitivity;
    // Elastic views are held to the edge here too: a wheel step gets no rubber-banding.
    if (movementType != MovementType::Unrestricted) p += OffsetFor(p - c->AnchoredPosition());
    velocity_ = {};
    MoveContentTo(p);
}

void ScrollView::LateUpdate() {
    RectTransform* c = content_.Get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();
    if (!hasPrevious_) {
        previous_ = c->AnchoredPosition();
        hasPrevious_ = true;
    }
    const Vector2 offset = OffsetFor({});
    // A drag owns the position while it lasts, and a zero time step would divide by zero in the
    // spring.
    if (!dragging_ && dt > 0 && (offset != Vector2{} || velocity_ != Vector2{})) {
        Vector2 p = c->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float v = Axis(velocity_, axis);
            if (!Allows(axis)) {
                v = 0;
            } else if (movementType == MovementType::Elastic && Axis(offset, axis) != 0) {
                const float at = Axis(p, axis);
                // The spring starts from the current speed, so a flick past the edge carries on
                // before it turns back.
                SetAxis(p, axis, SmoothDamp(at, at + Axis(offset, axis), v, elasticity, dt));
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // The power makes the slowing independent of frame rate: at 0.135, a speed of 1000
                // falls to 135 after one second however many frames that took.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                SetAxis(p, axis, Axis(p, axis) + v * dt);
            } else {
                v = 0;
            }
            SetAxis(velocity_, axis, v);
        }
        // Coasting may have carried `p` past an edge, so it is pulled back before being written.
        if (movementType == MovementType::Clamped) p += OffsetFor(p - c->AnchoredPosition());
        MoveContentTo(p);
    }
    if (dragging_ && inertia && dt > 0) {
        // Must run before previous_ is updated below, as it needs the last frame's position.
        const Vector2 fresh = (c->AnchoredPosition() - previous_) / dt;
        // Blending evens out jittery pointer steps: at 0.02 s a frame, the speed moves a fifth of
        // the way to the newest reading.
        velocity_ = Vector2::Lerp(velocity_, fresh, dt * 10.0f);
    }
    if (c->AnchoredPosition() != previous_) {
        // Stored before the event, so if a listener moves the content, the next frame sees that as
        // a new change.
        previous_ = c->AnchoredPosition();
        onValueChanged.Invoke(NormalizedPosition());
    }
}

}  // namespace engine
