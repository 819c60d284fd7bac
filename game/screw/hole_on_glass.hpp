#pragma once
// A hole of a glass plate. The holes that start with a screw make it when their plate starts and
// describe it: colour, shape, trap.
#include <string>
#include <vector>

#include "game/screw/hole.hpp"

namespace glasspin {

class Chain_Long;
class Glass;
class Rope;

class HoleOnGlass : public Hole {
public:
    // The hole's id in the level file, kept so a recorded order of taps can be replayed.
    std::string id;
    bool hasScrewInit = false;
    ScrewColor screwColor = ScrewColor::a;
    TrapType trap = TrapType::None;
    int bombCountdown = 0;
    bool isOpenFirst = false;
    // For a chain root: the holes its chains run to.
    std::vector<engine::Handle<HoleOnGlass>> holes_connected;
    int glassLayer = 0;
    // The rope this hole's screw shares with exactly one other plate hole, or none.
    engine::Handle<Rope> rope;
    // The chain that runs to this hole from a chain root, or none.
    engine::Handle<Chain_Long> connectedChain;

    // Makes the hole's screw, when it starts with one.
    void OnInit(Glass* glass);
    // A plate covers the hole.
    bool IsVisible() const;
};

}  // namespace glasspin
