/*
 * Builds a child rect stretched over the parent that holds both an emitter and the graphic drawing
 * it, then returns the emitter for the caller to tune; the coin version starts from that plain
 * layer and fills in its settings.
 */
#include "game/core/ui_particles.hpp"

#include "engine/anim/anim_graphic.hpp"
#include "engine/anim/particle_emitter.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_factory.hpp"

namespace glasspin {

engine::ParticleEmitter* CreateParticleLayer(engine::GameObject* parent, const std::string& name) {
    engine::RectTransform* layer = engine::UiFactory::CreateRect(parent, name);
    layer->Stretch();
    auto* particles = layer->gameObject()->AddComponent<engine::ParticleEmitter>();
    auto* graphic = layer->gameObject()->AddComponent<engine::AnimGraphic>();
    graphic->ShowParticles(particles);
    graphic->raycastTarget = false;
    return particles;
}

engine::ParticleEmitter* CreateCoinBurst(engine::GameObject* parent, const std::string& name, int count) {
    engine::ParticleEmitter* coins = CreateParticleLayer(parent, name);
    coins->settings.count = count;
    // Emission time is count / rate, so it stays 0.4 s for any positive count: 20 coins give a
    // rate of 50.
    coins->settings.rate = static_cast<float>(count) * 2.5f;
    coins->settings.drawable = "coin";
    coins->settings.sizeMin = 64;
    coins->settings.sizeMax = 80;
    coins->settings.turnSpeed = 1.5f;
    return coins;
}

}  // namespace glasspin
