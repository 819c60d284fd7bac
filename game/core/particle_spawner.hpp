#pragma once
// Sends `amount` reward particles, `interval` seconds apart, from under `parent` to `target`.
// Each particle carries the listeners its spawner had when it was made: every particle the
// each-particle ones, the first also the first-particle ones and the last the last-particle ones
// (a single particle is both first and last). A spawner switched off (disabled, deactivated or
// destroyed) stops spawning; when that happens before it made its last particle, it raises the
// last-particle notice itself, once, so whoever waits for it is not left hanging.
#include <functional>
#include <memory>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "game/core/particle_config.hpp"
#include "game/core/particle_notice.hpp"

namespace glasspin {

class RewardParticle;

class ParticleSpawner : public engine::Component {
public:
    using ParticleTemplate = std::function<RewardParticle*(engine::GameObject* parent)>;

    ParticleNotice OnFirstParticleFinish;
    ParticleNotice OnLastParticleFinish;
    ParticleNotice OnParticleFinish;

    engine::Transform* target = nullptr;
    int amount = 5;
    float interval = 0.2f;
    engine::Transform* parent = nullptr;  // its own transform unless set
    ParticleTemplate particlePrefab;
    std::shared_ptr<const ParticleConfig> config = std::make_shared<ParticleConfig>();

    int Amount() const { return amount; }
    float Interval() const { return interval; }

    void Spawn();
    void ClearSubscribers();
    bool IsSpawning() const { return spawning_.IsRunning(); }

protected:
    void OnDisable() override;

private:
    static engine::Routine SpawnRoutine(ParticleSpawner* self);
    void MakeParticle(int index);
    void RaiseLastInstead();

    engine::RoutineHandle spawning_;
    // A spawn is running whose last particle has not been made yet.
    bool lastPending_ = false;
};

}  // namespace glasspin
