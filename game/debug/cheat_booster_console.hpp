#pragma once
// The booster cheats over a level in play: an extra hole, the hammer's tap mode and the double
// toolbox, each used without spending the record's count.
#include "engine/core/object.hpp"

namespace glasspin {

class CheatBoosterConsole final : public engine::Component {
public:
    // A level is in play: the play core is there and the level has not ended.
    static bool LevelInPlay();

    // Each returns whether the board changed (the tap mode was armed).
    bool ExtraHole();
    bool BreakGlass();
    bool DualBoxes();
};

}  // namespace glasspin
