#pragma once
// Rigid-body physics for 2D scenes, on Box2D, in the same shape as the 3D layer: a Rigidbody2D on
// an object makes it simulated (dynamic or kinematic); Collider2Ds on the same object or its
// children give it shape. A collider with no body in its parents is static but follows its
// transform (re-read before every step and every query), so tweened pieces can be hit.
//
// The plane is the world's x-y plane; z is ignored (kept on the transform as it was). Rotations
// are about z, degrees counter-clockwise, as the transform has them.
//
// Layers: an object's `GameObject::layer` (0..31) is its physics layer; query masks are bit sets
// of layers (`1 << layer`). Pairs of layers can be told never to collide.
//
// Stepping: the world advances in fixed steps inside the frame's physics phase.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace engine {

class Collider2D;
class Rigidbody2D;

namespace detail {
class PhysicsWorld2D;
struct Collider2DRecord;
struct Body2DRecord;
}  // namespace detail

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vector2 point;
    Vector2 normal;
    float distance = 0;
    float fraction = 0;
    explicit operator bool() const { return collider != nullptr; }
    GameObject* gameObject() const;
    Rigidbody2D* rigidbody() const;
};

class Physics2D {
public:
    static constexpr int AllLayers = ~0;

    static Vector2 Gravity();
    static void SetGravity(Vector2 g);
    // Seconds per fixed step; 1/120 by default.
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // Whether queries see trigger colliders (they do by default).
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // The first collider along the ray within `distance`. A zero direction cannot be cast, so it
    // asks what covers the origin instead (a hit at distance 0 with no normal).
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = 1e6f, int layerMask = AllLayers);
    // The first collider, in order of making, whose shape covers the point; nullptr when none.
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = AllLayers);
    // Every collider covering the point, in order of making; writes at most out.size().
    static int OverlapPointNonAlloc(Vector2 point, std::span<Collider2D*> out, int layerMask = AllLayers);

    // Pushes every transform into the world now (done before each step and query anyway).
    static void SyncTransforms();
    // One fixed step outside the frame loop (tests).
    static void StepOnce();
    // How many colliders and bodies are registered (tests and benchmarks).
    static int ColliderCount();
    static int BodyCount();
};

// Shape fields may be changed at any time; the world picks the change up at its next sync.
// Sizes are in the object's local space and follow its world scale; a collider scaled to
// (almost) nothing has no shape and cannot be hit.
class Collider2D : public Component {
public:
    ~Collider2D() override;
    bool isTrigger = false;
    Vector2 offset{};
    // The body this collider belongs to: on this object or the nearest parent; nullptr if static.
    Rigidbody2D* attachedRigidbody() const;
    // Whether the collider's current shape covers the world point (false while it has none).
    bool OverlapPoint(Vector2 point) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class detail::PhysicsWorld2D;
    detail::Collider2DRecord* record_ = nullptr;
};

class CircleCollider2D final : public Collider2D {
public:
    float radius = 0.5f;
};

// A convex outline, in either winding, of at most 8 points (Box2D's limit; more are reduced to
// their hull's first 8).
class PolygonCollider2D final : public Collider2D {
public:
    std::vector<Vector2> points;
    // A regular polygon of `sides` corners around the origin, first corner at `startDegrees`.
    void SetRegular(int sides, float radius, float startDegrees = 90.0f);
};

// The body's origin is its object's origin. `mass`, `gravityScale` and the type take effect at
// the next sync; velocities and forces act at once on a live body.
class Rigidbody2D final : public Component {
public:
    ~Rigidbody2D() override;
    float mass = 1.0f;
    float gravityScale = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;

    Vector2 Velocity() const;
    void SetVelocity(Vector2 v);
    float AngularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);
    // At the body's centre. A force acts over the next step; an impulse changes velocity at once.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    bool IsAwake() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class detail::PhysicsWorld2D;
    detail::Body2DRecord* record_ = nullptr;
};

}  // namespace engine
