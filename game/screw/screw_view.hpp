#pragma once
// How a screw looks: its coloured head with the slot, lifted while it moves and white-flashing
// while blocked; and, for a bomb screw, the bomb around it with its count.
#include "engine/render/world_renderer.hpp"

namespace glasspin {

class Screw;

class ScrewView : public engine::WorldRenderer {
public:
    Screw* screw = nullptr;
    // 0..1, driven by the blocked-flash animation.
    float flash = 0;

    void DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) override;
    // A moving screw is drawn over the whole board.
    float SortDepth() const override;
};

class BombView : public engine::WorldRenderer {
public:
    Screw* screw = nullptr;
    void DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) override;
    float SortDepth() const override;
};

}  // namespace glasspin
