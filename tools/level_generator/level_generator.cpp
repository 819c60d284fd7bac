/*
 * Makes random screw levels from a seed and keeps the first whose difficulty lies in the wanted
 * range. BuildLayout places plates and holes, RemovalOrder finds an order in which the screws can
 * come off, and DealColours fills the box queue along a loosened form of it. SpareNeed then has
 * the solver measure how many spare holes the level takes, and Generate adjusts the loosening by
 * the answer. Traps are added next, then bombs, and the level is measured again if it has any of
 * them. One Rng runs through all the steps, so an extra draw anywhere changes everything generated
 * after it.
 */
#include "tools/level_generator/level_generator.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "game/screw/board_metrics.hpp"
#include "tools/level_checker/screw_solver.hpp"

namespace glasspin {

namespace {

// The part of the board plates may use (the checker holds the same bounds).
constexpr float kMinX = -4.1f;
constexpr float kMaxX = 4.1f;
constexpr float kMinY = BoardMetrics::kPlateAreaBottom;
constexpr float kMaxY = 1.9f;
constexpr float kHoleMargin = 0.36f;   // glass kept around a hole
constexpr float kPlateSpacing = 0.78f; // holes of one plate (the checker asks 0.75)
constexpr float kScrewSpacing = 0.61f; // screws of different plates (the checker asks 0.6)

// splitmix64: the same levels from the same seed on every machine.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    float Uniform(float lo, float hi) {
        // Keeps the top 53 bits and divides by 2^53, which gives a fraction from 0 up to but not
        // including 1 before it is rounded to float.
        return lo + (hi - lo) * static_cast<float>(static_cast<double>(Next() >> 11) / 9007199254740992.0);
    }
    int Range(int lo, int hi) {  // inclusive
        // Needs hi >= lo: with hi one below lo the modulus would be 0. Range(0, 5) gives one of
        // six values.
        return lo + static_cast<int>(Next() % static_cast<std::uint64_t>(hi - lo + 1));
    }
    template <class T>
    void Shuffle(std::vector<T>& v) {
        // Works from the back, swapping each place with a random one at or before it. A list of
        // one or none draws no numbers.
        for (std::size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[static_cast<std::size_t>(Range(0, static_cast<int>(i) - 1))]);
    }

private:
    std::uint64_t state_;
};

// Rounds to three decimals, so 1.2346 becomes 1.235. Shapes and positions are rounded before they
// are tested, so the tests see the very values stored in the level.
float Round3(float v) { return std::round(v * 1000.0f) / 1000.0f; }
engine::Vector2 Round3(engine::Vector2 p) { return {Round3(p.x), Round3(p.y)}; }

// Corners run counter-clockwise round the origin, the first at angle `phase`; a phase of PI / 2
// puts it straight up.
Outline Polygon(int sides, float radius, float phase) {
    Outline o;
    for (int i = 0; i < sides; ++i) {
        const float a = phase + 2.0f * engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(sides);
        o.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return o;
}

Outline Rect(float w, float h) { return {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}}; }

// A rectangle with cut corners: reads as rounded at board scale.
Outline RoundedRect(float w, float h, float c) {
    // The cut `c` must stay below half the shorter side or the corners would cross. With w = 3, h
    // = 2 and c = 0.44 the first corner is (-1.06, -1) and the bottom edge ends at (1.06, -1).
    const float x = w / 2, y = h / 2;
    return {{-x + c, -y}, {x - c, -y}, {x, -y + c}, {x, y - c}, {x - c, y}, {-x + c, y}, {-x, y - c}, {-x, -y + c}};
}

// `scale` grows the plates when they must carry more screws each.
Outline RandomShape(Rng& rng, float scale) {
    // Six equally likely cases; the pentagon in `default` is the draw of 5.
    switch (rng.Range(0, 5)) {
        case 0: return Rect(scale * rng.Uniform(2.0f, 3.6f), scale * rng.Uniform(1.3f, 2.0f));
        case 1: {
            const float w = scale * rng.Uniform(2.2f, 3.8f), h = scale * rng.Uniform(1.4f, 2.1f);
            return RoundedRect(w, h, std::min(w, h) * 0.22f);
        }
        case 2: return Polygon(6, scale * rng.Uniform(1.15f, 1.6f), 0);
        case 3: return Polygon(3, scale * rng.Uniform(1.6f, 2.0f), engine::Mathf::PI / 2);  // triangle, point up
        case 4: return Polygon(8, scale * rng.Uniform(1.1f, 1.5f), engine::Mathf::PI / 8);
        default: return Polygon(5, scale * rng.Uniform(1.15f, 1.55f), engine::Mathf::PI / 2);
    }
}

// A plate being laid out, with what later steps need but the level does not store: its outline on
// the board, for overlap tests against later plates, and its possible holes.
struct Draft {
    PlateData plate;
    Outline world;
    std::vector<engine::Vector2> candidates;  // plate-local hole spots
};

// Throws random points into the shape's bounding box and keeps those far enough from the border
// and from the points kept so far. The number found varies with the shape and may be 0.
std::vector<engine::Vector2> HoleCandidates(Rng& rng, const Outline& shape) {
    engine::Vector2 lo, hi;
    PlateGeometry::Bounds(shape, lo, hi);
    std::vector<engine::Vector2> spots;
    for (int tries = 0; tries < 800; ++tries) {
        const engine::Vector2 p = Round3(engine::Vector2{rng.Uniform(lo.x, hi.x), rng.Uniform(lo.y, hi.y)});
        if (PlateGeometry::DistanceToBorder(shape, p) < kHoleMargin) continue;
        bool apart = true;
        for (engine::Vector2 q : spots) apart = apart && engine::Vector2::Distance(p, q) >= kPlateSpacing;
        if (apart) spots.push_back(p);
    }
    return spots;
}

// Tries up to 200 random plates and returns the first that fits, or nothing. Every try draws a new
// shape as well as a new place, so a large shape that fits nowhere does not hold things up.
std::optional<Draft> PlacePlate(Rng& rng, int layer, const std::vector<Draft>& placed, float overlap, float scale) {
    for (int tries = 0; tries < 200; ++tries) {
        Draft d;
        d.plate.layer = layer;
        std::vector<engine::Vector2> shape = RandomShape(rng, scale);
        for (auto& p : shape) p = Round3(p);
        d.plate.shape = shape;
        // A multiple of 5 degrees, from 0 to 355.
        d.plate.rotation = static_cast<float>(rng.Range(0, 71) * 5);
        engine::Vector2 at{rng.Uniform(kMinX, kMaxX), rng.Uniform(kMinY, kMaxY)};
        const engine::Vector2 middle{0, (kMinY + kMaxY) / 2};
        // Pulls the plate towards the middle of the area so that plates pile up. With overlap 0 it
        // stays where it was drawn; with overlap 1 and a draw of 0.5 it moves halfway, from x = 3
        // to x = 1.5.
        at = middle + (at - middle) * (1.0f - overlap * rng.Uniform(0.0f, 0.6f));
        d.plate.position = Round3(at);
        d.world = PlateGeometry::ToWorld(d.plate.position, d.plate.rotation, d.plate.shape);
        engine::Vector2 lo, hi;
        PlateGeometry::Bounds(d.world, lo, hi);
        // Tests the turned outline, since a shape that fits upright may stick out once rotated.
        if (lo.x < kMinX || hi.x > kMaxX || lo.y < kMinY || hi.y > kMaxY) continue;
        bool clear = true;
        // Only plates of one layer must keep clear of each other; plates of different layers may
        // overlap, which is how screws come to be covered.
        for (const Draft& other : placed)
            if (other.plate.layer == layer && PlateGeometry::Overlap(other.world, d.world)) clear = false;
        if (!clear) continue;
        d.candidates = HoleCandidates(rng, d.plate.shape);
        // BuildLayout drops a layout with fewer than two screws on a plate, so a plate without two
        // possible holes is no use.
        if (d.candidates.size() < 2) continue;
        return d;
    }
    return std::nullopt;
}

// Plates and hole positions (screws with placeholder colours), or nothing when they do not fit.
std::optional<LevelData> BuildLayout(Rng& rng, const GeneratorParams& params, int screws) {
    std::vector<int> layers;
    // Spreads the plates evenly over the layers: 7 plates on 3 layers give 0, 1, 2, 0, 1, 2, 0
    // before the shuffle.
    for (int i = 0; i < params.plates; ++i) layers.push_back(i % std::max(params.layers, 1));
    rng.Shuffle(layers);
    std::vector<Draft> drafts;
    const float perPlate = static_cast<float>(screws) / static_cast<float>(std::max(params.plates, 1));
    // Grows the plates with the screws each must carry: 30 screws on 10 plates give sqrt(3 / 2.4),
    // about 1.12. The clamp keeps crowded levels from getting plates too big to place.
    const float scale = std::clamp(std::sqrt(perPlate / 2.4f), 0.9f, 1.4f);
    for (int layer : layers) {
        auto d = PlacePlate(rng, layer, drafts, params.overlap, scale);
        // One plate without a place gives up the whole layout; Generate then starts another
        // attempt.
        if (!d) return std::nullopt;
        drafts.push_back(std::move(*d));
    }
    // Deal holes round the plates, two each first, keeping screws of different plates apart.
    std::vector<std::vector<engine::Vector2>> chosen(drafts.size());
    std::vector<engine::Vector2> world;
    // For each plate, the first candidate not yet tried.
    std::vector<std::size_t> next(drafts.size(), 0);
    for (auto& d : drafts) rng.Shuffle(d.candidates);
    int total = 0;
    bool progress = true;
    // Each round gives a plate at most one hole, so the counts stay level until a plate runs out
    // of spots. A round that adds nothing ends the loop, as no later one could do better.
    while (total < screws && progress) {
        progress = false;
        std::vector<std::size_t> order(drafts.size());
        std::iota(order.begin(), order.end(), 0);
        // A new order each round, so the last, partly dealt round does not favour the same plates.
        rng.Shuffle(order);
        for (std::size_t p : order) {
            if (total >= screws) break;
            Draft& d = drafts[p];
            while (next[p] < d.candidates.size()) {
                // A candidate is used up even when it is rejected: the list of placed screws only
                // grows, so a spot too close to one now would still be too close later.
                const engine::Vector2 local = d.candidates[next[p]++];
                const engine::Vector2 at = PlateGeometry::ToWorld(d.plate.position, d.plate.rotation, local);
                bool apart = true;
                for (engine::Vector2 q : world) apart = apart && engine::Vector2::Distance(at, q) >= kScrewSpacing;
                if (!apart) continue;
                chosen[p].push_back(local);
                world.push_back(at);
                ++total;
                progress = true;
                break;
            }
        }
    }
    if (total < screws) return std::nullopt;
    LevelData level;
    for (std::size_t p = 0; p < drafts.size(); ++p) {
        // Holes are dealt evenly, but a plate whose spots are crowded out by its neighbours can
        // still end up short.
        if (chosen[p].size() < 2) return std::nullopt;
        PlateData plate = drafts[p].plate;
        for (std::size_t h = 0; h < chosen[p].size(); ++h) {
            PlateHoleData hole;
            // Plate 3's first hole becomes "p3h0". These ids are unique in the level, and HoleById
            // and the solver's tap list both rely on that.
            hole.id = "p" + std::to_string(p) + "h" + std::to_string(h);
            hole.position = chosen[p][h];
            // The default colour stands until DealColours sets the real one.
            hole.screw = ScrewData{};
            plate.holes.push_back(hole);
        }
        level.plates.push_back(std::move(plate));
    }
    return level;
}

// A random order in which the plates let their screws go, colours aside.
std::vector<int> RemovalOrder(Rng& rng, const ScrewBoard& board) {
    ScrewSet on;
    for (int s = 0; s < board.ScrewCount(); ++s) on.Add(s);
    std::vector<int> order;
    while (!on.Empty()) {
        // Each pass needs at least one unblocked screw, since Range cannot choose from an empty
        // list.
        std::vector<int> free, apart;
        for (int s = 0; s < board.ScrewCount(); ++s)
            if (on.Has(s) && !board.IsBlocked(s, on)) {
                free.push_back(s);
                if (board.KeepsSwingsApart(s, on)) apart.push_back(s);
            }
        // Prefer an order the solver could play; else any, the colours only follow it loosely.
        if (!apart.empty()) free.swap(apart);
        // The pick is uniform among the candidates, so one layout can give many different orders.
        const int s = free[static_cast<std::size_t>(rng.Range(0, static_cast<int>(free.size()) - 1))];
        order.push_back(s);
        on.Remove(s);
    }
    return order;
}

std::vector<int> BoxSizes(Rng& rng, const GeneratorParams& params, int screws) {
    // Boxes hold two to four holes, whatever the parameter asks.
    const int usual = std::clamp(params.boxHoles, 2, 4);
    // For 32 screws with three holes as usual this gives ten boxes of 3 and a rest of 2. The loop
    // below then widens the first box to 4, and the second one after it.
    std::vector<int> sizes(static_cast<std::size_t>(screws / usual), usual);
    int rest = screws % usual;
    while (rest > 0) {  // the odd screws widen boxes up to four holes, else make a box of their own
        bool widened = false;
        for (int& s : sizes)
            if (s < 4) {
                ++s;
                --rest;
                widened = true;
                break;
            }
        if (!widened) {
            sizes.push_back(std::max(rest, 2));
            rest = 0;
        }
    }
    // Looks at neighbours two by two and turns some 3 + 3 pairs into 2 + 4 or 4 + 2. The pair
    // still adds up to 6, so the total number of holes does not change.
    for (std::size_t i = 0; i + 1 < sizes.size(); i += 2)
        if (sizes[i] == 3 && sizes[i + 1] == 3 && rng.Uniform(0, 1) < params.boxMix) {
            sizes[i] = rng.Range(0, 1) ? 2 : 4;
            sizes[i + 1] = 6 - sizes[i];
        }
    return sizes;
}

std::vector<ScrewColor> BoxColors(Rng& rng, int boxes, int colors) {
    // At least one colour and no more than exist, so the resize below cannot lengthen the palette.
    colors = std::clamp(colors, 1, kScrewColorCount);
    std::vector<ScrewColor> palette;
    for (int c = 0; c < kScrewColorCount; ++c) palette.push_back(static_cast<ScrewColor>(c));
    rng.Shuffle(palette);
    palette.resize(static_cast<std::size_t>(colors));
    std::vector<ScrewColor> out;
    // Every colour once in a random order, then more rounds; no colour twice in a row.
    while (static_cast<int>(out.size()) < boxes) {
        std::vector<ScrewColor> round = palette;
        rng.Shuffle(round);
        // Colours within a round differ, so swapping the ends is enough: after a red box, the
        // round red, blue, green becomes green, blue, red. With a palette of one colour, repeats
        // cannot be avoided.
        if (!out.empty() && round.size() > 1 && round.front() == out.back()) std::swap(round.front(), round.back());
        for (ScrewColor c : round)
            if (static_cast<int>(out.size()) < boxes) out.push_back(c);
    }
    return out;
}

// Deals colours and types along a loosened removal order and writes the box queue.
void DealColours(Rng& rng, const GeneratorParams& params, const std::vector<int>& order, float shuffle,
                 LevelData& level) {
    // Each screw's key is its place in the order plus a random delay below `shuffle`. At 0 the
    // order stays as it is; at 3 the screw at place 4 gets a key between 4 and 7 and may fall
    // behind those at 5 and 6. More delay strays further from the order the plates allow, so more
    // screws tend to wait in spare holes.
    std::vector<std::pair<float, int>> keyed;
    for (std::size_t i = 0; i < order.size(); ++i)
        keyed.emplace_back(static_cast<float>(i) + rng.Uniform(0, shuffle), order[i]);
    std::sort(keyed.begin(), keyed.end());
    const int screws = static_cast<int>(order.size());
    const std::vector<int> sizes = BoxSizes(rng, params, screws);
    const std::vector<ScrewColor> colors = BoxColors(rng, static_cast<int>(sizes.size()), params.colors);
    std::vector<std::size_t> heartBoxes(sizes.size());
    std::iota(heartBoxes.begin(), heartBoxes.end(), 0);
    rng.Shuffle(heartBoxes);
    // The chosen boxes are all different, so a box gets at most one heart hole and `hearts` is
    // capped at the number of boxes.
    heartBoxes.resize(std::min<std::size_t>(static_cast<std::size_t>(std::max(params.hearts, 0)), sizes.size()));

    // The numbers in `order` index this list, so it must be built in the same sequence as the
    // board's screws. The pointers hold only while no plate or hole is added or removed.
    std::vector<PlateHoleData*> holes;  // by board index: plates in order, holes with screws
    for (PlateData& plate : level.plates)
        for (PlateHoleData& hole : plate.holes)
            if (hole.screw) holes.push_back(&hole);
    // Drops the box that Generate put in before it built the geometry.
    level.boxes.clear();
    // Runs on across the boxes: the first box takes the earliest keys, the next box the ones after
    // them.
    std::size_t next = 0;
    for (std::size_t b = 0; b < sizes.size(); ++b) {
        BoxEntryData box;
        box.color = colors[b];
        box.holeAmount = sizes[b];
        box.holes.assign(static_cast<std::size_t>(sizes[b]), ScrewType::Normal);
        const bool heart = std::find(heartBoxes.begin(), heartBoxes.end(), b) != heartBoxes.end();
        const int heartAt = heart ? rng.Range(0, sizes[b] - 1) : -1;
        if (heart) box.holes[static_cast<std::size_t>(heartAt)] = ScrewType::Heart;
        for (int i = 0; i < sizes[b]; ++i) {
            // Each screw takes its colour and type from the box hole it is dealt to, which ties
            // the plates to the queue.
            PlateHoleData& hole = *holes[static_cast<std::size_t>(keyed[next++].second)];
            hole.screw->color = box.color;
            hole.type = box.holes[static_cast<std::size_t>(i)];
        }
        level.boxes.push_back(std::move(box));
    }
}

// The fewest spare holes the solver wins with, or 6 when five are not enough.
int SpareNeed(const LevelData& level, const GeneratorParams& params, int from, long* nodesAtFive) {
    // Counts upwards, so the first win is the smallest number. A search that runs out of its node
    // budget counts as no win.
    for (int spare = std::max(from, 1); spare <= 5; ++spare) {
        SolverOptions options;
        options.spareHoles = spare;
        options.maxNodes = params.solverNodes;
        const Solution s = SolveLevel(level, options);
        if (spare == 5 && nodesAtFive) *nodesAtFive = s.nodes;
        if (s.solved) {
            // Won with fewer than five, so the level is solved once more with five: the node count
            // handed back then means the same thing for every level.
            if (nodesAtFive && spare < 5) {
                options.spareHoles = 5;
                *nodesAtFive = SolveLevel(level, options).nodes;
            }
            return spare;
        }
    }
    return 6;
}

// Bombs on screws that stay in view for a while along a winning order, each given a few
// moves more than that order needs.
bool PlaceBombs(Rng& rng, const GeneratorParams& params, LevelData& level) {
    // The solver's five default spare holes are used throughout this function. On failure the
    // level may already carry bombs, so the caller must drop it.
    if (params.bombs <= 0) return true;
    SolverOptions options;
    options.maxNodes = params.solverNodes;
    const Solution plain = SolveLevel(level, options);
    if (!plain.solved) return false;
    const ScrewBoard board(level);
    // For each screw, the number of moves along the winning order after which it is still on its
    // plate and not surely covered. The test matches the solver's own bomb step, so this is how
    // often a bomb there would tick.
    std::vector<int> steps(static_cast<std::size_t>(board.ScrewCount()), 0);
    SolverState state = InitialState(board, options.spareHoles);
    for (const std::string& id : plain.taps) {
        ApplyTap(board, state, board.IndexOf(id), false);
        for (int s = 0; s < board.ScrewCount(); ++s)
            if (state.onPlate.Has(s) && !board.IsBombCovered(s, state.onPlate)) ++steps[static_cast<std::size_t>(s)];
    }
    std::vector<int> candidates;
    // At least three ticks, so a bomb is in view for some moves before its screw is taken.
    for (int s = 0; s < board.ScrewCount(); ++s)
        if (steps[static_cast<std::size_t>(s)] >= 3) candidates.push_back(s);
    if (static_cast<int>(candidates.size()) < params.bombs) return false;
    rng.Shuffle(candidates);
    candidates.resize(static_cast<std::size_t>(params.bombs));
    for (PlateData& plate : level.plates)
        for (PlateHoleData& hole : plate.holes) {
            if (!hole.screw) continue;
            const int s = board.IndexOf(hole.id);
            if (std::find(candidates.begin(), candidates.end(), s) == candidates.end()) continue;
            hole.screw->trap = TrapType::Bomb;
            // With 4 ticks counted and a slack of 2 the bomb starts at 6 and has 2 left when the
            // winning order takes it. The slack of at least 1 keeps it from reaching 0 along that
            // order.
            hole.screw->bombCountdown = steps[static_cast<std::size_t>(s)] + std::max(params.bombSlack, 1);
        }
    // Solved again with the bombs counting, since they also change the order in which the solver
    // tries its moves.
    return SolveLevel(level, options).solved;
}

// Returns a pointer into the level, or null for an unknown id. It stays good only while the
// level's plates and holes are not added to or replaced.
PlateHoleData* HoleById(LevelData& level, const std::string& id) {
    for (PlateData& plate : level.plates)
        for (PlateHoleData& hole : plate.holes)
            if (hole.id == id) return &hole;
    return nullptr;
}

int LayerOf(const LevelData& level, const std::string& id) {
    for (const PlateData& plate : level.plates)
        for (const PlateHoleData& hole : plate.holes)
            if (hole.id == id) return plate.layer;
    return -1;
}

// One trap of `kind` on free screws of a winning order, chosen so that order can still be
// followed more or less: a lock after its key, a chain root after its three, a tied pair taken
// one right after the other. Kept only when the solver still wins within the spare holes.
bool PlaceTrap(Rng& rng, const GeneratorParams& params, LevelData& level, TrapType kind, bool rope) {
    SolverOptions options;
    options.maxNodes = params.solverNodes;
    // The trap has to leave the level winnable with the most spare holes the parameters allow, not
    // with the usual five.
    options.spareHoles = params.maxNeed;
    const Solution plain = SolveLevel(level, options);
    if (!plain.solved) return false;
    // Lists taps, not screws: a partner that went along on an earlier rope is missing from it.
    const std::vector<std::string>& order = plain.taps;
    const int n = static_cast<int>(order.size());
    // Reads `level`, which stays unchanged until a trial is accepted, and turns down any screw
    // that already has a trap or a rope.
    const auto plainScrew = [&](const std::string& id) {
        const PlateHoleData* h = HoleById(level, id);
        return h && h->screw && h->screw->trap == TrapType::None && h->screw->rope < 0;
    };
    for (int attempt = 0; attempt < 40; ++attempt) {
        // Every attempt changes a fresh copy, so a rejected one leaves nothing behind.
        LevelData trial = level;
        bool placed = false;
        if (rope) {
            // Stops at n - 2 because the tie joins this tap with the one right after it.
            const int i = rng.Range(0, n - 2);
            if (plainScrew(order[static_cast<std::size_t>(i)]) && plainScrew(order[static_cast<std::size_t>(i + 1)]) &&
                !HoleById(level, order[static_cast<std::size_t>(i)])->screw->chain.size()) {
                // Both screws carry the same number, which is what makes them a pair. The counter
                // is raised in the copy, so a rejected trial does not use up a number.
                const int r = trial.ropes++;
                HoleById(trial, order[static_cast<std::size_t>(i)])->screw->rope = r;
                HoleById(trial, order[static_cast<std::size_t>(i + 1)])->screw->rope = r;
                placed = true;
            }
        } else if (kind == TrapType::IceTrap || kind == TrapType::DoorTrap) {
            // Late in the order, so the moves before it can break the ice or time the door.
            const int i = rng.Range(std::min(n - 1, 3), n - 1);
            if (plainScrew(order[static_cast<std::size_t>(i)])) {
                ScrewData& s = *HoleById(trial, order[static_cast<std::size_t>(i)])->screw;
                s.trap = kind;
                // Half of the doors start open; ice leaves the flag false and draws no number for
                // it.
                s.isOpenFirst = kind == TrapType::DoorTrap && rng.Range(0, 1) == 1;
                placed = true;
            }
        } else if (kind == TrapType::Key) {
            const int k = rng.Range(0, n - 2);
            const std::string& key = order[static_cast<std::size_t>(k)];
            const int layer = LayerOf(level, key);
            std::vector<int> later;
            // The lock goes on a plain screw of the key's layer that the winning order takes
            // later, so following that order opens it in time.
            for (int j = k + 1; j < n; ++j)
                if (LayerOf(level, order[static_cast<std::size_t>(j)]) == layer && plainScrew(order[static_cast<std::size_t>(j)]))
                    later.push_back(j);
            if (plainScrew(key) && !later.empty()) {
                HoleById(trial, key)->screw->trap = TrapType::Key;
                // `later` holds places in the order, so the random pick is looked up twice: first
                // the place, then the screw's id.
                HoleById(trial, order[static_cast<std::size_t>(later[static_cast<std::size_t>(rng.Range(0, static_cast<int>(later.size()) - 1))])])
                    ->screw->trap = TrapType::Lock;
                placed = true;
            }
        } else if (kind == TrapType::Chain) {
            // The root late, its three among the nearest screws taken before it.
            const int r = rng.Range(std::min(n - 1, 3), n - 1);
            const std::string& root = order[static_cast<std::size_t>(r)];
            const PlateHoleData* rootHole = HoleById(level, root);
            if (plainScrew(root) && rootHole) {
                const ScrewBoard board(level);
                const engine::Vector2 at = board.Screws()[static_cast<std::size_t>(board.IndexOf(root))].position;
                std::vector<std::pair<float, std::string>> earlier;
                std::vector<std::string> taken;
                // Gathers the screws already connected to other roots, so that no screw serves two
                // chains.
                for (const PlateData& plate : level.plates)
                    for (const PlateHoleData& hole : plate.holes)
                        if (hole.screw && !hole.screw->chain.empty())
                            taken.insert(taken.end(), hole.screw->chain.begin(), hole.screw->chain.end());
                for (int j = 0; j < r; ++j) {
                    const std::string& id = order[static_cast<std::size_t>(j)];
                    if (std::find(taken.begin(), taken.end(), id) != taken.end()) continue;
                    const engine::Vector2 p = board.Screws()[static_cast<std::size_t>(board.IndexOf(id))].position;
                    // Measured between positions on the board, as the screws may sit on different
                    // plates.
                    earlier.emplace_back((p - at).Magnitude(), id);
                }
                // Nearest first; equal distances fall back to the id, which keeps the choice
                // repeatable.
                std::sort(earlier.begin(), earlier.end());
                // The list is sorted, so testing the third distance covers all three: 1.1, 2.0 and
                // 3.6 are turned down because of the last.
                if (earlier.size() >= 3 && earlier[2].first < 3.5f) {
                    ScrewData& s = *HoleById(trial, root)->screw;
                    s.trap = TrapType::Chain;
                    s.chain = {earlier[0].second, earlier[1].second, earlier[2].second};
                    placed = true;
                }
            }
        }
        // A trial must pass the level rules and then the solver before it replaces the level.
        if (!placed || !ValidateLevel(trial).empty()) continue;
        if (!SolveLevel(trial, options).solved) continue;
        level = std::move(trial);
        return true;
    }
    return false;
}

// Each call solves the level afresh, so a new trap is fitted to an order that already wins with
// those before it. The first failure ends the work and leaves the earlier traps in place; the
// caller drops that copy.
bool PlaceTraps(Rng& rng, const GeneratorParams& params, LevelData& level) {
    for (int i = 0; i < params.ropes; ++i)
        if (!PlaceTrap(rng, params, level, TrapType::None, true)) return false;
    for (int i = 0; i < params.keys; ++i)
        if (!PlaceTrap(rng, params, level, TrapType::Key, false)) return false;
    for (int i = 0; i < params.chains; ++i)
        if (!PlaceTrap(rng, params, level, TrapType::Chain, false)) return false;
    for (int i = 0; i < params.ice; ++i)
        if (!PlaceTrap(rng, params, level, TrapType::IceTrap, false)) return false;
    for (int i = 0; i < params.doors; ++i)
        if (!PlaceTrap(rng, params, level, TrapType::DoorTrap, false)) return false;
    return true;
}

}  // namespace

LevelGenerator::LevelGenerator(GeneratorParams params) : params_(params) {}

std::optional<GeneratedLevel> LevelGenerator::Generate() {
    // Seeded anew on every call, so calling Generate again repeats the same sequence instead of
    // giving the next level.
    Rng rng(params_.seed);
    const int screws = std::clamp(params_.screws, 2, kSolverMaxScrews);
    BoardLayoutData board;
    // Five base holes, which CheckLevel takes as the number of spare holes.
    board.baseHoles = {{-2.4f, 3.5f}, {-1.2f, 3.5f}, {0, 3.5f}, {1.2f, 3.5f}, {2.4f, 3.5f}};
    for (int attempt = 1; attempt <= params_.attempts; ++attempt) {
        std::optional<LevelData> layout = BuildLayout(rng, params_, screws);
        if (!layout) continue;
        // RemovalOrder asks only about plates and screws, so one box is enough here.
        layout->boxes = {BoxEntryData{ScrewColor::a, 2, {ScrewType::Normal, ScrewType::Normal}}};
        const ScrewBoard geometry(*layout);
        // The order stays fixed for all tuning rounds of this layout; only its loosening and the
        // colours change.
        const std::vector<int> order = RemovalOrder(rng, geometry);
        float shuffle = std::max(params_.shuffle, 0.0f);
        for (int tune = 0; tune < 10; ++tune) {
            // Each round starts from the bare layout, so colours and traps of a failed round do
            // not carry over.
            LevelData level = *layout;
            DealColours(rng, params_, order, shuffle, level);
            long nodes = 0;
            const int need = SpareNeed(level, params_, 1, &nodes);
            if (need < params_.minNeed) {
                // Too easy: loosen more. The added 1 gets the value away from 0, which a factor
                // alone could not do: 0 becomes 1, then 2.4.
                shuffle = shuffle * 1.4f + 1.0f;
                continue;
            }
            // Too hard: tighten, for instance from 5 to 3.5. A need of 6, meaning no win with
            // five, also lands here while maxNeed is five or less.
            if (need > params_.maxNeed) {
                shuffle *= 0.7f;
                continue;
            }
            // No room for the traps is put down to the layout, so the break leaves the tuning loop
            // and a new attempt begins.
            if (!PlaceTraps(rng, params_, level)) break;
            if (!PlaceBombs(rng, params_, level)) break;
            const bool trapped = params_.bombs + params_.ice + params_.doors + params_.chains + params_.keys + params_.ropes > 0;
            int finalNeed = need;
            if (trapped) {
                // Traps and bombs change both the spare holes needed and the search size, so the
                // earlier figures no longer hold.
                finalNeed = SpareNeed(level, params_, 1, &nodes);
                // Keeps the same shuffle and deals again; the generator has moved on, so the
                // colours and traps come out differently.
                if (finalNeed > params_.maxNeed || finalNeed < params_.minNeed) continue;
            }
            if (!CheckLevel(level, board).empty()) break;
            // Carries the figures measured on the finished level: its need, the nodes searched
            // with five spare holes, and the attempt number counted from 1.
            return GeneratedLevel{std::move(level), finalNeed, nodes, attempt};
        }
    }
    // Every attempt was used up without a level in range.
    return std::nullopt;
}

}  // namespace glasspin
