#pragma once
// Where a world that belongs to one engine (a physics world, say) is found again. The world lives
// in a phase hook of its engine: the engine drops its hooks when it goes, after every object is
// gone, and that takes the world with it and empties the slot, so no world outlives its engine
// and none is handed to another engine.
#include <memory>

#include "engine/core/engine.hpp"

namespace engine {

template <class World>
class EngineWorldSlot {
public:
    // The current engine's world; none when there is no engine or it has none yet.
    World* Find() const {
        if (!world_ || !Engine::Exists() || engine_ != &Engine::Current()) return nullptr;
        return world_;
    }

    // Makes `world` the one of `engine`, owned by a hook of `phase` that runs `step(*world)`;
    // returns the hook's id.
    template <class Step>
    int Own(Engine& engine, World* world, Phase phase, Step step) {
        world_ = world;
        engine_ = &engine;
        auto keeper = std::make_shared<Keeper>(this, world);
        return engine.AddPhaseHook(phase, [keeper, step] { step(*keeper->world); });
    }

private:
    struct Keeper {
        EngineWorldSlot* slot;
        World* world;
        Keeper(EngineWorldSlot* s, World* w) : slot(s), world(w) {}
        Keeper(const Keeper&) = delete;
        Keeper& operator=(const Keeper&) = delete;
        ~Keeper() {
            if (slot->world_ == world) {
                slot->world_ = nullptr;
                slot->engine_ = nullptr;
            }
            delete world;
        }
    };

    World* world_ = nullptr;
    Engine* engine_ = nullptr;
};

}  // namespace engine
