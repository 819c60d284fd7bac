/*
 * Counts time in ticks and turns the clock hands by 30 degrees each time, clockwise because z
 * decreases.
 */
#include "game/core/clock_animation.hpp"

#include <cmath>

#include "engine/core/engine.hpp"

namespace glasspin {

void ClockAnimation::Awake() {
    if (isPlayOnAwake) isPaused = false;
}

void ClockAnimation::Turn(engine::Transform* hand) {
    if (!hand) return;
    engine::Vector3 e = hand->LocalEulerAngles();
    e.z -= 30.0f;
    hand->SetLocalEulerAngles(e);
}

void ClockAnimation::Update() {
    if (isPaused) return;
    floatCounter += engine::Time::deltaTime() * speed;
    const int whole = static_cast<int>(std::floor(floatCounter));
    if (whole > intCounter) {
        intCounter = whole;
        Turn(minuteHand);
    }
    // At tick 13 both counters drop by 12, so counting resumes from 1 and the fraction of a tick
    // is kept.
    if (intCounter > 12 && (intCounter - 1) % 12 == 0) {
        intCounter -= 12;
        floatCounter -= 12.0f;
        Turn(hourHand);
    }
}

}  // namespace glasspin
