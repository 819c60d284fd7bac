/*
 * Drags the camera with the pointer inside fixed bounds and decides whether a press was a swipe or
 * a tap. Update reduces touch or mouse to one PointerFrame, and Step does the rest from that
 * record and the previous position. The board reads the drag verdict after a release, and the two
 * camera moves switch dragging off while they run.
 */
#include "game/daily_challenge/camera_swipe.hpp"

#include <algorithm>

#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"

namespace glasspin {

void CameraSwipe::Awake() {
    // This build always runs as the phone game does.
    speed *= mobileModifier;
}

void CameraSwipe::Init(engine::Vector2 /*size*/) {}

engine::Vector3 CameraSwipe::Clamp(engine::Vector3 p) const {
    return {std::clamp(p.x, minBounds.x, maxBounds.x), std::clamp(p.y, minBounds.y, maxBounds.y), p.z};
}

void CameraSwipe::Update() {
    if (!dragEnabled) return;
    PointerFrame frame;
    const bool overUi = isPointerOverUI && isPointerOverUI();
    if (engine::Input::TouchCount() > 0) {
        const engine::Touch t = engine::Input::GetTouch(0);
        frame.position = t.position;
        // UI blocks the start of a drag, not its end, so a drag released over a button still
        // finishes.
        frame.pressed = t.phase == engine::TouchPhase::Began && !overUi;
        frame.released = t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled;
    } else {
        frame.position = engine::Input::MousePosition();
        frame.pressed = engine::Input::GetMouseButtonDown(0) && !overUi;
        frame.released = engine::Input::GetMouseButtonUp(0);
    }
    Step(frame);
}

void CameraSwipe::Step(const PointerFrame& frame) {
    if (frame.pressed) {
        startPosition = frame.position;
        previousPosition = frame.position;
        isDragging = true;
        isDragged = false;
    }
    // Also in the frame of the press: a press and a release together are a tap.
    if (frame.released) {
        const bool wasDragging = isDragging;
        isDragging = false;
        // Measures from press to release, not along the path: a pointer that wanders off and comes
        // back within the threshold still counts as a tap. The verdict stands until the next
        // press.
        isDragged = wasDragging && engine::Vector2::Distance(startPosition, frame.position) > swipeThreshold;
    }
    const bool moveThisFrame = isDragging || frame.released;
    if (moveThisFrame && frame.position != previousPosition) {
        // Screen y grows downward; the board follows the pointer's travel, whatever the frame time.
        const engine::Vector2 delta = frame.position - previousPosition;
        // Negative because the camera goes against the pointer: dragging right moves it left, so
        // the board appears to move right.
        const float k = -speed * kReferenceStep;
        engine::Transform& t = transform();
        const engine::Vector3 p = t.Position();
        t.SetPosition(Clamp({p.x + delta.x * k, p.y - delta.y * k, p.z}));
    }
    previousPosition = frame.position;
}

void CameraSwipe::MoveToMiddleBottom(std::function<void()> onComplete) {
    dragEnabled = false;
    const engine::Vector3 p = transform().Position();
    engine::Tween::Move(transform(), {0, minBounds.y, p.z}, 1.0f)
        .SetEase(engine::Ease::OutQuart)
        .OnComplete([this, onComplete = std::move(onComplete)] {
            // Dragging is back on before the callback, so a callback that switches it off has the
            // last word.
            dragEnabled = true;
            if (onComplete) onComplete();
        });
}

void CameraSwipe::FocusPosition(engine::Vector3 position) {
    dragEnabled = false;
    const engine::Vector3 p = transform().Position();
    // The target is clamped first, so focusing on a piece near the edge stops at the bounds.
    engine::Tween::Move(transform(), Clamp({position.x, position.y, p.z}), 1.0f)
        .SetEase(engine::Ease::OutQuart)
        .OnComplete([this] { dragEnabled = true; });
}

}  // namespace glasspin
