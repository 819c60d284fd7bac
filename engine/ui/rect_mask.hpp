#pragma once
// Clips everything below this object to its rect (through the renderer's clip stack), and keeps
// pointers from hitting the parts that are cut away. The object's own graphic is not clipped.
// The clip is the rect's bounds on the screen, so a rotated mask clips to its bounding box.
#include "engine/core/object.hpp"

namespace engine {

class RectMask final : public Component {
protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine
