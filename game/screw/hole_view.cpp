/*
 * Draws holes as flat marks: a view projects its transform to screen space, scales its world
 * radius by the pixels per unit at that point, and passes the result to the board art. Nothing is
 * kept between draws, so a hole that opens over the ad spot hides it on the next draw.
 */
#include "game/screw/hole_view.hpp"

#include "game/screw/board_art.hpp"
#include "game/screw/board_refs.hpp"
#include "game/screw/core_manager.hpp"
#include "game/screw/hole.hpp"
#include "game/screw/hole_in_box.hpp"
#include "game/screw/view_projection.hpp"

namespace glasspin {

void HoleView::DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) {
    if (!hole) return;
    const engine::Vector3 p = transform().Position();
    board_art::HoleLook look;
    look.center = ToScreen(camera, p);
    look.radius = radius * PixelsAt(camera, p);
    look.type = hole->holeType;
    if (const auto* boxHole = dynamic_cast<const HoleInBox*>(hole);
        boxHole && boxHole->heartBorder && boxHole->heartBorder->ActiveSelf())
        look.rimColor = boxHole->heartBorder_rend;
    board_art::DrawHole(renderer, look);
}

void AdHoleButtonView::DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) {
    const engine::Vector3 p = transform().Position();
    if (CoreManager::HasInstance()) {
        for (const auto& handle : CoreManager::Ins()->holes_on_board) {
            const Hole* h = Live(handle);
            // Only x and y are compared, so a hole within 0.05 world units covers the spot
            // whatever its depth.
            if (h && engine::Vector2::Distance(engine::Vector2(h->transform().Position()), engine::Vector2(p)) < 0.05f)
                return;
        }
    }
    board_art::DrawClosedHole(renderer, ToScreen(camera, p), radius * PixelsAt(camera, p), true);
}

}  // namespace glasspin
