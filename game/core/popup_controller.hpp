#pragma once
// Shows and hides a popup of the framework's host layer by playing named animator states chosen
// by its PoopupType, with the open and close sounds and a haptic. These popups are not counted by
// UIManager: they pause neither board taps nor countdowns.
//
//   auto* pass = VornPlugins::InGamePopupController::CreateNewInstance<BattlePassPopup>();
//   if (pass) pass->GetComponent<BaseGame::PopupController>()->ShowPopup();
#include <string>

#include "engine/anim/animator.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "game/core/poopup_type.hpp"

namespace BaseGame {

class PopupController : public engine::Component {
public:
    static inline const std::string SHOW_POPUP = "ShowPopup";
    static inline const std::string HIDE_POPUP = "HidePopup";
    static inline const std::string SHOW_POPUP_ScaleHeight = "ShowPopupCenter";
    static inline const std::string HIDE_POPUP_ScaleHeight = "HidePopupCenter";
    static inline const std::string SHOW_POPUP_BOTTOM = "ShowPopupBottom";
    static inline const std::string HIDE_POPUP_BOTTOM = "HidePopupBottom";
    static inline const std::string SHOW_POPUP_LEFT = "ShowPopupLeft";
    static inline const std::string HIDE_POPUP_LEFT = "HidePopupLeft";
    static inline const std::string SHOW_POPUP_RIGHT = "ShowPopupRight";
    static inline const std::string HIDE_POPUP_RIGHT = "HidePopupRight";
    static inline const std::string HIDE_POPUP_FADE = "HidePopupFade";

    // Seconds from a close to the hide, and from the hide to the destroy (game time).
    static constexpr float kCloseDelay = 0.1f;
    static constexpr float kFadeCloseDelay = 0.25f;
    static constexpr float kCloseAllDelay = 0.5f;
    static constexpr float kDestroyDelay = 0.5f;
    // Real seconds from a show to its sound and haptic.
    static constexpr float kOpenFeedbackDelay = 0.1f;

    PopupController() = default;
    PopupController(PoopupType type, bool destroyAfterHide,
                    engine::AnimatorUpdateMode updateMode = engine::AnimatorUpdateMode::UnscaledTime)
        : _destroy(destroyAfterHide), curPopupType(type), _updateMode(updateMode) {}

    engine::Animator* _anim = nullptr;
    bool _destroy = false;
    PoopupType curPopupType = PoopupType::PopupCenter;
    engine::AnimatorUpdateMode _updateMode = engine::AnimatorUpdateMode::UnscaledTime;

    void ShowPopup();
    void ClosePopup();
    void ClosePopupFade();
    // The argument is not used: every type but PopupCenter leaves by "HidePopupCenter".
    void ClosePopup(int hideBlackFilter);
    void HidePopup();

    // A hide is scheduled and has not run yet.
    bool IsHidePending() const { return IsInvoking("HidePopup"); }
    bool IsDestroyPending() const { return IsInvoking("DestroyPopup"); }

protected:
    void Awake() override;

private:
    static engine::Routine OpenFeedbackAfter(float seconds);
    void PlayState(const std::string& state);
    void ScheduleHide(float delay);

    engine::RoutineHandle openFeedback_;
};

}  // namespace BaseGame
