/*
 * Plays the animator state that suits the popup's type and leaves the hiding itself to a delayed
 * call. A close starts a hide state and schedules HidePopup by name; HidePopup deactivates the
 * object and, when `_destroy` is set, schedules the destroy in turn. ShowPopup cancels both
 * pending calls first, so a popup shown again during its closing delay stays up.
 */
#include "game/core/popup_controller.hpp"

#include "engine/audio/haptics.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/vibration_manager.hpp"

namespace BaseGame {
namespace {

void Feedback(glasspin::SoundId sound) {
    glasspin::AudioManager::Ins()->PlaySound(sound, 100);
    glasspin::VibrationManager::Ins()->Vibrate(engine::HapticImpact::Medium);
}

}  // namespace

// An animator set beforehand is kept. The names registered here must match the strings given to
// Invoke, CancelInvoke and IsInvoking exactly.
void PopupController::Awake() {
    if (!_anim) _anim = GetComponent<engine::Animator>();
    if (_anim) _anim->updateMode = _updateMode;
    RegisterInvoke("HidePopup", [this] { HidePopup(); });
    RegisterInvoke("DestroyPopup", [this] { engine::Object::Destroy(gameObject()); });
}

engine::Routine PopupController::OpenFeedbackAfter(float seconds) {
    co_await engine::RealSeconds(seconds);
    Feedback(glasspin::SoundId::PopupOpen);
}

void PopupController::PlayState(const std::string& state) {
    if (_anim) _anim->Play(state, 0.0f);
}

void PopupController::ShowPopup() {
    // A close just before must not hide (or destroy) the popup being shown again.
    CancelInvoke("HidePopup");
    CancelInvoke("DestroyPopup");
    gameObject()->SetActive(true);
    // Without an animator the popup just appears: no state, no sound, no haptic.
    if (!_anim) return;
    switch (curPopupType) {
        case PoopupType::PopupScaleHeight: PlayState(SHOW_POPUP_ScaleHeight); break;
        case PoopupType::PopupBottom: PlayState(SHOW_POPUP_BOTTOM); break;
        case PoopupType::PopupLeft: PlayState(SHOW_POPUP_LEFT); break;
        case PoopupType::PopupRight: PlayState(SHOW_POPUP_RIGHT); break;
        case PoopupType::PopupCenter:
        case PoopupType::PopupFullScene: PlayState(SHOW_POPUP); break;
        case PoopupType::NoAnim: break;
    }
    // Two shows within 0.1 s give one sound, timed from the second.
    StopRoutine(openFeedback_);
    openFeedback_ = StartRoutine(OpenFeedbackAfter(kOpenFeedbackDelay));
}

// Replaces a pending hide, so the latest close sets the time: ClosePopupFade called 0.05 s after
// ClosePopup hides the popup 0.25 s after the fade call.
void PopupController::ScheduleHide(float delay) {
    CancelInvoke("HidePopup");
    Invoke("HidePopup", delay);
}

void PopupController::ClosePopup() {
    Feedback(glasspin::SoundId::Click);
    if (_anim) {
        switch (curPopupType) {
            case PoopupType::PopupFullScene: PlayState(HIDE_POPUP); break;
            case PoopupType::PopupScaleHeight: PlayState(HIDE_POPUP_ScaleHeight); break;
            case PoopupType::PopupBottom: PlayState(HIDE_POPUP_BOTTOM); break;
            case PoopupType::PopupLeft: PlayState(HIDE_POPUP_LEFT); break;
            case PoopupType::PopupRight: PlayState(HIDE_POPUP_RIGHT); break;
            case PoopupType::PopupCenter:
            case PoopupType::NoAnim: HidePopup(); break;
        }
    }
    ScheduleHide(kCloseDelay);
}

void PopupController::ClosePopupFade() {
    PlayState(HIDE_POPUP_FADE);
    ScheduleHide(kFadeCloseDelay);
}

void PopupController::ClosePopup(int /*hideBlackFilter*/) {
    PlayState(curPopupType == PoopupType::PopupCenter ? HIDE_POPUP : HIDE_POPUP_ScaleHeight);
    ScheduleHide(kCloseAllDelay);
}

void PopupController::HidePopup() {
    if (IsDestroyed() || gameObject()->IsDestroyPending()) return;
    // Hiding twice (a close that hid at once, then its delayed hide) deactivates once and
    // schedules one destroy.
    const bool wasShown = gameObject()->ActiveSelf();
    gameObject()->SetActive(false);
    // With `_destroy` set, a PopupLeft closed at 0 s hides at 0.1 s and is destroyed at 0.6 s.
    if (_destroy && wasShown && !IsInvoking("DestroyPopup")) Invoke("DestroyPopup", kDestroyDelay);
}

}  // namespace BaseGame
