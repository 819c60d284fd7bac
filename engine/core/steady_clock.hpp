#pragma once
// The clock of waits on the outside world (network replies, worker threads). Game time in a
// headless run can pass far faster or slower than the world answers, so such waits are
// measured here, on a real steady clock, in every mode.
#include <chrono>

namespace engine {

class SteadyClock {
public:
    // Seconds since an arbitrary fixed point; only differences mean anything.
    static double Seconds() {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
};

}  // namespace engine
