#pragma once
// Slides in from `positionTweenValue` away and fades in, each time it is enabled; disabling stops
// both where they stand.
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/tween/tween.hpp"

namespace engine {
class CanvasGroup;
class RectTransform;
}  // namespace engine

namespace glasspin {

class PopupEffect2 : public engine::Component {
public:
    PopupEffect2() = default;
    PopupEffect2(float tweenDuration, engine::Vector2 positionTweenValue)
        : tweenDuration(tweenDuration), positionTweenValue(positionTweenValue) {}

    float tweenDuration = 0.3f;
    engine::Vector2 positionTweenValue{0, -80};
    engine::Vector2 original{};

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::RectTransform* rect_ = nullptr;
    engine::CanvasGroup* group_ = nullptr;
    engine::TweenHandle move_;
    engine::TweenHandle fade_;
};

}  // namespace glasspin
