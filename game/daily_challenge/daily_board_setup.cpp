/*
 * Creates the camera, board, tap burst and revive guide as separate objects and wires them
 * together through plain pointers. The camera parts come first because the board is given pointers
 * to them. The returned struct hands the main components to the caller, while the guide is
 * reachable through the board alone.
 */
#include "game/daily_challenge/daily_board_setup.hpp"

#include "engine/render/camera.hpp"
#include "game/daily_challenge/board.hpp"
#include "game/daily_challenge/camera_shake.hpp"
#include "game/daily_challenge/camera_swipe.hpp"
#include "game/daily_challenge/camera_zoom.hpp"
#include "game/daily_challenge/click_effect.hpp"
#include "game/daily_challenge/revive_guide.hpp"

namespace glasspin {

DailyBoardObjects BuildDailyBoard() {
    DailyBoardObjects out;
    engine::GameObject* camObject = engine::GameObject::Create("Main Camera");
    camObject->tag = "MainCamera";
    camObject->transform().SetPosition({0, 0, -10});
    out.camera = camObject->AddComponent<engine::Camera>();
    out.camera->orthographic = true;
    // A starting value only: CameraZoom::Init replaces it once the stage size is known.
    out.camera->orthographicSize = 7.0f;
    out.zoom = camObject->AddComponent<CameraZoom>();
    out.zoom->cam = out.camera;
    out.swipe = camObject->AddComponent<CameraSwipe>();
    out.shake = camObject->AddComponent<CameraShake>();

    engine::GameObject* boardObject = engine::GameObject::Create("Board");
    out.board = boardObject->AddComponent<Board>();
    out.board->mainCamera = out.camera;
    out.board->cameraZoom = out.zoom;
    out.board->cameraSwipe = out.swipe;
    out.board->cameraShake = out.shake;

    engine::GameObject* click = engine::GameObject::Create("Click Effect");
    out.click = click->AddComponent<ClickEffect>();
    out.click->sortingOrder = 1000;
    out.board->clickEffect = out.click;

    engine::GameObject* guide = engine::GameObject::Create("Revive Guide");
    guide->AddComponent<ReviveGuide>()->sortingOrder = 1001;
    // Starts hidden. The board receives the object rather than the component, so showing the guide
    // means activating that object.
    guide->SetActive(false);
    out.board->reviveGuide = guide;
    return out;
}

}  // namespace glasspin
