#pragma once
// An image drawn only where the stencil differs from its mask: under a mask image (its parent
// unless `hole` is set) it covers its rect except the mask's shape, cutting a hole into an overlay.
#include "engine/ui/image.hpp"
#include "game/core/ui_material.hpp"

namespace engine {
class RectTransform;
}

namespace glasspin {

class CutOut : public engine::Image {
public:
    engine::RectTransform* hole = nullptr;

    // The normal material with "_StencilComp" set to not-equal.
    UiMaterial GetModifiedMaterial(const UiMaterial& baseMaterial) const;
    UiMaterial materialForRendering() const { return GetModifiedMaterial(UiMaterial{}); }

    void Draw(engine::Renderer& renderer, const engine::Rect& rect, float inheritedAlpha) override;

private:
    engine::RectTransform* Mask() const;
    std::vector<engine::Vector2> fillet_;
};

}  // namespace glasspin
