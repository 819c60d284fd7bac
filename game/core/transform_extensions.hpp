#pragma once
// One-axis setters and small object helpers. Each setter reads the current value, replaces one
// component and writes it back.
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace glasspin::TransformExtensions {

void ChangePositionX(engine::Transform& t, float x);
void ChangePositionY(engine::Transform& t, float y);
void ChangePositionZ(engine::Transform& t, float z);

void ChangeLocalPositionX(engine::Transform& t, float x);
void ChangeLocalPositionY(engine::Transform& t, float y);
void ChangeLocalPositionZ(engine::Transform& t, float z);

// World rotation, in Euler degrees.
void ChangeRotationX(engine::Transform& t, float x);
void ChangeRotationY(engine::Transform& t, float y);
void ChangeRotationZ(engine::Transform& t, float z);

// Local scale.
void ChangeScaleX(engine::Transform& t, float x);
void ChangeScaleY(engine::Transform& t, float y);
void ChangeScaleZ(engine::Transform& t, float z);

// Sets the local scale so that the world scale becomes `scale`.
void ChangeGlobalScale(engine::Transform& t, engine::Vector3 scale);

// Destroys every child object of `parent` at the end of the frame.
void DestroyChildren(engine::Transform& parent);
// Destroys every child object of `parent` at once.
void DestroyChildrenImmediate(engine::Transform& parent);

// Shows or hides the object behind `object`; nothing once it is gone.
inline void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

template <class T>
T* GetOrAddComponent(engine::GameObject& object) {
    return object.GetOrAddComponent<T>();
}
template <class T>
T* GetOrAddComponent(const engine::Component& component) {
    return component.gameObject()->GetOrAddComponent<T>();
}

}  // namespace glasspin::TransformExtensions
