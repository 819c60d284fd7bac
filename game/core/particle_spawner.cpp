/*
 * Runs a routine that makes one particle per step, gives it copies of the listeners and sends it
 * to the target. The lists are read as a particle is made, so ClearSubscribers during a run
 * affects only the particles still to come.
 */
#include "game/core/particle_spawner.hpp"

#include "engine/core/log.hpp"
#include "game/core/reward_particle.hpp"

namespace glasspin {

void ParticleSpawner::Spawn() { spawning_ = StartRoutine(SpawnRoutine(this)); }

void ParticleSpawner::ClearSubscribers() {
    OnFirstParticleFinish.Clear();
    OnLastParticleFinish.Clear();
    OnParticleFinish.Clear();
}

void ParticleSpawner::MakeParticle(int index) {
    if (!particlePrefab) {
        engine::Log::Error("ParticleSpawner on " + gameObject()->name + " has no particle template");
        return;
    }
    engine::GameObject* under = parent ? &parent->gameObject() : gameObject();
    RewardParticle* particle = particlePrefab(under);
    if (!particle) return;
    // A config set by the template wins over the spawner's shared one.
    if (!particle->config) particle->config = config;
    OnParticleFinish.CopyTo(particle->OnReachTarget);
    if (index == 0) OnFirstParticleFinish.CopyTo(particle->OnReachTarget);
    // With an amount of 5 the last index is 4.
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
