#include "game/screw/hammer_view.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "game/screw/board_art.hpp"
#include "game/screw/view_projection.hpp"

namespace glasspin {

void HammerView::DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) {
    const engine::Transform& t = transform();
    const engine::Vector3 p = t.Position();
    const float px = size * PixelsAt(camera, p);
    // The hammer turns about the hand at the end of its handle, held down and to the right of
    // the plate; the swing's angle raises the head from the strike, where it meets the object's
    // position, the plate being struck.
    const float degrees = kStrikeDegrees + engine::Mathf::DeltaAngle(0.0f, t.LocalEulerAngles().z);
    const engine::Vector2 target = ToScreen(camera, p);
    const float reach = px * 1.1f;
    const auto headFromHand = [reach](float deg) {
        const float rad = deg * engine::Mathf::Deg2Rad;
        return engine::Vector2{std::sin(rad) * reach, -std::cos(rad) * reach};
    };
    const engine::Vector2 hand = target - headFromHand(kStrikeDegrees);
    board_art::DrawHammer(renderer, hand + headFromHand(degrees), px, degrees);
}

void ImpactView::OnEnable() {
    engine::WorldRenderer::OnEnable();
    age_ = 0;
}

void ImpactView::Update() { age_ += engine::Time::deltaTime(); }

void ImpactView::DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) {
    const float t = age_ / kLife;
    if (t > 1.0f) return;
    const engine::Vector3 p = transform().Position();
    board_art::DrawImpact(renderer, ToScreen(camera, p), size * PixelsAt(camera, p), t);
}

}  // namespace glasspin
