#pragma once
// The curtain drawn over a scene switch. Its animator has the clips "Close" and "Open", started by
// the triggers of the same names; the curtain object is active only from a close to the next open.
#include <functional>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace engine {
class Animator;
}

namespace glasspin {

class SceneTransition : public engine::Component {
public:
    engine::Animator* animator = nullptr;
    engine::GameObject* animatedObject = nullptr;
    float waitClose = 0.0f;
    float waitOpen = 0.0f;

    engine::RoutineHandle Close(std::function<void()> onComplete = {});
    engine::RoutineHandle Open(std::function<void()> onComplete = {});
    // The close as a step another routine can await.
    engine::Routine CloseRoutine(std::function<void()> onComplete = {});

    // Makes the loading scene's curtain, a full-screen canvas above everything else, and its
    // transition on `owner`.
    static SceneTransition* Create(engine::GameObject* owner);

protected:
    void Awake() override;

private:
    static engine::Routine OpenRoutine(SceneTransition* self, std::function<void()> onComplete);
};

}  // namespace glasspin
