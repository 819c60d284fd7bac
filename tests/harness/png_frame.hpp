#pragma once
// A screenshot read back from its PNG, for tests that look at what was drawn.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <set>

#include "engine/core/math.hpp"

namespace glasspin::harness {

// Sum of the channel distances, alpha left out.
inline float ColourDistance(engine::Color a, engine::Color b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

struct PngFrame {
    // As RGBA32; none when the file could not be read.
    SDL_Surface* rgba = nullptr;

    explicit PngFrame(const std::filesystem::path& file) {
        if (SDL_Surface* image = IMG_Load(file.string().c_str())) {
            rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(image);
        }
    }
    ~PngFrame() {
        if (rgba) SDL_FreeSurface(rgba);
    }
    PngFrame(const PngFrame&) = delete;
    PngFrame& operator=(const PngFrame&) = delete;

    engine::Color At(engine::Vector2 p) const {
        const auto* px = static_cast<const Uint8*>(rgba->pixels) + static_cast<int>(p.y) * rgba->pitch +
                         static_cast<int>(p.x) * 4;
        return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, 1};
    }

    // The nearest any pixel within `reach` of `at` comes to `colour`.
    float Nearest(engine::Vector2 at, float reach, engine::Color colour) const {
        float best = 10;
        for (float dy = -reach; dy <= reach; dy += 1)
            for (float dx = -reach; dx <= reach; dx += 1)
                best = std::min(best, ColourDistance(At({at.x + dx, at.y + dy}), colour));
        return best;
    }

    // How many different colours a grid of every `step`-th pixel holds: a blank or flat frame
    // has few.
    std::size_t DistinctColours(int step) const {
        std::set<Uint32> colours;
        const auto* px = static_cast<const Uint32*>(rgba->pixels);
        for (int y = 0; y < rgba->h; y += step)
            for (int x = 0; x < rgba->w; x += step) colours.insert(px[y * (rgba->pitch / 4) + x]);
        return colours.size();
    }
};

}  // namespace glasspin::harness
