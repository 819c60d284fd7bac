#pragma once
// A ticking clock face: the minute hand jumps a twelfth of a turn per tick (`speed` ticks per
// second); the hour hand on the 13th tick and every 12th after. Paused keeps its count.
#include "engine/core/object.hpp"

namespace glasspin {

class ClockAnimation : public engine::Component {
public:
    ClockAnimation() = default;
    explicit ClockAnimation(bool playOnAwake, float speed = 1.0f) : isPlayOnAwake(playOnAwake), speed(speed) {}

    bool isPlayOnAwake = false;
    float speed = 1.0f;
    engine::Transform* minuteHand = nullptr;
    engine::Transform* hourHand = nullptr;
    bool isPaused = true;
    float floatCounter = 0.0f;
    int intCounter = 0;

    void Play() { isPaused = false; }
    void Pause() { isPaused = true; }

protected:
    void Awake() override;
    void Update() override;

private:
    static void Turn(engine::Transform* hand);
};

}  // namespace glasspin
