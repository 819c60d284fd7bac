#pragma once
// The board's fixed geometry, shared by the pieces, the camera and the level checker: cell size,
// sorting levels and the camera fit.
#include <algorithm>

#include "engine/core/math.hpp"

namespace glasspin::board_geometry {

// World units per grid cell.
inline constexpr float kCellSize = 0.84f;
// A sorting level spans this many sorting orders.
inline constexpr int kLocalLayerAmount = 6;
// The drawn nut, as a share of a cell; the checker keeps nuts one cell apart so they never touch.
inline constexpr float kNutRadiusCells = 0.43f;

// Where a normal nut of cell (x, y) stands (the layer lifts every cell by half a row).
inline engine::Vector2 NutCellToBoard(engine::Vector2 cell) { return {cell.x * kCellSize, (cell.y + 0.5f) * kCellSize}; }
// The rainbow nut's cell for a stage of `size` cells: centred, one row under the stage.
inline engine::Vector2 RainbowCell(engine::Vector2 size) { return {0, -size.y / 2.0f}; }

struct CameraFitSettings {
    float baseOrthographicSize = 7.5f;
    int baseBoardWidth = 10;
    int baseBoardHeight = 12;
    float baseRatio = 0.5625f;  // the reference 9:16 width to height
    float minSize = 7.0f;
    float maxSize = 10.0f;
};

// The orthographic size that fits a stage of sizeX x sizeY cells (sizeY already counting the
// rainbow row) on a screen of the given width-to-height ratio.
inline float FitOrthographicSize(float sizeX, float sizeY, float aspect, const CameraFitSettings& s = {}) {
    const float a = sizeX * s.baseRatio * (s.baseOrthographicSize / aspect) / static_cast<float>(s.baseBoardWidth);
    const float b = sizeY * s.baseOrthographicSize / static_cast<float>(s.baseBoardHeight);
    return std::clamp(std::max(a, b), s.minSize, s.maxSize);
}

}  // namespace glasspin::board_geometry
