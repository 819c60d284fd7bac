#pragma once
// The hammer button. A use arms a tap mode: screw taps are blocked, the other buttons shrink
// away, and the next tap on a glass plate breaks it and spends one hammer. A tap on a plate that
// cannot break (one already falling) changes nothing; a tap on empty space disarms without
// spending; taps over the UI are left to the UI.
#include <string_view>

#include "engine/core/handle.hpp"
#include "game/screw/button_booster_base.hpp"

namespace engine {
class Animator;
class Collider;
}  // namespace engine

namespace glasspin {

class Glass;

class ButtonBreakGlass : public ButtonBoosterBase {
public:
    enum class Animation { None = -1, Execute = 0, Terminate = 1, Highlight = 2, Idle = 3 };
    static constexpr float kRayLength = 1000.0f;

    engine::Handle<engine::Animator> animator;
    int glassLayer = 0;
    Event<> OnExecuted;
    Event<> OnTerminated;
    bool isExecuting = false;
    int uiLayer = 0;
    Animation currentAnimation = Animation::None;

    bool IsIntroduceFinished() const override;
    int GetAmount() const override;
    int GetUnlockLevel() const override;
    PopupId GetPopupIntroduceId() const override { return PopupId::IntroduceBreakGlass; }
    PopupId GetPopupUseId() const override { return PopupId::UseBreakGlass; }
    PopupId GetPopupMoreId() const override { return PopupId::MoreBreakGlass; }
    // Arms the tap mode.
    void ExecuteBooster() override;

    void OnClickTerminate();
    void SetHighlight(bool on);
    void UnblockInput();
    // Arms the tap mode without looking at the count (debug tools).
    void UsedByCheat();

    // The plate a tap mode's ray hit through `collider` breaks: it is live, still held by a screw
    // and not already under the hammer's swing. None when it cannot.
    static Glass* BreakableGlass(const engine::Collider* collider);
    static std::string_view TriggerName(Animation animation);

protected:
    void Start() override;
    void Update() override;
    Event<>& AmountChanged() const override;
    bool TakesTap() const override { return !isExecuting; }

private:
    void TerminateBooster();
    void ChangeAnimation(Animation next);
};

}  // namespace glasspin
