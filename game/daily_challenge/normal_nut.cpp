/*
 * Shows a coloured nut either dark and without a shadow offset while screwing is disabled, or in
 * its own colour with the shadow moved out once it is enabled. Tweens and setters only write
 * displayColor, shadowLocal and emission, and DrawWorld reads them when it draws.
 */
#include "game/daily_challenge/normal_nut.hpp"

#include <algorithm>

#include "engine/physics2d/physics2d.hpp"
#include "engine/render/camera.hpp"
#include "game/core/color_extensions.hpp"
#include "game/core/schedule_utils.hpp"
#include "game/daily_challenge/board.hpp"
#include "game/daily_challenge/bolt.hpp"
#include "game/daily_challenge/daily_art.hpp"
#include "game/daily_challenge/screen_projection.hpp"

namespace glasspin {

void NormalNut::InitColor(engine::Color c) {
    color = c;
    SetColor(c);
}

void NormalNut::SetSortingOrder(int o) {
    NutBase::SetSortingOrder(o);
    // The base takes the order just below the nut, which NutBase gave to the shadow, so the shadow
    // moves one further down.
    baseOrder = LocalLayerAmount * o - 4;
    shadowOrder = LocalLayerAmount * o - 5;
}

void NormalNut::SetColor(engine::Color c) { displayColor = c; }

void NormalNut::EnableScrewing() {
    if (Bolt* b = bolt.Get()) b->EnableScrewing();
    colorTween.Kill();
    const engine::Color dark = ColorExtensions::Blacken(color);
    SetColor(dark);
    float t = 0;
    colorTween = engine::Tween::To([t]() mutable { return t; },
                                   [this, dark](float v) { SetColor(engine::Color::Lerp(dark, color, v)); }, 1.0f, 1.0f)
                     .SetTarget(this)
                     .SetEase(engine::Ease::Linear)
                     .OnComplete([this] {
                         // The collider comes on here, not at the start as in NutBase, so enabling
                         // does not make a dark nut tappable before its one-second fade ends.
                         SetColor(color);
                         if (myCollider) myCollider->SetEnabled(true);
                     });
    // The shadow slides from wherever it is now, which is zero after DisableScrewing.
    shadowTween.Kill();
    const engine::Vector3 from = shadowLocal;
    shadowTween = engine::Tween::To([from, this] { return shadowLocal; }, [this](engine::Vector3 v) { shadowLocal = v; },
                                    shadowOffset, 1.0f)
                      .SetTarget(this);
    (void)from;
}

void NormalNut::DisableScrewing() {
    // Both tweens must stop first: a fade left running would overwrite the dark colour and turn
    // the collider back on when it completes.
    colorTween.Kill();
    shadowTween.Kill();
    NutBase::DisableScrewing();
    SetColor(ColorExtensions::Blacken(color));
    shadowLocal = {};
}

void NormalNut::Screw(Board& board) { board.ScrewNut(this); }

void NormalNut::Despawn() {
    NutBase::Despawn();
    StopHighlightEffect();
}

void NormalNut::DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) {
    const ScreenProjection p = Project(camera, transform());
    daily_art::NutLook look;
    look.center = p.center;
    look.radius = board_geometry::kNutRadiusCells * Size * p.pixelsPerUnit * p.scale;
    look.color = displayColor;
    // The y sign flips between world and screen: -0.075 at 100 pixels per unit becomes +7.5.
    look.shadowOffset = {shadowLocal.x * p.pixelsPerUnit, -shadowLocal.y * p.pixelsPerUnit};
    look.glow = emission;
    daily_art::DrawNut(renderer, look);
}

}  // namespace glasspin
