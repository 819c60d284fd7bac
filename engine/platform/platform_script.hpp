#pragma once
// How one simulated service step ends, so tests can script every outcome a real SDK may give.
namespace engine {

enum class StepOutcome {
    Succeed,
    Fail,
    Hang,  // the completion never arrives
};

struct StepScript {
    StepOutcome outcome = StepOutcome::Succeed;
    // Unscaled engine frame time before the completion is delivered.
    double latencySeconds = 0.0;
};

}  // namespace engine
