#pragma once
// Simulated service latencies, measured on the engine's unscaled frame time so headless runs stay
// deterministic. A timer belongs to the engine that was current when it started: when that engine
// is destroyed the timer goes with it and its action is never called. Main thread only.
#include <functional>
#include <memory>

namespace engine {

// Remembers which engine was current when it was taken, so a late result can tell that the engine
// that asked for it is gone. Copies may travel to worker threads; Alive() is read on the main thread.
class EngineBinding {
public:
    // Bound to the current engine; with no engine it is bound to none and always reads alive.
    static EngineBinding Current();
    bool Alive() const { return !bound_ || !token_.expired(); }

private:
    bool bound_ = false;
    std::weak_ptr<const void> token_;
};

class FrameTimers {
public:
    // Runs `action` at the start of a later frame, once `seconds` of unscaled frame time have passed
    // (never inside this call). Timers due in the same frame run in the order they fall due, then
    // the order they were started. Returns false, and drops the action, when no engine exists.
    static bool After(double seconds, std::function<void()> action);
    // Timers of the current engine that have not run yet.
    static std::size_t Pending();
};

}  // namespace engine
