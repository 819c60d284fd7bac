/*
 * Draws the traps over the screws, with their keys, chains and ropes, as plain shapes sent
 * straight to the renderer. Nothing is kept between calls: the caller passes place, size and
 * progress, and inside a function the order of the draw calls decides what covers what. Sizes are
 * mostly multiples of the given radius, so a drawing scales with its screw. KeyLockColor gives a
 * key and its lock the same colour when both are asked for with one id.
 */
#include "game/screw/board_art_traps.hpp"

#include <array>
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/render/renderer.hpp"

namespace glasspin::board_art {
namespace {

constexpr float kPi = 3.14159265f;

engine::Color WithAlpha(engine::Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }

// Screen y grows downward, so angles run clockwise: 0 is right, 90 is down and -90 is up.
engine::Vector2 Polar(engine::Vector2 c, float radius, float degrees) {
    const float a = degrees * kPi / 180.0f;
    return {c.x + std::cos(a) * radius, c.y + std::sin(a) * radius};
}

// The index comes from the pair id, so a change of order recolours existing pairs. KeyLockColor
// divides by the table's size, so the table must not be empty.
const std::array<engine::Color, 6> kKeyLockColors{
    engine::Color::Hex(0xF2C94C), engine::Color::Hex(0x56CCF2), engine::Color::Hex(0xEB5757),
    engine::Color::Hex(0x6FCF97), engine::Color::Hex(0xBB6BD9), engine::Color::Hex(0xF2994A)};

}  // namespace

void DrawIce(engine::Renderer& r, engine::Vector2 c, float radius, const bool (&whole)[3], int burstPiece,
             float burstT) {
    const engine::Color ice = engine::Color::Hex(0xBFE9FF);
    const engine::Color edge = engine::Color::Hex(0xF4FCFF);
    // Three wedges of 120 degrees each, a little larger than the head, frosted and edged.
    for (int i = 0; i < 3; ++i) {
        if (!whole[i]) continue;
        // Piece 0 starts at the top and the others follow clockwise. The 4 degrees of margin at
        // both ends leave a gap of 8 between pieces: piece 0 spans -86 to 26, piece 1 starts at
        // 34.
        const float from = -90.0f + 120.0f * static_cast<float>(i) + 4.0f;
        const float to = from + 112.0f;
        std::array<engine::Vector2, 10> wedge{};
        wedge[0] = c;
        // Nine rim points in steps of 14 degrees follow the centre point; their radius alternates
        // between 1.42 and 1.32, which gives the ice its jagged rim.
        for (int k = 0; k < 9; ++k)
            wedge[static_cast<std::size_t>(k + 1)] =
                Polar(c, radius * (k % 2 ? 1.32f : 1.42f), from + (to - from) * static_cast<float>(k) / 8.0f);
        r.FillPolygon(wedge, WithAlpha(ice, 0.82f));
        r.StrokePolyline(wedge, radius * 0.08f, WithAlpha(edge, 0.95f), true);
        r.DrawLine(Polar(c, radius * 0.35f, from + 30), Polar(c, radius * 1.1f, from + 50), radius * 0.06f,
                   WithAlpha(engine::Color::White(), 0.8f));
    }
    // The burst does not look at whole[], so it is up to the caller to clear the broken piece
    // there. A negative piece or a time outside 0..1 draws no burst.
    if (burstPiece >= 0 && burstT >= 0 && burstT <= 1) {
        // The broken piece bursts outward in shards and fades.
        const float mid = -90.0f + 120.0f * static_cast<float>(burstPiece) + 60.0f;
        for (int k = 0; k < 6; ++k) {
            // Six shards fan over 90 degrees round the middle of the piece: for piece 0, from -75
            // to 15. They travel from 1 to 2.6 radii while shrinking to nothing.
            const float a = mid - 45.0f + 18.0f * static_cast<float>(k);
            const engine::Vector2 p = Polar(c, radius * (1.0f + 1.6f * burstT), a);
            const float s = radius * 0.28f * (1.0f - burstT);
            const std::array<engine::Vector2, 3> shard{Polar(p, s, a), Polar(p, s, a + 140), Polar(p, s, a - 140)};
            r.FillPolygon(shard, WithAlpha(ice, 1.0f - burstT));
        }
        r.StrokeCircle(c, radius * (1.2f + burstT), radius * 0.1f * (1.0f - burstT),
                       WithAlpha(edge, 0.8f * (1.0f - burstT)));
    }
}

void DrawDoor(engine::Renderer& r, engine::Vector2 c, float radius, float open) {
    const engine::Color frame = engine::Color::Hex(0x5B3A1E);
    const engine::Color wood = engine::Color::Hex(0xA8672F);
    const engine::Color bolt = engine::Color::Hex(0xFFD36B);
    const float half = radius * 1.35f;
    r.StrokeRoundedRect({c.x - half, c.y - half, half * 2, half * 2}, radius * 0.25f, radius * 0.16f, frame);
    // The leaf swings about its left edge: seen from the front it narrows as it opens.
    const float w = half * 2 * (1.0f - 0.85f * std::clamp(open, 0.0f, 1.0f));
    if (w > 1) {
        const engine::Rect leaf{c.x - half, c.y - half, w, half * 2};
        r.FillRoundedRect(leaf, radius * 0.2f, wood);
        for (int k = 1; k < 3; ++k) {
            const float y = c.y - half + half * 2 * static_cast<float>(k) / 3.0f;
            r.DrawLine({leaf.x + 2, y}, {leaf.x + w - 2, y}, radius * 0.06f, frame);
        }
        r.FillCircle({leaf.x + w * 0.8f, c.y}, radius * 0.16f, bolt);
    }
}

void DrawChainKnot(engine::Renderer& r, engine::Vector2 c, float radius, int left) {
    const engine::Color steel = engine::Color::Hex(0x8D96A6);
    const engine::Color dark = engine::Color::Hex(0x4A5262);
    for (int k = 0; k < 8; ++k) {
        const engine::Vector2 p = Polar(c, radius * 1.05f, 45.0f * static_cast<float>(k));
        r.FillEllipse(p, {radius * 0.34f, radius * 0.2f}, steel);
        r.StrokeCircle(p, radius * 0.14f, radius * 0.07f, dark);
    }
    const engine::Vector2 badge{c.x - radius * 0.95f, c.y - radius * 0.95f};
    r.FillCircle(badge, radius * 0.5f, dark);
    r.StrokeCircle(badge, radius * 0.5f, radius * 0.07f, engine::Color::White());
    // Without a font the badge is still drawn, but empty.
    if (r.HasFont()) {
        engine::TextStyle style;
        style.size = radius * 0.75f;
        style.color = engine::Color::White();
        r.DrawText(std::to_string(left), badge, style);
    }
}

void DrawChainLink(engine::Renderer& r, engine::Vector2 c, float size, float degrees, bool edgeOn, float fade) {
    const engine::Color steel = engine::Color::Hex(0x9AA3B2);
    const engine::Color dark = engine::Color::Hex(0x434B5A);
    const float a = degrees * kPi / 180.0f;
    const engine::Vector2 along{-std::sin(a), std::cos(a)};
    // An edge-on link is one bar of length 2 * size, so it reaches as far along the chain as the
    // ring below.
    if (edgeOn) {
        r.DrawLine(c - along * size, c + along * size, size * 0.45f, WithAlpha(dark, fade));
        r.DrawLine(c - along * size, c + along * size, size * 0.25f, WithAlpha(steel, fade));
        return;
    }
    std::array<engine::Vector2, 12> ring{};
    const engine::Vector2 across{along.y, -along.x};
    for (int k = 0; k < 12; ++k) {
        const float t = 2 * kPi * static_cast<float>(k) / 12.0f;
        ring[static_cast<std::size_t>(k)] = c + along * (std::cos(t) * size) + across * (std::sin(t) * size * 0.55f);
    }
    // The wide dark stroke goes first, so that it remains as a rim on both sides of the narrower
    // steel one.
    r.StrokePolyline(ring, size * 0.42f, WithAlpha(dark, fade), true);
    r.StrokePolyline(ring, size * 0.24f, WithAlpha(steel, fade), true);
}

engine::Color KeyLockColor(int id) {
    // Negative ids become 0 before the cast, which would turn them into huge numbers. Ids past the
    // table wrap: 6 gives the first colour again, 7 the second.
    return kKeyLockColors[static_cast<std::size_t>(id < 0 ? 0 : id) % kKeyLockColors.size()];
}
std::size_t KeyLockColorCount() { return kKeyLockColors.size(); }

void DrawKey(engine::Renderer& r, engine::Vector2 c, float size, float degrees, engine::Color color) {
    const engine::Color dark{color.r * 0.55f, color.g * 0.55f, color.b * 0.55f, 1};
    // Bow at the centre, blade along the key's axis (screen degrees, 0 = up).
    const float a = (degrees - 90.0f) * kPi / 180.0f;
    const engine::Vector2 dir{std::cos(a), -std::sin(a)};
    const engine::Vector2 side{-dir.y, dir.x};
    const engine::Vector2 tip = c + dir * (size * 1.6f);
    r.DrawLine(c, tip, size * 0.32f, dark);
    r.DrawLine(c, tip, size * 0.2f, color);
    r.DrawLine(tip - dir * (size * 0.3f), tip - dir * (size * 0.3f) + side * (size * 0.4f), size * 0.2f, color);
    r.DrawLine(tip - dir * (size * 0.65f), tip - dir * (size * 0.65f) + side * (size * 0.32f), size * 0.2f, color);
    r.FillCircle(c, size * 0.55f, dark);
    r.FillCircle(c, size * 0.45f, color);
    r.FillCircle(c, size * 0.18f, dark);
}

void DrawLock(engine::Renderer& r, engine::Vector2 c, float radius, engine::Color color, float open) {
    const engine::Color dark{color.r * 0.5f, color.g * 0.5f, color.b * 0.5f, 1};
    const float w = radius * 2.1f, h = radius * 1.6f;
    const engine::Rect body{c.x - w / 2, c.y - h * 0.25f, w, h};
    // The shackle rises as the lock opens.
    const float lift = radius * 0.6f * std::clamp(open, 0.0f, 1.2f);
    r.StrokeArc({c.x, body.y - lift}, radius * 0.62f, radius * 0.26f, 180, 360, dark);
    r.StrokeArc({c.x, body.y - lift}, radius * 0.62f, radius * 0.14f, 180, 360, color);
    r.FillRoundedRect(body, radius * 0.28f, dark);
    r.FillRoundedRect({body.x + 3, body.y + 3, body.width - 6, body.height - 6}, radius * 0.22f, color);
    r.FillCircle({c.x, body.y + h * 0.42f}, radius * 0.2f, dark);
    r.DrawLine({c.x, body.y + h * 0.42f}, {c.x, body.y + h * 0.72f}, radius * 0.14f, dark);
}

void DrawRope(engine::Renderer& r, std::span<const engine::Vector2> points, float width, float stretch) {
    if (points.size() < 2) return;
    // Full tension is reached at a stretch of 0.25. At 0.125 `s` is 0.5: the colour lies halfway
    // to the taut one and the width is 85 %.
    const float s = std::clamp(stretch * 4.0f, 0.0f, 1.0f);
    const engine::Color base = engine::Color::Hex(0xC8A46A);
    const engine::Color taut = engine::Color::Hex(0xE0643C);
    const engine::Color rope{base.r + (taut.r - base.r) * s, base.g + (taut.g - base.g) * s,
                             base.b + (taut.b - base.b) * s, 1};
    const float w = width * (1.0f - 0.3f * s);
    r.StrokePolyline(points, w * 1.45f, engine::Color::Hex(0x5A4426), false);
    r.StrokePolyline(points, w, rope, false);
    // The twist of the strands, every other node.
    for (std::size_t i = 1; i + 1 < points.size(); i += 2) {
        const engine::Vector2 d = points[i + 1] - points[i - 1];
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        // Neighbours lying on the same point give no direction, and the division below would blow
        // up; that mark is left out.
        if (len < 1e-3f) continue;
        const engine::Vector2 n{-d.y / len, d.x / len};
        // The mark crosses the rope along its normal and leans by 15 % of `d` at both ends, so it
        // reads as a twist.
        r.DrawLine(points[i] - n * (w * 0.45f) - d * 0.15f, points[i] + n * (w * 0.45f) + d * 0.15f, w * 0.25f,
                   engine::Color::Hex(0x7A5B32));
    }
    r.FillCircle(points.front(), w * 1.1f, engine::Color::Hex(0x5A4426));
    r.FillCircle(points.back(), w * 1.1f, engine::Color::Hex(0x5A4426));
}

}  // namespace glasspin::board_art
