#pragma once
// Drives the engine at a fixed step without a window: deterministic frames for tests and tools.
#include <functional>

#include "engine/core/engine.hpp"

namespace engine {

class HeadlessDriver {
public:
    explicit HeadlessDriver(Engine& engine, double step = 1.0 / 120.0) : engine_(engine), step_(step) {}

    double StepSize() const { return step_; }
    void SetStepSize(double step) { step_ = step; }

    void Step(double dt) { engine_.Frame(dt); }
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) engine_.Frame(step_);
    }
    // Runs frames until `done` holds (checked before each frame) or `maxFrames` have run.
    bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            engine_.Frame(step_);
        }
        return done();
    }
    void RunSeconds(double seconds) { RunFrames(static_cast<int>(seconds / step_ + 0.5)); }

private:
    Engine& engine_;
    double step_;
};

}  // namespace engine
