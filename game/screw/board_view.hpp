#pragma once
// How the board under the plates looks, with the spare-hole tray and the spots of the extra holes
// not yet opened; and the conveyor the boxes slide on.
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/world_renderer.hpp"

namespace glasspin {

class BackGround;
class CoreManager;

class BoardView : public engine::WorldRenderer {
public:
    BackGround* board = nullptr;
    // The area under the plates, in world units.
    engine::Vector2 boardMin{-4.25f, -6.7f};
    engine::Vector2 boardMax{4.25f, 2.05f};
    float holeRadius = 0.33f;

    void DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) override;
    float SortDepth() const override { return 100.0f; }
};

class ConveyorView : public engine::WorldRenderer {
public:
    float halfHeight = 0.62f;
    void DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) override;
    float SortDepth() const override { return 99.0f; }

protected:
    void LateUpdate() override;

private:
    // The belt runs with the boxes: it follows the current box's slides.
    float travel_ = 0;
    float lastX_ = 0;
    bool tracking_ = false;
    const void* trackedBox_ = nullptr;
};

}  // namespace glasspin
