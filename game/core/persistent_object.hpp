#pragma once
// Keeps the object that carries it alive across scene switches.
#include "engine/core/object.hpp"

namespace glasspin {

class PersistentObject : public engine::Component {
protected:
    void Awake() override;
};

// A kept object named `name` carrying the service T, as the loading scene makes each service.
template <class T>
T* MakeKeptService(const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->AddComponent<PersistentObject>();
    return go->AddComponent<T>();
}

}  // namespace glasspin
