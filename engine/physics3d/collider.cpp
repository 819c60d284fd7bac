/*
 * Connects colliders to the physics world over their life: enabling adds one, while disabling,
 * destroying or destructing removes it. Removal goes through Find and is skipped when that returns
 * no world.
 */
#include "engine/physics3d/physics.hpp"
#include "engine/physics3d/physics_world.hpp"

namespace engine {

using detail::PhysicsWorld;

GameObject* RaycastHit::gameObject() const { return collider ? collider->gameObject() : nullptr; }

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

Collider::~Collider() {
    if (record_)
        if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveCollider(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    // The body recorded by the world wins; without one, the parents are searched.
    if (record_ && record_->body) return record_->body->rb;
    return GetComponentInParent<Rigidbody>();
}

void Collider::SetTrigger(bool trigger) { isTrigger = trigger; }

void Collider::Awake() {}

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(this); }

void Collider::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveCollider(this);
}

void Collider::OnDestroy() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveCollider(this);
}

}  // namespace engine
