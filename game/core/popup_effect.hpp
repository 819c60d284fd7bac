#pragma once
// A panel that springs from 0.7 to `scaleTarget` each time it is enabled.
#include "engine/core/object.hpp"

namespace glasspin {

class PopupEffect : public engine::Component {
public:
    engine::Transform* popupTf = nullptr;  // its own transform unless set
    float scaleTarget = 1.0f;

protected:
    void OnEnable() override;
};

}  // namespace glasspin
