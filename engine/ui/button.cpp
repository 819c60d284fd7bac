/*
 * Raises onClick for clicks on an interactable button and animates the transform's scale on press
 * and release.
 */
#include "engine/ui/button.hpp"

namespace engine {

void Button::Click() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&) { Click(); }

void Button::OnPressChanged(bool pressed) {
    Transform& t = transform();
    // A press during the release animation keeps the earlier rest scale; reading the half-sprung
    // one would shift the button's size with repeated presses.
    if (!scaled_) restScale_ = t.LocalScale();
    scaled_ = true;
    scaleTween_.Kill();
    // Unscaled time: buttons on a paused game (time scale 0) still answer.
    if (pressed) {
        scaleTween_ = Tween::Scale(t, restScale_ * pressedScale, pressSeconds).SetEase(Ease::OutQuad).SetUpdate(true);
    } else {
        scaleTween_ = Tween::Scale(t, restScale_, releaseSeconds)
                          .SetEase(Ease::OutBack)
                          .SetUpdate(true)
                          .OnComplete([this] { scaled_ = false; });
    }
}

// The release callback captures this, so the tween must not outlive the button.
void Button::OnDestroy() { scaleTween_.Kill(); }

}  // namespace engine
