// The shipping rules for a screw level: well formed, screws matching the box holes, every
// plate held, laid out on the visible board, and winnable by the solver.
#include <map>

#include "game/screw/board_metrics.hpp"
#include "tools/level_checker/screw_solver.hpp"

namespace glasspin {

namespace {

// The part of the board plates may use: the top UI and the booster bar cover the rest.
constexpr float kPlayMinX = -4.1f;
constexpr float kPlayMaxX = 4.1f;
// Above the booster bar, which stands below this line.
constexpr float kPlayMinY = BoardMetrics::kPlateAreaBottom;
constexpr float kPlayMaxY = 1.9f;
constexpr float kPlateHoleSpacing = 0.75f;  // holes of one plate
constexpr float kScrewSpacing = 0.6f;       // any two screws: a tap must tell them apart
constexpr float kHoleEdgeMargin = 0.3f;     // glass left around a hole

// Two decimals are for display only: a plate edge at 4.104 is printed as 4.10 although it is past
// the 4.1 limit.
std::string Fmt(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    return text;
}

// Appends every layout fault instead of stopping at the first. One pass tests each plate on its
// own and collects world outlines and placed screws; the pair tests afterwards need the complete
// lists. outlines[p] belongs to level.plates[p], so it must get one entry per plate, in order.
void LayoutFaults(const LevelData& level, std::vector<std::string>& faults) {
    std::vector<Outline> outlines;
    struct Placed {
        std::string id;
        engine::Vector2 at;
        std::size_t plate;
    };
    std::vector<Placed> screws;
    for (std::size_t p = 0; p < level.plates.size(); ++p) {
        const PlateData& plate = level.plates[p];
        const std::string name = "plates[" + std::to_string(p) + "]";
        outlines.push_back(PlateGeometry::ToWorld(plate.position, plate.rotation, plate.shape));
        engine::Vector2 lo, hi;
        PlateGeometry::Bounds(outlines.back(), lo, hi);
        // The 0.001 allowance absorbs float rounding from the rotation: an edge at 4.1005 still
        // passes, one at 4.102 is a fault.
        if (lo.x < kPlayMinX - 1e-3f || hi.x > kPlayMaxX + 1e-3f || lo.y < kPlayMinY - 1e-3f || hi.y > kPlayMaxY + 1e-3f)
            faults.push_back(name + " reaches outside the play area (x " + Fmt(lo.x) + ".." + Fmt(hi.x) + ", y " +
                             Fmt(lo.y) + ".." + Fmt(hi.y) + ")");
        bool pinned = false;
        for (std::size_t h = 0; h < plate.holes.size(); ++h) {
            const PlateHoleData& hole = plate.holes[h];
            pinned = pinned || hole.screw.has_value();
            if (PlateGeometry::DistanceToBorder(plate.shape, hole.position) < kHoleEdgeMargin)
                faults.push_back("hole " + hole.id + " sits too near the edge of its plate");
            // Starting at h + 1 names each pair once. Local positions are enough, because turning
            // and moving a plate leaves the distances between its holes unchanged.
            for (std::size_t k = h + 1; k < plate.holes.size(); ++k)
                if (engine::Vector2::Distance(hole.position, plate.holes[k].position) < kPlateHoleSpacing)
                    faults.push_back("holes " + hole.id + " and " + plate.holes[k].id + " are closer than " +
                                     Fmt(kPlateHoleSpacing));
            if (hole.screw)
                screws.push_back({hole.id, PlateGeometry::ToWorld(plate.position, plate.rotation, hole.position), p});
        }
        if (!pinned) faults.push_back(name + " has no screw to hold it");
    }
    // Screws of one plate are passed over: their holes were already tested against the wider 0.75
    // spacing. Layers are not compared, so two screws at different depths clash as well.
    for (std::size_t a = 0; a < screws.size(); ++a)
        for (std::size_t b = a + 1; b < screws.size(); ++b)
            if (screws[a].plate != screws[b].plate &&
                engine::Vector2::Distance(screws[a].at, screws[b].at) < kScrewSpacing)
                faults.push_back("screws " + screws[a].id + " and " + screws[b].id + " lie on top of each other");
    // Plates of one layer lie at one depth: overlapping ones would be inside each other.
    for (std::size_t a = 0; a < outlines.size(); ++a)
        for (std::size_t b = a + 1; b < outlines.size(); ++b)
            if (level.plates[a].layer == level.plates[b].layer && PlateGeometry::Overlap(outlines[a], outlines[b]))
                faults.push_back("plates[" + std::to_string(a) + "] and plates[" + std::to_string(b) +
                                 "] overlap on layer " + std::to_string(level.plates[a].layer));
}

// How often each bomb would count down along `taps` before it is taken.
std::map<int, int> BombSteps(const ScrewBoard& board, int spareHoles, const std::vector<std::string>& taps) {
    // Replays the taps from a fresh start state. Each bomb starts at 1,000,000, far more than a
    // replay can use up, and the drop from that number is its step count: a bomb at 999,996 has
    // counted 4.
    std::map<int, int> steps;
    SolverState state = InitialState(board, spareHoles);
    for (int s = 0; s < board.ScrewCount(); ++s)
        if (board.Screws()[static_cast<std::size_t>(s)].bomb) {
            steps[s] = 0;
            state.bombCounts[static_cast<std::size_t>(s)] = 1'000'000;
        }
    for (const std::string& id : taps) {
        ApplyTap(board, state, board.IndexOf(id), true);
        // The figure is refreshed only while the bomb is still on its plate, so the tap that takes
        // it leaves the value from the tap before. The result counts the moves before the taking,
        // not the taking itself.
        for (auto& [s, n] : steps)
            if (state.onPlate.Has(s)) n = 1'000'000 - state.bombCounts[static_cast<std::size_t>(s)];
    }
    return steps;
}

}  // namespace

// Each stage relies on the one before: validation, layout, screw limit, then the solver. An empty
// result means the level passed. When the search ends without a win, the rest looks for an
// explanation by solving eased copies of the level and reporting which easing makes it winnable.
std::vector<std::string> CheckLevel(const LevelData& level, const BoardLayoutData& boardLayout) {
    // The loader's rules, the screw counts among them, come first: the game refuses such a level.
    if (std::string fault = ValidateLevel(level); !fault.empty()) {
        std::vector<std::string> faults{fault};
        // The loader names the first count that differs; the author wants them all.
        const std::vector<std::string> counts = CountFaults(level);
        // The loader may stop at a rule other than the counts, and ends_with tells the cases
        // apart. Only a count fault brings in the others, from the second on, as the first is
        // already in the list.
        if (!counts.empty() && fault.ends_with(counts.front())) faults.insert(faults.end(), counts.begin() + 1, counts.end());
        return faults;
    }
    std::vector<std::string> faults;
    LayoutFaults(level, faults);
    int screws = 0;
    for (const PlateData& plate : level.plates)
        for (const PlateHoleData& hole : plate.holes) screws += hole.screw ? 1 : 0;
    if (screws > kSolverMaxScrews) {
        faults.push_back(std::to_string(screws) + " screws: the solver takes at most " + std::to_string(kSolverMaxScrews));
        return faults;
    }
    if (!faults.empty()) return faults;

    SolverOptions options;
    options.spareHoles = static_cast<int>(boardLayout.baseHoles.size());
    const Solution solution = SolveLevel(level, options);
    if (solution.solved) return faults;
    // Running out of budget proves nothing either way, so it is reported as its own fault and no
    // cause is sought.
    if (solution.outOfBudget) {
        faults.push_back("the solver gave up after " + std::to_string(solution.nodes) + " states");
        return faults;
    }
    const ScrewBoard board(level);
    SolverOptions noBombs = options;
    noBombs.ignoreBombs = true;
    // A win with bombs ignored gives a concrete tap order, and replaying it shows which bombs
    // would have run out on the way. It is one order, so the step counts hold for that order
    // alone.
    const Solution without = SolveLevel(level, noBombs);
    bool blamed = false;
    if (without.solved)
        for (const auto& [s, steps] : BombSteps(board, options.spareHoles, without.taps)) {
            const ScrewBoard::Screw& screw = board.Screws()[static_cast<std::size_t>(s)];
            // The countdown must exceed the steps: with 4 steps a countdown of 5 is passed over,
            // while a countdown of 4 is blamed.
            if (screw.bombCountdown > steps) continue;
            faults.push_back("bomb " + screw.id + " (countdown " + std::to_string(screw.bombCountdown) + ") counts " +
                             std::to_string(steps) + " moves before it can be taken");
            blamed = true;
        }
    // A trap of one kind that alone stands in the way: the level wins without it.
    if (!blamed) {
        struct Kind {
            TrapType trap;
            bool rope;
            const char* fault;
        };
        for (const Kind& kind : {Kind{TrapType::DoorTrap, false, "the doors are never open when their screws are needed"},
                                 Kind{TrapType::IceTrap, false, "the ice cannot break in time: too few moves see it"},
                                 Kind{TrapType::Chain, false, "a chain root is freed too late"},
                                 Kind{TrapType::Lock, false, "a lock opens too late"},
                                 Kind{TrapType::None, true, "no moment has both screws of a rope free with room for both"}}) {
            // Each try starts from a fresh copy and lifts one kind of trap, so several kinds can
            // be blamed when lifting any one of them is enough. Two kinds that must both go are
            // not blamed, and the general message below is used.
            LevelData relaxed = level;
            bool any = false;
            for (PlateData& plate : relaxed.plates)
                for (PlateHoleData& hole : plate.holes) {
                    if (!hole.screw) continue;
                    if (kind.rope && hole.screw->rope >= 0) {
                        hole.screw->rope = -1;
                        any = true;
                    } else if (!kind.rope && hole.screw->trap == kind.trap) {
                        hole.screw->trap = TrapType::None;
                        hole.screw->chain.clear();
                        any = true;
                    }
                }
            if (kind.rope) relaxed.ropes = 0;
            if (!any) continue;
            if (SolveLevel(relaxed, options).solved) {
                faults.push_back(kind.fault);
                blamed = true;
            }
        }
    }
    if (!blamed)
        faults.push_back("no winning tap order with " + std::to_string(options.spareHoles) + " spare holes (" +
                         std::to_string(solution.nodes) + " states searched)");
    return faults;
}

}  // namespace glasspin
