#pragma once
// One entry of a level's box queue.
#include <vector>

#include "game/screw/screw_types.hpp"

namespace glasspin {

struct BoxData {
    ScrewColor boxType = ScrewColor::a;
    // Selects the box template: the smallest box has two holes.
    int holeAmount = 2;
    // The type of each box hole, in the template's hole order.
    std::vector<ScrewType> holes_list;

    BoxData() = default;
    BoxData(ScrewColor type, int amount, std::vector<ScrewType> holes)
        : boxType(type), holeAmount(amount), holes_list(std::move(holes)) {}
};

}  // namespace glasspin
