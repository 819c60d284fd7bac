#pragma once
// How a BaseGame::PopupController popup enters and leaves the screen.
namespace BaseGame {

enum class PoopupType : int {
    PopupCenter = 0,
    PopupFullScene = 1,
    PopupScaleHeight = 2,
    PopupBottom = 3,
    PopupLeft = 4,
    PopupRight = 5,
    NoAnim = 6,
};

}  // namespace BaseGame
