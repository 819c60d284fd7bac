/*
 * Turns an impact into a short rumble when a device is open and logs it either way. Open starts
 * SDL's haptic subsystem and keeps one device until Close. Pulse checks the switch first, then
 * stamps, plays and records.
 */
#include "engine/audio/haptics.hpp"

#include <SDL.h>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace engine {
namespace {

struct Rumble {
    float strength;
    Uint32 milliseconds;
};

// Short taps, like a phone's impact feedback, not a buzz.
Rumble RumbleFor(HapticImpact impact) {
    switch (impact) {
        case HapticImpact::Light: return {0.3f, 15};
        case HapticImpact::Medium: return {0.5f, 25};
        case HapticImpact::Heavy: return {0.8f, 40};
    }
    return {0.5f, 25};
}

}  // namespace

Haptics& Haptics::Instance() {
    static Haptics haptics;
    return haptics;
}

Haptics::~Haptics() { Close(); }

bool Haptics::Open(bool useDevice) {
    Close();
    if (!useDevice) return false;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) < 0) {
        Log::Info(std::string("Haptics: no haptic support (") + SDL_GetError() + "); pulses are recorded only");
        return false;
    }
    // Remembers that this class started the subsystem, so Close quits it exactly once, even when
    // no device was found.
    subsystem_ = true;
    for (int i = 0; i < SDL_NumHaptics() && !device_; ++i) {
        SDL_Haptic* candidate = SDL_HapticOpen(i);
        if (!candidate) continue;
        // Being able to rumble is not enough: SDL needs the rumble effect initialised before it
        // can be played. A candidate that fails either test is closed at once.
        if (SDL_HapticRumbleSupported(candidate) == SDL_TRUE && SDL_HapticRumbleInit(candidate) == 0) device_ = candidate;
        else SDL_HapticClose(candidate);
    }
    if (!device_) Log::Info("Haptics: no device can rumble; pulses are recorded only");
    return device_ != nullptr;
}

void Haptics::Close() {
    // The device is closed before the subsystem that it depends on.
    if (device_) SDL_HapticClose(device_);
    device_ = nullptr;
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    subsystem_ = false;
}

void Haptics::Pulse(HapticImpact impact) {
    if (!enabled_) return;
    HapticPulse pulse{.impact = impact};
    if (Engine::Exists()) {
        pulse.frame = Engine::Current().frameCount();
        pulse.time = Engine::Current().time();
    }
    if (device_) {
        const Rumble rumble = RumbleFor(impact);
        pulse.delivered = SDL_HapticRumblePlay(device_, rumble.strength, rumble.milliseconds) == 0;
    }
    // At 1024 pulses the oldest 512 are dropped together, leaving room for the new one.
    if (pulses_.size() >= Capacity) pulses_.erase(pulses_.begin(), pulses_.begin() + Capacity / 2);
    pulses_.push_back(pulse);
}

}  // namespace engine
