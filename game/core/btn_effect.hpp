#pragma once
// A button that breathes: an endless yoyo of its scale to `scale`, half a second each way.
#include "engine/core/object.hpp"

namespace glasspin {

class BtnEffect : public engine::Component {
public:
    engine::Transform* tf = nullptr;  // its own transform unless set
    float scale = 1.1f;

protected:
    void Start() override;
};

}  // namespace glasspin
