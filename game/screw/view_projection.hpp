#pragma once
// Maps a board object's world state to the screen pixels the board art draws in.
#include "engine/core/math.hpp"
#include "engine/render/camera.hpp"

namespace glasspin {

inline engine::Vector2 ToScreen(const engine::Camera& camera, engine::Vector3 world) {
    const engine::Vector3 s = camera.WorldToScreenPoint(world);
    return {s.x, s.y};
}

// Pixels per world unit at the depth of `world`.
inline float PixelsAt(const engine::Camera& camera, engine::Vector3 world) {
    const float distance = engine::Vector3::Dot(world - camera.transform().Position(), camera.transform().Forward());
    return camera.PixelsPerUnit(distance > 0.01f ? distance : 1.0f);
}

}  // namespace glasspin
