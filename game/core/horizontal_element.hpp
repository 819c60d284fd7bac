#pragma once
// One member of a HorizontalGroup: listed in it exactly while enabled, popping in when enabled,
// and placed by the group on its local x (the anchored x of a UI object).
#include <functional>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/ui_event.hpp"

namespace glasspin {

class HorizontalGroup;

class HorizontalElement : public engine::Component {
public:
    HorizontalGroup* group = nullptr;
    engine::Transform* target = nullptr;  // the object to place; its own unless set
    engine::UiEvent<> onMoveComplete;
    bool isDisabled = false;
    engine::Vector3 originalScale{1, 1, 1};
    engine::TweenHandle moveTween;

    void MoveLocalX(float x);
    void ChangeLocalX(float x);
    int SiblingIndex() const { return transform().GetSiblingIndex(); }
    float LocalX() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Transform& Placed() const { return target ? *target : transform(); }
};

}  // namespace glasspin
