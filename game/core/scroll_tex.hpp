#pragma once
// Scrolls an image's texture by `speed` (texture widths and heights per second, x right, y down)
// through the image's own texture rectangle, so other images showing the same texture stay still.
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "game/core/ui_material.hpp"

namespace engine {
class Image;
}

namespace glasspin {

class ScrollTex : public engine::Component {
public:
    engine::Image* img = nullptr;
    engine::Vector2 speed{0.1f, 0};

    const UiMaterial& material() const { return material_; }

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    void CopyMaterial();
    UiMaterial material_;
    bool copied_ = false;
};

}  // namespace glasspin
