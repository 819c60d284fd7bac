/*
 * Sizes the orthographic view for a stage by passing the tuned base values, the stage size and the
 * current screen aspect to the board geometry helper.
 */
#include "game/daily_challenge/camera_zoom.hpp"

#include "engine/render/camera.hpp"

namespace glasspin {

void CameraZoom::Awake() {
    if (!cam) cam = GetComponent<engine::Camera>();
}

void CameraZoom::Init(float sizeX, float sizeY) {
    if (!cam) cam = GetComponent<engine::Camera>();
    if (!cam) return;
    board_geometry::CameraFitSettings s;
    s.baseOrthographicSize = baseOrthographicSize;
    s.baseBoardWidth = baseBoardWidth;
    s.baseBoardHeight = baseBoardHeight;
    s.baseRatio = baseRatio;
    const float w = static_cast<float>(engine::Camera::ScreenWidth());
    const float h = static_cast<float>(engine::Camera::ScreenHeight());
    // A screen height of zero would divide by zero, so the base ratio stands in.
    const float aspect = h > 0 ? w / h : baseRatio;
    cam->orthographicSize = board_geometry::FitOrthographicSize(sizeX, sizeY, aspect, s);
}

}  // namespace glasspin
