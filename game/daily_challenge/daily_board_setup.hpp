#pragma once
// The board's objects in the active scene: the camera with its zoom, swipe and shake, the board
// itself, the click effect and the revive guide, wired together. The daily-challenge scene and
// the tests build the board through this.
namespace engine {
class Camera;
}

namespace glasspin {

class Board;
class CameraShake;
class CameraSwipe;
class CameraZoom;
class ClickEffect;

struct DailyBoardObjects {
    engine::Camera* camera = nullptr;
    CameraZoom* zoom = nullptr;
    CameraSwipe* swipe = nullptr;
    CameraShake* shake = nullptr;
    Board* board = nullptr;
    ClickEffect* click = nullptr;
};

DailyBoardObjects BuildDailyBoard();

}  // namespace glasspin
