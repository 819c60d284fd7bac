/*
 * Draws a box body and its lid from the same screen rectangle, so the lid follows the box's
 * position and squash. The lid's local height, moved by the closing tween, is turned into a
 * closing fraction for the art code.
 */
#include "game/screw/box_view.hpp"

#include <algorithm>

#include "engine/render/rect.hpp"
#include "game/screw/board_art.hpp"
#include "game/screw/board_metrics.hpp"
#include "game/screw/box_screw.hpp"
#include "game/screw/view_projection.hpp"

namespace glasspin {

engine::Rect BoxView::ScreenRect(const engine::Camera& camera) const {
    const engine::Vector3 p = transform().Position();
    const float ppu = PixelsAt(camera, p);
    // Squash widens the box while flattening it. At 1, a two-hole box goes from 1.66 to about 1.74
    // units wide and from 0.95 to 0.874 high.
    const float width = BoardMetrics::BoxWidth(holeCount) * ppu * (1.0f + 0.05f * squash);
    const float height = BoardMetrics::kBoxHeight * ppu * (1.0f - 0.08f * squash);
    return engine::Rect::FromCenter(ToScreen(camera, p), {width, height});
}

void BoxView::DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) {
    if (!box) return;
    board_art::BoxLook look;
    look.rect = ScreenRect(camera);
    look.color = box->boxType;
    board_art::DrawBox(renderer, look);
}

void LidView::DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) {
    if (!boxView || !boxView->box) return;
    const float y = transform().LocalPosition().y;
    board_art::BoxLook look;
    look.rect = boxView->ScreenRect(camera);
    look.color = boxView->box->boxType;
    // Maps the height to 0 for open and 1 for closed: 0.6 gives 0, 0.31 gives 0.5 and 0.02 gives
    // 1. The clamp holds any overshoot.
    look.lid = std::clamp((BoxScrew::kLidOpenY - y) / (BoxScrew::kLidOpenY - BoxScrew::kLidClosedY), 0.0f, 1.0f);
    board_art::DrawBoxLid(renderer, look);
}

}  // namespace glasspin
