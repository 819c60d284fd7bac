#pragma once
// Measures of images and a grid drawing aid for laying out boards.
#include <vector>

#include "engine/core/math.hpp"

struct SDL_Surface;

namespace glasspin {

struct TransparentBorders {
    int left = 0, right = 0, bottom = 0, top = 0;
};

namespace ImageUtils {
// Whole columns or rows, counted inward from each edge, in which no pixel has an alpha above 0;
// rows count with y = 0 at the bottom. A fully clear image gives its full width and height.
TransparentBorders Measure(const SDL_Surface* image);
}  // namespace ImageUtils

struct GridLine {
    engine::Vector3 from, to;
};

namespace GridGizmo {
// The (width + 1) vertical and (height + 1) horizontal lines of a width x height table of cells,
// centred on `center`.
std::vector<GridLine> Lines(engine::Vector3 center, int width, int height, engine::Vector2 cellSize);
}  // namespace GridGizmo

}  // namespace glasspin
