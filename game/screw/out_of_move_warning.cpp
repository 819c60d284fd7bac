/*
 * Counts down to the lose popup while the banner's object is active. OnEnable restarts the
 * countdown, the slide and a repeating board check; Update spends the time, and either Update or
 * the check ends the showing through Hide, which deactivates the object.
 */
#include "game/screw/out_of_move_warning.hpp"

#include "engine/core/engine.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_tween.hpp"
#include "game/core/ui_manager.hpp"
#include "game/screw/game_screen.hpp"

namespace glasspin {

namespace {
constexpr const char* kCheck = "CheckOutOfMoveRepeatly";
}

void OutOfMoveWarning::Awake() {
    rect = engine::HandleOf(GetComponent<engine::RectTransform>());
    RegisterInvoke(kCheck, [this] { CheckOutOfMoveRepeatly(); });
}

void OutOfMoveWarning::OnEnable() {
    // Clears older checks first, so one repeating check runs per showing.
    CancelInvoke();
    current_loseCD = static_cast<float>(loseCD);
    if (engine::RectTransform* banner = rect.Get()) {
        // Anchored on the screen's centre line: x 0 is half the screen width.
        banner->SetAnchoredPosition({kHiddenX, banner->AnchoredPosition().y});
        slide = engine::UiTween::AnchorPosX(banner, 0.0f, kSlideSeconds);
    }
    InvokeRepeating(kCheck, kCheckSeconds, kCheckSeconds);
}

void OutOfMoveWarning::OnDisable() {
    slide.Kill();
    CancelInvoke();
}

void OutOfMoveWarning::Update() {
    // A decided level needs no warning, and must never lose over a win.
    if (BoardLink::Current().IsEndGame()) {
        Hide();
        return;
    }
    // Tested before time is subtracted, so a loseCD of 0 loses on the first Update of an undecided
    // level.
    if (current_loseCD <= 0) {
        GameScreen::Current().Open_PopupLose(LoseType::out_of_move);
        Hide();
        return;
    }
    if (!UIManager::Ins()->HasOpenPopup()) current_loseCD -= engine::Time::deltaTime();
}

void OutOfMoveWarning::CheckOutOfMoveRepeatly() {
    lastCensus = BoardLink::Current().CountScrews();
    // An empty board (total 0) does not count as trapped, so the banner withdraws there too.
    const bool trapHeld = lastCensus.total > 0 && lastCensus.free == 0 && lastCensus.blockedByGlass == 0;
    if (!trapHeld) Hide();
}

void OutOfMoveWarning::Hide() {
    CancelInvoke();
    gameObject()->SetActive(false);
}

}  // namespace glasspin
