#include "game/core/particle_spawner.hpp"

#include "engine/core/log.hpp"
#include "game/core/reward_particle.hpp"

namespace glasspin {

void ParticleSpawner::Spawn() {
    // A spawn that starts while another runs takes over the pending last notice.
    lastPending_ = amount > 0;
    spawning_ = StartRoutine(SpawnRoutine(this));
}

// A spawner switched off, its object deactivated or destroyed spawns no more: disabling the
// component alone stops the spawn as well.
void ParticleSpawner::OnDisable() {
    StopRoutine(spawning_);
    RaiseLastInstead();
}

void ParticleSpawner::RaiseLastInstead() {
    if (!lastPending_) return;
    lastPending_ = false;
    OnLastParticleFinish.Invoke();
}

void ParticleSpawner::ClearSubscribers() {
    OnFirstParticleFinish.Clear();
    OnLastParticleFinish.Clear();
    OnParticleFinish.Clear();
}

void ParticleSpawner::MakeParticle(int index) {
    const bool last = index == amount - 1;
    if (!particlePrefab) {
        engine::Log::Error("ParticleSpawner on " + gameObject()->name + " has no particle template");
        if (last) RaiseLastInstead();
        return;
    }
    engine::GameObject* under = parent ? &parent->gameObject() : gameObject();
    RewardParticle* particle = particlePrefab(under);
    if (!particle) {
        if (last) RaiseLastInstead();
        return;
    }
    // From here the particle carries the last notice.
    if (last) lastPending_ = false;
    if (!particle->config) particle->config = config;
    OnParticleFinish.CopyTo(particle->OnReachTarget);
    if (index == 0) OnFirstParticleFinish.CopyTo(particle->OnReachTarget);
    if (index == amount - 1) OnLastParticleFinish.CopyTo(particle->OnReachTarget);
    engine::Transform& goal = target ? *target : transform();
    particle->Move(RewardParticle::WorldPointOf(goal));
}

engine::Routine ParticleSpawner::SpawnRoutine(ParticleSpawner* self) {
    for (int i = 0; i < self->amount; ++i) {
        self->MakeParticle(i);
        // The wait also follows the last particle, so the routine outlives it by one interval.
        co_await engine::Seconds(self->interval);
    }
}

}  // namespace glasspin
