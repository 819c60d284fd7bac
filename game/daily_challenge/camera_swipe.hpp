#pragma once
// Drag to pan the board camera, and the drag-or-tap test the board asks at the end of a release
// frame. A press and a release in one frame make a tap; the pan follows the pointer's travel,
// not the frame time.
#include <functional>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/tween/tween.hpp"

namespace engine {
class Camera;
}

namespace glasspin {

class CameraSwipe final : public engine::Component {
public:
    // Pan per pixel of pointer travel, in world units, is speed x kReferenceStep (the frame the
    // speed was tuned at): 0.5 x 0.75 / 60 on a phone.
    static constexpr float kReferenceStep = 1.0f / 60.0f;
    float speed = 0.5f;
    float mobileModifier = 0.75f;
    engine::Vector2 maxBounds{1.0f, 1.5f};
    engine::Vector2 minBounds{-1.0f, -1.5f};
    float swipeThreshold = 20.0f;  // screen pixels

    // One frame of the primary pointer: what the component reads from the input each frame.
    struct PointerFrame {
        bool pressed = false;   // went down this frame, not over UI
        bool released = false;  // went up (or was cancelled) this frame
        engine::Vector2 position;  // screen pixels, y down
    };

    bool IsDragged() const { return isDragged; }
    bool IsDragging() const { return isDragging; }
    // Runs the drag logic for one frame of pointer input (Update feeds it the real input).
    void Step(const PointerFrame& frame);
    void Init(engine::Vector2 size);
    void MoveToMiddleBottom(std::function<void()> onComplete = {});
    void FocusPosition(engine::Vector3 position);
    bool DragEnabled() const { return dragEnabled; }

    // Whether the UI under the pointer should keep a press from starting a drag; the scene sets it.
    std::function<bool()> isPointerOverUI;

protected:
    void Awake() override;
    void Update() override;

private:
    engine::Vector3 Clamp(engine::Vector3 p) const;
    bool isDragging = false;
    bool isDragged = false;
    bool dragEnabled = true;
    engine::Vector2 previousPosition;
    engine::Vector2 startPosition;
};

}  // namespace glasspin
