#pragma once
// Eases for tweens: the Penner set (through tweeny's easing functors), Back eases with a chosen
// overshoot, and keyframe curves evaluated as cubic Hermite splines, like an animation curve.
//
// Every ease maps progress t in 0..1 to an eased factor; it gives exactly 0 at t <= 0 and exactly 1
// at t >= 1, so a tween always starts at its start value and ends on its end value.
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace engine {

enum class Ease : std::uint8_t {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;
// The overshoot of the Back eases unless another is given (about 10% past the end for OutBack).
inline constexpr float kDefaultOvershoot = 1.70158f;

namespace Easing {
// The eased factor at progress `t`. `overshoot` is used by the Back eases only.
float Evaluate(Ease ease, float t, float overshoot = kDefaultOvershoot);
// "OutQuad" and so on, for logs and test tables.
const char* Name(Ease ease);
}  // namespace Easing

// One key of an animation curve. Tangents are slopes (value per unit of time); an infinite
// tangent makes the segment a step that holds the left key's value.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

// A curve through keys, cubic Hermite between neighbours, constant before the first key and
// after the last.
class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // An S-curve from (t0, v0) to (t1, v1) with flat ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    // Adds a key in time order (a key at the same time as another replaces it); returns its index.
    int AddKey(Keyframe key);
    const std::vector<Keyframe>& Keys() const { return keys_; }
    bool Empty() const { return keys_.empty(); }
    float StartTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    float EndTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    float Evaluate(float time) const;

private:
    void Sort();
    std::vector<Keyframe> keys_;
};

}  // namespace engine
