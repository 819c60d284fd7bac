#pragma once
// The daily-challenge level checker: the shape rules of a shipped level (one palette, symmetry
// about the camera, the phone frame, no overlapping nuts) and a proof that every layer can be
// solved without the rainbow nut, from its start and from the moment it becomes current.
#include <string>
#include <vector>

#include "game/daily_challenge/level_info.hpp"
#include "tools/daily_level_checker/daily_solver.hpp"

namespace glasspin::daily_check {

// The frame the stage must fit: a 540x960 portrait screen, less the bands the screen keeps for
// the day label and countdown (top) and the boosters with the banner (bottom), in pixels.
struct FrameRules {
    int width = 540;
    int height = 960;
    int topBand = 120;
    int bottomBand = 200;
};

struct StageCheck {
    std::vector<std::string> faults;
    // The moves that solve each layer, by layer index, found from the state the layer is in
    // when it becomes current.
    std::vector<std::vector<daily_solver::LayerMove>> solutions;
    int wrongBolts = 0;
    int deadEnds = 0;
    int difficulty = 0;  // grows with wrong bolts, colours, layers and dead ends
    bool ok() const { return faults.empty(); }
};

StageCheck CheckStage(const StageInfo& stage, const FrameRules& frame = {});

struct WrapperCheck {
    std::vector<std::string> faults;  // each prefixed with "levels[i].stages[j]: "
    std::vector<int> difficulty;      // of each level (its hardest stage)
};
// Also: shipped levels are single-stage and there are at least 31 (a month never repeats one).
WrapperCheck CheckShipped(const LevelWrapper& wrapper, const FrameRules& frame = {});

}  // namespace glasspin::daily_check
