/*
 * Resumes a suspended routine once the wait stored in its promise is over. Awaiting fills that
 * wait, and Tick checks it against the engine's frame and clocks, clears it and resumes the
 * coroutine, which may store its next wait before control returns.
 */
#include "engine/core/routine.hpp"

#include <exception>
#include <string>

#include "engine/core/log.hpp"

namespace engine {
namespace {
// Fixed steps add up with rounding error; a wait of 12 steps must end on the 12th.
constexpr double kTimeSlack = 1e-9;
}  // namespace

// The exception is logged and swallowed; the coroutine then reaches its final suspend, which sets
// done, so a failed routine counts as finished.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine stopped by an unknown exception");
    }
}

bool Routine::Tick(Handle h, bool endOfFramePhase) {
    promise_type& p = h.promise();
    if (p.done) return true;
    RoutineWait& w = p.wait;
    const std::int64_t frame = detail::RoutineFrame();
    const bool later = frame > w.frame;
    bool ready = false;
    switch (w.kind) {
        case WaitKind::None: ready = !endOfFramePhase; break;
        case WaitKind::NextFrame: ready = !endOfFramePhase && later; break;
        case WaitKind::EndOfFrame: ready = endOfFramePhase && frame >= w.frame; break;
        case WaitKind::Seconds: ready = !endOfFramePhase && later && detail::RoutineTime() >= w.target - kTimeSlack; break;
        case WaitKind::RealSeconds: ready = !endOfFramePhase && later && detail::RoutineRealTime() >= w.target - kTimeSlack; break;
        case WaitKind::Until: ready = !endOfFramePhase && later && (!w.predicate || w.predicate()); break;
        case WaitKind::Frames: ready = !endOfFramePhase && frame >= w.frame; break;
        // Ticks the inner routine first; when that finishes, the outer one resumes in the same
        // call.
        case WaitKind::Nested: ready = Tick(Handle::from_address(w.nested.address()), endOfFramePhase); break;
        case WaitKind::Other:
            ready = !endOfFramePhase && (!w.other || w.other->finished || w.other->stopRequested);
            break;
    }
    if (!ready) return false;
    // Cleared before resuming, because the coroutine writes its next wait into this same object.
    w.kind = WaitKind::None;
    w.predicate = nullptr;
    w.other.reset();
    h.resume();
    return p.done;
}

}  // namespace engine
