/*
 * Changes one axis of a transform's position, rotation or scale, sets a world scale, and clears
 * out child objects. The axis setters all go through ChangeAxis and differ only in the axis index
 * and the getter and setter they hand it. Both destroy functions walk a copied list from
 * ChildrenOf.
 */
#include "game/core/transform_extensions.hpp"

#include <vector>

namespace glasspin::TransformExtensions {
namespace {

using engine::Transform;
using engine::Vector3;

// `get` and `set` are member function pointers of Transform and must name the same property in the
// same space, or the two untouched axes would be written back with foreign values. `axis` is 0 for
// x, 1 for y, 2 for z.
template <class Get, class Set>
void ChangeAxis(Transform& t, int axis, float value, Get get, Set set) {
    Vector3 v = (t.*get)();
    v[axis] = value;
    (t.*set)(v);
}

std::vector<engine::GameObject*> ChildrenOf(Transform& parent) {
    // A copy: destroying a child at once takes it out of the parent's list.
    const auto& children = parent.gameObject().Children();
    return {children.begin(), children.end()};
}

}  // namespace

void ChangePositionX(Transform& t, float x) { ChangeAxis(t, 0, x, &Transform::Position, &Transform::SetPosition); }
void ChangePositionY(Transform& t, float y) { ChangeAxis(t, 1, y, &Transform::Position, &Transform::SetPosition); }
void ChangePositionZ(Transform& t, float z) { ChangeAxis(t, 2, z, &Transform::Position, &Transform::SetPosition); }

void ChangeLocalPositionX(Transform& t, float x) {
    ChangeAxis(t, 0, x, &Transform::LocalPosition, &Transform::SetLocalPosition);
}
void ChangeLocalPositionY(Transform& t, float y) {
    ChangeAxis(t, 1, y, &Transform::LocalPosition, &Transform::SetLocalPosition);
}
void ChangeLocalPositionZ(Transform& t, float z) {
    ChangeAxis(t, 2, z, &Transform::LocalPosition, &Transform::SetLocalPosition);
}

void ChangeRotationX(Transform& t, float x) { ChangeAxis(t, 0, x, &Transform::EulerAngles, &Transform::SetEulerAngles); }
void ChangeRotationY(Transform& t, float y) { ChangeAxis(t, 1, y, &Transform::EulerAngles, &Transform::SetEulerAngles); }
void ChangeRotationZ(Transform& t, float z) { ChangeAxis(t, 2, z, &Transform::EulerAngles, &Transform::SetEulerAngles); }

void ChangeScaleX(Transform& t, float x) { ChangeAxis(t, 0, x, &Transform::LocalScale, &Transform::SetLocalScale); }
void ChangeScaleY(Transform& t, float y) { ChangeAxis(t, 1, y, &Transform::LocalScale, &Transform::SetLocalScale); }
void ChangeScaleZ(Transform& t, float z) { ChangeAxis(t, 2, z, &Transform::LocalScale, &Transform::SetLocalScale); }

// With the local scale at one, LossyScale reports what the parents alone contribute, so the reset
// must come before the read. Parents scaled by 2 and a wanted 3 give a local 1.5. Every axis of
// the parents' scale must be nonzero.
void ChangeGlobalScale(Transform& t, Vector3 scale) {
    t.SetLocalScale(Vector3::One());
    const Vector3 parent = t.LossyScale();
    t.SetLocalScale({scale.x / parent.x, scale.y / parent.y, scale.z / parent.z});
}

// The old children still exist until the frame ends, so code that refills the parent straight away
// has both sets alive for a while.
void DestroyChildren(Transform& parent) {
    for (engine::GameObject* child : ChildrenOf(parent)) engine::Object::Destroy(child);
}

void DestroyChildrenImmediate(Transform& parent) {
    for (engine::GameObject* child : ChildrenOf(parent)) engine::Object::DestroyImmediate(child);
}

}  // namespace glasspin::TransformExtensions
