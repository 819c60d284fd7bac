/*
 * Stores the resting position once in Awake and slides back to it on every enable, while a
 * CanvasGroup, added if absent, fades in from zero alpha.
 */
#include "game/core/popup_effect2.hpp"

#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_tween.hpp"

namespace glasspin {

void PopupEffect2::Awake() {
    rect_ = GetComponent<engine::RectTransform>();
    if (rect_) original = rect_->AnchoredPosition();
    group_ = gameObject()->GetOrAddComponent<engine::CanvasGroup>();
}

void PopupEffect2::OnEnable() {
    // With no RectTransform there is nothing to slide, and only the fade runs.
    if (rect_) {
        rect_->SetAnchoredPosition(rect_->AnchoredPosition() + positionTweenValue);
        move_ = engine::UiTween::AnchorPos(rect_, original, tweenDuration).SetEase(engine::Ease::OutCubic);
    }
    group_->alpha = 0.0f;
    fade_ = engine::UiTween::Fade(group_, 1.0f, tweenDuration).SetEase(engine::Ease::OutCubic);
}

void PopupEffect2::OnDisable() {
    move_.Kill();
    fade_.Kill();
}

}  // namespace glasspin
