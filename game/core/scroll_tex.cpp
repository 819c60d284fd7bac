#include "game/core/scroll_tex.hpp"

#include "engine/core/engine.hpp"
#include "engine/ui/image.hpp"

namespace glasspin {

void ScrollTex::CopyMaterial() {
    if (copied_) return;
    material_ = UiMaterial{};
    // The image's own texture rectangle is its material: no other image shares it.
    if (img) material_.mainTextureOffset = {img->uvRect.x, img->uvRect.y};
    copied_ = true;
}

void ScrollTex::Start() { CopyMaterial(); }

void ScrollTex::OnEnable() { CopyMaterial(); }

void ScrollTex::Update() {
    material_.mainTextureOffset += speed * engine::Time::deltaTime();
    if (!img) return;
    img->uvRect.x = material_.mainTextureOffset.x;
    img->uvRect.y = material_.mainTextureOffset.y;
}

}  // namespace glasspin
