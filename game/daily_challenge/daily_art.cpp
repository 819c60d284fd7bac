/*
 * Paints the board pieces and the tap burst from circles, lines, polygons and gradients. Each
 * function works back to front, so the order of its calls decides what covers what. Nothing about
 * a piece is kept between calls, so the caller passes its full state for every frame. Sizes are
 * mostly fractions of a radius or cell, which lets the art scale with the camera, while many thin
 * strokes have a floor in pixels to stay visible on small pieces.
 */
#include "game/daily_challenge/daily_art.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/palette.hpp"
#include "engine/render/renderer.hpp"

namespace glasspin::daily_art {
namespace {

using engine::Color;
using engine::Renderer;
using engine::Shadow;
using engine::Vector2;
using engine::Palette::Darker;
using engine::Palette::Lighter;
using engine::Palette::Mix;
using engine::Palette::WithAlpha;

const Color kShadowInk{0.07f, 0.05f, 0.2f, 1.0f};
const Color kHole = Color::Hex(0x1B1A3A);

Shadow SoftShadow(Vector2 offset, float blur, float alpha) {
    Shadow s;
    s.offset = offset;
    s.blur = blur;
    s.color = WithAlpha(kShadowInk, alpha);
    return s;
}

// A regular polygon, flat side on top.
template <std::size_t N>
std::array<Vector2, N> Regular(Vector2 c, float radius, float startDegrees) {
    std::array<Vector2, N> p{};
    for (std::size_t i = 0; i < N; ++i) {
        // With a start of 0 the first corner lies straight to the right of the centre. For N = 6
        // the others follow at 60, 120, 180, 240 and 300 degrees, clockwise on screen because y
        // points down.
        const float a = (startDegrees + 360.0f * static_cast<float>(i) / static_cast<float>(N)) * engine::Mathf::Deg2Rad;
        p[i] = {c.x + std::cos(a) * radius, c.y + std::sin(a) * radius};
    }
    return p;
}

}  // namespace

void DrawPlate(Renderer& r, const PlateLook& look) {
    if (look.centers.empty()) return;
    const float b = std::clamp(look.brightness, 0.0f, 1.0f);
    // Frosted glass, a little darker for each layer further down, and dimmer while below.
    const Color base = Mix(Color::Hex(0x8C86D8), Color::Hex(0x5A4FB0), std::min(1.0f, 0.22f * static_cast<float>(look.index)));
    // At brightness 1 the body is the plain layer colour at alpha 0.8; at 0 it is the darkened
    // colour at alpha 0.55, so a dim layer is also more see-through.
    const Color body = WithAlpha(Mix(Darker(base, 0.55f), base, b), 0.55f + 0.25f * b);
    const Color rim = WithAlpha(Lighter(base, 0.35f), 0.35f + 0.45f * b);
    // Up to just short of the next ring's nuts, so a plate never covers the layer below.
    const float half = look.cell * 0.5f;
    // Centres one cell apart are joined, with 5% of slack for rounding. Diagonal neighbours on a
    // square grid are about 1.41 cells apart and stay unjoined.
    const float reach = look.cell * 1.05f;
    // Shadow, rim, then body: discs at the nuts and thick bars between neighbours.
    for (int pass = 0; pass < 3; ++pass) {
        // Growing the rim pass alone leaves a thin edge outside the body painted over it. The body
        // is translucent, so the rim also tints it from below.
        const float grow = pass == 1 ? look.cell * 0.03f : 0.0f;
        const Color c = pass == 0 ? WithAlpha(kShadowInk, 0.28f) : pass == 1 ? rim : body;
        const Vector2 shift = pass == 0 ? Vector2{0, look.cell * 0.12f} : Vector2{};
        for (std::size_t i = 0; i < look.centers.size(); ++i) {
            const Vector2 a = look.centers[i] + shift;
            r.FillCircle(a, half + grow, c);
            // Starting at i + 1 visits each pair once; a second bar in the same translucent colour
            // would come out denser.
            for (std::size_t j = i + 1; j < look.centers.size(); ++j) {
                const Vector2 bpt = look.centers[j] + shift;
                if (Vector2::Distance(a, bpt) <= reach) r.DrawLine(a, bpt, 2 * (half + grow), c);
            }
        }
    }
}

void DrawNut(Renderer& r, const NutLook& look) {
    const Vector2 c = look.center;
    const float rad = look.radius;
    // Also covers a nut whose radius has shrunk to zero.
    if (rad < 0.5f) return;
    r.DrawCircleShadow(c + look.shadowOffset, rad * 0.92f, SoftShadow({0, 0}, rad * 0.35f, 0.45f));
    // A six-sided nut with a bevelled rim and the threaded hole in the middle.
    const auto outer = Regular<6>(c, rad, 0.0f);
    // Both hexagons share one gradient span, but the outer has the stronger contrast, so the ring
    // left around the inner one reads as a bevel.
    const auto inner = Regular<6>(c, rad * 0.82f, 0.0f);
    const Color col = look.color;
    r.FillPolygon(outer, engine::Fill::Linear({c.x, c.y - rad}, {c.x, c.y + rad}, Lighter(col, 0.25f), Darker(col, 0.35f)));
    r.FillPolygon(inner, engine::Fill::Linear({c.x, c.y - rad}, {c.x, c.y + rad}, Lighter(col, 0.1f), Darker(col, 0.12f)));
    // Taking the alpha from the nut's colour keeps the outline from staying solid on a faded nut.
    r.StrokePolyline(outer, std::max(1.0f, rad * 0.06f), WithAlpha(Darker(col, 0.5f), col.a), true);
    r.FillCircle(c, rad * 0.44f, Mix(kHole, Darker(col, 0.7f), 0.35f));
    r.StrokeCircle(c, rad * 0.44f, std::max(1.0f, rad * 0.07f), WithAlpha(Darker(col, 0.45f), 0.9f));
    r.StrokeArc(c, rad * 0.34f, std::max(1.0f, rad * 0.05f), 200, 320, WithAlpha(Color::White(), 0.18f));
    // A stroke 0.14 radii wide centred at 1.08 covers 1.01 to 1.15 radii, so the glow sits just
    // outside the nut.
    if (look.glow > 0)
        r.StrokeCircle(c, rad * 1.08f, rad * 0.14f, WithAlpha(Lighter(col, 0.6f), 0.8f * std::clamp(look.glow, 0.0f, 1.0f)));
}

void DrawRainbowNut(Renderer& r, const RainbowLook& look) {
    const Vector2 c = look.center;
    const float rad = look.radius;
    if (rad < 0.5f) return;
    const float shade = std::clamp(look.shade, 0.0f, 1.0f);
    r.DrawCircleShadow(c + Vector2{rad * 0.08f, rad * 0.12f}, rad * 0.95f, SoftShadow({0, 0}, rad * 0.4f, 0.5f));
    // Six coloured wedges of a hexagon around a white hole.
    const auto outer = Regular<6>(c, rad, 0.0f);
    static const Color kBands[6] = {engine::Palette::ScrewRed,   engine::Palette::ScrewOrange,
                                    engine::Palette::ScrewYellow, engine::Palette::ScrewGreen,
                                    engine::Palette::ScrewBlue,  engine::Palette::ScrewPurple};
    for (std::size_t i = 0; i < 6; ++i) {
        const Color band = Mix(Darker(kBands[i], 0.6f), kBands[i], shade);
        // The modulo closes the fan: the last wedge runs from corner 5 back to corner 0.
        const std::array<Vector2, 3> wedge{c, outer[i], outer[(i + 1) % 6]};
        r.FillPolygon(wedge, band);
    }
    r.StrokePolyline(outer, std::max(1.5f, rad * 0.08f), Mix(Color::Hex(0x8A8A9A), Color::White(), shade), true);
    r.FillCircle(c, rad * 0.46f, Mix(Color::Hex(0x6E6E80), Color::White(), shade));
    // Smaller than the disc before it, so a pale ring 0.12 radii wide remains around the hole.
    r.FillCircle(c, rad * 0.34f, Mix(kHole, Color::Hex(0x3A3560), 0.5f));
    if (look.glow > 0) r.StrokeCircle(c, rad * 1.1f, rad * 0.14f, WithAlpha(Color::White(), 0.8f * look.glow));
    if (look.badge) {
        // The ad badge: a green pill with a play mark, on the nut's lower right.
        const float w = rad * 1.15f, h = rad * 0.62f;
        // For a radius of 20 the pill is 23 by 12.4 pixels and starts 4 right of and 7 below the
        // centre, so it overhangs the nut's right corner by 7.
        const engine::Rect pill{c.x + rad * 0.2f, c.y + rad * 0.35f, w, h};
        r.DrawShadow(pill, h / 2, SoftShadow({0, 2}, 4, 0.35f));
        r.FillRoundedRect(pill, h / 2, engine::Palette::ButtonGreen);
        r.StrokeRoundedRect(pill, h / 2, std::max(1.0f, rad * 0.06f), Color::White());
        const Vector2 m{pill.x + w * 0.5f, pill.y + h * 0.5f};
        const float s = h * 0.28f;
        const std::array<Vector2, 3> play{Vector2{m.x - s * 0.8f, m.y - s}, Vector2{m.x + s, m.y}, Vector2{m.x - s * 0.8f, m.y + s}};
        r.FillPolygon(play, Color::White());
    }
}

void DrawBolt(Renderer& r, const BoltLook& look) {
    const float rad = look.radius;
    if (rad < 0.5f) return;
    const Color col = look.color;
    const float lift = std::clamp(look.lift, 0.0f, 1.0f);
    // The thread runs from the nut to the head; it shows once the head has risen.
    const Vector2 base = look.threadBase, head = look.head;
    const Vector2 d = head - base;
    const float len = d.Magnitude();
    // A shorter shaft lies under the head anyway, and the test keeps the division by len away from
    // zero.
    if (len > rad * 0.2f) {
        const float w = rad * 0.9f;
        const Vector2 dir = d / len;
        // The direction turned by 90 degrees; offsets along it give the shaft its width at
        // whatever angle the bolt leans.
        const Vector2 n{-dir.y, dir.x};
        const std::array<Vector2, 4> shaft{base + n * (w / 2), head + n * (w / 2), head - n * (w / 2), base - n * (w / 2)};
        r.FillPolygon(shaft, engine::Fill::Linear(base - n * (w / 2), base + n * (w / 2), Darker(col, 0.35f), Lighter(col, 0.15f)));
        // Slanted ridges every few pixels read as a thread.
        const float step = std::max(3.0f, rad * 0.28f);
        // For a head radius of 14 the step is 3.92. A shaft 20 long gets ridges at 1.96, 5.88,
        // 9.8, 13.72 and 17.64, and the limit of 18.82 keeps the next one from overrunning the
        // head end.
        for (float t = step * 0.5f; t < len - step * 0.3f; t += step) {
            const Vector2 p = base + dir * t;
            r.DrawLine(p - n * (w * 0.48f) - dir * (step * 0.25f), p + n * (w * 0.48f) + dir * (step * 0.25f),
                       std::max(1.0f, rad * 0.09f), WithAlpha(Darker(col, 0.55f), 0.85f * col.a));
        }
    }
    // Drawn after the shaft, so it darkens the thread as well. From seated to lifted the offset
    // goes from (0.1, 0.15) to (0.35, 0.75) radii and the alpha falls from 0.45 to 0.3.
    r.DrawCircleShadow(head + Vector2{rad * (0.1f + 0.25f * lift), rad * (0.15f + 0.6f * lift)}, rad * (0.95f + 0.1f * lift),
                       SoftShadow({0, 0}, rad * (0.3f + 0.5f * lift), 0.45f - 0.15f * lift));
    // A round head with a hex socket: lit from the top left.
    r.FillCircle(head, rad, engine::Fill::Radial({head.x - rad * 0.35f, head.y - rad * 0.4f}, rad * 1.6f, Lighter(col, 0.35f), Darker(col, 0.3f)));
    r.StrokeCircle(head, rad, std::max(1.0f, rad * 0.08f), WithAlpha(Darker(col, 0.5f), col.a));
    // Only the socket turns with the bolt; the head's gradient and highlight stay put, so the
    // light keeps coming from the top left.
    const auto socket = Regular<6>(head, rad * 0.38f, look.degrees);
    r.FillPolygon(socket, WithAlpha(Darker(col, 0.55f), col.a));
    r.StrokeArc(head, rad * 0.72f, std::max(1.0f, rad * 0.1f), 200, 290, WithAlpha(Color::White(), 0.45f * col.a), true);
}

void DrawClick(Renderer& r, Vector2 center, float radius, float t) {
    if (t < 0 || t >= 1) return;
    // Eases out: at t = 0.5, e is 0.75, so the ring is already at 1.0 of its final 1.2 radii while
    // its width has halved.
    const float e = 1 - (1 - t) * (1 - t);
    r.StrokeCircle(center, radius * (0.4f + 0.8f * e), radius * 0.18f * (1 - t), WithAlpha(Color::White(), 0.8f * (1 - t)));
    for (int i = 0; i < 6; ++i) {
        // Six sparks at 30, 90 and so on to 330 degrees. They end at 1.4 radii, ahead of the ring,
        // and shrink to nothing as they fade.
        const float a = (30.0f + 60.0f * static_cast<float>(i)) * engine::Mathf::Deg2Rad;
        const Vector2 dir{std::cos(a), std::sin(a)};
        r.FillCircle(center + dir * (radius * (0.5f + 0.9f * e)), radius * 0.09f * (1 - t), WithAlpha(Color::Hex(0xFFE7A0), 1 - t));
    }
}

}  // namespace glasspin::daily_art
