#pragma once
// Where a piece of the board lands on the screen.
#include "engine/render/camera.hpp"

namespace glasspin {

struct ScreenProjection {
    engine::Vector2 center;
    float pixelsPerUnit = 1;
    float scale = 1;  // the piece's own world scale
};

inline engine::Vector2 ScreenOf(const engine::Camera& camera, engine::Vector3 world) {
    const engine::Vector3 s = camera.WorldToScreenPoint(world);
    return {s.x, s.y};
}

inline ScreenProjection Project(const engine::Camera& camera, const engine::Transform& t) {
    ScreenProjection p;
    p.center = ScreenOf(camera, t.Position());
    p.pixelsPerUnit = camera.PixelsPerUnit(10.0f);
    p.scale = t.LossyScale().x;
    return p;
}

}  // namespace glasspin
