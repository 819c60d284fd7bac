#pragma once
// Routines: C++20 coroutines that wait across frames. A routine starts eagerly (it runs to its
// first wait inside the call that makes it) and is then resumed by the engine once its wait is over.
//
//   Routine Blink() { while (true) { co_await Seconds(0.5f); Toggle(); } }
//   StartRoutine(Blink());
//
// Pass a routine's state as parameters (they are copied into the coroutine). Never start one from a
// lambda with captures called as a temporary: the captures die with the closure at the end of the call.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/block_pool.hpp"

namespace engine {

class Routine;

// Shared between a running routine and the handles to it.
struct RoutineState {
    bool finished = false;
    bool stopRequested = false;
};

// Refers to a routine started on a component; it outlives the routine harmlessly.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const { return state_ && !state_->finished && !state_->stopRequested; }
    explicit operator bool() const { return state_ != nullptr; }
    const std::shared_ptr<RoutineState>& State() const { return state_; }

private:
    std::shared_ptr<RoutineState> state_;
};

namespace detail {
// The engine clock as routines see it (defined by the engine).
std::int64_t RoutineFrame();
double RoutineTime();
double RoutineRealTime();
bool RoutineInEndOfFrame();
}  // namespace detail

enum class WaitKind { None, NextFrame, EndOfFrame, Seconds, RealSeconds, Until, Frames, Nested, Other };

struct RoutineWait {
    WaitKind kind = WaitKind::None;
    std::int64_t frame = 0;        // frame in which the wait began (or the frame it is due, for Frames/EndOfFrame)
    double target = 0;             // time at which Seconds or RealSeconds end
    std::function<bool()> predicate;
    std::coroutine_handle<> nested;          // for Nested: the inner routine, owned by the awaiter
    std::shared_ptr<RoutineState> other;     // for Other: a routine started elsewhere
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        bool done = false;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
        // Frames come from the block pool: a routine started on every tap costs no heap call.
        static void* operator new(std::size_t n) { return BlockPool::Allocate(n); }
        static void operator delete(void* p) noexcept { BlockPool::Free(p); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Done() const { return !handle_ || handle_.promise().done; }
    Handle Release() { return std::exchange(handle_, {}); }
    Handle Get() const { return handle_; }

    // Awaiting a routine runs it as part of the caller: the caller goes on once it has finished.
    bool await_ready() const noexcept { return Done(); }
    void await_suspend(std::coroutine_handle<promise_type> caller) {
        auto& w = caller.promise().wait;
        w = {};
        w.kind = WaitKind::Nested;
        w.nested = handle_;
    }
    void await_resume() const noexcept {}

    // Resumes the routine if its wait is over. Returns true once it has finished.
    static bool Tick(Handle h, bool endOfFramePhase);

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
struct WaitAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept {
        return wait.kind == WaitKind::Other && (!wait.other || wait.other->finished || wait.other->stopRequested);
    }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes on the next frame.
inline detail::WaitAwaiter NextFrame() {
    return {{WaitKind::NextFrame, detail::RoutineFrame(), 0, {}, {}, {}}};
}
// Resumes after this frame has been drawn (or the next frame's, when already past drawing).
inline detail::WaitAwaiter EndOfFrame() {
    std::int64_t due = detail::RoutineFrame() + (detail::RoutineInEndOfFrame() ? 1 : 0);
    return {{WaitKind::EndOfFrame, due, 0, {}, {}, {}}};
}
// Waits for scaled game time; always at least one frame.
inline detail::WaitAwaiter Seconds(double seconds) {
    return {{WaitKind::Seconds, detail::RoutineFrame(), detail::RoutineTime() + seconds, {}, {}, {}}};
}
// Waits for real time, unaffected by the time scale; always at least one frame.
inline detail::WaitAwaiter RealSeconds(double seconds) {
    return {{WaitKind::RealSeconds, detail::RoutineFrame(), detail::RoutineRealTime() + seconds, {}, {}, {}}};
}
// Resumes on the first later frame on which `predicate` holds.
inline detail::WaitAwaiter Until(std::function<bool()> predicate) {
    return {{WaitKind::Until, detail::RoutineFrame(), 0, std::move(predicate), {}, {}}};
}
// Resumes `n` frames later (n below 1 counts as 1).
inline detail::WaitAwaiter Frames(int n) {
    return {{WaitKind::Frames, detail::RoutineFrame() + (n < 1 ? 1 : n), 0, {}, {}, {}}};
}
// Waits for a routine started elsewhere to finish or be stopped.
inline detail::WaitAwaiter WaitFor(const RoutineHandle& h) {
    return {{WaitKind::Other, detail::RoutineFrame(), 0, {}, {}, h.State()}};
}

}  // namespace engine
