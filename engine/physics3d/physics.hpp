#pragma once
// Rigid-body physics for 3D scenes, on Bullet. Components mirror the usual engine shapes:
// a Rigidbody on an object makes it simulated (or kinematic); Colliders on the same object or its
// children give it shape. A collider without a rigid body in its parents is static, but still
// follows its transform (it is re-read before every step and every query), so tweened objects
// can be hit by rays and overlaps.
//
// Layers: an object's `GameObject::layer` (0..31) is its physics layer; masks are bit sets of
// layers (`1 << layer`). Pairs of layers can be told never to collide.
//
// Stepping: the world advances in fixed steps inside the frame's physics phase; collision and
// trigger callbacks are delivered on the main thread after each step.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/render/ray.hpp"

namespace engine {

class Collider;
class Rigidbody;

namespace detail {
class PhysicsWorld;
struct ColliderRecord;
struct BodyRecord;
struct JointRecord;
}  // namespace detail

enum class QueryTriggerInteraction { Ignore, Collide };

enum class ForceMode { Force, Impulse, Acceleration, VelocityChange };

// Same bit values as the usual engine constraint flags, so 88 means
// FreezePositionZ | FreezeRotationX | FreezeRotationZ.
enum RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    GameObject* gameObject() const;  // the collider's object
    Rigidbody* rigidbody() const;    // the collider's attached body, or nullptr
};

struct Collision {
    GameObject* gameObject = nullptr;  // the other object (its body's object, else its collider's)
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the other body, or nullptr for a static collider
    Vector3 point;                     // a contact point in world space
    Vector3 relativeVelocity;          // the other side's velocity minus this side's, before the step
};

// Implemented by components that want contact callbacks; every such component on the object
// that owns the touching body (or the static collider) is called, enabled or not, after the
// fixed step in which the contact began or ended. Solid contacts need a non-kinematic body on
// one side; trigger contacts need a body (kinematic is fine) on one side. A collider that is
// disabled or destroyed while touching leaves without an exit call.
class CollisionReceiver {
public:
    virtual ~CollisionReceiver() = default;
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
};

class Physics {
public:
    static Vector3 Gravity();
    static void SetGravity(Vector3 g);
    // Seconds per fixed step; 1/120 by default.
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);

    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static constexpr int AllLayers = ~0;

    // Closest hit along the ray within maxDistance, against colliders whose layer is in the mask.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = 1e6f, int layerMask = AllLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    // Every hit, nearest first. Writes at most out.size() hits and returns how many.
    static int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> out, float maxDistance = 1e6f,
                               int layerMask = AllLayers,
                               QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = 1e6f, int layerMask = AllLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // Colliders touching the shape. The NonAlloc forms write at most out.size() and return the count.
    static int OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Collider*> out, int layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static int OverlapCapsuleNonAlloc(Vector3 point0, Vector3 point1, float radius, std::span<Collider*> out,
                                      int layerMask = AllLayers,
                                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static bool CheckSphere(Vector3 center, float radius, int layerMask = AllLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static bool CheckCapsule(Vector3 point0, Vector3 point1, float radius, int layerMask = AllLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // Pushes every transform into the world now (done before each step and query anyway).
    static void SyncTransforms();
    // Runs one fixed step outside the frame loop (tests).
    static void StepOnce();
};

// Fields may be changed at any time; the world picks the change up at its next sync. Sizes are
// in the object's local space and follow its world scale. A collider of a body that is
// disabled takes no part until the body is enabled again.
class Collider : public Component {
public:
    ~Collider() override;
    bool isTrigger = false;
    Vector3 center{};  // in the object's local space
    // The body this collider belongs to: on this object or the nearest parent; nullptr if static.
    Rigidbody* attachedRigidbody() const;
    void SetTrigger(bool trigger);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class detail::PhysicsWorld;
    detail::ColliderRecord* record_ = nullptr;
};

class BoxCollider final : public Collider {
public:
    Vector3 size{1, 1, 1};
};

class SphereCollider final : public Collider {
public:
    float radius = 0.5f;
};

class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;  // end to end, caps included
    int direction = 1;    // 0 x, 1 y, 2 z
};

// A convex hull around the given local points (e.g. a plate's outline extruded to its thickness).
class ConvexCollider final : public Collider {
public:
    std::vector<Vector3> points;
};

// The body's centre of mass is its object's origin. Position constraints and rotation
// constraints act along the world axes. `mass`, `drag` and `angularDrag` take effect at the next
// sync (forces read the current mass at once); drags are per second. Contacts with other bodies
// and colliders go by the layer of the body's object, queries by each collider's own layer.
class Rigidbody final : public Component {
public:
    ~Rigidbody() override;
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;

    bool IsKinematic() const;
    void SetKinematic(bool kinematic);
    bool UseGravity() const;
    void SetUseGravity(bool gravity);
    int Constraints() const;
    void SetConstraints(int constraints);

    Vector3 Velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 AngularVelocity() const;  // radians per second
    void SetAngularVelocity(Vector3 w);
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    bool IsSleeping() const;
    void WakeUp();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class detail::PhysicsWorld;
    detail::BodyRecord* record_ = nullptr;
    bool kinematic_ = false;
    bool useGravity_ = true;
    int constraints_ = RigidbodyConstraints::None;
};

// Lets the body swing about `axis` through `anchor` (both in the body's local space), pinned to
// `connectedBody` (or to the world when none). Destroying the component removes the joint. The
// joint is made at the world's next sync, so fields set right after AddComponent count. When the
// connected body is destroyed the joint lets go and `connectedBody` reads nullptr; setting a new
// body (or calling Apply) joins it again. With the automatic anchor, `connectedAnchor` is set to
// the point chosen. Jointed bodies do not fall asleep.
class HingeJoint final : public Component {
public:
    ~HingeJoint() override;
    Rigidbody* connectedBody = nullptr;
    Vector3 anchor{};
    Vector3 axis{1, 0, 0};
    bool autoConfigureConnectedAnchor = true;
    Vector3 connectedAnchor{};  // in the connected body's local space, used when not automatic
    // Applies the fields above; call after changing them once the joint is live.
    void Apply();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class detail::PhysicsWorld;
    detail::JointRecord* record_ = nullptr;
};

// Holds `anchor` of this body at `connectedAnchor` of the connected body (or of the world), made
// and let go like a HingeJoint.
class PointJoint final : public Component {
public:
    ~PointJoint() override;
    Rigidbody* connectedBody = nullptr;
    Vector3 anchor{};
    Vector3 connectedAnchor{};
    void Apply();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class detail::PhysicsWorld;
    detail::JointRecord* record_ = nullptr;
};

}  // namespace engine
