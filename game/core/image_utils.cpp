/*
 * Measures how far an image is transparent from each edge, and works out the line segments of a
 * centred grid. Both are plain calculations that keep no state.
 */
#include "game/core/image_utils.hpp"

#include <SDL.h>

namespace glasspin {
namespace ImageUtils {

TransparentBorders Measure(const SDL_Surface* image) {
    // A null or empty image, or a failed conversion below, gives all zeros, the same result as an
    // image with no clear border.
    if (!image || image->w <= 0 || image->h <= 0) return {};
    // Converting to one known layout lets the alpha lookup work for any source format; in RGBA32
    // alpha is the fourth byte of each pixel.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(image), SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return {};
    const int w = rgba->w, h = rgba->h;
    // Alpha of the pixel at column x, row y counted from the bottom.
    auto alpha = [&](int x, int y) {
        // SDL stores the top row first, so y is flipped: with h = 4, y = 0 reads stored row 3.
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + static_cast<std::ptrdiff_t>(h - 1 - y) * rgba->pitch;
        return row[x * 4 + 3];
    };
    auto clearColumn = [&](int x) {
        for (int y = 0; y < h; ++y)
            if (alpha(x, y) > 0) return false;
        return true;
    };
    auto clearRow = [&](int y) {
        for (int x = 0; x < w; ++x)
            if (alpha(x, y) > 0) return false;
        return true;
    };
    // Each side is counted on its own and stops at the full size, so in a fully clear image left
    // and right both equal the width.
    TransparentBorders b;
    while (b.left < w && clearColumn(b.left)) ++b.left;
    while (b.right < w && clearColumn(w - 1 - b.right)) ++b.right;
    while (b.bottom < h && clearRow(b.bottom)) ++b.bottom;
    while (b.top < h && clearRow(h - 1 - b.top)) ++b.top;
    SDL_FreeSurface(rgba);
    return b;
}

}  // namespace ImageUtils

namespace GridGizmo {

// A 2 x 3 table of unit cells centred on 0 gives 3 vertical lines at x = -1, 0, 1 and 4 horizontal
// ones from y = -1.5 to 1.5.
std::vector<GridLine> Lines(engine::Vector3 center, int width, int height, engine::Vector2 cellSize) {
    std::vector<GridLine> lines;
    if (width < 0 || height < 0) return lines;
    const float w = width * cellSize.x, h = height * cellSize.y;
    const engine::Vector3 origin = center - engine::Vector3{w / 2, h / 2, 0};
    for (int i = 0; i <= width; ++i) {
        const float x = origin.x + i * cellSize.x;
        lines.push_back({{x, origin.y, center.z}, {x, origin.y + h, center.z}});
    }
    for (int j = 0; j <= height; ++j) {
        const float y = origin.y + j * cellSize.y;
        lines.push_back({{origin.x, y, center.z}, {origin.x + w, y, center.z}});
    }
    return lines;
}

}  // namespace GridGizmo
}  // namespace glasspin
