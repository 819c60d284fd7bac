#pragma once
// The console's floating button: a tap opens the cheat panel, a drag carries it anywhere and
// lets it snap 10 units inside the nearest edge of the canvas; with the console's isHideButton it
// fades out half a second after it was last used (it still takes taps where it stands).
#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace glasspin {

class CheatConsole;

class CheatButton final : public engine::Button,
                          public engine::BeginDragHandler,
                          public engine::DragHandler,
                          public engine::EndDragHandler {
public:
    static constexpr float kEdgeMargin = 10.0f;
    static constexpr float kMoveRate = 10.0f;  // fraction per real second: a 0.1 s snap
    static constexpr float kFadeDelay = 0.5f;  // game seconds before the fade starts
    static constexpr float kFadeRate = 2.0f;   // fraction per real second: a 0.5 s fade

    engine::Handle<engine::RectTransform> canvasRect;
    engine::Handle<engine::CanvasGroup> canvasGroup;
    CheatConsole* cheatConsole = nullptr;

    bool IsDragging() const { return isDragging; }
    float Alpha() const;
    // Where a button of `button` size at `at` snaps to: 10 units inside the nearest edge of a
    // `canvas` (anchored coordinates, origin at the centre).
    static engine::Vector2 FindSnapPosition(engine::Vector2 at, engine::Vector2 button, engine::Vector2 canvas);
    void SnapToEdge();
    void ShowButtonTemporarily();

    // A release without a drag in progress is the click; the one that ends a drag is not.
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerClick(engine::PointerEventData&) override {}
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnEndDrag(engine::PointerEventData& e) override;

protected:
    void Start() override;

private:
    void StopMoveAndFade();
    void StartFade();
    void FollowPointer(engine::Vector2 screen);
    engine::Routine MoveTo(engine::Vector2 target);
    engine::Routine Fade();

    bool isDragging = false;
    engine::RoutineHandle moveRoutine;
    engine::RoutineHandle fadeRoutine;
};

}  // namespace glasspin
