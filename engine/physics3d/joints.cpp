/*
 * Registers hinge and point joints with the physics world. Both classes follow the same path and
 * differ in the JointKind they pass: OnEnable adds the joint, Apply marks it dirty after a change,
 * and OnDisable, OnDestroy or the destructor removes it if Find still returns a world.
 */
#include "engine/physics3d/physics.hpp"
#include "engine/physics3d/physics_world.hpp"

namespace engine {

using detail::JointKind;
using detail::PhysicsWorld;

HingeJoint::~HingeJoint() {
    if (record_)
        if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveJoint(record_);
}

void HingeJoint::Apply() {
    // Without a record there is nothing to mark, so Apply does nothing.
    if (record_) PhysicsWorld::Get().MarkJointDirty(record_);
}

// The joint is built at the next sync, which runs before the first step after this.
void HingeJoint::Start() {}

void HingeJoint::OnEnable() { PhysicsWorld::Get().AddJoint(this, JointKind::Hinge, record_); }

void HingeJoint::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveJoint(record_);
}

void HingeJoint::OnDestroy() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveJoint(record_);
}

PointJoint::~PointJoint() {
    if (record_)
        if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveJoint(record_);
}

void PointJoint::Apply() {
    if (record_) PhysicsWorld::Get().MarkJointDirty(record_);
}

void PointJoint::Start() {}

void PointJoint::OnEnable() { PhysicsWorld::Get().AddJoint(this, JointKind::Point, record_); }

void PointJoint::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveJoint(record_);
}

void PointJoint::OnDestroy() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->RemoveJoint(record_);
}

}  // namespace engine
