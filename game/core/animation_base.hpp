#pragma once
// One authored step of an AnimationGroup: a wait (`interval`) before it starts and the length of
// its tween (`duration`). Prepare puts the target at the step's start; Play starts the tween.
namespace glasspin {

class AnimationBase {
public:
    AnimationBase() = default;
    AnimationBase(float interval, float duration) : interval(interval), duration(duration) {}
    virtual ~AnimationBase() = default;

    float Interval() const { return interval; }
    float Duration() const { return duration; }

    virtual void Prepare() = 0;
    virtual void Play() = 0;

    float interval = 0.25f;
    float duration = 0.5f;
};

}  // namespace glasspin
