#pragma once
// Plays authored steps one after another by their start times (their tweens overlap freely),
// with its canvas group not interactable until the last step's tween has had its time.
//
//   auto* intro = panel->AddComponent<AnimationGroup>();
//   auto fade = std::make_unique<FadeCanvasGroup>();
//   fade->canvasGroup = group;
//   intro->animations.push_back(std::move(fade));
//   intro->Prepare();
//   intro->Play([] { ShowHint(); });
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "game/core/animation_base.hpp"

namespace engine {
class CanvasGroup;
}

namespace glasspin {

class AnimationGroup : public engine::Component {
public:
    bool isPlayOnEnable = false;
    // The one on its own object unless set.
    engine::CanvasGroup* canvasGroup = nullptr;
    std::vector<std::unique_ptr<AnimationBase>> animations;

    void Prepare();
    // Restarts the sequence when it is already playing; `onComplete` may be empty.
    void Play(std::function<void()> onComplete = {});
    bool IsPlaying() const { return sequence_.IsRunning(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static engine::Routine Sequence(AnimationGroup* self, std::function<void()> onComplete);
    void SetInteractable(bool interactable);

    engine::RoutineHandle sequence_;
};

}  // namespace glasspin
