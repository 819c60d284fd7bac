#pragma once
// A render-queue marker left on masked objects by the testers' scenes; it does nothing.
#include "engine/core/object.hpp"

namespace glasspin {

class MaskObject final : public engine::Component {
public:
    int renderQueue = 0;
};

}  // namespace glasspin
