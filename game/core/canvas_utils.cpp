/*
 * Converts between world points and canvas points through a camera, flipping y because screen rows
 * count downward. Without a camera both functions return a zero vector.
 */
#include "game/core/canvas_utils.hpp"

#include "engine/render/camera.hpp"

namespace glasspin::VectorUtils {

engine::Vector2 WorldToCanvasCameraExpand(engine::Vector3 position, float baseWidth, float baseHeight) {
    const engine::Camera* camera = engine::Camera::Main();
    const float screenW = static_cast<float>(engine::Camera::ScreenWidth());
    const float screenH = static_cast<float>(engine::Camera::ScreenHeight());
    if (!camera || screenW <= 0 || screenH <= 0) return {};
    const float aspect = screenW / screenH;
    // One side of the canvas grows until its aspect matches the screen, so one scale serves both
    // axes. A 1080 by 1920 base on a 1080 by 2400 screen becomes 1080 by 2400, and the screen
    // centre maps to (0, 0).
    if (aspect < baseWidth / baseHeight) baseHeight = baseWidth / aspect;
    else if (aspect > baseWidth / baseHeight) baseWidth = aspect * baseHeight;
    const engine::Vector3 screen = camera->WorldToScreenPoint(position);
    // Screen rows grow downward; the canvas measures up from the bottom edge.
    const engine::Vector2 fromBottom{screen.x, screenH - screen.y};
    const float scale = baseWidth / screenW;
    return {fromBottom.x * scale - baseWidth / 2, fromBottom.y * scale - baseHeight / 2};
}

engine::Vector3 CanvasCameraToWorld(engine::Vector2 canvasPos, const engine::Camera* camera) {
    if (!camera) camera = engine::Camera::Main();
    if (!camera) return {};
    const float screenH = static_cast<float>(engine::Camera::ScreenHeight());
    return camera->ScreenToWorldPoint({canvasPos.x, screenH - canvasPos.y, -5.0f});
}

}  // namespace glasspin::VectorUtils
