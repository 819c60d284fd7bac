#pragma once
// The introduction of a booster, shown once on its unlock level. "Get it" tells the opener
// (GetItClicked) and closes; every close, by any road, ends 0.25 s later and marks the booster
// introduced, once however often it is asked for.
#include "engine/core/routine.hpp"
#include "game/core/event.hpp"
#include "game/core/popup_base.hpp"

namespace glasspin {

class PopupIntroduceBooster : public PopupBase {
public:
    static constexpr float kCloseDelay = 0.25f;

    Event<> GetItClicked;

    void Open(const std::any& args) override;
    void Close() override;
    virtual void FinishIntroduce() = 0;
    void OnClickGetIt();

    bool IsClosePending() const { return closePending; }

private:
    void FinishClose();

    bool closePending = false;
    engine::RoutineHandle closeTask;
};

class PopupIntroduceExtraHole : public PopupIntroduceBooster {
public:
    void FinishIntroduce() override;
};
class PopupIntroduceBreakGlass : public PopupIntroduceBooster {
public:
    void FinishIntroduce() override;
};
class PopupIntroduceDualBox : public PopupIntroduceBooster {
public:
    void FinishIntroduce() override;
};
class PopupIntroduceFreezeTime : public PopupIntroduceBooster {
public:
    void FinishIntroduce() override;
};
class PopupIntroduceMagnet : public PopupIntroduceBooster {
public:
    void FinishIntroduce() override;
};

}  // namespace glasspin
