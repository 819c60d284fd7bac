#pragma once
// How the hammer looks as it swings down on a plate, and the burst of its impact.
#include "engine/render/world_renderer.hpp"

namespace glasspin {

class HammerView : public engine::WorldRenderer {
public:
    // The head's size and the handle's length, in world units.
    float size = 1.5f;
    // The handle's slant at the moment of impact, clockwise on the screen.
    static constexpr float kStrikeDegrees = -35.0f;
    void DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) override;
};

class ImpactView : public engine::WorldRenderer {
public:
    float size = 1.8f;
    static constexpr float kLife = 0.45f;
    void DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    float age_ = 0;
};

}  // namespace glasspin
