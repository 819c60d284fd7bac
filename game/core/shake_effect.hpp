#pragma once
// An endless pulse of the scale to `shakeScale`, restarted from the first-seen scale each time it
// is enabled.
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace glasspin {

class ShakeEffect : public engine::Component {
public:
    engine::Transform* shakeTf = nullptr;  // its own transform unless set
    float shakeScale = 1.2f;
    engine::Vector3 startScale{1, 1, 1};
    bool isInit = false;

protected:
    void OnEnable() override;
};

}  // namespace glasspin
