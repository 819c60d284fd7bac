#pragma once
// The Bullet world behind the physics components: one per engine, made on first use and torn
// down with the engine. Components only register and unregister here; the world builds and
// updates the Bullet objects when it syncs, before every step and every query, so fields set
// right after AddComponent are what the world sees.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/physics3d/transform_chain.hpp"

namespace engine::detail {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// True when the two convex shapes come within `distance` of each other (overlapping counts).
bool WithinDistance(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb,
                    float distance);

enum class ShapeKind { Box, Sphere, Capsule, Convex };

// Where a collider lives in the Bullet world.
enum class ColliderMode {
    Parked,  // not in the world (its body is disabled)
    Static,  // its own static object, following its transform
    Solid,   // a child of its body's compound shape
    Trigger  // its own contact-free object, following its body
};

// What a Bullet object's user pointer is.
enum class OwnerKind : int { None = 0, Collider = 1, Body = 2 };

// The sizes a shape was built for; a shape is rebuilt only when these change.
struct ShapeParams {
    Vector3 size;   // box half extents; capsule (radius, cylinder length, 0); sphere (radius, 0, 0)
    Vector3 scale;  // convex: the scale its points were built at
    int direction = 0;
    bool operator==(const ShapeParams&) const = default;
};

// The collider fields a shape is made from, as last read.
struct ShapeInputs {
    Vector3 size;
    float radius = 0, height = 0;
    int direction = 0;
    bool operator==(const ShapeInputs&) const = default;
};

struct ColliderRecord {
    Collider* collider = nullptr;
    Handle<Collider> handle;
    std::uint32_t id = 0;
    std::size_t slot = 0;
    ShapeKind kind = ShapeKind::Box;
    ColliderMode mode = ColliderMode::Parked;
    BodyRecord* body = nullptr;
    int childIndex = -1;  // in the body's compound, when Solid
    bool needsResolve = true;
    bool forcePose = true;
    bool needsInsert = false;
    int layer = 0;
    bool trigger = false;
    TransformChain chain;  // to the root (Static) or to the body's object
    Vector3 appliedCenter;
    Vector3 scale{1, 1, 1};
    btTransform pose = btTransform::getIdentity();  // world (Static) or in the body's frame
    ShapeInputs inputs;
    ShapeParams params;
    std::vector<Vector3> builtPoints;
    std::unique_ptr<btConvexShape> shape;
    std::unique_ptr<btCollisionObject> object;  // Static and Trigger
    bool inWorld = false;
};

struct BodyRecord {
    Rigidbody* rb = nullptr;
    Handle<Rigidbody> handle;
    std::size_t slot = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;  // gives a body without colliders its inertia
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderRecord*> solids;  // in compound order
    std::vector<ColliderRecord*> triggers;
    std::uint32_t solidLayers = 0;  // the layers of the solids, as a mask
    bool compoundDirty = true;
    bool massDirty = true;
    bool aabbDirty = false;
    bool teleport = true;  // the next pose sync places the body without giving it velocity
    bool scaleChanged = false;
    bool hasSolids = false;
    bool inWorld = false;
    int layer = 0;
    float appliedMass = -1, appliedDrag = -1, appliedAngularDrag = -1;
    int jointCount = 0;
    TransformChain chain;
    Vector3 scale{1, 1, 1};
    btTransform lastPose = btTransform::getIdentity();  // Bullet's pose when last written to the transform
    btVector3 pendingForce{0, 0, 0}, pendingAcceleration{0, 0, 0};
    btVector3 pendingTorque{0, 0, 0}, pendingAngularAcceleration{0, 0, 0};
    btVector3 velocityBeforeStep{0, 0, 0};
};

enum class JointKind { Hinge, Point };

struct JointRecord {
    // Joints are made through play (a plate on its last screw swings on a new hinge).
    static void* operator new(std::size_t n) { return BlockPool::Allocate(n); }
    static void operator delete(void* p) noexcept { BlockPool::Free(p); }
    Component* component = nullptr;
    Handle<Component> handle;
    JointRecord** owner = nullptr;  // the component's pointer to this record
    JointKind kind = JointKind::Hinge;
    std::size_t slot = 0;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyRecord* bodyA = nullptr;
    BodyRecord* bodyB = nullptr;
    Rigidbody* connectedRaw = nullptr;
    Handle<Rigidbody> connected;
    bool dirty = true;
    bool broken = false;  // the connected body died; waits for a new one or Apply
    bool warned = false;
    Vector3 anchor, axis, connectedAnchor;
    bool autoAnchor = true;
};

struct ContactPair {
    std::uint32_t lo = 0, hi = 0;  // collider ids, lo < hi
    ColliderRecord* a = nullptr;   // the record with id lo
    ColliderRecord* b = nullptr;
    btVector3 point{0, 0, 0};
    float distance = 0;  // of the deepest point; below zero when overlapping
    bool operator<(const ContactPair& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
    bool SameAs(const ContactPair& o) const { return lo == o.lo && hi == o.hi; }
};

enum class ContactEventKind { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };

// One callback owed to one side of a pair; only handles, as callbacks may destroy anything.
struct ContactEvent {
    ContactEventKind kind = ContactEventKind::CollisionEnter;
    Handle<GameObject> receiver;
    Handle<GameObject> otherObject;
    Handle<Collider> otherCollider;
    Handle<Rigidbody> otherBody;
    Vector3 point;
    Vector3 relativeVelocity;
};

class PhysicsWorld {
public:
    static constexpr int kMaxStepsPerFrame = 12;

    // The world of the current engine, made on first use.
    static PhysicsWorld& Get();
    // The world if one exists for the current engine, else nullptr; never makes one.
    static PhysicsWorld* Find();

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Settings.
    Vector3 Gravity() const { return gravity_; }
    void SetGravity(Vector3 g);
    double FixedDeltaTime() const { return fixedDeltaTime_; }
    void SetFixedDeltaTime(double seconds) { fixedDeltaTime_ = seconds; }
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool LayersIgnored(int a, int b) const { return (ignoreMasks_[a] >> b) & 1u; }

    // Registration, from the components.
    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    // `slot` is the joint component's own record pointer, kept up to date here.
    void AddJoint(Component* joint, JointKind kind, JointRecord*& slot);
    void RemoveJoint(JointRecord*& slot);
    void MarkJointDirty(JointRecord* j) {
        j->dirty = true;
        j->broken = false;
    }

    // Body controls, from Rigidbody.
    void ApplyKinematic(BodyRecord& b);
    void ApplyGravity(BodyRecord& b);
    void ApplyConstraints(BodyRecord& b);
    void RefreshMass(BodyRecord& b);

    // Stepping.
    void SyncTransforms();
    void StepOnce();

    // Queries; both sync first.
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int mask, bool triggers);
    int RaycastAll(const Ray& ray, std::span<RaycastHit> out, float maxDistance, int mask, bool triggers);
    std::vector<RaycastHit> RaycastAllVector(const Ray& ray, float maxDistance, int mask, bool triggers);
    // Colliders touching a sphere (point0 == point1) or capsule; stops after `out.size()`.
    int Overlap(Vector3 point0, Vector3 point1, float radius, std::span<Collider*> out, int mask, bool triggers);

    // Used by the broadphase filter and the queries.
    bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b) const;

private:
    struct RayCollector;
    struct PairFilter : btOverlapFilterCallback {
        PhysicsWorld* world = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
    };

    void OnPhysicsPhase();
    void Step();
    void Sync();

    // Bodies.
    void MakeBody(BodyRecord& b);
    void InsertBody(BodyRecord& b);
    void ReinsertBody(BodyRecord& b);
    void SyncBodySettings(BodyRecord& b);
    void SyncBodyPose(BodyRecord& b);
    void PlaceBodyFromTransform(BodyRecord& b);
    void FinishBody(BodyRecord& b);
    void RebuildCompound(BodyRecord& b);
    void UpdateMass(BodyRecord& b);
    btVector3 BodyInertia(const BodyRecord& b, float mass) const;
    void SetBodyActivation(BodyRecord& b);
    void ApplyPendingForces(BodyRecord& b, float dt);
    void WriteBack();

    // Colliders.
    void SyncCollider(ColliderRecord& c);
    void Resolve(ColliderRecord& c);
    void Detach(ColliderRecord& c);
    void ComputePose(ColliderRecord& c);
    static ShapeInputs ReadShapeInputs(const ColliderRecord& c);
    bool SyncShape(ColliderRecord& c);
    void InsertStandalone(ColliderRecord& c);
    void RemoveStandalone(ColliderRecord& c);
    void PlaceTrigger(ColliderRecord& c, const btTransform& bodyPose);
    void PurgeContacts(std::uint32_t colliderId);

    // Joints.
    void SyncJoint(JointRecord& j);
    void BuildJoint(JointRecord& j);
    void DropJoint(JointRecord& j);
    void DropJointsOf(BodyRecord& b);

    // Contacts.
    void GatherContacts();
    void QueueEvents(const ContactPair& p, bool enter);
    void DeliverEvents();

    // Queries.
    bool Matches(const ColliderRecord& c, int mask, bool triggers) const {
        return ((static_cast<std::uint32_t>(mask) >> c.layer) & 1u) && (!c.trigger || triggers);
    }
    bool ObjectMayMatch(const btCollisionObject* o, int mask, bool triggers) const;
    ColliderRecord* ColliderOf(const btCollisionObject* o, int childIndex) const;
    float ClipRayLength(const btVector3& origin, const btVector3& direction, float maxDistance) const;
    int RayQuery(const Ray& ray, float maxDistance, int mask, bool triggers, bool closestOnly, RaycastHit* closest);

    Engine& engine_;
    int hookId_ = 0;

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    PairFilter filter_;

    Vector3 gravity_{0, -9.81f, 0};
    double fixedDeltaTime_ = 1.0 / 120.0;
    double accumulator_ = 0;
    std::array<std::uint32_t, 32> ignoreMasks_{};
    bool filterDirty_ = false;
    bool topologyDirty_ = false;
    bool syncing_ = false;
    bool stepping_ = false;
    bool delivering_ = false;

    std::uint32_t nextId_ = 1;
    std::vector<std::unique_ptr<ColliderRecord>> colliders_;
    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    std::vector<std::unique_ptr<JointRecord>> joints_;

    bool StillNear(const ContactPair& p) const;
    bool WorldPose(const ColliderRecord& c, btTransform& pose) const;
    const btCollisionObject* ObjectOf(const ColliderRecord& c) const;

    std::vector<ContactPair> contacts_, previousContacts_, nextContacts_;
    std::vector<ContactEvent> events_;
    struct Receiver {
        CollisionReceiver* receiver;
        Handle<Component> handle;
    };
    std::vector<Receiver> receivers_;

    // Query scratch, kept between calls so the NonAlloc queries do not allocate.
    std::vector<RaycastHit> rayHits_;
    std::vector<const btCollisionObject*> candidates_;
    btSphereShape querySphere_{0.5f};
    btCapsuleShape queryCapsule_{0.5f, 1.0f};
};

}  // namespace engine::detail
