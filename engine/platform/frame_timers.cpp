/*
 * Delays actions by unscaled engine time. The first timer or binding creates a ticker owned by the
 * engine's input-phase hook, and a weak global pointer lets later calls find it. On a tick, due
 * entries move from the waiting list to the ready list, and one task posted to the main-thread
 * queue runs them. When the hook is destroyed the ticker and its timers go too, which is also how
 * a binding learns that its engine is gone.
 */
#include "engine/platform/frame_timers.hpp"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/main_thread.hpp"

namespace engine {
namespace {

// Owned by a phase hook of one engine, so it is destroyed together with that engine's hooks.
class Ticker : public std::enable_shared_from_this<Ticker> {
public:
    explicit Ticker(Engine& engine) : engine_(engine) {}

    void Add(double seconds, std::function<void()> action) {
        // A negative delay counts as zero, so the entry is due at the next tick.
        waiting_.push_back({engine_.unscaledTime() + std::max(0.0, seconds), nextOrder_++, std::move(action)});
    }

    std::size_t Pending() const { return waiting_.size() + ready_.size(); }

    void Tick() {
        const double now = engine_.unscaledTime();
        std::vector<Entry> due;
        for (auto it = waiting_.begin(); it != waiting_.end();) {
            if (it->due <= now) {
                due.push_back(std::move(*it));
                it = waiting_.erase(it);
            } else {
                ++it;
            }
        }
        if (due.empty()) return;
        std::stable_sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
            // Timers of 0.2 s and 0.1 s started together and both found due at one tick run 0.1
            // first; equal due times fall back to start order.
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        for (auto& e : due) ready_.push_back(std::move(e.action));
        // A drain already in the queue will pick up these actions as well, so a second one is not
        // posted.
        if (drainPosted_) return;
        drainPosted_ = true;
        // Through the main-thread queue so completions land between frames, like worker results.
        MainThread::Post([weak = weak_from_this()] {
            if (auto self = weak.lock()) self->RunReady();
        });
    }

private:
    struct Entry {
        double due;
        std::uint64_t order;
        std::function<void()> action;
    };

    void RunReady() {
        // Cleared before the actions run; left set, it would make Tick stop posting drains and
        // later actions would stay in the ready list.
        drainPosted_ = false;
        std::vector<std::function<void()>> batch;
        batch.swap(ready_);
        for (auto& action : batch) {
            try {
                action();
            } catch (const std::exception& e) {
                // The exception is caught per action, so the rest of the batch still runs.
                Log::Error(std::string("A platform service completion threw: ") + e.what());
            }
        }
    }

    Engine& engine_;
    std::vector<Entry> waiting_;
    std::vector<std::function<void()>> ready_;
    std::uint64_t nextOrder_ = 0;
    bool drainPosted_ = false;
};

std::weak_ptr<Ticker> gTicker;

std::shared_ptr<Ticker> CurrentTicker() {
    if (auto t = gTicker.lock()) return t;
    if (!Engine::Exists()) return nullptr;
    Engine& engine = Engine::Current();
    auto t = std::make_shared<Ticker>(engine);
    // This hook holds the only lasting strong reference; the global and the binding tokens are
    // weak.
    engine.AddPhaseHook(Phase::Input, [t] { t->Tick(); });
    gTicker = t;
    return t;
}

}  // namespace

EngineBinding EngineBinding::Current() {
    EngineBinding b;
    if (auto t = CurrentTicker()) {
        b.bound_ = true;
        b.token_ = std::shared_ptr<const void>(t);
    }
    return b;
}

bool FrameTimers::After(double seconds, std::function<void()> action) {
    auto t = CurrentTicker();
    if (!t) return false;
    t->Add(seconds, std::move(action));
    return true;
}

std::size_t FrameTimers::Pending() {
    auto t = gTicker.lock();
    return t ? t->Pending() : 0;
}

}  // namespace engine
