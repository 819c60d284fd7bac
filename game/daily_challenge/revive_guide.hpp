#pragma once
// The marker shown on the rainbow nut after a revive from a loss by moves: a bouncing arrow.
#include "engine/render/world_renderer.hpp"

namespace glasspin {

class ReviveGuide final : public engine::WorldRenderer {
public:
    void DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) override;

protected:
    void Update() override;

private:
    float time = 0;
};

}  // namespace glasspin
