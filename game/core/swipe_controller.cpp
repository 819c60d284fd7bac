/*
 * Arrow presses and drags both end in Next or Prev, which change currentPage and targetPos
 * together, and MovePage then tweens the strip there and refreshes dots and arrows. With the
 * default values page 3 rests at -400 - 2 * 1080 = -2560.
 */
#include "game/core/swipe_controller.hpp"

#include <cmath>

#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_tween.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/vibration_manager.hpp"

namespace glasspin {

void SwipeController::Awake() { ResetSwipe(); }

// Dots and arrows are set up after the component is added; show them right once they are.
void SwipeController::Start() {
    UpdateDot();
    UpdateArrowButton();
}

// Resets the state only; the strip itself moves at the next MovePage.
void SwipeController::ResetSwipe() {
    currentPage = 1;
    targetPos = {-400, 0, 0};
    // Screen pixels, to match the pointer positions compared in OnEndDrag: 216 on a screen 1080
    // wide.
    dragThreshold = 0.2f * engine::Ui::ScreenSize().x;
    UpdateDot();
    UpdateArrowButton();
}

void SwipeController::Feedback() {
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    VibrationManager::Ins()->Vibrate(engine::HapticImpact::Medium);
}

void SwipeController::Next() {
    // Comes before the range check, so a press on the last page still clicks and vibrates.
    Feedback();
    if (currentPage >= maxPage) return;
    ++currentPage;
    targetPos += pageStep;
    MovePage();
}

void SwipeController::Prev() {
    Feedback();
    if (currentPage <= 1) return;
    --currentPage;
    targetPos -= pageStep;
    MovePage();
}

void SwipeController::MovePage() {
    // Two live tweens would both write the strip's position.
    move_.Kill();
    if (levelPagesRect)
        move_ = engine::UiTween::AnchorPos(levelPagesRect, {targetPos.x, targetPos.y}, tweenTime).SetEase(tweenType);
    UpdateDot();
    UpdateArrowButton();
}

void SwipeController::UpdateDot() {
    for (std::size_t i = 0; i < dotImages.size(); ++i) {
        engine::Image* dot = dotImages[i];
        if (!dot) continue;
        // Dots count from 0 and pages from 1, so dotImages[0] is lit on page 1.
        dot->sprite = static_cast<int>(i) + 1 == currentPage ? dotOpen : dotClose;
        dot->SetNativeSize();
    }
}

void SwipeController::UpdateArrowButton() {
    if (prevBtn) prevBtn->interactable = currentPage != 1;
    if (nextBtn) nextBtn->interactable = currentPage != maxPage;
}

// Stops the settling tween, which would otherwise pull against the finger.
void SwipeController::OnBeginDrag(engine::PointerEventData&) { move_.Kill(); }

void SwipeController::OnDrag(engine::PointerEventData& e) {
    if (!levelPagesRect) return;
    engine::Canvas* canvas = levelPagesRect->RootCanvas();
    // Pointer deltas are divided by the canvas scale: at factor 2, a 30 pixel move shifts the
    // strip 15 units. A missing canvas or a zero factor counts as 1, which avoids dividing by
    // zero.
    const float scale = canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1.0f;
    engine::Vector2 p = levelPagesRect->AnchoredPosition();
    levelPagesRect->SetAnchoredPosition({p.x + e.delta.x / scale, p.y});
}

void SwipeController::OnEndDrag(engine::PointerEventData& e) {
    const float dx = e.position.x - e.pressPosition.x;
    const int page = currentPage;
    if (std::fabs(dx) > dragThreshold) {
        // Dragging right brings in the page on the left.
        if (dx > 0) Prev();
        else Next();
    }
    // A short drag, or a long one past the first or last page, settles back where it was.
    if (currentPage == page) MovePage();
}

}  // namespace glasspin
