/*
 * Starts the listed emitters in order within one call, skipping null entries.
 */
#include "game/core/particle_effect_player.hpp"

#include "engine/anim/particle_emitter.hpp"

namespace glasspin {

void ParticleEffectPlayer::Play() {
    for (engine::ParticleEmitter* effect : effects)
        if (effect) effect->Play();
}

}  // namespace glasspin
