#pragma once
// A rope of Bullet soft-body nodes between two moving end points. It lives in a small soft-body
// world of its own: ropes only hang and stretch, they touch nothing, so they stay out of the
// rigid-body world and its layers.
#include <memory>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

class SoftRope {
public:
    // `segments` links between `from` and `to`; both ends are pinned and follow SetEnds.
    SoftRope(Vector3 from, Vector3 to, int segments);
    ~SoftRope();
    SoftRope(const SoftRope&) = delete;
    SoftRope& operator=(const SoftRope&) = delete;

    void SetEnds(Vector3 from, Vector3 to);
    // Advances the rope by `seconds` in fixed sub-steps of 1/120 s.
    void Step(float seconds);
    // Node positions from the first end to the second.
    std::vector<Vector3> Nodes() const;
    // Rope length at rest, and how far apart the ends are now.
    float RestLength() const { return restLength_; }
    float EndDistance() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    float restLength_ = 0;
};

}  // namespace engine
