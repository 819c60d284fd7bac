/*
 * Turns a level into index-based tables once, so that questions about any set of remaining screws
 * need only bit operations and no geometry. The constructor first numbers screws and plates, then
 * links ropes, chains and locks, which needs the numbering complete. It then sweeps the swinging
 * plates, and from those sweeps derives which screws each plate can cover, lean on or touch. The
 * query methods read these tables together with the caller's set of screws still on their plates;
 * they change nothing, so one board serves a whole search.
 */
#include "tools/level_checker/screw_board.hpp"

#include <algorithm>
#include <cmath>

namespace glasspin {

namespace {

// A swing's pieces with their bounds, so most pairs are told apart without the full test.
struct Swing {
    PlateGeometry::Sweep sweep;
    std::vector<engine::Vector2> lo, hi;
};

Swing SwingOf(const Outline& outline, engine::Vector2 pivot, float turn) {
    Swing swing{PlateGeometry::SweepAbout(outline, pivot, turn), {}, {}};
    for (const Outline& piece : swing.sweep.pieces) {
        engine::Vector2 lo, hi;
        PlateGeometry::Bounds(piece, lo, hi);
        swing.lo.push_back(lo);
        swing.hi.push_back(hi);
    }
    return swing;
}

// True when the boxes are more than `gap` apart on one axis: with a gap of 0.05, a box ending at x
// 1.0 and one starting at 1.3 are apart, since 1.05 < 1.3. Boxes exactly `gap` apart are not.
bool BoxesApart(engine::Vector2 aLo, engine::Vector2 aHi, engine::Vector2 bLo, engine::Vector2 bHi, float gap) {
    return aHi.x + gap < bLo.x || bHi.x + gap < aLo.x || aHi.y + gap < bLo.y || bHi.y + gap < aLo.y;
}

// The true arcs may bulge past the pieces of either swing, so both slacks widen the gap. The
// answer errs towards meeting, which can rule out a playable order but not let a collision
// through.
bool SwingsMeet(const Swing& a, const Swing& b, float margin) {
    const float gap = margin + a.sweep.slack + b.sweep.slack;
    for (std::size_t i = 0; i < a.sweep.pieces.size(); ++i)
        for (std::size_t j = 0; j < b.sweep.pieces.size(); ++j)
            if (!BoxesApart(a.lo[i], a.hi[i], b.lo[j], b.hi[j], gap) &&
                PlateGeometry::Near(a.sweep.pieces[i], b.sweep.pieces[j], gap))
                return true;
    return false;
}

bool SwingMeets(const Swing& a, const Outline& outline, float margin) {
    engine::Vector2 lo, hi;
    PlateGeometry::Bounds(outline, lo, hi);
    const float gap = margin + a.sweep.slack;
    for (std::size_t i = 0; i < a.sweep.pieces.size(); ++i)
        if (!BoxesApart(a.lo[i], a.hi[i], lo, hi, gap) && PlateGeometry::Near(a.sweep.pieces[i], outline, gap))
            return true;
    return false;
}

// The point serves as a box of no size, and the slack is added to the radius because the pieces
// may fall short of the real arc.
bool SwingCovers(const Swing& a, engine::Vector2 point, float radius) {
    const float r = radius + a.sweep.slack;
    for (std::size_t i = 0; i < a.sweep.pieces.size(); ++i)
        if (!BoxesApart(a.lo[i], a.hi[i], point, point, r) &&
            PlateGeometry::OverlapsCircle(a.sweep.pieces[i], point, r))
            return true;
    return false;
}

template <class F>
void ForEach(const ScrewSet& set, F&& f) {
    // Each step clears the lowest set bit, so screws come in rising order: bits 1 and 3 of word 1
    // give 65 and 67. The loop cannot be left early from inside `f`.
    for (std::size_t w = 0; w < set.words.size(); ++w)
        for (std::uint64_t bits = set.words[w]; bits; bits &= bits - 1)
            f(static_cast<int>(w * 64) + std::countr_zero(bits));
}

}  // namespace

ScrewBoard::ScrewBoard(const LevelData& level) {
    for (const PlateData& data : level.plates) {
        Plate plate;
        plate.layer = data.layer;
        plate.outline = PlateGeometry::ToWorld(data.position, data.rotation, data.shape);
        const int p = static_cast<int>(plates_.size());
        for (const PlateHoleData& hole : data.holes) {
            // Empty holes get no index. Screws are numbered in plate order, then hole order, and
            // the linking pass below counts the same way, so a change to this test or order must
            // be made there too.
            if (!hole.screw || static_cast<int>(screws_.size()) >= kSolverMaxScrews) continue;
            Screw screw;
            screw.id = hole.id;
            screw.plate = p;
            screw.position = PlateGeometry::ToWorld(data.position, data.rotation, hole.position);
            screw.color = hole.screw->color;
            screw.type = hole.type;
            screw.bomb = hole.screw->trap == TrapType::Bomb;
            screw.bombCountdown = hole.screw->bombCountdown;
            screw.trap = hole.screw->trap;
            screw.doorOpenFirst = hole.screw->isOpenFirst;
            plate.screws.Add(static_cast<int>(screws_.size()));
            screws_.push_back(std::move(screw));
        }
        plate.swings = plate.screws.Count() >= 2;
        plates_.push_back(std::move(plate));
    }
    // Ropes, chains and the key-lock pairing (each key, in order of making, takes the first
    // unpaired lock of its plate's layer).
    {
        std::vector<int> ropeFirst(static_cast<std::size_t>(std::max(level.ropes, 0)), -1);
        std::vector<int> locks;
        std::vector<int> keys;
        int s = 0;
        for (const PlateData& data : level.plates)
            for (const PlateHoleData& hole : data.holes) {
                if (!hole.screw || s >= static_cast<int>(screws_.size())) continue;
                const int r = hole.screw->rope;
                // The first screw of a rope waits in ropeFirst; when the second turns up, each
                // becomes the other's partner.
                if (r >= 0 && r < level.ropes) {
                    int& first = ropeFirst[static_cast<std::size_t>(r)];
                    if (first < 0) first = s;
                    else {
                        screws_[static_cast<std::size_t>(s)].partner = first;
                        screws_[static_cast<std::size_t>(first)].partner = s;
                    }
                }
                // An id that matches no screw is dropped, which leaves the root with fewer chained
                // screws to count.
                for (const std::string& id : hole.screw->chain)
                    if (const int t = IndexOf(id); t >= 0) screws_[static_cast<std::size_t>(s)].chained.push_back(t);
                if (hole.screw->trap == TrapType::Lock) locks.push_back(s);
                if (hole.screw->trap == TrapType::Key) keys.push_back(s);
                ++s;
            }
        // With keys 3 and 8 and locks 5 and 6 on one layer, 3 opens 5 and 8 opens 6. A lock left
        // over keeps key -1 and stays held for good. The erase invalidates `it`, so the loop must
        // end right after it.
        for (int k : keys) {
            const int layer = plates_[static_cast<std::size_t>(screws_[static_cast<std::size_t>(k)].plate)].layer;
            for (auto it = locks.begin(); it != locks.end(); ++it)
                if (plates_[static_cast<std::size_t>(screws_[static_cast<std::size_t>(*it)].plate)].layer == layer) {
                    screws_[static_cast<std::size_t>(*it)].key = k;
                    locks.erase(it);
                    break;
                }
        }
    }
    for (const BoxEntryData& data : level.boxes) {
        Box box;
        box.color = data.color;
        // A holeAmount larger than the hole list is cut to the list: 5 with three holes listed
        // counts 3.
        const int amount = std::min<int>(data.holeAmount, static_cast<int>(data.holes.size()));
        for (int i = 0; i < amount; ++i) (data.holes[static_cast<std::size_t>(i)] == ScrewType::Heart ? box.heartHoles : box.normalHoles)++;
        boxes_.push_back(box);
    }

    // For each screw a plate can swing on: where it hangs, the way there (the lean), and every
    // place it can pass, overshooting as far past straight down as it started from it.
    const std::size_t n = screws_.size();
    std::vector<Outline> hang(n);
    std::vector<Swing> path(n), reach(n);
    for (std::size_t s = 0; s < n; ++s) {
        const Plate& plate = plates_[static_cast<std::size_t>(screws_[s].plate)];
        if (!plate.swings) continue;
        const engine::Vector2 pivot = screws_[s].position;
        hang[s] = PlateGeometry::HangingOutline(plate.outline, pivot);
        const float turn = PlateGeometry::HangingTurn(plate.outline, pivot);
        // A plate that starts 60 degrees from hanging can pass straight down and rise 60 more on
        // the other side, so the reach covers 120 degrees.
        reach[s] = SwingOf(plate.outline, pivot, 2 * turn);
        // Balanced on top, it may fall either way.
        constexpr float kEitherWay = engine::Mathf::PI - 5 * engine::Mathf::Deg2Rad;
        // At 178 degrees the direction of the fall is uncertain, so the path becomes the
        // 356-degree reach; at 90 degrees it is just the 90-degree way down.
        path[s] = std::fabs(turn) > kEitherWay ? reach[s] : SwingOf(plate.outline, pivot, turn);
    }
    leanOn_.assign(n, {});
    touches_.assign(n, {});
    for (std::size_t s = 0; s < n; ++s) {
        const auto p = static_cast<std::size_t>(screws_[s].plate);
        if (!plates_[p].swings) continue;
        for (std::size_t q = 0; q < plates_.size(); ++q) {
            if (q == p || plates_[q].layer != plates_[p].layer) continue;
            // One plate in the way adds all its screws, because it stays there to be leaned on
            // until the last of them is gone.
            if (SwingMeets(path[s], plates_[q].outline, kTouchMargin))
                for (int t = 0; t < ScrewCount(); ++t)
                    if (plates_[q].screws.Has(t)) leanOn_[s].Add(t);
        }
    }
    for (std::size_t s = 0; s < n; ++s)
        for (std::size_t t = s + 1; t < n; ++t) {
            const Plate& a = plates_[static_cast<std::size_t>(screws_[s].plate)];
            const Plate& b = plates_[static_cast<std::size_t>(screws_[t].plate)];
            if (screws_[s].plate == screws_[t].plate || a.layer != b.layer || !a.swings || !b.swings) continue;
            // This uses the full reach, not the path, since both plates may overshoot while they
            // move. Screws of one plate are skipped: only one of them can be the last one holding
            // it.
            if (!SwingsMeet(reach[s], reach[t], kTouchMargin)) continue;
            touches_[s].Add(static_cast<int>(t));
            touches_[t].Add(static_cast<int>(s));
        }

    covers_.resize(n);
    coveredBy_.resize(plates_.size());
    for (int s = 0; s < ScrewCount(); ++s) {
        const Screw& screw = screws_[static_cast<std::size_t>(s)];
        const int layer = plates_[static_cast<std::size_t>(screw.plate)].layer;
        for (std::size_t p = 0; p < plates_.size(); ++p) {
            if (plates_[p].layer >= layer) continue;
            Cover cover;
            cover.plate = static_cast<int>(p);
            cover.fixed = PlateGeometry::OverlapsCircle(plates_[p].outline, screw.position, kBlockRadius);
            // The bomb radius is the smaller one, so bombFixed implies fixed and the test that
            // keeps a cover below need not ask for it. Were it larger, covers that matter to bombs
            // alone would be lost.
            cover.bombFixed = PlateGeometry::OverlapsCircle(plates_[p].outline, screw.position, kBombCoverRadius);
            ForEach(plates_[p].swings ? plates_[p].screws : ScrewSet{}, [&](int pivot) {
                const auto v = static_cast<std::size_t>(pivot);
                if (PlateGeometry::OverlapsCircle(hang[v], screw.position, kBlockRadius)) cover.hangers.Add(pivot);
                // With nothing in its way the plate swings down freely, so places along the path
                // count only when something could stop it there.
                if (!leanOn_[v].Empty() && SwingCovers(path[v], screw.position, kBlockRadius)) cover.leaners.Add(pivot);
            });
            if (cover.fixed || !cover.hangers.Empty() || !cover.leaners.Empty()) {
                covers_[static_cast<std::size_t>(s)].push_back(cover);
                coveredBy_[p].push_back(s);
            }
        }
    }
}

int ScrewBoard::IndexOf(const std::string& id) const {
    for (std::size_t i = 0; i < screws_.size(); ++i)
        if (screws_[i].id == id) return static_cast<int>(i);
    return -1;
}

bool ScrewBoard::IsHeldByChainOrLock(int s, const ScrewSet& onPlate) const {
    const Screw& screw = screws_[static_cast<std::size_t>(s)];
    if (screw.trap == TrapType::Chain) {
        int gone = 0;
        for (int t : screw.chained) gone += onPlate.Has(t) ? 0 : 1;
        // A root short of its chains is never freed.
        return gone < kChainDetaches;
    }
    if (screw.trap == TrapType::Lock) return screw.key < 0 || onPlate.Has(screw.key);
    return false;
}

// Take a plate on screws 4 and 9 that covers `s` only when hanging on 9. With both in place it
// stands clear; once 4 is taken it hangs on 9 and blocks; once 9 goes too, n is 0 and the plate
// has fallen. A fixed cover blocks until the last screw is gone, even while the plate swings.
bool ScrewBoard::IsBlocked(int s, const ScrewSet& onPlate) const {
    for (const Cover& cover : covers_[static_cast<std::size_t>(s)]) {
        const Plate& plate = plates_[static_cast<std::size_t>(cover.plate)];
        const ScrewSet left = onPlate.And(plate.screws);
        const int n = left.Count();
        if (n == 0) continue;
        if (cover.fixed) return true;
        if (n != 1 || !plate.swings) continue;
        const int pivot = left.First();
        if (cover.hangers.Has(pivot)) return true;
        // It leans only while a plate in its way is still there; once that falls, it hangs.
        if (cover.leaners.Has(pivot) && onPlate.Intersects(leanOn_[static_cast<std::size_t>(pivot)])) return true;
    }
    return false;
}

bool ScrewBoard::IsBombCovered(int s, const ScrewSet& onPlate) const {
    for (const Cover& cover : covers_[static_cast<std::size_t>(s)]) {
        if (!cover.bombFixed) continue;
        const Plate& plate = plates_[static_cast<std::size_t>(cover.plate)];
        const int n = onPlate.And(plate.screws).Count();
        if (n >= 2 || (n == 1 && !plate.swings)) return true;
    }
    return false;
}

// Expects `s` to be still on its plate. Only a plate going from two screws to one starts to swing,
// so other counts pass at once.
bool ScrewBoard::KeepsSwingsApart(int s, const ScrewSet& onPlate) const {
    const Plate& plate = plates_[static_cast<std::size_t>(screws_[static_cast<std::size_t>(s)].plate)];
    if (!plate.swings) return true;
    ScrewSet after = onPlate;
    after.Remove(s);
    const ScrewSet left = after.And(plate.screws);
    if (left.Count() != 1) return true;
    bool apart = true;
    // touches_ holds only screws of plates that can swing, so a remaining count of 1 is enough to
    // know that the other plate is swinging on `t`.
    ForEach(after.And(touches_[static_cast<std::size_t>(left.First())]), [&](int t) {
        const Plate& other = plates_[static_cast<std::size_t>(screws_[static_cast<std::size_t>(t)].plate)];
        if (after.And(other.screws).Count() == 1) apart = false;
    });
    return apart;
}

}  // namespace glasspin
