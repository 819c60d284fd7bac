#pragma once
// The testers' frame-rate label: the frames per second over each interval (or a slowly moving
// median of them), written as "60.00 FPS (16.7 ms)" into the text on its own object.
#include <string>

#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Text;
}

namespace glasspin {

class FPSDisplay final : public engine::Component {
public:
    float updateInterval = 0.5f;
    bool showMedian = false;
    float medianLearnrate = 0.05f;

    float CurrentFPS() const { return currentFPS; }
    float FPSMedian() const { return median; }
    float FPSAverage() const { return average; }
    const std::string& Shown() const { return shown; }
    void ResetMedianAndAverage();

    // One frame of `frameTime` scaled seconds at `timeScale`. A frame with no scaled time (the
    // game paused by a time scale of 0) is not counted: the label keeps its last value.
    void Tick(float frameTime, float timeScale);
    static std::string Format(float fps);

protected:
    void Start() override;
    void Update() override;

private:
    float accum = 0;
    int frames = 0;
    float timeleft = 0.5f;
    float currentFPS = 0;
    float median = 0;
    float average = 0;
    std::string shown;
    engine::Handle<engine::Text> text;
};

}  // namespace glasspin
