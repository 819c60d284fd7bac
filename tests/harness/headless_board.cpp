/*
 * Renders the board's world offscreen and saves it as a PNG; the first call makes the renderer and
 * hooks it into the Render phase, and later calls reuse both.
 */
#include "tests/harness/headless_board.hpp"

#include <SDL.h>

#include "engine/render/renderer.hpp"
#include "engine/render/world_renderer.hpp"

namespace glasspin::harness {

bool HeadlessBoard::Screenshot(const std::filesystem::path& file) {
    if (!surface_) {
        SDL_Init(0);
        std::unique_ptr<engine::HeadlessRenderer> made = engine::HeadlessRenderer::Create(kWidth, kHeight);
        if (!made) return false;
        surface_ = made.get();
        renderer_ = std::shared_ptr<void>(made.release(), [](void* r) { delete static_cast<engine::HeadlessRenderer*>(r); });
        engine_->AddPhaseHook(engine::Phase::Render, [this] {
            if (!drawing_ || !surface_) return;
            DrawBackground(*surface_);
            engine::WorldRenderer::DrawAll(*surface_);
        });
    }
    // The hook draws only while this is set, so the fixture's ordinary steps skip rendering.
    drawing_ = true;
    Step();
    drawing_ = false;
    return surface_->SavePng(file.string());
}

}  // namespace glasspin::harness
