#pragma once
// Haptic feedback: short impact pulses through SDL's haptic API where a device can rumble, with
// one global switch. Every pulse let through the switch is recorded, device or not, so tests and
// headless runs can feel it. Main thread only.
#include <cstddef>
#include <cstdint>
#include <vector>

struct _SDL_Haptic;

namespace engine {

enum class HapticImpact { Light, Medium, Heavy };

struct HapticPulse {
    HapticImpact impact = HapticImpact::Medium;
    std::int64_t frame = 0;
    double time = 0.0;       // game time, seconds
    bool delivered = false;  // a device rumbled
};

class Haptics {
public:
    // The record keeps the most recent pulses only.
    static constexpr std::size_t Capacity = 1024;

    static Haptics& Instance();
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;

    // Keeps the first SDL haptic device that can rumble. With `useDevice` false (headless) it
    // looks for none. True when a device was found; pulses are recorded either way.
    bool Open(bool useDevice = true);
    void Close();
    bool HasDevice() const { return device_ != nullptr; }

    // The global switch: off, pulses are neither felt nor recorded. On at start.
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    bool IsEnabled() const { return enabled_; }

    void Pulse(HapticImpact impact);

    const std::vector<HapticPulse>& Pulses() const { return pulses_; }
    void ClearPulses() { pulses_.clear(); }

private:
    // Room for the whole record at once, so a pulse never grows it.
    Haptics() { pulses_.reserve(Capacity); }
    ~Haptics();

    _SDL_Haptic* device_ = nullptr;
    bool subsystem_ = false;
    bool enabled_ = true;
    std::vector<HapticPulse> pulses_;
};

}  // namespace engine
