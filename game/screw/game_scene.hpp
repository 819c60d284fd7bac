#pragma once
// The game scene, built in code: the camera, the board with its spare holes, the conveyor, the
// play core, the hammer, the destroy zone and the level controller, which makes the level.
#include <optional>

#include "game/screw/level_data.hpp"

namespace engine {
class Engine;
}

namespace glasspin {

struct GameSceneOptions {
    // The board layout; unset: content/boards/board.json.
    std::optional<BoardLayoutData> layout;
    // The screen around the board (level label, countdown, result popups, entry sequence).
    // Off, the board runs on the default screen, as the board tests want it.
    bool gameScreen = false;
};

// Makes the scene's objects in the active scene.
void BuildGameScene(const GameSceneOptions& options = {});
// The board layout the scene is built with when the file cannot be read.
BoardLayoutData DefaultBoardLayout();
void RegisterGameScene(engine::Engine& engine);

}  // namespace glasspin
