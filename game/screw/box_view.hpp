#pragma once
// How a colour box looks on the conveyor, and its lid as it closes.
#include "engine/render/rect.hpp"
#include "engine/render/world_renderer.hpp"

namespace glasspin {

class BoxScrew;

class BoxView : public engine::WorldRenderer {
public:
    BoxScrew* box = nullptr;
    int holeCount = 2;
    // 0..1, driven by the closing animation: the box gives a little as the lid lands.
    float squash = 0;

    // The box body on the screen.
    engine::Rect ScreenRect(const engine::Camera& camera) const;
    void DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) override;
};

class LidView : public engine::WorldRenderer {
public:
    BoxView* boxView = nullptr;
    void DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) override;
};

}  // namespace glasspin
