// The Physics facade and the world's queries.
#include "engine/physics3d/physics.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/physics3d/physics_world.hpp"

namespace engine {
namespace detail {
namespace {

// Shapes that just touch count as overlapping.
constexpr float kOverlapSlack = 1e-5f;

// Gathers each object whose broadphase box touches the query box, as a coarse first pass. `out`
// must be set before the test runs, and returning true keeps the search going.
struct AabbCollector : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*>* out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        out->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

}  // namespace

// Receives Bullet's ray hits in one of two modes. For the closest hit it keeps a single best
// record and shortens the ray as it goes; otherwise it appends each hit to the world's rayHits_,
// which RayQuery clears beforehand and finishes afterwards.
struct PhysicsWorld::RayCollector : btCollisionWorld::RayResultCallback {
    PhysicsWorld& world;
    int mask;
    bool triggers;
    bool closestOnly;
    ColliderRecord* best = nullptr;
    btVector3 bestNormal{0, 0, 0};

    RayCollector(PhysicsWorld& w, int m, bool t, bool closest) : world(w), mask(m), triggers(t), closestOnly(closest) {}

    // Replaces Bullet's own group filter with the layer and trigger rules, sparing unwanted
    // objects the exact shape test.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return world.ObjectMayMatch(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const btCollisionObject* o = r.m_collisionObject;
        // A compound reports which child it hit.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRecord* c = world.ColliderOf(o, child);
        // Checked again per collider, because a body passes the coarse filter if any of its layers
        // fits. Returning the fraction unchanged ignores this hit, so the ray carries on through
        // it.
        if (!c || !world.Matches(*c, mask, triggers)) return m_closestHitFraction;
        btVector3 normal =
            normalInWorldSpace ? r.m_hitNormalLocal : o->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A zero normal stays as it is, since normalizing it would divide by zero.
        if (normal.length2() > 0) normal.normalize();
        m_collisionObject = o;
        if (closestOnly) {
            // Shrinking the fraction makes Bullet discard anything farther away, so the last hit
            // accepted is the nearest.
            m_closestHitFraction = r.m_hitFraction;
            best = c;
            bestNormal = normal;
            return r.m_hitFraction;
        }
        RaycastHit hit;
        hit.collider = c->collider;
        hit.normal = FromBt(normal);
        hit.distance = r.m_hitFraction;  // a fraction until the query turns it into a distance
        world.rayHits_.push_back(hit);
        // Left unchanged, so hits behind this one are still reported.
        return m_closestHitFraction;
    }
};

// The user index tells which record type the user pointer holds, so it must be read before the
// cast. For a collider the answer is exact. For a body it is a quick test: solidLayers of binary
// 1001 passes a mask of 1000 even though some of its colliders may not, so callers check each one
// with Matches.
bool PhysicsWorld::ObjectMayMatch(const btCollisionObject* o, int mask, bool triggers) const {
    switch (static_cast<OwnerKind>(o->getUserIndex())) {
        case OwnerKind::Collider:
            return Matches(*static_cast<const ColliderRecord*>(o->getUserPointer()), mask, triggers);
        case OwnerKind::Body: {
            auto* b = static_cast<const BodyRecord*>(o->getUserPointer());
            return b->hasSolids && (b->solidLayers & static_cast<std::uint32_t>(mask)) != 0;
        }
        case OwnerKind::None: break;
    }
    return false;
}

// Limits the ray to the farthest world corner along `direction`, which must have unit length. No
// point of the box projects farther than a corner does, so no hit is lost. With the world's edge
// at x = 50 and a ray along x from -20, the reach is 70 and an infinite ray becomes 71 long; a
// maxDistance of 10 stays 10.
float PhysicsWorld::ClipRayLength(const btVector3& origin, const btVector3& direction, float maxDistance) const {
    // Hit points come from a fraction of the ray; a ray far longer than the world loses precision.
    btVector3 mn, mx;
    broadphase_->getBroadphaseAabb(mn, mx);
    float reach = 0;
    for (int corner = 0; corner < 8; ++corner) {
        // The three low bits of `corner` choose min or max for x, y and z, which covers all eight
        // corners.
        const btVector3 p(corner & 1 ? mx.x() : mn.x(), corner & 2 ? mx.y() : mn.y(), corner & 4 ? mx.z() : mn.z());
        reach = std::max(reach, (p - origin).dot(direction));
    }
    return std::min(maxDistance, reach + 1.0f);
}

// Shared by all the ray queries; returns the number of hits. `closest` must be non-null when
// closestOnly is set and is written only on a hit. Otherwise the results stay in rayHits_ until
// the next ray query clears them.
int PhysicsWorld::RayQuery(const Ray& ray, float maxDistance, int mask, bool triggers, bool closestOnly,
                           RaycastHit* closest) {
    Sync();
    // Cleared before the early returns, so RaycastAllVector gives an empty list for a ray of no
    // length instead of the previous query's hits.
    rayHits_.clear();
    btVector3 direction = ToBt(ray.direction);
    const float len = direction.length();
    // Written as negated comparisons so that NaN is refused too.
    if (!(len > 1e-8f) || !(maxDistance > 0)) return 0;
    // With unit length, distances along the ray come out in world units whatever length the
    // caller's direction had.
    direction /= len;
    const btVector3 from = ToBt(ray.origin);
    const float length = ClipRayLength(from, direction, maxDistance);
    if (!(length > 0)) return 0;
    RayCollector cb(*this, mask, triggers, closestOnly);
    world_->rayTest(from, from + direction * length, cb);
    if (closestOnly) {
        if (!cb.best) return 0;
        // Bullet's fraction runs from 0 at the origin to 1 at the clipped end: 0.25 of a ray 40
        // long is a distance of 10.
        const float d = cb.m_closestHitFraction * length;
        *closest = {cb.best->collider, FromBt(from + direction * d), FromBt(cb.bestNormal), d};
        return 1;
    }
    for (RaycastHit& h : rayHits_) {
        // The distance field still holds a fraction here, so it is scaled before the point is
        // worked out from it.
        h.distance *= length;
        h.point = FromBt(from + direction * h.distance);
    }
    // Bullet does not report hits in order of distance. Hits at the same distance may end up in
    // either order.
    std::sort(rayHits_.begin(), rayHits_.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return static_cast<int>(rayHits_.size());
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int mask, bool triggers) {
    return RayQuery(ray, maxDistance, mask, triggers, true, &hit) > 0;
}

// Copies the nearest hits that fit and returns how many were written, not how many were found: six
// hits and room for four give the four nearest.
int PhysicsWorld::RaycastAll(const Ray& ray, std::span<RaycastHit> out, float maxDistance, int mask, bool triggers) {
    const int found = RayQuery(ray, maxDistance, mask, triggers, false, nullptr);
    const int n = std::min(found, static_cast<int>(out.size()));
    std::copy_n(rayHits_.begin(), n, out.begin());
    return n;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAllVector(const Ray& ray, float maxDistance, int mask, bool triggers) {
    RayQuery(ray, maxDistance, mask, triggers, false, nullptr);
    // Returns a copy, so the next query does not disturb the caller's list.
    return rayHits_;
}

// Finds colliders touching a capsule, or a sphere when the two points coincide. A box test
// collects candidates, then an exact distance test decides. Results follow the broadphase's order,
// not distance, and the search stops once `out` is full.
int PhysicsWorld::Overlap(Vector3 point0, Vector3 point1, float radius, std::span<Collider*> out, int mask,
                          bool triggers) {
    Sync();
    // Guarantees a capacity of at least 1, which the writes below rely on because they check for a
    // full buffer only after storing.
    if (out.empty()) return 0;
    const btVector3 a = ToBt(point0), b = ToBt(point1);
    const btVector3 d = b - a;
    const float length = d.length();
    // A negative radius is treated as zero.
    const float r = std::max(radius, 0.0f);
    const btConvexShape* shape = nullptr;
    btTransform pose = btTransform::getIdentity();
    // Points this close have no usable direction, and the capsule branch would divide by their
    // distance.
    if (length < 1e-6f) {
        querySphere_.setUnscaledRadius(r);
        shape = &querySphere_;
        pose.setOrigin(a);
    } else {
        // Bullet's capsule height is the distance between the centres of its end caps, so length
        // fits as it is: points 2 apart with radius 0.5 make a shape 3 long overall.
        queryCapsule_ = btCapsuleShape(r, length);  // along y, turned onto the segment
        shape = &queryCapsule_;
        pose.setOrigin((a + b) * 0.5f);
        pose.setRotation(shortestArcQuat(btVector3(0, 1, 0), d / length));
    }
    btVector3 mn, mx;
    shape->getAabb(pose, mn, mx);
    // A member reused by each query, so its storage is kept; it has to be emptied first.
    candidates_.clear();
    AabbCollector collector;
    collector.out = &candidates_;
    broadphase_->aabbTest(mn, mx, collector);

    int count = 0;
    const int capacity = static_cast<int>(out.size());
    for (const btCollisionObject* o : candidates_) {
        if (!ObjectMayMatch(o, mask, triggers)) continue;
        if (static_cast<OwnerKind>(o->getUserIndex()) == OwnerKind::Collider) {
            auto* c = static_cast<ColliderRecord*>(o->getUserPointer());
            if (WithinDistance(*shape, pose, *c->shape, o->getWorldTransform(), kOverlapSlack)) {
                out[static_cast<std::size_t>(count++)] = c->collider;
                if (count == capacity) return count;
            }
            continue;
        }
        auto* body = static_cast<BodyRecord*>(o->getUserPointer());
        // A body's solids share one collision object, so each is tested separately and can be
        // reported individually.
        for (ColliderRecord* c : body->solids) {
            // A negative childIndex means the collider has no child shape in the compound, so
            // there is no transform to look up.
            if (c->childIndex < 0 || !Matches(*c, mask, triggers)) continue;
            // Child transforms are relative to the body, so the body's world transform goes on the
            // left.
            const btTransform childPose = o->getWorldTransform() * body->compound->getChildTransform(c->childIndex);
            if (WithinDistance(*shape, pose, *c->shape, childPose, kOverlapSlack)) {
                out[static_cast<std::size_t>(count++)] = c->collider;
                if (count == capacity) return count;
            }
        }
    }
    return count;
}

}  // namespace detail

using detail::PhysicsWorld;

namespace {

// The world, or nullptr when no engine runs (then every query finds nothing).
PhysicsWorld* World() { return Engine::Exists() ? &PhysicsWorld::Get() : nullptr; }

// Layers are bits of a 32-bit mask, hence 0..31. `what` names the calling function in the log.
bool ValidLayer(int layer, const char* what) {
    if (layer >= 0 && layer < 32) return true;
    Log::Error(std::string(what) + ": layer " + std::to_string(layer) + " is outside 0..31");
    return false;
}

}  // namespace

// With no engine running this gives the default, and values passed to SetGravity in that state are
// not remembered.
Vector3 Physics::Gravity() {
    PhysicsWorld* w = World();
    return w ? w->Gravity() : Vector3{0, -9.81f, 0};
}

void Physics::SetGravity(Vector3 g) {
    if (PhysicsWorld* w = World()) w->SetGravity(g);
}

float Physics::FixedDeltaTime() {
    PhysicsWorld* w = World();
    return static_cast<float>(w ? w->FixedDeltaTime() : 1.0 / 120.0);
}

void Physics::SetFixedDeltaTime(float seconds) {
    // The negated test catches NaN along with zero and negatives; isfinite catches infinity. A
    // refused value leaves the current step in place.
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        Log::Error("Physics.SetFixedDeltaTime: the step must be above 0 seconds");
        return;
    }
    if (PhysicsWorld* w = World()) w->SetFixedDeltaTime(seconds);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!ValidLayer(layerA, "IgnoreLayerCollision") || !ValidLayer(layerB, "IgnoreLayerCollision")) return;
    if (PhysicsWorld* w = World()) w->IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    // An invalid layer is logged and reads as not ignored.
    if (!ValidLayer(layerA, "GetIgnoreLayerCollision") || !ValidLayer(layerB, "GetIgnoreLayerCollision")) return false;
    PhysicsWorld* w = World();
    return w && w->LayersIgnored(layerA, layerB);
}

// `hit` is left untouched when nothing is hit. Triggers count only for
// QueryTriggerInteraction::Collide; any other value leaves them out.
bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* w = World();
    return w && w->Raycast(ray, hit, maxDistance, layerMask, triggers == QueryTriggerInteraction::Collide);
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> out, float maxDistance, int layerMask,
                             QueryTriggerInteraction triggers) {
    PhysicsWorld* w = World();
    return w ? w->RaycastAll(ray, out, maxDistance, layerMask, triggers == QueryTriggerInteraction::Collide) : 0;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
    PhysicsWorld* w = World();
    if (!w) return {};
    return w->RaycastAllVector(ray, maxDistance, layerMask, triggers == QueryTriggerInteraction::Collide);
}

int Physics::OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Collider*> out, int layerMask,
                                   QueryTriggerInteraction triggers) {
    PhysicsWorld* w = World();
    // Passing the centre as both end points selects the sphere branch in Overlap.
    return w ? w->Overlap(center, center, radius, out, layerMask, triggers == QueryTriggerInteraction::Collide) : 0;
}

int Physics::OverlapCapsuleNonAlloc(Vector3 point0, Vector3 point1, float radius, std::span<Collider*> out,
                                    int layerMask, QueryTriggerInteraction triggers) {
    PhysicsWorld* w = World();
    return w ? w->Overlap(point0, point1, radius, out, layerMask, triggers == QueryTriggerInteraction::Collide) : 0;
}

bool Physics::CheckSphere(Vector3 center, float radius, int layerMask, QueryTriggerInteraction triggers) {
    // Room for one result makes Overlap stop at the first match, which is all a yes or no answer
    // needs.
    std::array<Collider*, 1> one{};
    return OverlapSphereNonAlloc(center, radius, one, layerMask, triggers) > 0;
}

bool Physics::CheckCapsule(Vector3 point0, Vector3 point1, float radius, int layerMask,
                           QueryTriggerInteraction triggers) {
    std::array<Collider*, 1> one{};
    return OverlapCapsuleNonAlloc(point0, point1, radius, one, layerMask, triggers) > 0;
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* w = World()) w->SyncTransforms();
}

void Physics::StepOnce() {
    if (PhysicsWorld* w = World()) w->StepOnce();
}

}  // namespace engine
