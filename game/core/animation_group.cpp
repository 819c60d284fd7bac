/*
 * Runs the steps from a coroutine that locks the canvas group, starts each step after its interval
 * and unlocks the group at the end. Prepare is separate from Play, so a caller can set the
 * starting pose earlier; OnEnable does both when isPlayOnEnable is set.
 */
#include "game/core/animation_group.hpp"

#include <utility>

#include "engine/ui/canvas_group.hpp"

namespace glasspin {

void AnimationGroup::Awake() {
    if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
}

void AnimationGroup::OnEnable() {
    if (!isPlayOnEnable) return;
    Prepare();
    Play();
}

void AnimationGroup::OnDisable() {
    // Cut short, the group must not be left locked.
    if (sequence_.IsRunning()) {
        StopRoutine(sequence_);
        SetInteractable(true);
    }
}

void AnimationGroup::Prepare() {
    for (auto& step : animations)
        if (step) step->Prepare();
}

void AnimationGroup::Play(std::function<void()> onComplete) {
    // Stopping the old run also drops its onComplete, which is then never called.
    StopRoutine(sequence_);
    sequence_ = StartRoutine(Sequence(this, std::move(onComplete)));
}

void AnimationGroup::SetInteractable(bool interactable) {
    if (canvasGroup) canvasGroup->interactable = interactable;
}

engine::Routine AnimationGroup::Sequence(AnimationGroup* self, std::function<void()> onComplete) {
    self->SetInteractable(false);
    AnimationBase* last = nullptr;
    for (std::size_t i = 0; i < self->animations.size(); ++i) {
        AnimationBase* step = self->animations[i].get();
        if (!step) continue;
        // Intervals add up: two steps with the defaults start at 0.25 s and 0.5 s, and the group
        // unlocks at 1.0 s.
        if (step->Interval() > 0) co_await engine::Seconds(step->Interval());
        step->Play();
        last = step;
    }
    if (last && last->Duration() > 0) co_await engine::Seconds(last->Duration());
    // Unlocked before the callback, so whatever the callback does to the group is not undone here.
    self->SetInteractable(true);
    if (onComplete) onComplete();
}

}  // namespace glasspin
