/*
 * Draws the board, the spare-hole tray and the closed extra-hole spots, then the conveyor strip.
 * Positions stay in world units until the camera projects them, so one hole layout fits different
 * screen sizes. The board view reads the hole lists afresh on each draw and keeps nothing between
 * frames. The conveyor instead adds up the current box's movement in LateUpdate and uses that sum
 * as the belt's offset when drawing.
 */
#include "game/screw/board_view.hpp"

#include <algorithm>

#include "engine/render/camera.hpp"
#include "engine/render/rect.hpp"
#include "game/screw/back_ground.hpp"
#include "game/screw/board_art.hpp"
#include "game/screw/board_refs.hpp"
#include "game/screw/box_screw.hpp"
#include "game/screw/core_manager.hpp"
#include "game/screw/hole.hpp"
#include "game/screw/view_projection.hpp"

namespace glasspin {
namespace {

// Sorts the projected corners on each axis, because the lower corner in the world need not have
// the smaller screen coordinates.
engine::Rect WorldRect(const engine::Camera& camera, engine::Vector3 lo, engine::Vector3 hi) {
    const engine::Vector2 a = ToScreen(camera, lo), b = ToScreen(camera, hi);
    return engine::Rect::MinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)});
}

}  // namespace

void BoardView::DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) {
    if (!board) return;
    const float z = transform().Position().z;
    const engine::Rect area = WorldRect(camera, {boardMin.x, boardMin.y, z}, {boardMax.x, boardMax.y, z});

    // The tray spans every spare hole, the revive row once one of its holes is open.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    // Widens the bounds by one hole centre. They start inverted, so the first hole sets all four
    // sides.
    const auto span = [&](const Hole* h) {
        const engine::Vector3 p = h->transform().Position();
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    };
    for (const Hole* h : board->list_holes) span(h);
    for (const Hole* h : board->list_extra_holes) span(h);
    for (const Hole* h : board->list_keep_playing_holes)
        if (h->gameObject()->ActiveSelf()) span(h);
    engine::Rect tray;
    // With no hole spanned, minX is still above maxX and the tray stays a default rectangle.
    if (minX <= maxX) {
        // The bounds run through hole centres, so the pad covers the radius plus a margin: 0.33 +
        // 0.22 = 0.55 units on each side.
        const float pad = holeRadius + 0.22f;
        tray = WorldRect(camera, {minX - pad, minY - pad, z}, {maxX + pad, maxY + pad, z});
    }
    board_art::DrawBoard(renderer, area, tray);

    // Extra holes not opened yet show as closed spots, except under the ad spot.
    const engine::GameObject* ad = board->unlockAdsButton;
    for (const Hole* h : board->list_extra_holes) {
        if (h->gameObject()->ActiveSelf()) continue;
        const engine::Vector3 p = h->transform().Position();
        if (ad && ad->ActiveInHierarchy() &&
            engine::Vector2::Distance(engine::Vector2(ad->transform().Position()), engine::Vector2(p)) < 0.05f)
            continue;
        board_art::DrawClosedHole(renderer, ToScreen(camera, p), holeRadius * PixelsAt(camera, p), false);
    }
}

void ConveyorView::LateUpdate() {
    if (!CoreManager::HasInstance()) return;
    const BoxScrew* box = Live(CoreManager::Ins()->currentScrewBox);
    if (!box) {
        tracking_ = false;
        return;
    }
    const float x = box->transform().Position().x;
    // Adds movement only if the same box was tracked last time. Otherwise the gap between a
    // leaving box and its successor would jerk the belt: a box sliding from 0 to 11 adds 11, the
    // switch itself adds nothing.
    if (tracking_ && trackedBox_ == box) travel_ += x - lastX_;
    tracking_ = true;
    // Kept for comparison only and never dereferenced, as the box may be destroyed later.
    trackedBox_ = box;
    lastX_ = x;
}

void ConveyorView::DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) {
    const engine::Vector3 p = transform().Position();
    const float ppu = PixelsAt(camera, p);
    const engine::Vector2 c = ToScreen(camera, p);
    const float width = static_cast<float>(engine::Camera::ScreenWidth()) + 8.0f;
    const engine::Rect strip = engine::Rect::FromCenter({c.x, c.y}, {width, halfHeight * 2.0f * ppu});
    // Travel is held in world units and scaled here, so the belt keeps pace with the boxes at the
    // current zoom.
    board_art::DrawConveyor(renderer, strip, travel_ * ppu);
}

}  // namespace glasspin
