#pragma once
// Solves one nut-and-bolt layer without the rainbow nut. Moving a bolt that already matches only
// trades one empty nut of its id for another, so a solution moves every wrong bolt exactly once,
// onto an empty nut of its id; the search orders those moves, remembering orders that fail.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "game/daily_challenge/level_info.hpp"
#include "game/daily_challenge/nut_search.hpp"

namespace glasspin::daily_solver {

using nut_search::Slot;

// Positions are into the layer's slots (its nuts in order, -2 positions left out).
struct LayerMove {
    int from = 0;
    int to = 0;
    bool operator==(const LayerMove&) const = default;
};

// The layer's slots in layer order, as the board builds them.
std::vector<Slot> SlotsOf(const LayerInfo& layer);
// Where each slot stands, in grid cells.
std::vector<engine::Vector2> CellsOf(const LayerInfo& layer);

struct LayerSolution {
    std::vector<LayerMove> moves;
    // Search effort and how often a careless order runs into a dead end (a rough hardness).
    std::int64_t statesVisited = 0;
    int deadEnds = 0;
};

// A move list that leaves no wrong bolt, or none when no order of moves does. A layer with no
// wrong bolt is solved by no moves.
std::optional<LayerSolution> SolveLayer(std::span<const Slot> slots);
// Plays the moves on a copy of the slots, refusing any move the rules forbid; true when every
// move was allowed and no wrong bolt is left.
bool Replays(std::vector<Slot> slots, std::span<const LayerMove> moves);

}  // namespace glasspin::daily_solver
