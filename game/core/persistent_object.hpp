#pragma once
// Keeps the object that carries it alive across scene switches.
#include "engine/core/object.hpp"

namespace glasspin {

class PersistentObject : public engine::Component {
protected:
    void Awake() override;
};

}  // namespace glasspin
