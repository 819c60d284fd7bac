/*
 * Ages a burst from zero once Play is called and draws it until the age reaches kDuration; a
 * negative age means nothing has played yet.
 */
#include "game/daily_challenge/click_effect.hpp"

#include "engine/core/engine.hpp"
#include "game/daily_challenge/board_geometry.hpp"
#include "game/daily_challenge/daily_art.hpp"
#include "game/daily_challenge/screen_projection.hpp"

namespace glasspin {

void ClickEffect::Play(engine::Vector3 worldPoint) {
    transform().SetPosition(worldPoint);
    // Resetting the age restarts a burst that is still showing.
    age = 0;
    ++plays;
}

void ClickEffect::Update() {
    if (age >= 0) age += static_cast<float>(engine::Engine::Current().deltaTime());
}

void ClickEffect::DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) {
    if (!IsPlaying()) return;
    const ScreenProjection p = Project(camera, transform());
    daily_art::DrawClick(renderer, p.center, 0.5f * board_geometry::kCellSize * p.pixelsPerUnit, age / kDuration);
}

}  // namespace glasspin
