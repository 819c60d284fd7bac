/*
 * Connects the Rigidbody component to its Bullet body through record_ and the engine's
 * PhysicsWorld. Enabling registers the component; disabling, destroying or destructing it
 * unregisters it. Without a record, the kinematic, gravity and constraint setters only store their
 * value, velocities read as zero, and velocity or force calls are dropped.
 */
#include "engine/physics3d/physics.hpp"
#include "engine/physics3d/physics_world.hpp"

namespace engine {

using detail::FromBt;
using detail::PhysicsWorld;
using detail::ToBt;

// Uses Find rather than Get, so teardown cannot create a new world just to leave it.
Rigidbody::~Rigidbody() {
    if (record_)
        if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveBody(this);
}

void Rigidbody::Awake() {}

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddBody(this); }

void Rigidbody::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveBody(this);
}

void Rigidbody::OnDestroy() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveBody(this);
}

bool Rigidbody::IsKinematic() const { return kinematic_; }

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    if (record_) PhysicsWorld::Get().ApplyKinematic(*record_);
}

bool Rigidbody::UseGravity() const { return useGravity_; }

void Rigidbody::SetUseGravity(bool gravity) {
    useGravity_ = gravity;
    if (record_) PhysicsWorld::Get().ApplyGravity(*record_);
}

int Rigidbody::Constraints() const { return constraints_; }

void Rigidbody::SetConstraints(int constraints) {
    // Bits outside FreezeAll are dropped before they are stored.
    constraints_ = constraints & RigidbodyConstraints::FreezeAll;
    if (record_) PhysicsWorld::Get().ApplyConstraints(*record_);
}

Vector3 Rigidbody::Velocity() const { return record_ ? FromBt(record_->body->getLinearVelocity()) : Vector3{}; }

void Rigidbody::SetVelocity(Vector3 v) {
    if (!record_ || kinematic_) return;
    btRigidBody& body = *record_->body;
    // The factor scales each axis: (3, 4, 0) with a factor of (1, 0, 1) becomes (3, 0, 0).
    body.setLinearVelocity(ToBt(v) * body.getLinearFactor());
    // Bullet does not move a sleeping body, so without this the new velocity would have no effect
    // until something else woke it.
    body.activate(true);
}

Vector3 Rigidbody::AngularVelocity() const { return record_ ? FromBt(record_->body->getAngularVelocity()) : Vector3{}; }

void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (!record_ || kinematic_) return;
    btRigidBody& body = *record_->body;
    body.setAngularVelocity(ToBt(w) * body.getAngularFactor());
    body.activate(true);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (!record_ || kinematic_) return;
    detail::BodyRecord& b = *record_;
    btRigidBody& body = *b.body;
    // An impulse is turned into velocity at once using the body's inverse mass, so the mass must
    // be current first.
    PhysicsWorld::Get().RefreshMass(b);
    const btVector3 f = ToBt(force);
    switch (mode) {
        // Force and Acceleration only add up here: two calls with (0, 5, 0) leave (0, 10, 0)
        // pending. Impulse and VelocityChange alter the velocity immediately.
        case ForceMode::Force: b.pendingForce += f; break;
        case ForceMode::Acceleration: b.pendingAcceleration += f; break;
        case ForceMode::Impulse: body.applyCentralImpulse(f); break;
        case ForceMode::VelocityChange:
            body.setLinearVelocity(body.getLinearVelocity() + f * body.getLinearFactor());
            break;
    }
    body.activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (!record_ || kinematic_) return;
    detail::BodyRecord& b = *record_;
    btRigidBody& body = *b.body;
    PhysicsWorld::Get().RefreshMass(b);
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force: b.pendingTorque += t; break;
        case ForceMode::Acceleration: b.pendingAngularAcceleration += t; break;
        case ForceMode::Impulse: body.applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange:
            // Adds to the spin regardless of inertia, but still obeys the angular factor.
            body.setAngularVelocity(body.getAngularVelocity() + t * body.getAngularFactor());
            break;
    }
    body.activate(true);
}

bool Rigidbody::IsSleeping() const {
    // A body outside the world counts as awake, whatever its activation state.
    return record_ && record_->inWorld && record_->body->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::WakeUp() {
    if (record_) record_->body->activate(true);
}

}  // namespace engine
