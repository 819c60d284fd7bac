/*
 * Mirrors the game's colliders, rigid bodies and joints into a Bullet world and carries the
 * results back. Components register records, and each record holds the Bullet objects built for it
 * plus the values last applied, so a sync touches only what changed. Sync runs in a fixed order:
 * body settings and poses, then colliders, then compound shapes and mass, then joints, since each
 * stage reads what the one before it settled. Step syncs, applies queued forces, advances Bullet,
 * writes moved poses to the transforms, compares this step's contacts with the last step's, and
 * delivers callbacks at the end. Records refer to each other by raw pointer, so a record has to be
 * detached from its partners before it is freed.
 */
#include "engine/physics3d/physics_world.hpp"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <LinearMath/btAlignedAllocator.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/engine_world.hpp"
#include "engine/core/block_pool.hpp"
#include "engine/core/log.hpp"

namespace engine::detail {
namespace {

// Bullet makes and drops tree nodes and pair records as bodies move and touch; they come from the
// block pool, so a steady physics step reaches no heap. Set while the program starts, before
// Bullet has allocated anything.
void* BulletAllocate(std::size_t n) { return BlockPool::Allocate(n); }
void* BulletAllocateAligned(std::size_t n, int alignment) {
    return BlockPool::AllocateAligned(n, static_cast<std::size_t>(alignment));
}
// Both allocation hooks share this one free function, so the pool must accept plain and aligned
// blocks here alike.
void BulletFree(void* p) { BlockPool::Free(p); }
// Nothing reads the flag; its initialiser exists to run the lambda at program start.
[[maybe_unused]] const bool kBulletOnPool = [] {
    btAlignedAllocSetCustom(BulletAllocate, BulletFree);
    btAlignedAllocSetCustomAligned(BulletAllocateAligned, BulletFree);
    return true;
}();

// The constraint solver with its per-step lists sized for a busy board from the start: a step
// with more contacts or joints than any before would otherwise grow them in play.
class ReservedSolver final : public btSequentialImpulseConstraintSolver {
public:
    // These are starting capacities, not limits: the arrays still grow when a step needs more.
    ReservedSolver() {
        m_tmpSolverBodyPool.reserve(128);
        m_tmpSolverContactConstraintPool.reserve(512);
        m_tmpSolverNonContactConstraintPool.reserve(256);
        m_tmpSolverContactFrictionConstraintPool.reserve(1024);
        m_tmpSolverContactRollingFrictionConstraintPool.reserve(64);
        m_orderTmpConstraintPool.reserve(512);
        m_orderNonContactConstraintPool.reserve(256);
        m_orderFrictionConstraintPool.reserve(1024);
        m_tmpConstraintSizesPool.reserve(128);
    }
};

// Constant initialisation lets code that runs during program start use the slot whatever the order
// of the other initialisers.
constinit EngineWorldSlot<PhysicsWorld> gWorld;

// Size of the sphere that stands in for a body's shape while it has no solid collider.
constexpr float kPlaceholderRadius = 0.05f;
constexpr float kBoxMargin = 0.04f;
// Bullet grows a hull by its margin; keep that small so a plate is as thick as it is drawn.
constexpr float kHullMargin = 0.004f;
// Smallest box half extent, and also the floor for the bounding sides that share out a body's
// mass.
constexpr float kMinExtent = 1e-4f;
// Bullet takes mass 0 to mean immovable, so a dynamic body's mass is raised to at least this.
constexpr float kMinMass = 1e-6f;
constexpr float kSleepLinear = 0.1f;
constexpr float kSleepAngular = 0.1f;
// How close two colliders must come before a contact begins.
constexpr float kTouchDistance = 0.005f;
// How far apart a contact may drift before it ends (Bullet's own contact breaking distance).
constexpr float kContactReach = 0.02f;

// Layers are used as shift counts into 32-bit masks, so a value outside 0..31 falls back to layer
// 0.
int LayerOf(const GameObject& go) { return go.layer >= 0 && go.layer < 32 ? go.layer : 0; }

// The user index tells which record type the user pointer refers to, so it must be checked before
// that pointer is cast.
OwnerKind KindOf(const btCollisionObject* o) { return static_cast<OwnerKind>(o->getUserIndex()); }

// Per-second drag as Bullet's per-second fraction of velocity lost.
float Damping(float drag) { return drag > 0 ? 1.0f - std::exp(-drag) : 0.0f; }

Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// A zero divisor gives 0 for that axis, so an object flattened on one axis yields no infinities.
Vector3 SafeDivide(Vector3 a, Vector3 b) {
    auto d = [](float x, float y) { return y == 0.0f ? 0.0f : x / y; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}

// A set bit freezes its axis with factor 0. Constraints 88 (8 + 16 + 64) give linear factors (1,
// 1, 0) and angular factors (0, 1, 0).
btVector3 FactorsFor(int constraints, int x, int y, int z) {
    return {constraints & x ? 0.0f : 1.0f, constraints & y ? 0.0f : 1.0f, constraints & z ? 0.0f : 1.0f};
}

btTransform MakeTransform(Quaternion r, Vector3 p) { return btTransform(ToBt(r), ToBt(p)); }

// Logs and swallows whatever a callback throws, so the remaining receivers are still called and
// DeliverEvents reaches the line that clears `delivering_`.
template <class F>
void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " threw: " + e.what());
    } catch (...) {
        Log::Error(std::string(what) + " threw an unknown exception");
    }
}

// Removes in constant time by moving the last record into the gap, so order is not kept. Removing
// slot 1 of 4 puts the record from slot 3 there and renumbers it. The item is freed here, and the
// list must not be in the middle of a loop over it.
template <class T>
void SwapRemove(std::vector<std::unique_ptr<T>>& list, T* item) {
    const std::size_t slot = item->slot;
    if (slot != list.size() - 1) {
        list[slot] = std::move(list.back());
        list[slot]->slot = slot;
    }
    list.pop_back();
}

}  // namespace

// Runs Bullet's closest-point search on the two shapes and reports whether the gap between them is
// at most `distance`. Overlapping shapes count as within it.
bool WithinDistance(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb,
                    float distance) {
    struct Result : btDiscreteCollisionDetectorInterface::Result {
        float limit = 0;
        bool hit = false;
        void setShapeIdentifiersA(int, int) override {}
        void setShapeIdentifiersB(int, int) override {}
        void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
            // The depth is a signed distance, negative for overlap. With a limit of 0.02, a gap of
            // 0.015 and an overlap of -0.01 both hit, while a gap of 0.03 does not.
            if (depth <= limit) hit = true;
        }
    } result;
    result.limit = distance;
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver penetration;
    btGjkPairDetector gjk(&a, &b, &simplex, &penetration);
    // The input keeps its default maximum distance, so the limit is applied by the result callback
    // alone.
    btGjkPairDetector::ClosestPointInput input;
    input.m_transformA = ta;
    input.m_transformB = tb;
    gjk.getClosestPoints(input, result, nullptr);
    return result.hit;
}

// ---- lifetime ----

PhysicsWorld& PhysicsWorld::Get() {
    if (PhysicsWorld* world = gWorld.Find()) return *world;
    // The world's hook owns it from here.
    return *new PhysicsWorld(Engine::Current());
}

// Unlike Get, this does not create a world, so the result is null when there is none yet.
PhysicsWorld* PhysicsWorld::Find() { return gWorld.Find(); }

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {
    // The dynamics world keeps raw pointers to these four helpers, so they are made before it and
    // must outlive it.
    configuration_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(configuration_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<ReservedSolver>();
    world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get());
    world_->setGravity(ToBt(gravity_));
    // Push overlapping bodies apart by position only: recovering through velocity makes a
    // landing body hop off and land again.
    world_->getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
    // Resting statics keep their bounds; the sync updates the bounds of whatever it moves.
    world_->setForceUpdateAllAabbs(false);
    // The pair cache stores a pointer to this member, and the filter needs its back pointer before
    // the first object is added.
    filter_.world = this;
    world_->getPairCache()->setOverlapFilterCallback(&filter_);
    // Spare broadphase tree nodes: moving bodies take one now and then as the trees rebalance. A
    // scratch tree made and cleared leaves them in the pool at the size the library uses.
    {
        btDbvt scratch;
        // A binary tree with 256 leaves also has 255 inner nodes, so up to 511 node blocks pass
        // into the pool.
        for (int i = 0; i < 256; ++i)
            scratch.insert(btDbvtVolume::FromCR(btVector3(static_cast<btScalar>(i), 0, 0), 0.5f), nullptr);
        scratch.clear();
    }
    // And spare joints: a plate down to its last screw starts to swing on a new hinge.
    BlockPool::Reserve(sizeof(btHingeConstraint), 16);
    BlockPool::Reserve(sizeof(btPoint2PointConstraint), 16);
    // Room taken up front so that ordinary play does not reallocate these lists; all of them can
    // still grow.
    colliders_.reserve(512);
    bodies_.reserve(64);
    joints_.reserve(64);
    contacts_.reserve(256);
    previousContacts_.reserve(256);
    nextContacts_.reserve(256);
    events_.reserve(64);
    receivers_.reserve(16);
    rayHits_.reserve(64);
    candidates_.reserve(256);
    // Done last, so the phase callback can only ever see a fully built world.
    hookId_ = gWorld.Own(engine_, this, Phase::Physics, [](PhysicsWorld& world) { world.OnPhysicsPhase(); });
}

// Takes things apart in order of dependence: constraints refer to bodies, and the world refers to
// collision objects, so each is removed from the world before the records that own it are freed.
PhysicsWorld::~PhysicsWorld() {
    // Normally every component has left by now; cut any that have not loose.
    for (auto& j : joints_) {
        if (j->constraint) world_->removeConstraint(j->constraint.get());
        // `owner` points at the record pointer inside the joint component, so it may be written
        // only while that component is alive.
        if (j->handle.Get()) *j->owner = nullptr;
    }
    joints_.clear();
    for (auto& c : colliders_) {
        if (c->inWorld) world_->removeCollisionObject(c->object.get());
        if (Collider* col = c->handle.Get()) col->record_ = nullptr;
    }
    for (auto& b : bodies_) {
        if (b->inWorld) world_->removeRigidBody(b->body.get());
        if (Rigidbody* rb = b->handle.Get()) rb->record_ = nullptr;
    }
    // Only now, with every object out of the world, may the shapes and bodies held by the records
    // go.
    colliders_.clear();
    bodies_.clear();
    // The world goes first and the configuration last, the reverse of the order they were made in.
    world_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    configuration_.reset();
}

// ---- settings ----

void PhysicsWorld::SetGravity(Vector3 g) {
    gravity_ = g;
    // Bodies opt out of world gravity, so this call alone would not affect them. The loop below
    // hands each one its own value and wakes the dynamic ones.
    world_->setGravity(ToBt(g));
    for (auto& b : bodies_) ApplyGravity(*b);
}

// Keeps the table symmetric: ignoring 3 and 5 sets bit 5 in row 3 and bit 3 in row 5. Both numbers
// serve as index and shift count, so they must lie in 0..31.
void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    const std::uint32_t bitA = 1u << a, bitB = 1u << b;
    const std::uint32_t before = ignoreMasks_[a];
    if (ignore) {
        ignoreMasks_[a] |= bitB;
        ignoreMasks_[b] |= bitA;
    } else {
        ignoreMasks_[a] &= ~bitB;
        ignoreMasks_[b] &= ~bitA;
    }
    // The two rows change together, so comparing one is enough. Existing pairs are filtered again
    // at the next sync, not here.
    if (ignoreMasks_[a] != before) filterDirty_ = true;
}

// ---- pair filter ----

bool PhysicsWorld::PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    return world->PairAllowed(static_cast<const btCollisionObject*>(a->m_clientObject),
                              static_cast<const btCollisionObject*>(b->m_clientObject));
}

// Decides from our own records, not Bullet's filter groups, whether two objects may form a pair.
// Bullet asks when bounds start to overlap and keeps the pair afterwards, so a change to anything
// read here needs the object reinserted.
bool PhysicsWorld::PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const {
    struct Side {
        int layer = 0;
        const BodyRecord* body = nullptr;
        bool dynamic = false;
        bool trigger = false;
        bool usable = false;
    };
    // An object of unknown kind keeps the default `usable = false` and so pairs with nothing.
    auto describe = [](const btCollisionObject* o) {
        Side s;
        switch (KindOf(o)) {
            case OwnerKind::Collider: {
                auto* c = static_cast<const ColliderRecord*>(o->getUserPointer());
                // A standalone object is a static collider or a body's trigger, so it is not
                // dynamic itself; `body` is null for the static.
                s = {c->layer, c->body, false, c->trigger, true};
                break;
            }
            case OwnerKind::Body: {
                auto* r = static_cast<const BodyRecord*>(o->getUserPointer());
                // A body without solids has only its placeholder sphere, which must not touch
                // anything, so it is marked unusable.
                s = {r->layer, r, !r->rb->IsKinematic(), false, r->hasSolids};
                break;
            }
            case OwnerKind::None: break;
        }
        return s;
    };
    const Side sa = describe(a), sb = describe(b);
    if (!sa.usable || !sb.usable) return false;
    // Parts of one body do not meet each other, such as its own trigger and its solids.
    if (sa.body && sa.body == sb.body) return false;
    if (LayersIgnored(sa.layer, sb.layer)) return false;
    // Statics never meet statics; solid contacts need something that moves by itself.
    if (!sa.body && !sb.body) return false;
    // A kinematic solid against a static solid stops here, while a kinematic body's trigger
    // against the same static passes.
    if (!sa.trigger && !sb.trigger && !sa.dynamic && !sb.dynamic) return false;
    return true;
}

// ---- registration ----

void PhysicsWorld::AddCollider(Collider* c) {
    // A collider that is already registered is left as it is, so repeated calls do no harm to the
    // list.
    if (c->record_) return;
    auto rec = std::make_unique<ColliderRecord>();
    rec->collider = c;
    rec->handle = HandleOf(c);
    // Contacts are ordered and purged by this id, because the slot changes whenever SwapRemove
    // moves a record.
    rec->id = nextId_++;
    rec->slot = colliders_.size();
    // Box is the fallback, and later code casts to the class that goes with `kind`. A new collider
    // class therefore needs its own branch here, ahead of the last one.
    if (dynamic_cast<SphereCollider*>(c)) rec->kind = ShapeKind::Sphere;
    else if (dynamic_cast<CapsuleCollider*>(c)) rec->kind = ShapeKind::Capsule;
    else if (dynamic_cast<ConvexCollider*>(c)) rec->kind = ShapeKind::Convex;
    else rec->kind = ShapeKind::Box;
    c->record_ = rec.get();
    colliders_.push_back(std::move(rec));
}

// The order matters: detaching takes the shape out of Bullet, purging drops contact pairs that
// point at the record, and only then is the record freed. A purged pair produces no exit event.
void PhysicsWorld::RemoveCollider(Collider* c) {
    ColliderRecord* rec = c->record_;
    if (!rec) return;
    Detach(*rec);
    PurgeContacts(rec->id);
    c->record_ = nullptr;
    SwapRemove(colliders_, rec);
}

void PhysicsWorld::AddBody(Rigidbody* rb) {
    if (rb->record_) return;
    // The record lives on the heap, so the pointers kept by the component and by Bullet stay valid
    // when the list grows or is reordered.
    auto rec = std::make_unique<BodyRecord>();
    rec->rb = rb;
    rec->handle = HandleOf(rb);
    rec->slot = bodies_.size();
    rb->record_ = rec.get();
    // Builds the Bullet body without adding it to the world; FinishBody inserts it at the next
    // sync, once its colliders are known.
    MakeBody(*rec);
    bodies_.push_back(std::move(rec));
    // Colliders below may now belong to this body.
    for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>())
        if (c->record_) c->record_->needsResolve = true;
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
    BodyRecord* b = rb->record_;
    if (!b) return;
    // Constraints refer to the Bullet body, so they must be gone before it is freed.
    DropJointsOf(*b);
    // Solids have no object of their own to remove, and the compound dies with the body, so it is
    // not rebuilt for each of them. The next sync finds them another parent body or makes them
    // static.
    for (ColliderRecord* c : b->solids) {
        c->mode = ColliderMode::Parked;
        c->body = nullptr;
        c->childIndex = -1;
        c->needsResolve = true;
    }
    for (ColliderRecord* c : b->triggers) {
        // A trigger has its own object in the world, which has to leave before the collider loses
        // its body.
        RemoveStandalone(*c);
        c->mode = ColliderMode::Parked;
        c->body = nullptr;
        c->needsResolve = true;
    }
    if (b->inWorld) world_->removeRigidBody(b->body.get());
    rb->record_ = nullptr;
    SwapRemove(bodies_, b);
}

// `slot` is the component's own record pointer. Its address is stored as the owner, so the
// destructor can clear it later. The constraint itself is not built here.
void PhysicsWorld::AddJoint(Component* joint, JointKind kind, JointRecord*& slot) {
    if (slot) return;
    auto rec = std::make_unique<JointRecord>();
    rec->component = joint;
    rec->handle = HandleOf(joint);
    rec->owner = &slot;
    rec->kind = kind;
    rec->slot = joints_.size();
    slot = rec.get();
    joints_.push_back(std::move(rec));
}

void PhysicsWorld::RemoveJoint(JointRecord*& slot) {
    JointRecord* j = slot;
    if (!j) return;
    DropJoint(*j);
    slot = nullptr;
    SwapRemove(joints_, j);
}

// ---- bodies ----

void PhysicsWorld::MakeBody(BodyRecord& b) {
    // Keeps the compound from being empty, so a body with no solids still has bounds and a usable
    // inertia.
    b.placeholder = std::make_unique<btSphereShape>(kPlaceholderRadius);
    // No bounding tree: bodies have few colliders, and ray tests against a tree allocate.
    b.compound = std::make_unique<btCompoundShape>(false, 4);
    b.compound->addChildShape(btTransform::getIdentity(), b.placeholder.get());
    // Mass 1 and unit inertia are only there for construction; UpdateMass replaces them below. No
    // motion state is given, because WriteBack copies the poses itself.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b.compound.get(), btVector3(1, 1, 1));
    b.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *b.body;
    body.setUserIndex(static_cast<int>(OwnerKind::Body));
    body.setUserPointer(&b);
    // Without this flag Bullet would overwrite the body's own gravity whenever the body is added
    // to the world or the world's gravity is set.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setSleepingThresholds(kSleepLinear, kSleepAngular);
    b.layer = LayerOf(*b.rb->gameObject());
    // The pose comes first because UpdateMass turns the inertia into world axes with it.
    PlaceBodyFromTransform(b);
    UpdateMass(b);
    ApplyConstraints(b);
    SyncBodySettings(b);
    SetBodyActivation(b);
}

void PhysicsWorld::InsertBody(BodyRecord& b) {
    if (b.inWorld) return;
    world_->addRigidBody(b.body.get());
    b.inWorld = true;
}

void PhysicsWorld::ReinsertBody(BodyRecord& b) {
    // A body not yet in the world needs nothing: its first insertion runs the filter anyway.
    if (!b.inWorld) return;
    // Re-adding runs the pair filter again for everything the body overlaps.
    world_->removeRigidBody(b.body.get());
    world_->addRigidBody(b.body.get());
}

void PhysicsWorld::PlaceBodyFromTransform(BodyRecord& b) {
    // With no stop transform the chain is read up to the root, which gives the world pose and
    // scale.
    b.chain.Capture(&b.rb->transform(), nullptr);
    b.scale = b.chain.Scale();
    const btTransform pose = MakeTransform(b.chain.Rotation(), b.chain.Origin());
    b.body->setCenterOfMassTransform(pose);
    // Recording the pose as already known keeps WriteBack from writing it straight back to the
    // transform.
    b.lastPose = pose;
    b.aabbDirty = true;
}

void PhysicsWorld::SyncBodySettings(BodyRecord& b) {
    const Rigidbody& rb = *b.rb;
    // Only marked here; the inertia depends on the compound, which the collider pass may still
    // change.
    if (rb.mass != b.appliedMass) b.massDirty = true;
    if (rb.drag != b.appliedDrag || rb.angularDrag != b.appliedAngularDrag) {
        b.body->setDamping(Damping(rb.drag), Damping(rb.angularDrag));
        b.appliedDrag = rb.drag;
        b.appliedAngularDrag = rb.angularDrag;
    }
    const int layer = LayerOf(*rb.gameObject());
    if (layer != b.layer) {
        b.layer = layer;
        // The layer decides which pairs are allowed, and Bullet does not ask again for pairs it
        // already has.
        ReinsertBody(b);
    }
}

void PhysicsWorld::SyncBodyPose(BodyRecord& b) {
    const Transform* t = &b.rb->transform();
    // The usual early exit. A pending teleport goes on even when the transform looks unchanged.
    if (b.chain.Compare(t, nullptr) == TransformChain::Check::Same && !b.teleport) return;
    b.chain.Capture(t, nullptr);
    const Vector3 scale = b.chain.Scale();
    if (scale != b.scale) {
        b.scale = scale;
        // Tells the collider pass to recompute offsets and sizes, which have the body's scale
        // baked in. FinishBody clears it afterwards.
        b.scaleChanged = true;
    }
    btRigidBody& body = *b.body;
    const btTransform pose = MakeTransform(b.chain.Rotation(), b.chain.Origin());
    if (pose == body.getWorldTransform()) return;
    // A dynamic body moved through its transform counts as placed, and so does a kinematic one
    // marked as teleported. The mark stays until after the next step, so extra syncs made for
    // queries treat the move the same way.
    if (b.teleport || !b.rb->IsKinematic()) {
        // Placed by the game: no velocity from the jump.
        body.setCenterOfMassTransform(pose);
        // A kinematic body's velocity comes from its moves, so a jump must leave none. A dynamic
        // body keeps the velocity it had.
        if (b.rb->IsKinematic()) {
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
        }
    } else {
        // Bullet derives the kinematic velocity from the move, so pushed bodies feel it.
        body.setWorldTransform(pose);
    }
    b.lastPose = pose;
    body.activate(true);
    b.aabbDirty = true;
}

// Runs after the collider pass, so any number of collider changes cost one rebuild. The rebuild
// marks the mass dirty, which is why the mass is updated after it.
void PhysicsWorld::FinishBody(BodyRecord& b) {
    if (b.compoundDirty) RebuildCompound(b);
    const bool hasSolids =
        !b.solids.empty() && b.compound->getNumChildShapes() > 0 && b.compound->getChildShape(0) != b.placeholder.get();
    // One bit for each layer used by the solids: colliders on layers 2 and 5 give 36.
    std::uint32_t layers = 0;
    for (ColliderRecord* c : b.solids) layers |= 1u << c->layer;
    b.solidLayers = layers;
    if (b.massDirty) UpdateMass(b);
    // The pair filter reads `hasSolids`, so the new value is stored before the body is reinserted.
    if (hasSolids != b.hasSolids) {
        b.hasSolids = hasSolids;
        ReinsertBody(b);
    }
    // First insertion of a new body; on later syncs this does nothing.
    InsertBody(b);
    const btTransform& pose = b.body->getWorldTransform();
    for (ColliderRecord* c : b.triggers) PlaceTrigger(*c, pose);
    if (b.aabbDirty) {
        // The world does not refresh the bounds of resting bodies, so a changed one is updated by
        // hand.
        world_->updateSingleAabb(b.body.get());
        b.aabbDirty = false;
    }
    b.scaleChanged = false;
}

void PhysicsWorld::RebuildCompound(BodyRecord& b) {
    btCompoundShape& cs = *b.compound;
    while (cs.getNumChildShapes() > 0) cs.removeChildShapeByIndex(cs.getNumChildShapes() - 1);
    bool missing = false;
    int index = 0;
    // Child indices count only solids that have a shape: with A, B without a shape and C, they
    // become 0, -1 and 1. ColliderOf relies on them to map a contact back to its collider.
    for (ColliderRecord* c : b.solids) {
        if (!c->shape) {
            c->childIndex = -1;
            missing = true;
            continue;
        }
        c->childIndex = index++;
        cs.addChildShape(c->pose, c->shape.get());
    }
    if (index == 0) cs.addChildShape(btTransform::getIdentity(), b.placeholder.get());
    cs.recalculateLocalAabb();
    // While some solid still lacks a shape the compound stays dirty, so the next sync rebuilds it
    // again.
    b.compoundDirty = missing;
    b.massDirty = true;
    b.aabbDirty = true;
    // Cached contact algorithms may hold the old children.
    if (b.inWorld && b.body->getBroadphaseHandle())
        world_->getPairCache()->cleanProxyFromPairs(b.body->getBroadphaseHandle(), dispatcher_.get());
}

btVector3 PhysicsWorld::BodyInertia(const BodyRecord& b, float mass) const {
    const btCompoundShape& cs = *b.compound;
    const int n = cs.getNumChildShapes();
    if (n == 0 || cs.getChildShape(0) == b.placeholder.get()) {
        btVector3 inertia;
        b.placeholder->calculateLocalInertia(mass, inertia);
        return inertia;
    }
    // Mass shared by bounding volume; each child's inertia turned into the body frame and moved
    // to the body's origin (the centre of mass) by the parallel axis rule.
    float total = 0;
    for (int i = 0; i < n; ++i) {
        btVector3 mn, mx;
        cs.getChildShape(i)->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 e = mx - mn;
        // The floor on each side keeps the total above zero, so the division below is defined even
        // for a single flat or point-like hull.
        total += std::max(e.x(), kMinExtent) * std::max(e.y(), kMinExtent) * std::max(e.z(), kMinExtent);
    }
    btVector3 inertia(0, 0, 0);
    for (int i = 0; i < n; ++i) {
        btVector3 mn, mx;
        const btCollisionShape* shape = cs.getChildShape(i);
        shape->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 e = mx - mn;
        const float volume = std::max(e.x(), kMinExtent) * std::max(e.y(), kMinExtent) * std::max(e.z(), kMinExtent);
        // With a mass of 3 and children of volume 1 and 2, the shares are 1 and 2.
        const float m = mass * volume / total;
        btVector3 local;
        shape->calculateLocalInertia(m, local);
        const btTransform& t = cs.getChildTransform(i);
        const btMatrix3x3& r = t.getBasis();
        const btVector3& d = t.getOrigin();
        // Only the diagonal is kept, which is all Bullet takes. The loop over `k` rotates the
        // child's inertia. A child of mass 2 at offset (3, 0, 0) then adds 0 about x and 18 about
        // y and z.
        for (int a = 0; a < 3; ++a) {
            float v = 0;
            for (int k = 0; k < 3; ++k) v += r[a][k] * r[a][k] * local[k];
            inertia[a] += v + m * (d.length2() - d[a] * d[a]);
        }
    }
    // Bullet reads an inertia of 0 as an axis that cannot turn, so each axis is kept above it.
    for (int a = 0; a < 3; ++a) inertia[a] = std::max(inertia[a], 1e-6f);
    return inertia;
}

void PhysicsWorld::UpdateMass(BodyRecord& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    b.appliedMass = rb.mass;
    b.massDirty = false;
    if (rb.kinematic_) {
        // Zero mass makes Bullet set the static flag, which is why the next statement clears it
        // again.
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        // Kinematic, not static: Bullet then tracks its motion and lets it sleep when still.
        body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                               btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
        // A mass of zero or less would turn a dynamic body into an immovable one.
        const float mass = std::max(rb.mass, kMinMass);
        body.setMassProps(mass, BodyInertia(b, mass));
        body.setCollisionFlags(body.getCollisionFlags() &
                               ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT));
    }
    // Bullet caches the inverse inertia in world axes, and it must match the new values before a
    // torque is applied.
    body.updateInertiaTensor();
    ApplyGravity(b);  // Bullet keeps gravity as a force, so it follows the mass
}

void PhysicsWorld::RefreshMass(BodyRecord& b) {
    // Lets code that needs the present mass between syncs have it without running a full sync.
    if (b.rb->mass != b.appliedMass) UpdateMass(b);
}

void PhysicsWorld::ApplyKinematic(BodyRecord& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    const bool wasIn = b.inWorld;
    // The body leaves and re-enters the world around the switch, because both the pair filter and
    // Bullet's own bookkeeping look at the body's kind when it is added.
    if (wasIn) world_->removeRigidBody(&body);
    if (rb.kinematic_) {
        // From here the transform leads; restart the motion tracking at the current pose.
        body.setCenterOfMassTransform(body.getWorldTransform());
    } else {
        // Keep the pose the game sees now, even if it moved since the last sync.
        PlaceBodyFromTransform(b);
    }
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    // Forces queued under the old mode must not fire under the new one.
    b.pendingForce = b.pendingAcceleration = b.pendingTorque = b.pendingAngularAcceleration = btVector3(0, 0, 0);
    UpdateMass(b);
    SetBodyActivation(b);
    if (wasIn) world_->addRigidBody(&body);
    b.inWorld = wasIn;
}

void PhysicsWorld::ApplyGravity(BodyRecord& b) {
    const Rigidbody& rb = *b.rb;
    const bool on = rb.useGravity_ && !rb.kinematic_;
    b.body->setGravity(on ? ToBt(gravity_) : btVector3(0, 0, 0));
    // A sleeping body would otherwise hang where it is until something touched it.
    if (!rb.kinematic_) b.body->activate(true);
}

void PhysicsWorld::ApplyConstraints(BodyRecord& b) {
    using RC = RigidbodyConstraints;
    const int c = b.rb->constraints_;
    btRigidBody& body = *b.body;
    const btVector3 linear = FactorsFor(c, RC::FreezePositionX, RC::FreezePositionY, RC::FreezePositionZ);
    const btVector3 angular = FactorsFor(c, RC::FreezeRotationX, RC::FreezeRotationY, RC::FreezeRotationZ);
    body.setLinearFactor(linear);
    body.setAngularFactor(angular);
    // Takes away the speed the body already had along axes that are now frozen; the factors alone
    // affect only later forces and impulses.
    body.setLinearVelocity(body.getLinearVelocity() * linear);
    body.setAngularVelocity(body.getAngularVelocity() * angular);
    // The gyroscopic term would turn a body about a frozen axis.
    int flags = body.getFlags();
    if (angular == btVector3(1, 1, 1)) flags |= BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    else flags &= ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    body.setFlags(flags);
    body.activate(true);
}

void PhysicsWorld::SetBodyActivation(BodyRecord& b) {
    // The forced variant is needed both ways, because Bullet's ordinary state setter does not
    // leave DISABLE_DEACTIVATION. For the same reason the `activate` call at the end does not undo
    // it.
    btRigidBody& body = *b.body;
    // A jointed body must feel its partner move, so it stays awake.
    if (b.jointCount > 0) body.forceActivationState(DISABLE_DEACTIVATION);
    else if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    body.activate(true);
}

void PhysicsWorld::ApplyPendingForces(BodyRecord& b, float dt) {
    btRigidBody& body = *b.body;
    const btVector3 zero(0, 0, 0);
    // An acceleration becomes a force through the mass: 3 on a body of mass 2 adds a force of 6.
    if (b.pendingForce != zero || b.pendingAcceleration != zero)
        body.applyCentralForce(b.pendingForce + b.pendingAcceleration * body.getMass());
    if (b.pendingTorque != zero) body.applyTorque(b.pendingTorque);
    // Angular acceleration skips the inertia and goes straight into the velocity: 6 radians per
    // second squared over a step of 1/120 adds 0.05.
    if (b.pendingAngularAcceleration != zero)
        body.setAngularVelocity(body.getAngularVelocity() +
                                b.pendingAngularAcceleration * body.getAngularFactor() * dt);
    // Queued forces act for one step. If a frame runs two steps only the first gets them, and if
    // it runs none they wait.
    b.pendingForce = b.pendingAcceleration = b.pendingTorque = b.pendingAngularAcceleration = zero;
}

void PhysicsWorld::WriteBack() {
    for (auto& bp : bodies_) {
        BodyRecord& b = *bp;
        // A kinematic body's transform leads, so nothing is copied back to it.
        if (!b.inWorld || b.rb->kinematic_) continue;
        btRigidBody& body = *b.body;
        if (b.rb->constraints_ != RigidbodyConstraints::None) {
            // Cuts whatever velocity the step left on frozen axes before it can carry into the
            // next one.
            body.setLinearVelocity(body.getLinearVelocity() * body.getLinearFactor());
            body.setAngularVelocity(body.getAngularVelocity() * body.getAngularFactor());
        }
        const btTransform& pose = body.getWorldTransform();
        // A resting body is skipped, so its transform is not written and does not look changed.
        if (pose == b.lastPose) continue;
        b.lastPose = pose;
        Transform& t = b.rb->transform();
        t.SetPosition(FromBt(pose.getOrigin()));
        t.SetRotation(FromBt(pose.getRotation()));
        // What was written is what the next sync compares against, so it is not taken for a teleport.
        b.chain.Capture(&t, nullptr);
        // The step worked with bounds from before the move, so queries made before the next step
        // need these.
        world_->updateSingleAabb(&body);
    }
}

// ---- colliders ----

void PhysicsWorld::Resolve(ColliderRecord& c) {
    // Finds the nearest body at or above the collider and picks how the collider takes part:
    // static, part of the body's compound, a trigger that follows the body, or parked when that
    // body has no record.
    Collider& col = *c.collider;
    Rigidbody* rb = col.GetComponentInParent<Rigidbody>();
    BodyRecord* body = rb ? rb->record_ : nullptr;
    const bool trigger = col.isTrigger;
    ColliderMode mode = ColliderMode::Static;
    if (rb) mode = !body ? ColliderMode::Parked : (trigger ? ColliderMode::Trigger : ColliderMode::Solid);
    c.needsResolve = false;
    c.forcePose = true;
    // The chain may now end at a different transform, so the old capture cannot be compared with.
    c.chain.Invalidate();
    // A standalone object gets its trigger flag on insertion. A static collider that flips
    // `isTrigger` keeps its mode and returns below, so this mark is what brings the change into
    // Bullet.
    if (trigger != c.trigger && (mode == ColliderMode::Static || mode == ColliderMode::Trigger)) c.needsInsert = true;
    c.trigger = trigger;
    // Same body and same mode: the collider keeps its place, and only its pose is taken again.
    if (mode == c.mode && body == c.body) return;
    Detach(c);
    c.mode = mode;
    c.body = body;
    if (mode == ColliderMode::Solid) {
        body->solids.push_back(&c);
        // The compound is rebuilt in FinishBody, after every collider has been looked at.
        body->compoundDirty = true;
    } else if (mode == ColliderMode::Trigger) {
        body->triggers.push_back(&c);
        c.needsInsert = true;
    } else if (mode == ColliderMode::Static) {
        c.needsInsert = true;
    }
}

void PhysicsWorld::Detach(ColliderRecord& c) {
    switch (c.mode) {
        case ColliderMode::Static: RemoveStandalone(c); break;
        case ColliderMode::Trigger:
            RemoveStandalone(c);
            std::erase(c.body->triggers, &c);
            break;
        case ColliderMode::Solid:
            // Taken off the list first, so the rebuild leaves this shape out.
            std::erase(c.body->solids, &c);
            // At once: the compound must not keep a shape this record may free.
            RebuildCompound(*c.body);
            break;
        case ColliderMode::Parked: break;
    }
    c.mode = ColliderMode::Parked;
    c.body = nullptr;
    c.childIndex = -1;
}

void PhysicsWorld::ComputePose(ColliderRecord& c) {
    const Vector3 center = c.collider->center;
    c.appliedCenter = center;
    Vector3 position = c.chain.Apply(center);
    Vector3 scale = c.chain.Scale();
    // Without a body the chain ran to the root and the position is already in world space. With a
    // body scaled by 2, a local centre of (1, 0, 0) becomes an offset of (2, 0, 0).
    if (c.body) {
        // The body frame is unscaled: its scale goes into the offsets and the shape sizes.
        position = Vector3::Scale(c.body->scale, position);
        scale = Vector3::Scale(c.body->scale, scale);
    }
    c.pose = MakeTransform(c.chain.Rotation(), position);
    c.scale = scale;
}

// Copies the raw size fields, so a plain comparison can tell whether SyncShape has any work to do.
ShapeInputs PhysicsWorld::ReadShapeInputs(const ColliderRecord& c) {
    switch (c.kind) {
        case ShapeKind::Box: return {static_cast<const BoxCollider*>(c.collider)->size, 0, 0, 0};
        case ShapeKind::Sphere: return {{}, static_cast<const SphereCollider*>(c.collider)->radius, 0, 0};
        case ShapeKind::Capsule: {
            const auto* cap = static_cast<const CapsuleCollider*>(c.collider);
            return {{}, cap->radius, cap->height, cap->direction};
        }
        case ShapeKind::Convex: break;  // its points are compared when the shape is checked
    }
    return {};
}

bool PhysicsWorld::SyncShape(ColliderRecord& c) {
    // Mirrored scales have negative parts, while these primitive sizes must be positive.
    const Vector3 s = Abs(c.scale);
    ShapeParams p;
    const ConvexCollider* convex = nullptr;
    switch (c.kind) {
        case ShapeKind::Box: {
            // Bullet's box takes half extents: size (2, 1, 1) under a scale of 3 gives (3, 1.5,
            // 1.5).
            const Vector3 half = Vector3::Scale(Abs(static_cast<const BoxCollider*>(c.collider)->size), s) * 0.5f;
            p.size = {std::max(half.x, kMinExtent), std::max(half.y, kMinExtent), std::max(half.z, kMinExtent)};
            break;
        }
        case ShapeKind::Sphere: {
            const float radius = std::fabs(static_cast<const SphereCollider*>(c.collider)->radius);
            // A sphere cannot be stretched, so the largest axis of the scale sets the radius.
            p.size = {radius * std::max({s.x, s.y, s.z}), 0, 0};
            break;
        }
        case ShapeKind::Capsule: {
            const auto* cap = static_cast<const CapsuleCollider*>(c.collider);
            const int dir = std::clamp(cap->direction, 0, 2);
            const float along = s[dir];
            // The two axes across the capsule share one radius, so the larger scale wins.
            const float across = std::max(s[(dir + 1) % 3], s[(dir + 2) % 3]);
            const float radius = std::fabs(cap->radius) * across;
            const float height = std::fabs(cap->height) * along;
            // Bullet measures a capsule between the centres of its caps. Radius 0.5 and height 2
            // give 1; a height below twice the radius gives 0, which is a sphere.
            p.size = {radius, std::max(0.0f, height - 2.0f * radius), 0};
            p.direction = dir;
            break;
        }
        case ShapeKind::Convex:
            convex = static_cast<const ConvexCollider*>(c.collider);
            // The hull keeps the sign of the scale, so a mirrored object gets a mirrored outline.
            p.scale = c.scale;
            break;
    }
    // Points have no cheap summary, so a hull compares its whole list with the one it was built
    // from.
    if (c.shape && p == c.params && (!convex || convex->points == c.builtPoints)) return false;
    c.params = p;
    switch (c.kind) {
        case ShapeKind::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(p.size));
            // A thin box gets a smaller margin, since the margin must fit inside it: a half extent
            // of 0.02 gives 0.01, not 0.04.
            box->setMargin(std::min(kBoxMargin, 0.5f * std::min({p.size.x, p.size.y, p.size.z})));
            c.shape = std::move(box);
            break;
        }
        case ShapeKind::Sphere: c.shape = std::make_unique<btSphereShape>(p.size.x); break;
        case ShapeKind::Capsule:
            if (p.direction == 0) c.shape = std::make_unique<btCapsuleShapeX>(p.size.x, p.size.y);
            else if (p.direction == 2) c.shape = std::make_unique<btCapsuleShapeZ>(p.size.x, p.size.y);
            else c.shape = std::make_unique<btCapsuleShape>(p.size.x, p.size.y);
            break;
        case ShapeKind::Convex: {
            c.builtPoints = convex->points;
            auto hull = std::make_unique<btConvexHullShape>();
            // The scale is baked into the points. Bounds are not recomputed per point but once,
            // after the last.
            for (const Vector3& v : c.builtPoints) hull->addPoint(ToBt(Vector3::Scale(v, c.scale)), false);
            // With no points the hull gets a single one at the origin, so it has a vertex to work
            // with.
            if (c.builtPoints.empty()) hull->addPoint(btVector3(0, 0, 0), false);
            hull->recalcLocalAabb();
            hull->setMargin(kHullMargin);
            c.shape = std::move(hull);
            break;
        }
    }
    // The old shape has just been freed, so the caller must now replace the pointer Bullet holds
    // to it.
    return true;
}

void PhysicsWorld::InsertStandalone(ColliderRecord& c) {
    // The object is made once and reused by later insertions; only its shape, flags and pose are
    // set anew.
    if (!c.object) {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setUserIndex(static_cast<int>(OwnerKind::Collider));
        c.object->setUserPointer(&c);
    }
    btCollisionObject& o = *c.object;
    o.setCollisionShape(c.shape.get());
    int flags = 0;
    if (c.mode == ColliderMode::Trigger) {
        // Kinematic because it moves with its body, and without contact response so that overlaps
        // are reported but push nothing.
        flags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
        o.setWorldTransform(c.body->body->getWorldTransform() * c.pose);
        // Bullet skips a pair when both sides are inactive, so an awake trigger keeps noticing
        // resting objects.
        o.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        flags = btCollisionObject::CF_STATIC_OBJECT | (c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0);
        o.setWorldTransform(c.pose);
        // A sleeping static costs nothing against sleeping bodies, and an awake body still keeps
        // the pair active.
        o.forceActivationState(ISLAND_SLEEPING);
    }
    o.setCollisionFlags(flags);
    world_->addCollisionObject(&o);
    c.inWorld = true;
    c.needsInsert = false;
}

void PhysicsWorld::RemoveStandalone(ColliderRecord& c) {
    if (!c.inWorld) return;
    world_->removeCollisionObject(c.object.get());
    c.inWorld = false;
}

void PhysicsWorld::PlaceTrigger(ColliderRecord& c, const btTransform& bodyPose) {
    // A trigger outside the world gets the right pose when it is inserted.
    if (!c.inWorld) return;
    const btTransform t = bodyPose * c.pose;
    if (t == c.object->getWorldTransform()) return;
    c.object->setWorldTransform(t);
    world_->updateSingleAabb(c.object.get());
}

void PhysicsWorld::SyncCollider(ColliderRecord& c) {
    if (c.needsResolve) Resolve(c);
    if (c.mode == ColliderMode::Parked) return;
    Collider& col = *c.collider;
    if (col.isTrigger != c.trigger) {
        Resolve(c);  // solid and trigger colliders of a body live in different places
        if (c.mode == ColliderMode::Parked) return;
    }
    const int layer = LayerOf(*col.gameObject());
    if (layer != c.layer) {
        c.layer = layer;
        // A solid collides under the layer of its body's object, so a change to its own layer
        // needs no new filtering.
        if (c.mode != ColliderMode::Solid) c.needsInsert = true;  // the pair filter must see it
    }

    const Transform* start = &col.transform();
    // Stopping at the body gives a pose relative to it, so a body that only moves leaves its
    // colliders unchanged.
    const Transform* stop = c.body ? &c.body->rb->transform() : nullptr;
    bool moved = false;
    switch (c.chain.Compare(start, stop)) {
        case TransformChain::Check::Same: break;
        case TransformChain::Check::Moved:
            c.chain.Capture(start, stop);
            moved = true;
            break;
        case TransformChain::Check::Reparented:
            // A chain captured for the first time has no earlier parent to differ from, so there
            // is nothing to resolve again.
            if (c.chain.Captured()) {
                // A new parent may bring a body, or take this collider away from one.
                Resolve(c);
                if (c.mode == ColliderMode::Parked) return;
                stop = c.body ? &c.body->rb->transform() : nullptr;
            }
            c.chain.Capture(start, stop);
            moved = true;
            break;
    }
    const bool poseChanged = moved || c.forcePose || col.center != c.appliedCenter || (c.body && c.body->scaleChanged);
    if (poseChanged) {
        ComputePose(c);
        c.forcePose = false;
    }
    // Sizes only matter when they or the scale (part of the pose) change.
    const ShapeInputs inputs = ReadShapeInputs(c);
    bool rebuilt = false;
    // Hulls go through each time, because ReadShapeInputs has no fields to compare for them.
    if (poseChanged || !c.shape || inputs != c.inputs || c.kind == ShapeKind::Convex) {
        c.inputs = inputs;
        rebuilt = SyncShape(c);
    }

    switch (c.mode) {
        case ColliderMode::Static:
            // Insertion runs the pair filter and sets the shape pointer, so it is needed after a
            // layer, trigger or shape change.
            if (c.needsInsert || rebuilt || !c.inWorld) {
                RemoveStandalone(c);
                InsertStandalone(c);
            } else if (poseChanged) {
                // A static that merely moved keeps its place in the world and needs only a new
                // pose and new bounds.
                c.object->setWorldTransform(c.pose);
                world_->updateSingleAabb(c.object.get());
            }
            break;
        case ColliderMode::Trigger:
            // Plain movement is not handled here; FinishBody places the body's triggers once its
            // pose and theirs are settled.
            if (c.needsInsert || rebuilt || !c.inWorld) {
                RemoveStandalone(c);
                InsertStandalone(c);
            }
            break;
        case ColliderMode::Solid: {
            BodyRecord& b = *c.body;
            // An index below zero means the solid has no child in the compound yet.
            if (rebuilt || c.childIndex < 0) {
                b.compoundDirty = true;
            } else if (poseChanged && !b.compoundDirty) {
                // Moves the child in place and recomputes the compound's bounds. When a rebuild is
                // already due this is skipped, since the rebuild reads the same pose.
                b.compound->updateChildTransform(c.childIndex, c.pose, true);
                b.massDirty = true;
                b.aabbDirty = true;
            }
            break;
        }
        case ColliderMode::Parked: break;
    }
}

void PhysicsWorld::PurgeContacts(std::uint32_t id) {
    // This is the one list whose pairs carry over from step to step, so record pointers could
    // outlive a collider only here.
    std::erase_if(previousContacts_, [id](const ContactPair& p) { return p.lo == id || p.hi == id; });
}

// ---- joints ----

void PhysicsWorld::DropJoint(JointRecord& j) {
    // Also works on a joint that was not built: there is no constraint then, and both bodies are
    // null.
    if (j.constraint) {
        world_->removeConstraint(j.constraint.get());
        j.constraint.reset();
    }
    for (BodyRecord* b : {j.bodyA, j.bodyB})
        if (b) {
            // Matches the increment in BuildJoint; at zero the body is allowed to sleep again.
            --b->jointCount;
            SetBodyActivation(*b);
        }
    j.bodyA = j.bodyB = nullptr;
}

void PhysicsWorld::DropJointsOf(BodyRecord& b) {
    for (auto& j : joints_)
        if (j->bodyA == &b || j->bodyB == &b) {
            DropJoint(*j);
            // Marked dirty so that the joint is built again once the missing body returns.
            j->dirty = true;
        }
}

void PhysicsWorld::SyncJoint(JointRecord& j) {
    // Points at the component's own field, so that a dead partner can be cleared there.
    Rigidbody** field = nullptr;
    Vector3 anchor, axis, connectedAnchor;
    bool autoAnchor = false;
    if (j.kind == JointKind::Hinge) {
        auto& h = static_cast<HingeJoint&>(*j.component);
        field = &h.connectedBody;
        anchor = h.anchor;
        axis = h.axis;
        connectedAnchor = h.connectedAnchor;
        autoAnchor = h.autoConfigureConnectedAnchor;
    } else {
        auto& p = static_cast<PointJoint&>(*j.component);
        field = &p.connectedBody;
        anchor = p.anchor;
        connectedAnchor = p.connectedAnchor;
    }
    // The raw pointer is only compared, not followed; the handle beside it tells whether the
    // partner is alive.
    if (*field != j.connectedRaw) {
        j.connectedRaw = *field;
        j.connected = HandleOf(*field);
        j.broken = false;
        j.dirty = true;
    } else if (j.connectedRaw && !j.connected.Get()) {
        // The partner died; never hand the game a dangling pointer.
        *field = nullptr;
        j.connectedRaw = nullptr;
        j.connected.Reset();
        DropJoint(j);
        // With the field now null, a rebuild would pin the body to the world. This flag holds that
        // off until another body is set.
        j.broken = true;
    }
    // With the automatic anchor, BuildJoint writes `connectedAnchor` itself, so a difference there
    // is not a request to rebuild.
    if (anchor != j.anchor || axis != j.axis || autoAnchor != j.autoAnchor ||
        (!autoAnchor && connectedAnchor != j.connectedAnchor))
        j.dirty = true;
    if (j.dirty && !j.broken) BuildJoint(j);
}

void PhysicsWorld::BuildJoint(JointRecord& j) {
    // Releases the old constraint first, so the joint counts stay balanced across rebuilds.
    DropJoint(j);
    Component& comp = *j.component;
    Vector3* connectedAnchor = nullptr;
    bool autoAnchor = false;
    if (j.kind == JointKind::Hinge) {
        auto& h = static_cast<HingeJoint&>(comp);
        connectedAnchor = &h.connectedAnchor;
        autoAnchor = h.autoConfigureConnectedAnchor;
        j.anchor = h.anchor;
        j.axis = h.axis;
    } else {
        auto& p = static_cast<PointJoint&>(comp);
        connectedAnchor = &p.connectedAnchor;
        j.anchor = p.anchor;
        j.axis = {};
    }
    j.autoAnchor = autoAnchor;
    j.connectedAnchor = *connectedAnchor;

    Rigidbody* own = comp.GetComponent<Rigidbody>();
    BodyRecord* a = own ? own->record_ : nullptr;
    // The warning is given once and not at every retry; a successful build rearms it.
    if (!a) {
        if (!j.warned)
            Log::Warning(comp.TypeName() + " on " + comp.gameObject()->name + " waits for an enabled Rigidbody");
        j.warned = true;
        return;  // stays dirty: tried again at every sync
    }
    BodyRecord* other = nullptr;
    if (Rigidbody* rb = j.connected.Get()) {
        other = rb->record_;
        if (!other) return;  // the partner is not simulated (disabled); wait for it
        if (other == a) {
            if (!j.warned)
                Log::Warning(comp.TypeName() + " on " + comp.gameObject()->name + " is connected to its own body");
            j.warned = true;
            return;
        }
    }
    btRigidBody& ra = *a->body;
    // With no partner Bullet's shared fixed body stands in, and its frame is taken to be the
    // world's.
    btRigidBody& rb = other ? *other->body : btTypedConstraint::getFixedBody();
    const btTransform ta = ra.getWorldTransform();
    const btTransform tb = other ? rb.getWorldTransform() : btTransform::getIdentity();
    // Bullet bodies carry no scale, so the object's scale is multiplied into the pivot.
    const btVector3 pivotA = ToBt(Vector3::Scale(a->scale, j.anchor));
    btVector3 pivotB;
    // For a body at (0, 5, 0) without rotation or scale, an anchor of (0, 1, 0) pinned to the
    // world gives (0, 6, 0). The result is divided by the partner's scale before it is stored in
    // the field.
    if (autoAnchor) {
        // Where the anchor is now, seen from the partner: nothing jumps when the joint starts.
        pivotB = tb.inverse() * (ta * pivotA);
        *connectedAnchor = other ? SafeDivide(FromBt(pivotB), other->scale) : FromBt(pivotB);
        j.connectedAnchor = *connectedAnchor;
    } else {
        pivotB = ToBt(other ? Vector3::Scale(other->scale, j.connectedAnchor) : j.connectedAnchor);
    }
    if (j.kind == JointKind::Hinge) {
        btVector3 axisA = ToBt(Vector3::Scale(a->scale, j.axis));
        // An axis of no length cannot be normalised, so the x axis takes its place.
        if (axisA.length2() < 1e-12f) axisA = btVector3(1, 0, 0);
        axisA.normalize();
        // For a rotation the transpose is the inverse, so this takes the axis to world space and
        // then into the partner's frame.
        const btVector3 axisB = tb.getBasis().transpose() * (ta.getBasis() * axisA);
        j.constraint = std::make_unique<btHingeConstraint>(ra, rb, pivotA, pivotB, axisA, axisB);
    } else {
        j.constraint = std::make_unique<btPoint2PointConstraint>(ra, rb, pivotA, pivotB);
    }
    world_->addConstraint(j.constraint.get(), true);  // jointed bodies pass through each other
    j.bodyA = a;
    j.bodyB = other;
    for (BodyRecord* b : {a, other})
        if (b) {
            // Counted for each body so that it stays awake while jointed; DropJoint takes the same
            // two counts back.
            ++b->jointCount;
            SetBodyActivation(*b);
        }
    j.dirty = false;
    j.warned = false;
}

// ---- stepping ----

void PhysicsWorld::OnPhysicsPhase() {
    // Saves up frame time and spends it in whole steps. With a step of 1/120, a frame of 0.02
    // seconds runs 2 steps and carries about 0.0033 over to the next.
    const double dt = engine_.deltaTime();
    const double step = fixedDeltaTime_;
    if (dt <= 0 || step <= 0) return;
    accumulator_ += dt;
    int steps = 0;
    // A frame that lasts exactly one step must not wait on rounding (1/120 as a float is not
    // 1/120), so residues within the tolerance count as nothing left over.
    const double tolerance = step * 1e-6;
    while (accumulator_ >= step - tolerance) {
        if (steps == kMaxStepsPerFrame) {
            accumulator_ = 0;  // too far behind: drop the backlog rather than spiral
            break;
        }
        accumulator_ -= step;
        // Snaps a tiny remainder of either sign to zero, so rounding errors do not add up over
        // many frames.
        if (std::fabs(accumulator_) < tolerance) accumulator_ = 0;
        Step();
        ++steps;
    }
}

void PhysicsWorld::SyncTransforms() { Sync(); }

void PhysicsWorld::StepOnce() { Step(); }

void PhysicsWorld::Sync() {
    // A sync that is asked for while one is running returns at once, leaving the outer one to
    // finish.
    if (syncing_) return;
    syncing_ = true;
    if (filterDirty_) {
        filterDirty_ = false;
        // Layer rules have changed, so bodies are put back at once and standalone colliders during
        // their own pass below.
        for (auto& b : bodies_) ReinsertBody(*b);
        for (auto& c : colliders_)
            if (c->inWorld) c->needsInsert = true;
    }
    // Bodies lead because colliders use their scale. They are finished after the colliders have
    // changed the compound, and joints come last because they read final poses and scales.
    for (auto& b : bodies_) {
        SyncBodySettings(*b);
        SyncBodyPose(*b);
    }
    for (auto& c : colliders_) SyncCollider(*c);
    for (auto& b : bodies_) FinishBody(*b);
    for (auto& j : joints_) SyncJoint(*j);
    syncing_ = false;
}

void PhysicsWorld::Step() {
    // A step inside a step would change the lists being walked, so the call is refused with a
    // warning.
    if (stepping_ || delivering_) {
        Log::Warning("Physics cannot step from inside a physics step or its callbacks");
        return;
    }
    stepping_ = true;
    Sync();
    const float dt = static_cast<float>(fixedDeltaTime_);
    for (auto& b : bodies_) {
        if (b->inWorld && !b->rb->kinematic_) ApplyPendingForces(*b, dt);
        // Kept for the events: by the time contacts are gathered the solver has already changed
        // the velocities.
        b->velocityBeforeStep = b->body->getLinearVelocity();
    }
    // With 0 substeps Bullet advances exactly `dt` and does not keep a time accumulator of its
    // own.
    world_->stepSimulation(dt, 0, dt);
    for (auto& b : bodies_) b->teleport = false;
    WriteBack();
    GatherContacts();
    // Cleared before the callbacks run; from there `delivering_` is what blocks a nested step.
    stepping_ = false;
    DeliverEvents();
}

// ---- contacts ----

ColliderRecord* PhysicsWorld::ColliderOf(const btCollisionObject* o, int childIndex) const {
    switch (KindOf(o)) {
        case OwnerKind::Collider: return static_cast<ColliderRecord*>(o->getUserPointer());
        case OwnerKind::Body: {
            auto* b = static_cast<const BodyRecord*>(o->getUserPointer());
            if (!b->hasSolids) return nullptr;
            // Bullet may report no child index; with a single solid the answer is still clear.
            if (childIndex < 0 && b->solids.size() == 1) childIndex = 0;
            for (ColliderRecord* c : b->solids)
                if (c->childIndex == childIndex) return c;
            return nullptr;
        }
        case OwnerKind::None: break;
    }
    return nullptr;
}

void PhysicsWorld::GatherContacts() {
    contacts_.clear();
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int points = m->getNumContacts();
        for (int k = 0; k < points; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            ColliderRecord* a = ColliderOf(m->getBody0(), pt.m_index0);
            ColliderRecord* b = ColliderOf(m->getBody1(), pt.m_index1);
            if (!a || !b || a == b) continue;
            // The lower id goes first, so a pair looks the same whichever way round Bullet reports
            // it.
            if (a->id > b->id) std::swap(a, b);
            contacts_.push_back({a->id, b->id, a, b, pt.getPositionWorldOnB(), pt.getDistance()});
        }
    }
    // Puts equal pairs side by side, and in the order the merge below expects.
    std::sort(contacts_.begin(), contacts_.end());
    // One entry per pair, with its deepest point.
    std::size_t w = 0;
    for (std::size_t r = 0; r < contacts_.size(); ++r) {
        if (w > 0 && contacts_[w - 1].SameAs(contacts_[r])) {
            // Of two points at 0.002 and -0.01 the second stays, being the deeper.
            if (contacts_[r].distance < contacts_[w - 1].distance) contacts_[w - 1] = contacts_[r];
        } else {
            contacts_[w++] = contacts_[r];
        }
    }
    contacts_.resize(w);
    // A pair starts touching only when it really touches, and ends only once the two are apart
    // by more than Bullet's contact reach, so resting and sliding contacts do not flicker.
    nextContacts_.clear();
    std::size_t i = 0, k = 0;
    // Walks both sorted lists side by side. A pair only in the new list may begin, one only in the
    // old list may end, and one in both goes on without an event.
    while (i < contacts_.size() || k < previousContacts_.size()) {
        if (k == previousContacts_.size() || (i < contacts_.size() && contacts_[i] < previousContacts_[k])) {
            // A pair at 0.01 is near but not touching: it is not remembered, so the next step
            // judges it as new again.
            if (contacts_[i].distance <= kTouchDistance) {
                QueueEvents(contacts_[i], true);
                nextContacts_.push_back(contacts_[i]);
            }
            ++i;
        } else if (i == contacts_.size() || previousContacts_[k] < contacts_[i]) {
            const ContactPair& gone = previousContacts_[k++];
            // A kept pair is added at its sorted place, so the list can be merged again next step.
            if (StillNear(gone)) nextContacts_.push_back(gone);
            else QueueEvents(gone, false);
        } else {
            nextContacts_.push_back(contacts_[i++]);
            ++k;
        }
    }
    // This step's pairs become the previous ones, and the other buffer is reused next time.
    std::swap(nextContacts_, previousContacts_);
}

const btCollisionObject* PhysicsWorld::ObjectOf(const ColliderRecord& c) const {
    // Gives the Bullet object that carries the collider: its own, or its body's for a solid. Null
    // means it is not in the world at present.
    switch (c.mode) {
        case ColliderMode::Static:
        case ColliderMode::Trigger: return c.inWorld ? c.object.get() : nullptr;
        case ColliderMode::Solid: return c.childIndex >= 0 && c.body->inWorld ? c.body->body.get() : nullptr;
        case ColliderMode::Parked: break;
    }
    return nullptr;
}

bool PhysicsWorld::WorldPose(const ColliderRecord& c, btTransform& pose) const {
    const btCollisionObject* o = ObjectOf(c);
    if (!o) return false;
    // A solid's object is the whole body, so the child's offset is added to reach the collider
    // itself.
    pose = c.mode == ColliderMode::Solid ? o->getWorldTransform() * c.body->compound->getChildTransform(c.childIndex)
                                         : o->getWorldTransform();
    return true;
}

// Bullet drops a compound child's contact as soon as the bounds part, sooner than a single
// shape's; a pair it dropped is measured before it is let go.
bool PhysicsWorld::StillNear(const ContactPair& p) const {
    const btCollisionObject* oa = ObjectOf(*p.a);
    const btCollisionObject* ob = ObjectOf(*p.b);
    // The rules may have changed since the contact began, such as a layer pair now ignored, and
    // then the contact ends whatever the distance.
    if (!oa || !ob || !PairAllowed(oa, ob)) return false;
    // Bullet also refuses pairs linked by a joint, so a contact ends when its two bodies become
    // jointed.
    if (!dispatcher_->needsCollision(const_cast<btCollisionObject*>(oa), const_cast<btCollisionObject*>(ob)))
        return false;
    btTransform ta, tb;
    if (!WorldPose(*p.a, ta) || !WorldPose(*p.b, tb)) return false;
    // Contacts begin at 0.005 but end only beyond 0.02; a pair hovering between the two changes
    // nothing.
    return WithinDistance(*p.a->shape, ta, *p.b->shape, tb, kContactReach);
}

void PhysicsWorld::QueueEvents(const ContactPair& p, bool enter) {
    // One trigger on either side makes the whole contact a trigger contact.
    const bool trigger = p.a->trigger || p.b->trigger;
    const ContactEventKind kind = trigger
                                      ? (enter ? ContactEventKind::TriggerEnter : ContactEventKind::TriggerExit)
                                      : (enter ? ContactEventKind::CollisionEnter : ContactEventKind::CollisionExit);
    auto owner = [](const ColliderRecord* c) {
        return c->body ? c->body->rb->gameObject() : c->collider->gameObject();
    };
    auto velocity = [](const ColliderRecord* c) { return c->body ? FromBt(c->body->velocityBeforeStep) : Vector3{}; };
    // Each side gets its own event, with the other side described from its point of view.
    for (int side = 0; side < 2; ++side) {
        const ColliderRecord* self = side == 0 ? p.a : p.b;
        const ColliderRecord* other = side == 0 ? p.b : p.a;
        ContactEvent e;
        e.kind = kind;
        // Handles and not pointers, because an earlier callback may destroy any of these before
        // the event is delivered.
        e.receiver = HandleOf(owner(self));
        e.otherObject = HandleOf(owner(other));
        e.otherCollider = other->handle;
        if (other->body) e.otherBody = other->body->handle;
        e.point = FromBt(p.point);
        // For a body falling at (0, -3, 0) onto a static collider, the body is told (0, 3, 0) and
        // the static (0, -3, 0).
        e.relativeVelocity = velocity(other) - velocity(self);
        events_.push_back(std::move(e));
    }
}

void PhysicsWorld::DeliverEvents() {
    if (events_.empty()) return;
    delivering_ = true;
    for (std::size_t i = 0; i < events_.size(); ++i) {
        // The reference holds through the callbacks because events are queued only during a step,
        // and steps are refused while delivering.
        const ContactEvent& e = events_[i];
        GameObject* go = e.receiver.Get();
        if (!go || !e.otherCollider.Get()) continue;
        // Callbacks may add or destroy components: call from a copy, checking each is still alive.
        receivers_.clear();
        for (const auto& c : go->Components())
            if (!c->IsDestroyed())
                if (auto* r = dynamic_cast<CollisionReceiver*>(c.get())) receivers_.push_back({r, HandleOf(c.get())});
        for (const Receiver& r : receivers_) {
            if (!r.handle.Get()) continue;
            Collider* other = e.otherCollider.Get();
            // A receiver has destroyed the other collider, so the rest of this event is dropped.
            if (!other) break;
            switch (e.kind) {
                case ContactEventKind::CollisionEnter:
                case ContactEventKind::CollisionExit: {
                    const Collision collision{e.otherObject.Get(), other, e.otherBody.Get(), e.point,
                                              e.relativeVelocity};
                    if (e.kind == ContactEventKind::CollisionEnter)
                        Guarded("OnCollisionEnter", [&] { r.receiver->OnCollisionEnter(collision); });
                    else Guarded("OnCollisionExit", [&] { r.receiver->OnCollisionExit(collision); });
                    break;
                }
                case ContactEventKind::TriggerEnter:
                    Guarded("OnTriggerEnter", [&] { r.receiver->OnTriggerEnter(other); });
                    break;
                case ContactEventKind::TriggerExit:
                    Guarded("OnTriggerExit", [&] { r.receiver->OnTriggerExit(other); });
                    break;
            }
        }
    }
    events_.clear();
    receivers_.clear();
    delivering_ = false;
}

}  // namespace engine::detail
