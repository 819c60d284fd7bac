#pragma once
// A scrolling area: its content rect moves inside a viewport (the scroll view's own rect unless
// one is set; give the viewport a RectMask to clip the content) when dragged or wheeled.
//
// Movement past the edges is free (Unrestricted), springs back (Elastic, rubber-banding while
// dragged) or stops at the edge (Clamped). With inertia the content keeps the speed of the drag
// when released and slows by decelerationRate (the share of speed left after one second). The
// normalized position is 0..1 along each axis: 0 at the left or bottom, 1 at the right or top.
// It moves in unscaled time, so lists on a paused game scroll too.
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/render/rect.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

class RectTransform;

class ScrollView : public Component,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    // Seconds an elastic overshoot takes to settle (roughly).
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    // Canvas units per mouse-wheel step.
    float scrollSensitivity = 60.0f;
    UiEvent<Vector2> onValueChanged;

    RectTransform* rectTransform() const;
    void SetContent(RectTransform* content);
    RectTransform* Content() const { return content_.Get(); }
    void SetViewport(RectTransform* viewport);
    RectTransform* Viewport() const;

    // Canvas units per second.
    Vector2 Velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool IsDragging() const { return dragging_; }

    // Read from the last layout; call Ui::UpdateLayout() first after changing the content.
    Vector2 NormalizedPosition() const { return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vector2 p);
    float HorizontalNormalizedPosition() const { return Normalized(0); }
    float VerticalNormalizedPosition() const { return Normalized(1); }
    void SetHorizontalNormalizedPosition(float v) { SetNormalized(0, v); }
    void SetVerticalNormalizedPosition(float v) { SetNormalized(1, v); }

    // The content's bounds and the view's, in the viewport's space (y up).
    Rect ContentBounds() const;
    Rect ViewBounds() const;

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    float Normalized(int axis) const;
    void SetNormalized(int axis, float value);
    // How far the content must move to be back inside the bounds after moving by `delta`.
    Vector2 OffsetFor(Vector2 delta) const;
    void MoveContentTo(Vector2 anchoredPosition);
    bool Allows(int axis) const { return axis == 0 ? horizontal : vertical; }

    Handle<RectTransform> content_;
    Handle<RectTransform> viewport_;
    Vector2 velocity_{};
    Vector2 pointerStart_{};
    Vector2 contentStart_{};
    Vector2 previous_{};
    bool dragging_ = false;
    bool hasPrevious_ = false;
};

}  // namespace engine
