/*
 * Draws a green arrow with a white outline pointing at its transform, bobbing on a clock that
 * Update advances by the frame time.
 */
#include "game/daily_challenge/revive_guide.hpp"

#include <array>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/render/palette.hpp"
#include "engine/render/renderer.hpp"
#include "game/daily_challenge/board_geometry.hpp"
#include "game/daily_challenge/screen_projection.hpp"

namespace glasspin {

void ReviveGuide::Update() { time += static_cast<float>(engine::Engine::Current().deltaTime()); }

void ReviveGuide::DrawWorld(engine::Renderer& r, const engine::Camera& camera) {
    const ScreenProjection p = Project(camera, transform());
    const float cell = board_geometry::kCellSize * p.pixelsPerUnit;
    // The absolute sine keeps the offset between 0 and 0.18 of a cell, so the tip only moves away
    // from its rest point and never closer to the piece. One bounce lasts pi / 5, about 0.63 s.
    const float bob = std::fabs(std::sin(time * 5.0f)) * cell * 0.18f;
    const engine::Vector2 tip{p.center.x, p.center.y - cell * 0.55f - bob};
    const float w = cell * 0.32f, h = cell * 0.42f;
    // The corners run round the outline from the tip and are offsets from it, so the whole arrow
    // follows the bob.
    const std::array<engine::Vector2, 7> arrow{
        tip, engine::Vector2{tip.x + w, tip.y - h * 0.55f}, engine::Vector2{tip.x + w * 0.4f, tip.y - h * 0.55f},
        engine::Vector2{tip.x + w * 0.4f, tip.y - h}, engine::Vector2{tip.x - w * 0.4f, tip.y - h},
        engine::Vector2{tip.x - w * 0.4f, tip.y - h * 0.55f}, engine::Vector2{tip.x - w, tip.y - h * 0.55f}};
    r.FillPolygon(arrow, engine::Palette::ButtonGreen);
    r.StrokePolyline(arrow, std::max(1.5f, cell * 0.05f), engine::Color::White(), true);
}

}  // namespace glasspin
