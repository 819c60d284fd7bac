#pragma once
// Pointer events for the UI: presses, releases, clicks, drags and the mouse wheel, sent to
// components that implement the handler interfaces below.
//
// - A press goes to the nearest pointer-down handler at or above the topmost raycast target under
//   the pointer. Its release goes to the same object, wherever the pointer then is.
// - A click follows only when the release is over the same click handler that was under the
//   press, and no drag began in between.
// - A drag begins once the pointer has moved `dragThreshold` canvas units (times the canvas's scale
//   factor, so the same distance on every screen) from where it was pressed; it goes to the nearest
//   drag handler above the press, so a scroll view behind a button still scrolls when the drag
//   starts on the button. When it begins, a press target that is not the dragged object gets its
//   pointer-up at once (the button stops looking pressed) and no click follows.
// - When a drag ends the dragged object hears pointer-up first, then end-drag.
// Each touch is its own pointer; the mouse's left button is pointer 0, as touch 0.
//
//   class Knob : public Component, public DragHandler {
//       void OnDrag(PointerEventData& e) override { Turn(e.delta.x); }
//   };
#include <array>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace engine {

struct PointerEventData {
    int pointerId = 0;
    Vector2 position{};       // screen pixels, y down
    Vector2 delta{};          // moved since the last event, screen pixels
    Vector2 pressPosition{};
    Vector2 scrollDelta{};    // mouse wheel steps, y up
    GameObject* pointerCurrentRaycast = nullptr;  // the object hit now
    GameObject* pointerPress = nullptr;           // the object that took the press
    GameObject* pointerDrag = nullptr;            // the object being dragged
    bool dragging = false;
    bool eligibleForClick = false;
    // A potential-drag handler may set this false to start dragging at the first movement.
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0;  // real time of the last click
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
// Sent at the press to the drag handler that would get a drag, e.g. to stop a fling.
class InitializePotentialDragHandler {
public:
    virtual ~InitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
// What makes an object draggable: drags go to the nearest of these.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};
// The selected object (a focused text field) hears when it is selected and when that ends.
class SelectHandler {
public:
    virtual ~SelectHandler() = default;
    virtual void OnSelect() = 0;
    virtual void OnDeselect() = 0;
};

class EventSystem {
public:
    static constexpr int kMaxPointers = 16;

    // Canvas units; times the pressed canvas's scale factor gives the screen pixels.
    float dragThreshold = 10.0f;
    // Seconds between clicks that still count as one multi-click.
    float multiClickTime = 0.3f;

    // Reads Input and sends this frame's events; the UI runs it in the input phase.
    void Process();
    // Forgets every pointer (without sending anything) and the selection.
    void Reset();

    // A press on anything else deselects; a text field selects itself when clicked.
    GameObject* Selected() const { return selected_.Get(); }
    void SetSelected(GameObject* go);

    bool IsPointerOverUi() const;
    bool IsPointerOverUi(int pointerId) const;
    // The pointer's state, or nullptr when it is not pressed.
    const PointerEventData* Pointer(int pointerId) const;
    bool IsDragging() const;

    // The nearest active, enabled component at or above `go` implementing H, or nullptr.
    template <class H>
    static Component* FindHandler(GameObject* go) {
        for (GameObject* o = go; o; o = o->Parent()) {
            if (!o->ActiveInHierarchy()) continue;
            for (const auto& c : o->Components())
                if (!c->IsDestroyed() && c->Enabled() && dynamic_cast<H*>(c.get())) return c.get();
        }
        return nullptr;
    }

private:
    struct ClickHistory {
        Handle<Component> target;
        float time = -1000.0f;
        int count = 0;
    };
    struct PointerState {
        bool pressed = false;
        bool seen = false;
        PointerEventData data;
        Handle<Component> press, click, drag;
        float threshold = 10.0f;  // screen pixels for this press
        ClickHistory history;
    };
    void Press(PointerState& p, int id, Vector2 position);
    void Move(PointerState& p, Vector2 position);
    void Release(PointerState& p, Vector2 position, bool canceled);
    void Scroll();

    std::array<PointerState, kMaxPointers> pointers_{};
    Handle<GameObject> selected_;
    bool mouseOverUi_ = false;
};

}  // namespace engine
