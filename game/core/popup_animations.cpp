/*
 * Builds an animator template for a popup type on first request and shares it afterwards. For
 * installs the UI bindings and looks in its table; Build fills a missing entry with the resting
 * state, the type's own states and the common hides. Small helpers write these states, combining
 * an alpha track for the whole popup with a scale or position track for the content child.
 */
#include "game/core/popup_animations.hpp"

#include <array>
#include <string>

#include "engine/anim/ui_animation_bindings.hpp"
#include "game/core/popup_controller.hpp"

namespace BaseGame {
namespace {

using engine::AnimatorController;
using engine::Ease;
using engine::TrackProperty;
using engine::Vector3;

// Off-screen distances in canvas units: a 1080x1920 reference canvas.
constexpr float kSlideX = 1200.0f;
// Both distances exceed the canvas, 1200 against 1080 and 2000 against 1920, so even a centred
// panel of full canvas size leaves the screen completely.
constexpr float kSlideY = 2000.0f;

// Alpha is full at 0.175 s, halfway through, so the overshoot of OutBack past full size is seen on
// an opaque panel.
void PopIn(AnimatorController::Builder& b) {
    const float t = PopupAnimations::kShowSeconds;
    b.State(PopupController::SHOW_POPUP, t)
        .Track("", TrackProperty::Alpha).Key(0, 0.0f).Key(t * 0.5f, 1.0f, Ease::OutQuad)
        .Track(PopupAnimations::kContent, TrackProperty::Scale)
        .Key(0, Vector3{0.6f, 0.6f, 1}).Key(t, Vector3{1, 1, 1}, Ease::OutBack);
}

void PopOut(AnimatorController::Builder& b) {
    const float t = PopupAnimations::kHideSeconds;
    b.State(PopupController::HIDE_POPUP, t)
        .Track("", TrackProperty::Alpha).Key(0, 1.0f).Key(t, 0.0f)
        .Track(PopupAnimations::kContent, TrackProperty::Scale)
        .Key(0, Vector3{1, 1, 1}).Key(t, Vector3{0.8f, 0.8f, 1}, Ease::InQuad);
}

// Only the height grows, from 0 to 1, while the width stays. Alpha is full after 0.14 s so that
// most of the stretch is visible.
void StretchIn(AnimatorController::Builder& b) {
    const float t = PopupAnimations::kShowSeconds;
    b.State(PopupController::SHOW_POPUP_ScaleHeight, t)
        .Track("", TrackProperty::Alpha).Key(0, 0.0f).Key(t * 0.4f, 1.0f)
        .Track(PopupAnimations::kContent, TrackProperty::Scale)
        .Key(0, Vector3{1, 0, 1}).Key(t, Vector3{1, 1, 1}, Ease::OutBack);
}

void StretchOut(AnimatorController::Builder& b) {
    const float t = PopupAnimations::kHideSeconds;
    b.State(PopupController::HIDE_POPUP_ScaleHeight, t)
        .Track("", TrackProperty::Alpha).Key(0, 1.0f).Key(t, 0.0f)
        .Track(PopupAnimations::kContent, TrackProperty::Scale)
        .Key(0, Vector3{1, 1, 1}).Key(t, Vector3{1, 0, 1}, Ease::InQuad);
}

// The offset is measured from the content's resting position at zero: {0, -2000, 0} starts it
// below the screen. Scale has no track here.
void SlideIn(AnimatorController::Builder& b, const std::string& state, Vector3 from) {
    const float t = PopupAnimations::kShowSeconds;
    b.State(state, t)
        .Track("", TrackProperty::Alpha).Key(0, 0.0f).Key(t * 0.5f, 1.0f)
        .Track(PopupAnimations::kContent, TrackProperty::Position).Key(0, from).Key(t, Vector3{}, Ease::OutCubic);
}

// The reverse of SlideIn: it leaves the resting position slowly and speeds up, and the popup is
// transparent on arrival.
void SlideOut(AnimatorController::Builder& b, const std::string& state, Vector3 to) {
    const float t = PopupAnimations::kHideSeconds;
    b.State(state, t)
        .Track("", TrackProperty::Alpha).Key(0, 1.0f).Key(t, 0.0f)
        .Track(PopupAnimations::kContent, TrackProperty::Position).Key(0, Vector3{}).Key(t, to, Ease::InCubic);
}

// The name carries the type's number, so PopupLeft gives "Popup4".
std::shared_ptr<const AnimatorController> Build(PoopupType type) {
    AnimatorController::Builder b("Popup" + std::to_string(static_cast<int>(type)));
    // Enabling an animator plays its default state: the resting pose, so a popup shown without
    // an animation after a fade or a slide is whole again.
    b.State(PopupAnimations::kIdle, 0)
        .Track("", TrackProperty::Alpha).Key(0, 1.0f)
        .Track(PopupAnimations::kContent, TrackProperty::Scale).Key(0, Vector3{1, 1, 1})
        .Track(PopupAnimations::kContent, TrackProperty::Position).Key(0, Vector3{});
    // The centre, full-scene and height types add just a show state here, since their hides follow
    // below. NoAnim adds nothing and keeps the resting state and the common hides.
    switch (type) {
        case PoopupType::PopupCenter:
        case PoopupType::PopupFullScene:
            PopIn(b);
            break;
        case PoopupType::PopupScaleHeight:
            StretchIn(b);
            break;
        case PoopupType::PopupBottom:
            SlideIn(b, PopupController::SHOW_POPUP_BOTTOM, {0, -kSlideY, 0});
            SlideOut(b, PopupController::HIDE_POPUP_BOTTOM, {0, -kSlideY, 0});
            break;
        case PoopupType::PopupLeft:
            SlideIn(b, PopupController::SHOW_POPUP_LEFT, {-kSlideX, 0, 0});
            SlideOut(b, PopupController::HIDE_POPUP_LEFT, {-kSlideX, 0, 0});
            break;
        case PoopupType::PopupRight:
            SlideIn(b, PopupController::SHOW_POPUP_RIGHT, {kSlideX, 0, 0});
            SlideOut(b, PopupController::HIDE_POPUP_RIGHT, {kSlideX, 0, 0});
            break;
        case PoopupType::NoAnim:
            break;
    }
    // Added after the switch so that every type has them; adding them in a case as well would
    // define the same state twice.
    PopOut(b);
    StretchOut(b);
    const float f = PopupAnimations::kFadeSeconds;
    b.State(PopupController::HIDE_POPUP_FADE, f).Track("", TrackProperty::Alpha).Key(0, 1.0f).Key(f, 0.0f);
    b.Default(PopupAnimations::kIdle);
    return b.Build();
}

}  // namespace

std::shared_ptr<const engine::AnimatorController> PopupAnimations::For(PoopupType type) {
    // The UI must teach the animator that Position means the anchored position.
    engine::UiAnimationBindings::Install();
    // Seven slots for the values 0 to 6, indexed by the type itself. A new PoopupType needs a
    // larger array, or the index runs past the end.
    static std::array<std::shared_ptr<const AnimatorController>, 7> built;
    auto& slot = built[static_cast<std::size_t>(type)];
    // Built once per type and held by the static table, so later calls return the same controller.
    if (!slot) slot = Build(type);
    return slot;
}

}  // namespace BaseGame
