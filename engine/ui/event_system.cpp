/*
 * Turns each frame's touches into Press, Move and Release steps on an array of pointer states
 * indexed by finger id. Press picks the components that will hear the rest of the gesture and
 * stores them as handles; Move may turn the gesture into a drag, and Release ends it with a
 * possible click. Events go out through Send, and handlers may change the scene, so targets are
 * fetched again from their handles between events. Selection is tracked apart from the pointers,
 * though a press can clear it.
 */
#include "engine/ui/event_system.hpp"

#include <exception>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui.hpp"

namespace engine {
namespace {

// Sends one event; a handler that throws is logged and the others still run.
template <class H, class F>
void Send(Component* target, const char* what, F&& call) {
    // Checked at each send, because an earlier handler in the same gesture may have destroyed or
    // disabled the target.
    if (!target || target->IsDestroyed() || !target->IsActiveAndEnabled()) return;
    H* h = dynamic_cast<H*>(target);
    // A target need not implement every interface: a drag handler without BeginDragHandler simply
    // misses that event.
    if (!h) return;
    try {
        call(*h);
    } catch (const std::exception& e) {
        Log::Error(target->TypeName() + "." + what + " threw: " + e.what());
    }
}

GameObject* HitObject(Vector2 position) {
    Graphic* g = Ui::Raycast(position);
    return g ? g->gameObject() : nullptr;
}

float ScaleAt(GameObject* go) {
    RectTransform* rt = go ? detail::RectAccess::Of(go) : nullptr;
    Canvas* c = rt ? rt->RootCanvas() : nullptr;
    return c ? c->ScaleFactor() : 1.0f;
}

}  // namespace

void EventSystem::Reset() {
    pointers_ = {};
    selected_.Reset();
    mouseOverUi_ = false;
}

void EventSystem::SetSelected(GameObject* go) {
    GameObject* old = selected_.Get();
    if (old == go) return;
    // Stored before the events go out, so OnDeselect already sees the new selection and a nested
    // SetSelected call is not overwritten.
    selected_ = HandleOf(go);
    if (old) Send<SelectHandler>(FindHandler<SelectHandler>(old), "OnDeselect", [](SelectHandler& h) { h.OnDeselect(); });
    // The deselect may have selected something else already.
    if (go && selected_.Get() == go)
        Send<SelectHandler>(FindHandler<SelectHandler>(go), "OnSelect", [](SelectHandler& h) { h.OnSelect(); });
}

bool EventSystem::IsPointerOverUi() const {
    if (mouseOverUi_) return true;
    for (const PointerState& p : pointers_)
        if (p.pressed && p.data.pointerCurrentRaycast) return true;
    return false;
}

bool EventSystem::IsPointerOverUi(int id) const {
    if (id < 0 || id >= kMaxPointers) return false;
    const PointerState& p = pointers_[static_cast<std::size_t>(id)];
    // A pressed pointer answers from its latest raycast; the hover flag belongs to the mouse,
    // hence to pointer 0 alone.
    if (p.pressed) return p.data.pointerCurrentRaycast != nullptr;
    return id == 0 && mouseOverUi_;
}

const PointerEventData* EventSystem::Pointer(int id) const {
    if (id < 0 || id >= kMaxPointers) return nullptr;
    const PointerState& p = pointers_[static_cast<std::size_t>(id)];
    return p.pressed ? &p.data : nullptr;
}

bool EventSystem::IsDragging() const {
    for (const PointerState& p : pointers_)
        if (p.pressed && p.data.dragging) return true;
    return false;
}

void EventSystem::Process() {
    for (PointerState& p : pointers_) p.seen = false;
    const int n = Input::TouchCount();
    for (int i = 0; i < n; ++i) {
        const Touch t = Input::GetTouch(i);
        // Finger ids index the array directly, so those outside 0 to 15 are ignored.
        if (t.fingerId < 0 || t.fingerId >= kMaxPointers) continue;
        PointerState& p = pointers_[static_cast<std::size_t>(t.fingerId)];
        p.seen = true;
        switch (t.phase) {
            case TouchPhase::Began:
                // A new touch on a pointer still held cancels the old press first, so its target
                // gets pointer-up and any drag ends. Reusing the last position makes the delta
                // zero, so no extra OnDrag is sent.
                if (p.pressed) Release(p, p.data.position, true);
                Press(p, t.fingerId, t.position);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (p.pressed) Move(p, t.position);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                if (p.pressed) Release(p, t.position, t.phase == TouchPhase::Canceled);
                break;
        }
    }
    // A pointer that vanished without a release (input was reset) is cancelled.
    for (PointerState& p : pointers_)
        if (p.pressed && !p.seen) Release(p, p.data.position, true);
    // Raycast after the touch events, so the flag reflects whatever their handlers showed or hid.
    mouseOverUi_ = HitObject(Input::MousePosition()) != nullptr;
    if (Input::MouseScrollDelta() != Vector2{}) Scroll();
}

void EventSystem::Press(PointerState& p, int id, Vector2 position) {
    // A fresh press keeps only what counts multi-clicks.
    ClickHistory history = p.history;
    p = PointerState{};
    p.history = std::move(history);
    p.pressed = true;
    p.seen = true;
    PointerEventData& d = p.data;
    d.pointerId = id;
    d.position = d.pressPosition = position;
    d.eligibleForClick = true;
    GameObject* hit = HitObject(position);
    d.pointerCurrentRaycast = hit;
    // A threshold of 10 on a canvas scaled by 2 becomes 20 screen pixels; a press that hits
    // nothing uses scale 1.
    p.threshold = dragThreshold * ScaleAt(hit);

    // Pressing anywhere but the selected object lets go of it.
    if (GameObject* sel = selected_.Get()) {
        Component* h = FindHandler<SelectHandler>(hit);
        // Compares the handler's object rather than the hit one, so pressing a child of the
        // selected object keeps the selection.
        if (!h || h->gameObject() != sel) SetSelected(nullptr);
    }

    Component* down = FindHandler<PointerDownHandler>(hit);
    Component* click = FindHandler<PointerClickHandler>(hit);
    // With no pointer-down handler the click handler takes the press, so it can still receive
    // pointer-up.
    p.press = HandleOf(down ? down : click);
    p.click = HandleOf(click);
    p.drag = HandleOf(FindHandler<DragHandler>(hit));
    d.pointerPress = p.press ? p.press->gameObject() : nullptr;
    d.pointerDrag = p.drag ? p.drag->gameObject() : nullptr;
    Send<PointerDownHandler>(down, "OnPointerDown", [&](PointerDownHandler& h) { h.OnPointerDown(d); });
    Send<InitializePotentialDragHandler>(p.drag.Get(), "OnInitializePotentialDrag",
                                         [&](InitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
}

void EventSystem::Move(PointerState& p, Vector2 position) {
    PointerEventData& d = p.data;
    // Must come before position is overwritten, as the delta is measured from the previous event.
    d.delta = position - d.position;
    d.position = position;
    d.pointerCurrentRaycast = HitObject(position);
    Component* drag = p.drag.Get();
    // Distance is taken from the press point, not added up per move: with threshold 20, steps of
    // 12 and 9 in one direction reach 21 and start the drag on the second, whose OnDrag delta is
    // just 9.
    if (drag && !d.dragging &&
        (!d.useDragThreshold || Vector2::Distance(position, d.pressPosition) >= p.threshold)) {
        d.dragging = true;
        d.eligibleForClick = false;
        Send<BeginDragHandler>(drag, "OnBeginDrag", [&](BeginDragHandler& h) { h.OnBeginDrag(d); });
        // Something else took the press: it is no longer pressed once the drag has it.
        Component* press = p.press.Get();
        // If the press target is also the drag target, it keeps the press and hears pointer-up at
        // the release.
        if (press && press != drag) {
            Send<PointerUpHandler>(press, "OnPointerUp", [&](PointerUpHandler& h) { h.OnPointerUp(d); });
            p.press.Reset();
            d.pointerPress = nullptr;
        }
    }
    if (d.dragging && d.delta != Vector2{})
        Send<DragHandler>(p.drag.Get(), "OnDrag", [&](DragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Release(PointerState& p, Vector2 position, bool canceled) {
    PointerEventData& d = p.data;
    d.delta = position - d.position;
    d.position = position;
    // Delivers the last stretch of movement before the drag ends, so the dragged object reaches
    // the release point.
    if (d.dragging && d.delta != Vector2{})
        Send<DragHandler>(p.drag.Get(), "OnDrag", [&](DragHandler& h) { h.OnDrag(d); });
    GameObject* hit = HitObject(position);
    d.pointerCurrentRaycast = hit;

    Send<PointerUpHandler>(p.press.Get(), "OnPointerUp", [&](PointerUpHandler& h) { h.OnPointerUp(d); });
    Component* click = p.click.Get();
    // Compares handlers, not hit objects, so pressing one child of a button and releasing over
    // another still clicks.
    if (!canceled && d.eligibleForClick && click && FindHandler<PointerClickHandler>(hit) == click) {
        const float now = static_cast<float>(Engine::Current().unscaledTime());
        ClickHistory& h = p.history;
        // With a limit of 0.3, clicks on one target at 1.0, 1.2 and 1.6 seconds count 1, 2 and 1,
        // since each gap is measured from the previous click.
        const bool again = h.target.Get() == click && now - h.time <= multiClickTime;
        d.clickCount = again ? h.count + 1 : 1;
        d.clickTime = now;
        h = {p.click, now, d.clickCount};
        Send<PointerClickHandler>(click, "OnPointerClick", [&](PointerClickHandler& h) { h.OnPointerClick(d); });
    }
    if (d.dragging)
        Send<EndDragHandler>(p.drag.Get(), "OnEndDrag", [&](EndDragHandler& h) { h.OnEndDrag(d); });
    // Cleared after the events, so handlers of pointer-up, click and end-drag still see the
    // gesture's state. The click history stays for the next press.
    d.dragging = false;
    p.pressed = false;
    p.press.Reset();
    p.click.Reset();
    p.drag.Reset();
}

void EventSystem::Scroll() {
    const Vector2 at = Input::MousePosition();
    Component* target = FindHandler<ScrollHandler>(HitObject(at));
    if (!target) return;
    // The wheel belongs to no press, so it gets fresh event data with the press and drag fields
    // left empty.
    PointerEventData d;
    d.position = at;
    d.scrollDelta = Input::MouseScrollDelta();
    d.pointerCurrentRaycast = HitObject(at);
    Send<ScrollHandler>(target, "OnScroll", [&](ScrollHandler& h) { h.OnScroll(d); });
}

}  // namespace engine
