/*
 * Projects each trap's position to the screen, works out its size there and passes it with the
 * trap's current state to the board art. The views change nothing in the traps; they read the
 * piece flags, open amounts, counts and rope nodes that the trap logic keeps up to date. A flying
 * key and the rope also bring their sort depth forward, so they pass over the board.
 */
#include "game/screw/trap_views.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics3d/soft_rope.hpp"
#include "engine/render/renderer.hpp"
#include "game/screw/board_art_traps.hpp"
#include "game/screw/board_metrics.hpp"
#include "game/screw/traps.hpp"
#include "game/screw/view_projection.hpp"

namespace glasspin {
namespace {

constexpr float kOnTop = 20.0f;

// The object's own scale counts, so a trap on a screw that is scaled up or down keeps its fit
// around the head.
float RadiusAt(const engine::Transform& t, const engine::Camera& camera) {
    return BoardMetrics::kScrewRadius * t.LossyScale().x * PixelsAt(camera, t.Position());
}

// Screen degrees of the object's up axis (0 = up, clockwise positive).
float UpDegrees(const engine::Transform& t) {
    // Passing x before y measures from the up axis: an up axis turned to +x gives atan2(1, 0), so
    // 90 degrees.
    const engine::Vector3 up = t.Rotation() * engine::Vector3::Up();
    return std::atan2(up.x, up.y) * engine::Mathf::Rad2Deg;
}

}  // namespace

void IceView::DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) {
    if (!ice) return;
    bool whole[3];
    // A piece missing from a short list counts as broken, and so does a hidden one.
    for (std::size_t i = 0; i < 3; ++i) whole[i] = i < ice->ice_pieces.size() && ice->ice_pieces[i]->ActiveSelf();
    // The art gets the break's progress, or -1 when none is playing: an age of 0.225 out of 0.45
    // seconds gives 0.5.
    const float t = ice->breakVfxAge < 0 ? -1 : ice->breakVfxAge / kVfxSeconds;
    board_art::DrawIce(renderer, ToScreen(camera, transform().Position()), RadiusAt(transform(), camera), whole,
                       ice->breakVfxPiece, t);
}

void DoorView::DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) {
    if (!door) return;
    // The frame is one of the door's flash parts, so switching those off hides the whole drawing,
    // not just the frame.
    if (frame && !frame->ActiveSelf()) return;
    board_art::DrawDoor(renderer, ToScreen(camera, transform().Position()), RadiusAt(transform(), camera),
                        door->openAmount);
}

void ChainGroupView::DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) {
    if (!group) return;
    board_art::DrawChainKnot(renderer, ToScreen(camera, transform().Position()), RadiusAt(transform(), camera),
                             std::max(0, group->count));
}

void ChainLinkView::DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) {
    const engine::Vector3 p = transform().Position();
    // A taut link is drawn at the chain's stored angle, since odd links are turned a quarter about
    // y and their own up axis is not the chain's line. Once falling, the link follows its tumbling
    // body.
    const float size = 0.1f * PixelsAt(camera, p);
    board_art::DrawChainLink(renderer, ToScreen(camera, p), size, falling ? UpDegrees(transform()) : degrees, odd,
                             1.0f);
}

float KeyView::SortDepth() const {
    const float z = transform().Position().z;
    return key && key->IsFlying() ? z - kOnTop : z;
}

void KeyView::DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) {
    if (!key) return;
    const engine::Vector3 p = transform().Position();
    // Unlike the other traps, the key ignores its object's scale here.
    const float r = BoardMetrics::kScrewRadius * PixelsAt(camera, p);
    // On its screw the key lies across the head's lower right; in flight it points to its lock.
    engine::Vector2 c = ToScreen(camera, p);
    // Screen y grows downward, so adding to both moves the key right and down.
    if (!key->IsFlying()) c = {c.x + r * 0.7f, c.y + r * 0.7f};
    // In flight it is drawn larger, lifted toward the viewer on its way to the lock.
    const float size = key->IsFlying() ? r * 0.9f : r * 0.55f;
    board_art::DrawKey(renderer, c, size, key->IsFlying() ? UpDegrees(transform()) : 135.0f, key->color);
}

void LockView::DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) {
    if (!lock) return;
    board_art::DrawLock(renderer, ToScreen(camera, transform().Position()), RadiusAt(transform(), camera),
                        lock->color, lock->openAmount);
}

float RopeView::SortDepth() const { return transform().Position().z - kOnTop; }

void RopeView::DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) {
    // The rope has no body until both of its screws are known.
    if (!rope || !rope->Body()) return;
    std::vector<engine::Vector2> points;
    for (const engine::Vector3& n : rope->Body()->Nodes()) points.push_back(ToScreen(camera, n));
    // The width uses the pixel scale at the rope object's own position, so it stays even along the
    // rope.
    const float width = 0.09f * PixelsAt(camera, transform().Position());
    board_art::DrawRope(renderer, points, width, rope->Stretch());
}

}  // namespace glasspin
