#pragma once
// Between world positions and canvas positions measured from the canvas centre (canvas units, y up).
#include "engine/core/math.hpp"

namespace engine {
class Camera;
}

namespace glasspin::VectorUtils {

// The main camera's screen point of `position` on a reference canvas widened to the screen's aspect.
engine::Vector2 WorldToCanvasCameraExpand(engine::Vector3 position, float baseWidth, float baseHeight);
// The world point of the screen point (canvasPos.x, canvasPos.y), y up from the bottom edge, at
// depth -5 through `camera` (the main camera when none is given).
engine::Vector3 CanvasCameraToWorld(engine::Vector2 canvasPos, const engine::Camera* camera = nullptr);

}  // namespace glasspin::VectorUtils
