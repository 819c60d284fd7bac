/*
 * Builds a fading curtain and runs its closing and opening. Create assembles the canvas, the
 * animator and the transition component, and copies the clip lengths into the waits. Closing and
 * opening each fire an animator trigger and then sleep for the stored length; they do not watch
 * the animator's state, so the waits must match the clips. The component sits on the owner, apart
 * from the curtain object it switches on and off.
 */
#include "game/core/scene_transition.hpp"

#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/anim/ui_animation_bindings.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/core/persistent_object.hpp"

namespace glasspin {
namespace {

// Serves as state length and as last key time, so a fade reaches its end value just as its state
// ends.
constexpr float kCurtainSeconds = 0.35f;
constexpr int kCurtainSortingOrder = 1000;

std::shared_ptr<const engine::AnimatorController> CurtainController() {
    using engine::TrackProperty;
    // The cycle is Idle, Close, Closed, Open and back to Idle, with alpha going from 0 to 1 and
    // later from 1 to 0. "Close" is also accepted from any state, so a new switch can interrupt an
    // opening curtain; "Open" has a transition only from Closed.
    return engine::AnimatorController::Builder("Curtain")
        .State("Idle", 0)
        .OnTrigger("Close", "Close")
        .State("Close", kCurtainSeconds)
        .Track("", TrackProperty::Alpha)
        .Key(0, 0.0f)
        .Key(kCurtainSeconds, 1.0f)
        .OnEnd("Closed")
        .State("Closed", 0)
        .OnTrigger("Open", "Open")
        .State("Open", kCurtainSeconds)
        .Track("", TrackProperty::Alpha)
        .Key(0, 1.0f)
        .Key(kCurtainSeconds, 0.0f)
        .OnEnd("Idle")
        .AnyState("Close", "Close")
        .Build();
}

}  // namespace

void SceneTransition::Awake() {
    // Serves a component whose animator is already set; during Create it is still null here and
    // the waits stay 0.
    if (animator) {
        waitClose = animator->ClipLength("Close");
        waitOpen = animator->ClipLength("Open");
    }
    if (animatedObject) animatedObject->SetActive(false);
}

engine::Routine SceneTransition::CloseRoutine(std::function<void()> onComplete) {
    // The animator sits on this object in the curtain Create builds, so it is switched on before
    // the trigger is set. It stays on after the close to cover the scene change.
    if (animatedObject) animatedObject->SetActive(true);
    if (animator) animator->SetTrigger("Close");
    co_await engine::Seconds(waitClose);
    if (onComplete) onComplete();
}

engine::RoutineHandle SceneTransition::Close(std::function<void()> onComplete) {
    return StartRoutine(CloseRoutine(std::move(onComplete)));
}

engine::Routine SceneTransition::OpenRoutine(SceneTransition* self, std::function<void()> onComplete) {
    if (self->animator) self->animator->SetTrigger("Open");
    co_await engine::Seconds(self->waitOpen);
    // The callback runs after the fade but before the curtain object is switched off.
    if (onComplete) onComplete();
    if (self->animatedObject) self->animatedObject->SetActive(false);
}

engine::RoutineHandle SceneTransition::Open(std::function<void()> onComplete) {
    return StartRoutine(OpenRoutine(this, std::move(onComplete)));
}

SceneTransition* SceneTransition::Create(engine::GameObject* owner) {
    engine::UiAnimationBindings::Install();
    engine::Canvas* canvas = engine::UiFactory::CreateCanvas("Curtain", kCurtainSortingOrder);
    engine::GameObject* curtain = canvas->gameObject();
    // Its own root, kept like the loader, so the transition can switch it off without stopping itself.
    curtain->AddComponent<PersistentObject>();
    // One group alpha lets the cover and the logo fade together.
    curtain->AddComponent<engine::CanvasGroup>();
    engine::Image* cover = engine::UiFactory::CreateImage(curtain, "Cover", engine::Color::Hex(0x3A3587));
    cover->rectTransform()->Stretch();
    cover->SetGradient(engine::Color::Hex(0x2B2D6E), engine::Color::Hex(0x4B3F9E));
    // The cover swallows taps while a switch is under way.
    cover->raycastTarget = true;
    engine::Image* logo = engine::UiFactory::CreateSprite(curtain, "booster_extra_hole", {220, 220});
    logo->rectTransform()->Place(engine::Anchor::Center, {0, 0}, {220, 220});

    auto* animator = curtain->AddComponent<engine::Animator>(CurtainController());
    auto* transition = owner->AddComponent<SceneTransition>();
    // Awake ran when the component was added; set the parts and read the clips now.
    transition->animator = animator;
    transition->animatedObject = curtain;
    // Left at 0, the waits would let a close report completion before the 0.35 s fade had played.
    transition->waitClose = animator->ClipLength("Close");
    transition->waitOpen = animator->ClipLength("Open");
    // Starts hidden; CloseRoutine is what switches it on.
    curtain->SetActive(false);
    return transition;
}

}  // namespace glasspin
