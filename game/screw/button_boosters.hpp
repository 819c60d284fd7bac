#pragma once
// The extra-hole, double-toolbox, freeze-time and magnet buttons. While the hammer's tap mode is
// armed they shrink out of the way, and grow back when it ends.
#include "engine/core/handle.hpp"
#include "game/screw/button_booster_base.hpp"

namespace glasspin {

class Timer;

class ShrinkingBoosterButton : public ButtonBoosterBase {
public:
    float tweenDuration = 0.2f;
    engine::Handle<engine::RectTransform> myTransform;

    void OnBreakGlassExecuted();
    void OnBreakGlassTerminated();

protected:
    void Awake() override;
};

class ButtonExtraHole : public ShrinkingBoosterButton {
public:
    bool IsIntroduceFinished() const override;
    int GetAmount() const override;
    int GetUnlockLevel() const override;
    PopupId GetPopupIntroduceId() const override { return PopupId::IntroduceExtraHole; }
    PopupId GetPopupUseId() const override { return PopupId::UseExtraHole; }
    PopupId GetPopupMoreId() const override { return PopupId::MoreExtraHole; }
    // Opens the next extra board hole; spends one only when a hole opened.
    void ExecuteBooster() override;
    // Never enabled again within a level once disabled.
    void Enable() override {}

protected:
    Event<>& AmountChanged() const override;
    bool TakesTap() const override { return isEnable; }
};

class ButtonDualBox : public ShrinkingBoosterButton {
public:
    bool IsIntroduceFinished() const override;
    int GetAmount() const override;
    int GetUnlockLevel() const override;
    PopupId GetPopupIntroduceId() const override { return PopupId::IntroduceDualBox; }
    PopupId GetPopupUseId() const override { return PopupId::UseDualBox; }
    PopupId GetPopupMoreId() const override { return PopupId::MoreDualBox; }
    // Brings the second box; nothing is spent when the current box is full or no pair came.
    void ExecuteBooster() override;

protected:
    Event<>& AmountChanged() const override;
    bool TakesTap() const override { return isEnable; }
};

class ButtonFreezeTime : public ShrinkingBoosterButton {
public:
    engine::Handle<Timer> timer;

    bool IsIntroduceFinished() const override;
    int GetAmount() const override;
    int GetUnlockLevel() const override;
    PopupId GetPopupIntroduceId() const override { return PopupId::IntroduceFreezeTime; }
    PopupId GetPopupUseId() const override { return PopupId::UseFreezeTime; }
    PopupId GetPopupMoreId() const override { return PopupId::MoreFreezeTime; }
    // Stops the countdown; the button stays disabled until the freeze ends.
    void ExecuteBooster() override;

protected:
    Event<>& AmountChanged() const override;
    bool TakesTap() const override { return isEnable; }
};

class ButtonMagnet : public ShrinkingBoosterButton {
public:
    bool IsIntroduceFinished() const override;
    int GetAmount() const override;
    int GetUnlockLevel() const override;
    PopupId GetPopupIntroduceId() const override { return PopupId::IntroduceMagnet; }
    PopupId GetPopupUseId() const override { return PopupId::UseMagnet; }
    PopupId GetPopupMoreId() const override { return PopupId::MoreMagnet; }
    // The play core picks the screw and spends the magnet when it pulls one.
    void ExecuteBooster() override;

protected:
    Event<>& AmountChanged() const override;
};

}  // namespace glasspin
