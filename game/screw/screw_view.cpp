/*
 * Turns a screw's world state into a drawn head and, for a bomb, the shell and count around it.
 * Layer and depth decide what it is drawn over, while drawing projects the position to the screen
 * and fills a look for the board art. Whether glass covers the screw affects both the layer and
 * the look, so the screw view keeps that answer for the frame; the bomb view asks afresh through
 * the same static test.
 */
#include "game/screw/screw_view.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/render/renderer.hpp"
#include "game/screw/board_art.hpp"
#include "game/screw/board_metrics.hpp"
#include "game/screw/board_refs.hpp"
#include "game/screw/hole.hpp"
#include "game/screw/hole_on_glass.hpp"
#include "game/screw/screw.hpp"
#include "game/screw/view_projection.hpp"

namespace glasspin {
namespace {

constexpr float kOnTop = 20.0f;

// An axis turned straight up, x = (0, 1, 0), gives atan2(-1, 0), so -90 degrees.
float ScreenDegrees(const engine::Transform& t) {
    // The slot follows the head's local x axis as the screen shows it (y grows downward there).
    const engine::Vector3 x = t.Rotation() * engine::Vector3::Right();
    // Seen end on, the axis has no direction on the screen; the slot is then drawn level rather
    // than at an angle made of rounding noise.
    if (std::fabs(x.x) < 1e-4f && std::fabs(x.y) < 1e-4f) return 0;
    return std::atan2(-x.y, x.x) * engine::Mathf::Rad2Deg;
}

}  // namespace

// The cast gives null both for a hole that is gone and for one that is not on a plate. The glass
// test comes last, so it runs only for a screw resting in a plate.
bool ScrewView::IsCovered(const Screw& screw) {
    if (screw.IsMoving() || !dynamic_cast<const HoleOnGlass*>(Live(screw.hole))) return false;
    return screw.IsBlockedByGlass();
}

bool ScrewView::Covered() const {
    // Without an engine there is no frame count; one less than the stored number never matches it,
    // so the answer is worked out on each call.
    const long long frame = engine::Engine::Exists() ? engine::Time::frameCount() : coveredFrame_ - 1;
    if (frame != coveredFrame_) {
        coveredFrame_ = frame;
        covered_ = screw && IsCovered(*screw);
    }
    return covered_;
}

int ScrewView::SortLayer() const { return Covered() ? kCoveredLayer : sortingLayer; }

float ScrewView::SortDepth() const {
    const float z = transform().Position().z;
    return screw && screw->IsMoving() ? z - kOnTop : z;
}

void ScrewView::DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) {
    if (!screw) return;
    const engine::Transform& t = transform();
    const engine::Vector3 p = t.Position();
    board_art::ScrewLook look;
    look.center = ToScreen(camera, p);
    look.radius = BoardMetrics::kScrewRadius * t.LossyScale().x * PixelsAt(camera, p);
    look.color = screw->screwColor;
    look.type = screw->screwType;
    look.slotDegrees = ScreenDegrees(t);
    // How far in front of its hole the screw floats: a full unit while it flies.
    const Hole* hole = Live(screw->hole);
    // A hole at depth 1.2 and a screw at 0.7 give a lift of 0.5; a screw level with its hole or
    // behind it gives 0.
    look.lift = hole ? std::clamp(hole->transform().Position().z - p.z, 0.0f, 1.0f) : 0.0f;
    look.flash = flash;
    look.covered = Covered();
    // A tap on a covered screw shakes it as it flashes: it is there, but the glass holds it.
    if (look.covered && flash > 0) look.center.x += std::sin(flash * engine::Mathf::PI * 6.0f) * look.radius * 0.16f;
    board_art::DrawScrew(renderer, look);
}

int BombView::SortLayer() const {
    return screw && ScrewView::IsCovered(*screw) ? ScrewView::kCoveredLayer : sortingLayer;
}

float BombView::SortDepth() const {
    const float z = transform().Position().z;
    return screw && screw->IsMoving() ? z - kOnTop : z;
}

void BombView::DrawWorld(engine::Renderer& renderer, const engine::Camera& camera) {
    if (!screw) return;
    const engine::Transform& t = transform();
    const engine::Vector3 p = t.Position();
    const engine::Vector2 c = ToScreen(camera, p);
    const float r = BoardMetrics::kScrewRadius * t.LossyScale().x * PixelsAt(camera, p);
    const engine::Color shell = engine::Color::Hex(0x2E2B45);
    const engine::Color hot = engine::Color::Hex(0xFF5A3C);
    // A dark shell around the head and a badge with the moves left.
    renderer.StrokeCircle(c, r * 1.18f, r * 0.3f, shell);
    renderer.StrokeCircle(c, r * 1.32f, r * 0.06f, engine::Color{hot.r, hot.g, hot.b, 0.85f});
    const engine::Vector2 badge{c.x + r * 0.95f, c.y - r * 0.95f};
    renderer.FillCircle(badge, r * 0.55f, hot);
    renderer.StrokeCircle(badge, r * 0.55f, r * 0.08f, engine::Color::White());
    if (renderer.HasFont()) {
        engine::TextStyle style;
        style.size = r * 0.8f;
        style.color = engine::Color::White();
        renderer.DrawText(screw->stepCountText, badge, style);
    }
}

}  // namespace glasspin
