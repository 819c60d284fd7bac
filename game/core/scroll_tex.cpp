/*
 * Gives the component its own default material once, on enable or start, then shifts its texture
 * offset in each Update.
 */
#include "game/core/scroll_tex.hpp"

#include "engine/core/engine.hpp"

namespace glasspin {

void ScrollTex::CopyMaterial() {
    if (copied_) return;
    material_ = UiMaterial{};
    copied_ = true;
}

void ScrollTex::Start() { CopyMaterial(); }

void ScrollTex::OnEnable() { CopyMaterial(); }

void ScrollTex::Update() { material_.mainTextureOffset += speed * engine::Time::deltaTime(); }

}  // namespace glasspin
