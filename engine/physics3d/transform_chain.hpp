#pragma once
// A snapshot of the local transforms from one object up to an ancestor (or the root). Telling
// whether anything moved is a handful of compares per level, where recomputing a world pose
// costs an Euler conversion per level; the world checks hundreds of colliders before every step
// and query, so it compares first and recomputes only what moved.
#include <vector>

#include "engine/core/block_pool.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace engine::detail {

class TransformChain {
public:
    enum class Check { Same, Moved, Reparented };

    // Compares the transforms from `start` up to, not including, `stop` (nullptr: the root).
    Check Compare(const Transform* start, const Transform* stop) const {
        if (!captured_) return Check::Reparented;
        const Transform* t = start;
        bool moved = false;
        for (const Level& l : levels_) {
            if (t != l.node) return Check::Reparented;
            if (!moved &&
                (t->LocalPosition() != l.position || t->LocalEulerAngles() != l.euler || t->LocalScale() != l.scale))
                moved = true;
            t = t->Parent();
        }
        if (t != stop) return Check::Reparented;
        return moved ? Check::Moved : Check::Same;
    }

    // False when `stop` is not an ancestor of `start`. Keeps its storage, so recapturing a
    // chain of the same depth does not allocate.
    bool Capture(const Transform* start, const Transform* stop) {
        levels_.clear();
        captured_ = false;
        for (const Transform* t = start; t != stop; t = t->Parent()) {
            if (!t) return false;
            levels_.push_back({t, t->LocalPosition(), t->LocalEulerAngles(), t->LocalScale(), t->LocalRotation()});
        }
        captured_ = true;
        return true;
    }

    void Invalidate() { captured_ = false; }
    bool Captured() const { return captured_; }

    // A point in `start`'s local space, in `stop`'s space; the same arithmetic as
    // Transform::TransformPoint, so poses match what the rest of the engine sees.
    Vector3 Apply(Vector3 local) const {
        for (const Level& l : levels_) local = l.rotation * Vector3::Scale(l.scale, local) + l.position;
        return local;
    }
    // `start`'s origin in `stop`'s space.
    Vector3 Origin() const { return Apply(Vector3{}); }
    Quaternion Rotation() const {
        Quaternion r = Quaternion::Identity();
        for (const Level& l : levels_) r = l.rotation * r;
        return r;
    }
    Vector3 Scale() const {
        Vector3 s = Vector3::One();
        for (const Level& l : levels_) s = Vector3::Scale(l.scale, s);
        return s;
    }

private:
    struct Level {
        const Transform* node;
        Vector3 position, euler, scale;
        Quaternion rotation;
    };
    // From the block pool: a chain made for a new body, or deepened by a reparent, reuses a block.
    std::vector<Level, PoolAllocator<Level>> levels_;
    bool captured_ = false;
};

}  // namespace engine::detail
