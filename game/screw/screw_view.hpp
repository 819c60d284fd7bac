#pragma once
// How a screw looks: its coloured head with the slot, lifted while it moves and white-flashing
// while blocked; and, for a bomb screw, the bomb around it with its count. A screw under glass is
// drawn over the glass in its own colour, dimmed and ringed: glass never recolours a screw.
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
    // A covered screw is drawn over the glass in front of it.
    int SortLayer() const override;

    // The sorting layer of screws under glass: over the plates, under the hammer.
    static constexpr int kCoveredLayer = 1;
    // Whether `screw` sits on a plate behind glass (not moving, not in a box or spare hole).
    static bool IsCovered(const Screw& screw);

private:
    // Worked out once per drawn frame.
    mutable bool covered_ = false;
    mutable long long coveredFrame_ = -1;
    bool Covered() const;
};

class BombView : public engine::WorldRenderer {
public:
    Screw* screw = nullptr;
    void DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) override;
    float SortDepth() const override;
    int SortLayer() const override;
};

}  // namespace glasspin
