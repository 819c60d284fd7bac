#pragma once
// The win popup's multiplier bar: an indicator sweeps back and forth along the bar, and the band
// under it is the multiplier a rewarded ad would pay. Bands are closed x ranges of the
// indicator's anchored position, tried in order; authored bands cover the whole sweep.
#include <memory>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/tween/tween.hpp"
#include "game/core/event.hpp"
#include "game/core/ranges.hpp"

namespace engine {
class RectTransform;
}

namespace glasspin {

class PopupWinMulti : public engine::Component {
public:
    // Where the sweep starts; `rotationXRange.min` is not read.
    static constexpr float kStartX = -320.0f;
    static constexpr float kIndicatorY = -80.0f;

    float tweenDuration = 1.0f;
    FloatRange rotationXRange{-320.0f, 320.0f};
    engine::Handle<engine::RectTransform> indicatorHolderTransform;
    std::vector<float> multipliers;
    std::vector<FloatRangeCollection> rotationZRangeCollections;
    float previousMultiplier = 0.0f;
    engine::TweenHandle rotateTween;
    Event<float> RotationUpdating;
    Event<float> RotationStopped;

    // The bands we ship: x2 at both ends up to x5 in the middle, edge to edge.
    void UseAuthoredBands();

    // The indicator's anchored x (the name is older than the bar; it is a position).
    float rotationZ() const;

    void Initialize();
    void StartRotate();
    void StopRotate();
    void PauseRotate();
    void ContinueRotate();
    // The first band holding `x`, else -1 after logging "Invalid rotation Z".
    float GetMultiplier(float x) const;

protected:
    void OnDestroy() override;

private:
    void OnSweep();
};

}  // namespace glasspin
