/*
 * Turns a layer into slots and searches depth first for an order in which each wrong bolt can move
 * once onto an empty nut of its id. The search changes one shared set of slots, undoes each step
 * that leads nowhere and remembers which sets of moved bolts failed. The replay plays a move list
 * on its own copy, so a result can be checked apart from the search.
 */
#include "tools/daily_level_checker/daily_solver.hpp"

#include <unordered_set>

namespace glasspin::daily_solver {

std::vector<Slot> SlotsOf(const LayerInfo& layer) {
    std::vector<Slot> slots;
    for (std::size_t i = 0; i < layer.nuts.size(); ++i) {
        if (layer.nuts[i] == -2) continue;
        // A bolt list shorter than the nut list, or a negative entry, means an empty nut: nuts {3,
        // -2, 5} with bolts {5} give the slots {3, 5} and {5, -1}.
        slots.push_back({layer.nuts[i], i < layer.bolts.size() && layer.bolts[i] >= 0 ? layer.bolts[i] : -1});
    }
    return slots;
}

// Leaves out the same positions as SlotsOf, so cell i belongs to slot i. The layer needs a
// coordinate for each nut kept.
std::vector<engine::Vector2> CellsOf(const LayerInfo& layer) {
    std::vector<engine::Vector2> cells;
    for (std::size_t i = 0; i < layer.nuts.size(); ++i)
        if (layer.nuts[i] != -2) cells.push_back(layer.coordinates[i]);
    return cells;
}

namespace {

struct Search {
    std::vector<Slot> slots;
    std::vector<int> wrong;  // slot of each wrong bolt
    std::unordered_set<std::uint64_t> failed;
    std::vector<LayerMove> path;
    LayerSolution* out = nullptr;

    // Which empty nut of an id is taken makes no difference, so the first will do.
    int EmptyOf(int id) const {
        for (int i = 0; i < static_cast<int>(slots.size()); ++i)
            if (slots[static_cast<std::size_t>(i)].bolt < 0 && slots[static_cast<std::size_t>(i)].nut == id) return i;
        return -1;
    }

    // Bit w of the mask says that wrong bolt w has moved. Which nuts are empty, counted by id,
    // follows from that set whatever the order of the moves, so a set that failed once need not be
    // tried again.
    bool Run(std::uint64_t moved) {
        ++out->statesVisited;
        // With three wrong bolts the goal is binary 111; with none it is 0 and holds at once.
        // Shifting a 64-bit value by 64 is undefined, hence the separate case.
        if (moved == (wrong.size() == 64 ? ~0ull : (1ull << wrong.size()) - 1)) return true;
        if (failed.contains(moved)) return false;
        // Bolts of one colour on nuts of one id are interchangeable: try the first of each kind.
        std::vector<std::pair<int, int>> tried;
        bool any = false;
        for (std::size_t w = 0; w < wrong.size(); ++w) {
            if (moved >> w & 1u) continue;
            // A copy, because the slot is emptied below and the undo still needs its bolt.
            const Slot s = slots[static_cast<std::size_t>(wrong[w])];
            const std::pair kind{s.nut, s.bolt};
            if (std::find(tried.begin(), tried.end(), kind) != tried.end()) continue;
            tried.push_back(kind);
            const int to = EmptyOf(s.bolt);
            if (to < 0) continue;
            any = true;
            const int from = wrong[w];
            slots[static_cast<std::size_t>(to)].bolt = s.bolt;
            slots[static_cast<std::size_t>(from)].bolt = -1;
            path.push_back({from, to});
            // On success nothing is undone, so the path still holds the full list of moves.
            if (Run(moved | 1ull << w)) return true;
            path.pop_back();
            slots[static_cast<std::size_t>(from)].bolt = s.bolt;
            slots[static_cast<std::size_t>(to)].bolt = -1;
        }
        // A dead end is a state where no remaining bolt has an empty nut, not one whose moves fail
        // further on.
        if (!any) ++out->deadEnds;
        failed.insert(moved);
        return false;
    }
};

}  // namespace

std::optional<LayerSolution> SolveLayer(std::span<const Slot> slots) {
    LayerSolution solution;
    Search search;
    search.slots.assign(slots.begin(), slots.end());
    search.out = &solution;
    for (int i = 0; i < static_cast<int>(slots.size()); ++i)
        if (nut_search::IsWrong(slots[static_cast<std::size_t>(i)])) search.wrong.push_back(i);
    if (search.wrong.size() > 64) return std::nullopt;  // beyond any layer the frame can hold
    if (!search.Run(0)) return std::nullopt;
    solution.moves = std::move(search.path);
    return solution;
}

bool Replays(std::vector<Slot> slots, std::span<const LayerMove> moves) {
    for (const LayerMove& m : moves) {
        if (m.from < 0 || m.to < 0 || m.from >= static_cast<int>(slots.size()) || m.to >= static_cast<int>(slots.size()))
            return false;
        Slot& from = slots[static_cast<std::size_t>(m.from)];
        Slot& to = slots[static_cast<std::size_t>(m.to)];
        // Also refuses a move from a slot to itself, since that slot cannot be both filled and
        // empty.
        if (from.bolt < 0 || to.bolt >= 0 || to.nut != from.bolt) return false;
        to.bolt = from.bolt;
        from.bolt = -1;
    }
    for (const Slot& s : slots)
        if (nut_search::IsWrong(s)) return false;
    return true;
}

}  // namespace glasspin::daily_solver
