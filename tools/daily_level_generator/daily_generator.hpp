#pragma once
// Makes daily-challenge levels: nested layers (the top one a block in the middle, each lower one
// a ring around the layers above), symmetric about the camera, scrambled backwards from a solved
// board so that every layer is solvable by construction; the checker then proves it again.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/daily_challenge/level_info.hpp"

namespace glasspin::daily_generator {

struct StageRecipe {
    int layers = 1;     // 1 to 4
    int blockColumns = 3;
    int blockRows = 2;
    int colours = 3;    // palette size, at most 10
    int empty = 2;      // empty nuts per layer
    float scramble = 0.5f;  // share of the bolts that start on a wrong nut
    int duration = 300;
};

// The stage for a recipe and seed, or none when the recipe cannot be met (too wide, too many
// colours, nothing to scramble).
std::optional<StageInfo> MakeStage(const StageRecipe& recipe, std::uint64_t seed);
// The shipped month: 31 single-stage levels, easiest first, each passing the checker.
// Recipes that cannot be met are left out and named to `report`.
LevelWrapper MakeMonth(std::uint64_t seed, const std::function<void(const std::string&)>& report = {});

}  // namespace glasspin::daily_generator
