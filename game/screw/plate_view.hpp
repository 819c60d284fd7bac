#pragma once
// How a glass plate looks: the whole plate while it holds together, and each of its pieces once
// the hammer has broken it.
#include <vector>

#include "engine/core/math.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/render/world_renderer.hpp"

namespace glasspin {

class Glass;

class PlateView : public engine::WorldRenderer {
public:
    Glass* glass = nullptr;
    void DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) override;

private:
    std::vector<engine::Vector2> outline_;
    std::vector<engine::Vector2> holes_;
};

class GlassPieceView : public engine::WorldRenderer, public engine::CollisionReceiver {
public:
    // The piece's outline in the plate's space (the piece sits at the plate's origin).
    std::vector<engine::Vector2> outline;
    engine::Color color{0.6f, 0.8f, 1.0f, 1.0f};
    int renderQueue = -1;
    // How long a flying piece stays before it fades out and goes.
    static constexpr float kShardLife = 1.6f;

    // The plate broke: from now on the piece draws itself and fades out as it falls.
    void Break();
    bool IsBroken() const { return broken_; }
    void DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    void Update() override;

private:
    std::vector<engine::Vector2> screen_;
    bool broken_ = false;
    float age_ = 0;
};

}  // namespace glasspin
