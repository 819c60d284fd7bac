#pragma once
// The small burst played at the touch point of every accepted tap.
#include "engine/render/world_renderer.hpp"

namespace glasspin {

class ClickEffect final : public engine::WorldRenderer {
public:
    static constexpr float kDuration = 0.35f;
    void Play(engine::Vector3 worldPoint);
    bool IsPlaying() const { return age >= 0 && age < kDuration; }
    int Plays() const { return plays; }
    void DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) override;

protected:
    void Update() override;

private:
    float age = -1;
    int plays = 0;
};

}  // namespace glasspin
