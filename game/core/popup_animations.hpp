#pragma once
// The animator templates of BaseGame::PopupController, built in code, one per PoopupType. Each
// holds a resting state, the type's show and hide states and the three hides every type may be
// asked for ("HidePopup", "HidePopupCenter", "HidePopupFade").
//
// A popup made for them is a full-screen rect whose alpha fades the whole popup (a canvas group
// on the root) with its panel in a child named "Content", which the states scale and slide.
#include <memory>

#include "engine/anim/animator_controller.hpp"
#include "game/core/poopup_type.hpp"

namespace BaseGame {

class PopupAnimations {
public:
    static constexpr const char* kContent = "Content";
    static constexpr const char* kIdle = "Idle";
    static constexpr float kShowSeconds = 0.35f;
    // Short enough to end before the delayed hide, 0.1 s after the close.
    static constexpr float kHideSeconds = 0.1f;
    static constexpr float kFadeSeconds = 0.25f;

    // Shared by every popup of that type.
    static std::shared_ptr<const engine::AnimatorController> For(PoopupType type);
};

}  // namespace BaseGame
