#pragma once
// A component's slot in the engine's tween phase: animation runs after Update and the routines,
// before LateUpdate, so scripts see this frame's poses in LateUpdate. Held while the component is
// enabled; the hook itself is boxed by the engine, so only enabling allocates.
#include <functional>
#include <utility>

#include "engine/core/engine.hpp"

namespace engine {

class FrameHook {
public:
    FrameHook() = default;
    FrameHook(const FrameHook&) = delete;
    FrameHook& operator=(const FrameHook&) = delete;
    ~FrameHook() { Remove(); }

    void Add(std::function<void()> tick) {
        Remove();
        if (!Engine::Exists()) return;
        engine_ = &Engine::Current();
        id_ = engine_->AddPhaseHook(Phase::Tweens, std::move(tick));
    }
    void Remove() {
        if (id_ != 0 && Engine::Exists() && &Engine::Current() == engine_) engine_->RemovePhaseHook(id_);
        id_ = 0;
        engine_ = nullptr;
    }
    bool Active() const { return id_ != 0; }

private:
    Engine* engine_ = nullptr;
    int id_ = 0;
};

// The frame's step for a component: scaled game time, or real time when `unscaled`.
inline float FrameStep(bool unscaled) {
    const Engine& e = Engine::Current();
    return static_cast<float>(unscaled ? e.unscaledDeltaTime() : e.deltaTime());
}

}  // namespace engine
