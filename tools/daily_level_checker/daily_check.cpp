/*
 * Judges stages in two passes that add readable messages to one fault list. The first looks at
 * palette, symmetry, overlaps and fit in the frame; the second takes the layers from the top down,
 * turns each into slots, has it solved and replays the answer. A layer's fault does not stop the
 * layers below it from being checked. The wrapper check runs this on each stage of each level,
 * puts the place in front of the messages and keeps the highest difficulty per level.
 */
#include "tools/daily_level_checker/daily_check.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "game/daily_challenge/board_geometry.hpp"

namespace glasspin::daily_check {

namespace {

namespace geo = board_geometry;
using daily_solver::Slot;

std::string Layer(std::size_t i) { return "layers[" + std::to_string(i) + "]"; }

// Mirrored and stepped coordinates are floats, so each axis gets a small tolerance instead of an
// exact comparison.
bool Near(engine::Vector2 a, engine::Vector2 b) { return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f; }

bool HasCell(const std::vector<engine::Vector2>& cells, engine::Vector2 c) {
    return std::any_of(cells.begin(), cells.end(), [c](engine::Vector2 o) { return Near(o, c); });
}

// Needs at least one layer, because the first layer's palette is what the others are compared
// with; CheckStage returns before this call when there is none.
void CheckShape(const StageInfo& stage, const FrameRules& frame, StageCheck& out) {
    const LayerInfo& first = stage.layers.front();
    for (std::size_t y = 1; y < stage.layers.size(); ++y) {
        const auto& colors = stage.layers[y].colors;
        // The sizes are compared first because std::equal reads as many entries of the first
        // palette as this layer has, and would run past its end if it were shorter.
        const bool same = colors.size() == first.colors.size() &&
                          std::equal(colors.begin(), colors.end(), first.colors.begin(), [](auto a, auto b) {
                              return ReduceTo8Bit(a) == ReduceTo8Bit(b);
                          });
        if (!same) out.faults.push_back(Layer(y) + ": the stage has one palette, this layer's differs");
    }
    // The first palette stands for the stage, since a layer that differs from it has been reported
    // above. Starting j after i looks at each pair once.
    for (std::size_t i = 0; i < first.colors.size(); ++i)
        for (std::size_t j = i + 1; j < first.colors.size(); ++j)
            if (ReduceTo8Bit(first.colors[i]) == ReduceTo8Bit(first.colors[j]))
                out.faults.push_back("colors[" + std::to_string(i) + "] and colors[" + std::to_string(j) +
                                     "] look the same but never match");

    // Symmetric about the camera, which looks at the board's centre: mirrored left to right and
    // top to bottom, layer by layer.
    for (std::size_t y = 0; y < stage.layers.size(); ++y) {
        const std::vector<engine::Vector2> cells = daily_solver::CellsOf(stage.layers[y]);
        // A cell at (1.5, 0.5) needs partners at (-1.5, 0.5) and (1.5, -0.5); a cell on an axis is
        // its own partner there. One fault per layer is enough, so the loop stops at the first
        // cell that fails.
        for (engine::Vector2 c : cells)
            if (!HasCell(cells, {-c.x, c.y}) || !HasCell(cells, {c.x, -c.y})) {
                out.faults.push_back(Layer(y) + ": not symmetric about the camera at cell (" + std::to_string(c.x) +
                                     ", " + std::to_string(c.y) + ")");
                break;
            }
    }

    // Every nut, and the rainbow nut below them, apart from each other and inside the frame.
    const engine::Vector2 size = stage.GetSize();
    // One list for the whole stage, so nuts of different layers are compared with each other too.
    std::vector<std::pair<engine::Vector2, std::string>> discs;
    for (std::size_t y = 0; y < stage.layers.size(); ++y) {
        const auto cells = daily_solver::CellsOf(stage.layers[y]);
        for (std::size_t i = 0; i < cells.size(); ++i)
            discs.emplace_back(geo::NutCellToBoard(cells[i]), Layer(y) + " nut " + std::to_string(i));
    }
    const engine::Vector2 rainbowCell = geo::RainbowCell(size);
    discs.emplace_back(engine::Vector2{rainbowCell.x * geo::kCellSize, rainbowCell.y * geo::kCellSize}, "the rainbow nut");
    const float radius = geo::kNutRadiusCells * geo::kCellSize;
    // Centres two radii apart are nuts that just touch, which is allowed; the small margin keeps
    // rounding from turning that into an overlap.
    for (std::size_t i = 0; i < discs.size(); ++i)
        for (std::size_t j = i + 1; j < discs.size(); ++j)
            if (engine::Vector2::Distance(discs[i].first, discs[j].first) < 2 * radius - 1e-4f) {
                out.faults.push_back(discs[i].second + " overlaps " + discs[j].second);
                // The first overlap ends the shape check, so frame faults of the same stage are
                // not listed beside it.
                return;
            }
    const float aspect = static_cast<float>(frame.width) / static_cast<float>(frame.height);
    const float ortho = geo::FitOrthographicSize(size.x, size.y + 1, aspect);
    // The orthographic size is half the visible height. With 9.6 and the default frame a pixel is
    // 0.02 units, the half width is 5.4, the top limit is 9.6 - 2.4 = 7.2 and the bottom limit is
    // -9.6 + 4 = -5.6.
    const float unitsPerPixel = 2 * ortho / static_cast<float>(frame.height);
    const float halfWidth = ortho * aspect;
    const float top = ortho - static_cast<float>(frame.topBand) * unitsPerPixel;
    const float bottom = -ortho + static_cast<float>(frame.bottomBand) * unitsPerPixel;
    // The rim of the nut has to be inside, not just its centre.
    for (const auto& [at, name] : discs)
        if (at.x - radius < -halfWidth || at.x + radius > halfWidth || at.y + radius > top || at.y - radius < bottom) {
            out.faults.push_back(name + " leaves the 540x960 playfield");
            return;
        }
}

}  // namespace

StageCheck CheckStage(const StageInfo& stage, const FrameRules& frame) {
    StageCheck out;
    if (stage.layers.empty()) {
        out.faults.push_back("layers: at least one layer is needed");
        return out;
    }
    CheckShape(stage, frame, out);

    // Play the stage as the board does: the top layer first; a layer becomes current when the
    // one above it clears, and taps reach the current layer only, so it starts from the state it
    // is in then. Each is solved from there.
    std::vector<std::vector<Slot>> state;
    for (const LayerInfo& layer : stage.layers) state.push_back(daily_solver::SlotsOf(layer));
    // Sized up front because the layers are filled in from last to first. A layer with a fault
    // keeps an empty list.
    out.solutions.resize(stage.layers.size());
    // The index is signed so that counting down can pass zero and end the loop.
    for (int current = static_cast<int>(state.size()) - 1; current >= 0; --current) {
        auto& slots = state[static_cast<std::size_t>(current)];
        const std::string where = Layer(static_cast<std::size_t>(current));
        int wrong = 0;
        for (const Slot& s : slots) wrong += nut_search::IsWrong(s);
        if (wrong == 0) {
            // The board only looks for a solved layer after a move, and no move helps here.
            out.faults.push_back(where + ": starts with no wrong bolt, so it can never clear");
            continue;
        }
        const auto solution = daily_solver::SolveLayer(slots);
        if (!solution) {
            out.faults.push_back(where + ": cannot be solved without the rainbow nut");
            continue;
        }
        // Plays the moves by the rules apart from the search, so a mistake in the solver shows up
        // as a fault instead of a pass.
        if (!daily_solver::Replays(slots, solution->moves)) {
            out.faults.push_back(where + ": the solver's moves do not replay");
            continue;
        }
        out.solutions[static_cast<std::size_t>(current)] = solution->moves;
        // Only layers that were solved add to the difficulty, so the number means little for a
        // stage with faults.
        out.wrongBolts += wrong;
        out.deadEnds += solution->deadEnds;
        for (const auto& m : solution->moves) {
            slots[static_cast<std::size_t>(m.to)].bolt = slots[static_cast<std::size_t>(m.from)].bolt;
            slots[static_cast<std::size_t>(m.from)].bolt = -1;
        }
    }
    // Counts the ids that nuts really use across the layers; palette colours without a nut do not
    // make a stage harder.
    std::set<int> colours;
    for (const LayerInfo& layer : stage.layers)
        for (int n : layer.nuts)
            if (n >= 0) colours.insert(n);
    // Two wrong bolts, three colours, one layer and five dead ends give 8 + 9 + 6 + 5 = 28. The
    // cap keeps a long search from outweighing the rest.
    out.difficulty = out.wrongBolts * 4 + static_cast<int>(colours.size()) * 3 +
                     static_cast<int>(stage.layers.size()) * 6 + std::min(out.deadEnds, 40);
    return out;
}

WrapperCheck CheckShipped(const LevelWrapper& wrapper, const FrameRules& frame) {
    WrapperCheck out;
    if (wrapper.levels.size() < 31) out.faults.push_back("levels: 31 are needed so a month never repeats a day");
    for (std::size_t l = 0; l < wrapper.levels.size(); ++l) {
        const auto& stages = wrapper.levels[l].stages;
        const std::string lw = "levels[" + std::to_string(l) + "]";
        if (stages.size() != 1) out.faults.push_back(lw + ": shipped levels have one stage");
        int hardest = 0;
        for (std::size_t s = 0; s < stages.size(); ++s) {
            const StageCheck check = CheckStage(stages[s], frame);
            for (const std::string& f : check.faults)
                out.faults.push_back(lw + ".stages[" + std::to_string(s) + "]: " + f);
            hardest = std::max(hardest, check.difficulty);
        }
        // Pushed for each level, even one without stages (0), so that this list can be indexed by
        // level.
        out.difficulty.push_back(hardest);
    }
    return out;
}

}  // namespace glasspin::daily_check
