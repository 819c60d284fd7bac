#pragma once
// References between board objects. Plates, holes and boxes are destroyed while others still
// point at them (a plate falls out, an orphan hole goes with its screw, a box leaves), so every
// such reference is a handle, and this reads it as none also while its object is on the way out
// in the current frame.
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"

namespace glasspin {

template <class T>
T* Live(const engine::Handle<T>& handle) {
    T* target = handle.Get();
    if (!target || target->IsDestroyPending()) return nullptr;
    for (const engine::GameObject* o = target->gameObject(); o; o = o->Parent())
        if (o->IsDestroyed() || o->IsDestroyPending()) return nullptr;
    return target;
}

template <class T>
T* Live(T* target) {
    return target ? Live(engine::HandleOf(target)) : nullptr;
}

}  // namespace glasspin
