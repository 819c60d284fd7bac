#pragma once
// How a spare hole of the board or a hole of a box looks, and the closed spots of the board.
#include "engine/render/world_renderer.hpp"

namespace glasspin {

class Hole;

class HoleView : public engine::WorldRenderer {
public:
    Hole* hole = nullptr;
    float radius = 0.3f;  // world units
    void DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) override;
};

// The board's rewarded-ad spot: a closed hole with a play mark, until a hole opens in its place.
class AdHoleButtonView : public engine::WorldRenderer {
public:
    float radius = 0.3f;
    void DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) override;
};

}  // namespace glasspin
