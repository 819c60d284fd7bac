#pragma once
// A screw level as the solver sees it: plates fixed where the level puts them, the screws on
// them, and the box queue. Which screws a plate covers depends only on which screws are left,
// so the board answers "blocked?" for any set of remaining screws.
//
// Covering follows the game's glass probe: a screw is blocked while a plate of a nearer layer
// (smaller number) that is still on the board overlaps a circle around it. A plate held by
// one screw swings on it: it covers where it was and where it hangs straight down, and while
// a plate of its own layer lies in the way of that swing it may lean on it anywhere along the
// way, so then it covers the whole swing. Plates of one layer that could touch while both
// swing would push each other anywhere; the solver never lets that happen. That keeps every
// order the solver finds playable with real physics.
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "game/screw/level_data.hpp"
#include "tools/level_checker/plate_geometry.hpp"

namespace glasspin {

inline constexpr int kSolverMaxScrews = 128;
// Every level the game loads can be solved.
static_assert(kMaxLevelScrews <= kSolverMaxScrews);
// The game probes with 0.2. For tapping, a little more keeps near misses on the safe side; a
// bomb counts as covered only when surely covered, so there the safe side is a little less.
inline constexpr float kBlockRadius = 0.25f;
inline constexpr float kBombCoverRadius = 0.15f;
// Plates of one layer this close may touch: collision margins and the give of a hinge.
inline constexpr float kTouchMargin = 0.05f;

// A set of screws by board index.
struct ScrewSet {
    std::array<std::uint64_t, kSolverMaxScrews / 64> words{};

    bool Has(int i) const { return (words[i >> 6] >> (i & 63)) & 1u; }
    void Add(int i) { words[i >> 6] |= std::uint64_t{1} << (i & 63); }
    void Remove(int i) { words[i >> 6] &= ~(std::uint64_t{1} << (i & 63)); }
    int Count() const {
        int n = 0;
        for (std::uint64_t w : words) n += std::popcount(w);
        return n;
    }
    bool Empty() const {
        for (std::uint64_t w : words)
            if (w) return false;
        return true;
    }
    bool Intersects(const ScrewSet& o) const {
        for (std::size_t i = 0; i < words.size(); ++i)
            if (words[i] & o.words[i]) return true;
        return false;
    }
    ScrewSet And(const ScrewSet& o) const {
        ScrewSet r;
        for (std::size_t i = 0; i < words.size(); ++i) r.words[i] = words[i] & o.words[i];
        return r;
    }
    int First() const {
        for (std::size_t i = 0; i < words.size(); ++i)
            if (words[i]) return static_cast<int>(i * 64) + std::countr_zero(words[i]);
        return -1;
    }
    bool operator==(const ScrewSet&) const = default;
};

class ScrewBoard {
public:
    struct Screw {
        std::string id;  // the plate hole it starts in
        int plate = 0;
        engine::Vector2 position;  // world
        ScrewColor color = ScrewColor::a;
        ScrewType type = ScrewType::Normal;
        bool bomb = false;
        int bombCountdown = 0;
        // Traps: what holds the screw besides glass.
        TrapType trap = TrapType::None;
        bool doorOpenFirst = false;
        std::vector<int> chained;  // a chain root: the screws whose first pulls free it
        int key = -1;              // a lock: the key screw that opens it
        int partner = -1;          // tied by a rope to this screw
    };
    struct Plate {
        int layer = 0;
        Outline outline;  // world
        ScrewSet screws;
        // Held by two or more at the start. A plate put on a single screw stays put until that
        // screw goes (the game only hinges a plate when a screw leaves it).
        bool swings = false;
    };
    struct Box {
        ScrewColor color = ScrewColor::a;
        int normalHoles = 0;  // over the first holeAmount holes
        int heartHoles = 0;
    };

    // The level must have passed ValidateLevel and hold at most kSolverMaxScrews screws.
    explicit ScrewBoard(const LevelData& level);

    const std::vector<Screw>& Screws() const { return screws_; }
    const std::vector<Plate>& Plates() const { return plates_; }
    const std::vector<Box>& Boxes() const { return boxes_; }
    int ScrewCount() const { return static_cast<int>(screws_.size()); }
    // The board index of the screw starting in plate hole `id`, or -1.
    int IndexOf(const std::string& id) const;

    // Whether screw `s` is covered while the screws of `onPlate` remain on their plates.
    bool IsBlocked(int s, const ScrewSet& onPlate) const;
    // Held by a chain whose root still needs screws to leave, or by a lock whose key is still on
    // its plate (ice and doors carry a state of their own: the solver keeps it).
    bool IsHeldByChainOrLock(int s, const ScrewSet& onPlate) const;
    // Whether a bomb on screw `s` is surely covered: only plates that stand still count, since
    // a swinging plate may be anywhere along its swing.
    bool IsBombCovered(int s, const ScrewSet& onPlate) const;
    // False when taking screw `s` would leave two plates of one layer swinging that could touch.
    bool KeepsSwingsApart(int s, const ScrewSet& onPlate) const;
    // The screws whose covering can change when plate `p` loses a screw.
    const std::vector<int>& CoveredBy(int p) const { return coveredBy_[static_cast<std::size_t>(p)]; }

private:
    struct Cover {
        int plate = 0;
        bool fixed = false;      // the outline where it was made covers the screw
        bool bombFixed = false;  // ... surely, for a bomb
        ScrewSet hangers;        // hanging on one of these screws covers it
        ScrewSet leaners;        // somewhere along the swing on one of these covers it
    };

    std::vector<Screw> screws_;
    std::vector<Plate> plates_;
    std::vector<Box> boxes_;
    std::vector<std::vector<Cover>> covers_;  // by screw
    std::vector<std::vector<int>> coveredBy_;  // by plate
    // By the screw a plate swings on: the screws of the plates of its layer in the way of its
    // swing, and the screws of other plates of its layer that, swinging too, could touch it.
    std::vector<ScrewSet> leanOn_;
    std::vector<ScrewSet> touches_;
};

}  // namespace glasspin
