/*
 * Averages the real frame rate over each interval, feeds it to a running average and a slow
 * median, then writes one of them to the label and starts the next interval.
 */
#include "game/debug/fps_display.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/engine.hpp"
#include "engine/ui/text.hpp"

namespace glasspin {

void FPSDisplay::ResetMedianAndAverage() {
    median = 0;
    average = 0;
}

std::string FPSDisplay::Format(float fps) {
    char buf[64];
    if (fps > 0 && std::isfinite(fps))
        std::snprintf(buf, sizeof buf, "%.2f FPS (%.1f ms)", static_cast<double>(fps), 1000.0 / fps);
    else
        std::snprintf(buf, sizeof buf, "0.00 FPS");
    return buf;
}

void FPSDisplay::Start() {
    text = engine::HandleOf(gameObject()->GetComponent<engine::Text>());
    timeleft = updateInterval;
}

void FPSDisplay::Update() { Tick(engine::Time::deltaTime(), engine::Time::timeScale()); }

void FPSDisplay::Tick(float frameTime, float timeScale) {
    if (!(frameTime > 0)) return;
    timeleft -= frameTime;
    // Dividing the scale by the scaled time gives the unscaled rate: at scale 0.5, a frame of 0.01
    // scaled seconds counts as 50 FPS.
    accum += timeScale / frameTime;
    ++frames;
    if (timeleft > 0) return;
    const float fps = accum / static_cast<float>(frames);
    average += (std::abs(fps) - average) * 0.1f;
    currentFPS = fps;
    // The median moves by at most medianLearnrate of the average, and never past the new reading.
    const float step = std::min(average * medianLearnrate, std::abs(fps - median));
    median += fps >= median ? step : -step;
    shown = Format(showMedian ? median : fps);
    if (engine::Text* t = text.Get()) t->text = shown;
    accum = 0;
    frames = 0;
    timeleft = updateInterval;
}

}  // namespace glasspin
