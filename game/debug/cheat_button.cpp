/*
 * Turns pointer events into either a click or a drag of the floating button. A drag stops the
 * running snap and fade, follows the pointer in canvas coordinates, and on release starts a slide
 * to the nearest edge. Each of the two routines has its own handle and is stopped before it is
 * started again, so two slides or two fades never compete.
 */
#include "game/debug/cheat_button.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/debug/cheat_console.hpp"

namespace glasspin {

using engine::Vector2;

// The limits keep the whole button inside the margin. A 124 unit button at (-600, -380) on a 1080
// x 1920 canvas has limits 468 and 888; the left edge is 132 away and the bottom 508, so it snaps
// to (-468, -380). A tie goes to the side edge, and the other coordinate is clamped only when it
// is past its limit.
Vector2 CheatButton::FindSnapPosition(Vector2 at, Vector2 button, Vector2 canvas) {
    const float lx = (canvas.x - button.x) / 2 - kEdgeMargin;
    const float ly = (canvas.y - button.y) / 2 - kEdgeMargin;
    const float ex = at.x < 0 ? -lx : lx;
    const float ey = at.y < 0 ? -ly : ly;
    if (std::abs(ex - at.x) <= std::abs(ey - at.y)) return {ex, std::abs(at.y) > ly ? ey : at.y};
    return {std::abs(at.x) > lx ? ex : at.x, ey};
}

float CheatButton::Alpha() const {
    const engine::CanvasGroup* group = canvasGroup.Get();
    return group ? group->alpha : 1.0f;
}

void CheatButton::Start() {
    engine::Button::Start();
    if (cheatConsole && cheatConsole->IsHideButton()) StartFade();
}

void CheatButton::OnPointerUp(engine::PointerEventData& e) {
    engine::Button::OnPointerUp(e);
    // This relies on the release arriving before OnEndDrag clears the flag; in the other order a
    // drag would also click.
    if (!isDragging) Click();
}

void CheatButton::OnBeginDrag(engine::PointerEventData& e) {
    // A slide still running would pull the button away from the pointer, and a fade would dim it
    // in the hand.
    StopMoveAndFade();
    isDragging = true;
    if (engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = 1;
    FollowPointer(e.position);
}

void CheatButton::OnDrag(engine::PointerEventData& e) {
    if (isDragging) FollowPointer(e.position);
}

void CheatButton::OnEndDrag(engine::PointerEventData&) {
    isDragging = false;
    SnapToEdge();
}

void CheatButton::FollowPointer(Vector2 screen) {
    const engine::RectTransform* canvas = canvasRect.Get();
    Vector2 local;
    if (canvas && canvas->ScreenPointToLocal(screen, local)) rectTransform()->SetAnchoredPosition(local);
}

void CheatButton::SnapToEdge() {
    const engine::RectTransform* canvas = canvasRect.Get();
    if (!canvas) return;
    engine::RectTransform* self = rectTransform();
    StopRoutine(moveRoutine);
    moveRoutine = StartRoutine(MoveTo(FindSnapPosition(self->AnchoredPosition(), self->Size(), canvas->Size())));
    if (cheatConsole && cheatConsole->IsHideButton()) StartFade();
}

void CheatButton::ShowButtonTemporarily() {
    StopRoutine(fadeRoutine);
    if (engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = 1;
    StartFade();
}

void CheatButton::StopMoveAndFade() {
    StopRoutine(moveRoutine);
    StopRoutine(fadeRoutine);
}

void CheatButton::StartFade() {
    StopRoutine(fadeRoutine);
    fadeRoutine = StartRoutine(Fade());
}

// Each step is measured from the starting point, and t is capped at 1, so the last step lands
// exactly on the target however long the frame was.
engine::Routine CheatButton::MoveTo(Vector2 target) {
    engine::RectTransform* self = rectTransform();
    const Vector2 from = self->AnchoredPosition();
    float t = 0;
    while (t < 1) {
        t = std::min(1.0f, t + kMoveRate * engine::Time::unscaledDeltaTime());
        self->SetAnchoredPosition(from + (target - from) * t);
        if (t < 1) co_await engine::NextFrame();
    }
}

engine::Routine CheatButton::Fade() {
    co_await engine::Seconds(kFadeDelay);
    float t = 0;
    while (t < 1) {
        t = std::min(1.0f, t + kFadeRate * engine::Time::unscaledDeltaTime());
        if (engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = 1 - t;
        if (t < 1) co_await engine::NextFrame();
    }
}

}  // namespace glasspin
