/*
 * Runs delayed callbacks as coroutines on one scheduler object, created on first use and kept
 * across scene loads. Pending tasks therefore outlive a scene unless StopAllTasks is called.
 */
#include "game/core/schedule_utils.hpp"

#include <utility>

#include "engine/core/engine.hpp"

namespace glasspin {
namespace {

// Takes the action by value so the coroutine owns it throughout the wait.
engine::Routine RunAfter(double delay, std::function<void()> action) {
    co_await engine::Seconds(delay);
    action();
}

}  // namespace

engine::Handle<Scheduler> ScheduleUtils::scheduler;

engine::RoutineHandle ScheduleUtils::DelayTask(float delay, std::function<void()> action) {
    // An empty action yields an empty handle and creates no scheduler.
    if (!action) return {};
    InitSchedulerIfNeeded();
    return scheduler->StartRoutine(RunAfter(delay, std::move(action)));
}

void ScheduleUtils::InitSchedulerIfNeeded() {
    if (scheduler) return;
    engine::GameObject* object = engine::GameObject::Create("Scheduler");
    scheduler = engine::HandleOf(object->AddComponent<Scheduler>());
    engine::Engine::Current().DontDestroyOnLoad(object);
}

void ScheduleUtils::StopTask(const engine::RoutineHandle& task) {
    if (scheduler) scheduler->StopRoutine(task);
}

void ScheduleUtils::StopAllTasks() {
    if (scheduler) scheduler->StopAllRoutines();
}

}  // namespace glasspin
