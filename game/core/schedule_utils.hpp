#pragma once
// Delayed tasks on a runner that outlives every scene. Scene switches stop them all.
#include <functional>

#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace glasspin {

// The runner: an empty component whose routines are the pending tasks.
class Scheduler : public engine::Component {};

class ScheduleUtils {
public:
    // Calls `action` once after `delay` seconds of game time, never inside this call (at the
    // earliest on a later frame). A missing action schedules nothing and gives an empty handle.
    static engine::RoutineHandle DelayTask(float delay, std::function<void()> action);
    // Makes the "Scheduler" object when there is none (or it was destroyed), kept across scenes.
    static void InitSchedulerIfNeeded();
    static void StopTask(const engine::RoutineHandle& task);
    static void StopAllTasks();

private:
    static engine::Handle<Scheduler> scheduler;
};

}  // namespace glasspin
