/*
 * Draws the icons as flat shapes in code and makes them available by name to the UI. Fit turns the
 * rectangle given to a drawer into a centred square, and At maps fractions of that square to
 * pixels, so one set of numbers serves any icon size. Shapes are painted back to front, so the
 * order of the calls decides what covers what. The tint multiplies the base colours, while the
 * screw heads, white marks and a few accents keep their own. RegisterScreenIcons has to run before
 * the names can be looked up.
 */
#include "game/screw/screen_icons.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/render/drawables.hpp"
#include "engine/render/palette.hpp"
#include "engine/render/renderer.hpp"
#include "game/screw/board_art.hpp"

namespace glasspin {
namespace {

using engine::Color;
using engine::Palette::Darker;
using engine::Palette::Lighter;
using engine::Palette::Multiply;
using engine::Rect;
using engine::Renderer;
using engine::Vector2;

// A drawing space with its origin in the middle: x and y from -0.5 to 0.5 span the square and y
// grows downward. With centre (50, 50) and side 100, At(-0.28, 0.22) gives (22, 72). Lengths such
// as radii and stroke widths have to be multiplied by s separately.
struct Square {
    Vector2 c;
    float s;
    Vector2 At(float x, float y) const { return {c.x + x * s, c.y + y * s}; }
};

// The shorter side sets the scale, so a 200 by 100 rectangle gets an undistorted icon 100 wide in
// its middle. A side of 0 collapses the whole picture onto the centre.
Square Fit(const Rect& rect) { return {rect.Center(), std::min(rect.width, rect.height)}; }

// Position and radius are fractions of the square. There is no tint parameter, so a screw inside a
// tinted icon keeps its full colour.
void Screw(Renderer& r, const Square& q, float x, float y, float radius, ScrewColor color) {
    board_art::ScrewLook look;
    look.center = q.At(x, y);
    look.radius = radius * q.s;
    look.color = color;
    look.slotDegrees = 35;
    board_art::DrawScrew(r, look);
}

// The tint is ignored. A radius of 0.42 makes the head 0.84 of the square wide and leaves a margin
// of 0.08 on each side.
void ScrewIcon(Renderer& r, const Rect& rect, Color) { Screw(r, Fit(rect), 0, 0, 0.42f, ScrewColor::b); }

// A rope hanging between two screws, from lower left to upper right.
void Rope(Renderer& r, const Rect& rect, Color tint) {
    const Square q = Fit(rect);
    std::array<Vector2, 9> path{};
    for (std::size_t i = 0; i < path.size(); ++i) {
        // Dividing by the last index, 8, makes t run from exactly 0 to exactly 1, so the rope ends
        // at both screw centres.
        const float t = static_cast<float>(i) / static_cast<float>(path.size() - 1);
        // A straight line plus half a sine wave that is zero at both ends. At i = 4, t is 0.5 and
        // the point is (0, 0.16), which is 0.16 below the straight line: the sag.
        path[i] = q.At(-0.28f + 0.56f * t, 0.22f - 0.44f * t + 0.16f * std::sin(t * 3.14159f));
    }
    const Color rope = Multiply(Color::Hex(0xC99A5B), tint);
    // The wide dark stroke goes first; the narrower one over it leaves a rim of (0.11 - 0.07) / 2
    // = 0.02 on both sides.
    r.StrokePolyline(path, 0.11f * q.s, Darker(rope, 0.3f), false);
    r.StrokePolyline(path, 0.07f * q.s, rope, false);
    // The screws come last so that their heads hide the rope's ends.
    Screw(r, q, -0.28f, 0.22f, 0.17f, ScrewColor::a);
    Screw(r, q, 0.28f, -0.22f, 0.17f, ScrewColor::c);
}

// Three links climbing to the right, centred at (-0.25, 0.2), (0, 0) and (0.25, -0.2). A link is
// 0.34 wide but the step is only 0.25, so neighbours overlap and look joined.
void Chain(Renderer& r, const Rect& rect, Color tint) {
    const Square q = Fit(rect);
    const Color steel = Multiply(Color::Hex(0xB8C2D6), tint);
    for (int i = 0; i < 3; ++i) {
        const Vector2 at = q.At(-0.25f + 0.25f * static_cast<float>(i), 0.2f - 0.2f * static_cast<float>(i));
        const Rect link = Rect::FromCenter(at, {0.34f * q.s, 0.2f * q.s});
        r.StrokeRoundedRect(link, 0.1f * q.s, 0.07f * q.s, Darker(steel, 0.35f));
        // The negative expansion shrinks the outline a little, which keeps the thin highlight
        // within the dark stroke.
        r.StrokeRoundedRect(link.Expanded(-0.012f * q.s), 0.09f * q.s, 0.035f * q.s, Lighter(steel, 0.2f));
    }
}

// The screw is drawn before the cube and shows through its fill, which is only 60 percent opaque.
// Drawn later, it would lie on top of the ice.
void Ice(Renderer& r, const Rect& rect, Color tint) {
    const Square q = Fit(rect);
    Screw(r, q, 0, 0, 0.2f, ScrewColor::d);
    const Rect cube = Rect::FromCenter(q.c, {0.78f * q.s, 0.78f * q.s});
    const Color ice = Multiply(Color::Hex(0x9FE6F0), tint);
    r.FillRoundedRect(cube, 0.16f * q.s, engine::Palette::WithAlpha(ice, 0.6f));
    r.StrokeRoundedRect(cube, 0.16f * q.s, 0.05f * q.s, Lighter(ice, 0.5f));
    // Two short glints, upper left and lower right, kept white whatever the tint.
    r.DrawLine(q.At(-0.24f, -0.2f), q.At(-0.08f, -0.3f), 0.05f * q.s, Color::White());
    r.DrawLine(q.At(0.2f, 0.22f), q.At(0.28f, 0.12f), 0.04f * q.s, engine::Palette::WithAlpha(Color::White(), 0.8f));
}

void KeyLock(Renderer& r, const Rect& rect, Color tint) {
    const Square q = Fit(rect);
    const Color gold = Multiply(engine::Palette::ScrewYellow, tint);
    // The padlock.
    r.StrokeArc(q.At(-0.12f, -0.1f), 0.15f * q.s, 0.06f * q.s, 180, 360, Multiply(Color::Hex(0x8E9AAF), tint), true);
    // Covers x from -0.33 to 0.09 and y from -0.07 to 0.27, below the shackle and left of the
    // key's shaft at x 0.22.
    const Rect body = Rect::FromCenter(q.At(-0.12f, 0.1f), {0.42f * q.s, 0.34f * q.s});
    r.FillRoundedRect(body, 0.07f * q.s, Darker(gold, 0.15f));
    r.FillRoundedRect(body.Expanded(-0.025f * q.s), 0.06f * q.s, gold);
    r.FillCircle(q.At(-0.12f, 0.08f), 0.045f * q.s, Darker(gold, 0.55f));
    // The key beside it.
    r.StrokeCircle(q.At(0.22f, -0.18f), 0.09f * q.s, 0.05f * q.s, Darker(gold, 0.1f));
    // The shaft starts at the bottom of the ring, -0.18 + 0.09 = -0.09. The two lines after it are
    // the teeth, the lower one slightly longer.
    r.DrawLine(q.At(0.22f, -0.09f), q.At(0.22f, 0.32f), 0.06f * q.s, Darker(gold, 0.1f));
    r.DrawLine(q.At(0.22f, 0.24f), q.At(0.31f, 0.24f), 0.05f * q.s, Darker(gold, 0.1f));
    r.DrawLine(q.At(0.22f, 0.14f), q.At(0.29f, 0.14f), 0.05f * q.s, Darker(gold, 0.1f));
}

void Door(Renderer& r, const Rect& rect, Color tint) {
    const Square q = Fit(rect);
    const Color wood = Multiply(engine::Palette::ScrewBrown, tint);
    // The screw reaches from x 0.02 to 0.30, so its left side just meets the free edge of the leaf
    // at 0.02.
    Screw(r, q, 0.16f, 0.05f, 0.14f, ScrewColor::e);
    // Half open: the leaf swings away from the screw behind it.
    const std::array<Vector2, 4> leaf{q.At(-0.34f, -0.38f), q.At(0.02f, -0.3f), q.At(0.02f, 0.3f), q.At(-0.34f, 0.38f)};
    r.FillPolygon(leaf, wood);
    // The inset panel repeats the leaf's taper, taller on the left, so both seem turned by the
    // same angle.
    const std::array<Vector2, 4> panel{q.At(-0.28f, -0.28f), q.At(-0.04f, -0.23f), q.At(-0.04f, 0.23f),
                                       q.At(-0.28f, 0.28f)};
    r.FillPolygon(panel, Lighter(wood, 0.12f));
    r.FillCircle(q.At(-0.08f, 0.02f), 0.035f * q.s, engine::Palette::ScrewYellow);
    // The frame is centred on the square, not on the leaf, and is drawn last so that it runs
    // around everything else.
    r.StrokeRoundedRect(Rect::FromCenter(q.c, {0.8f * q.s, 0.86f * q.s}), 0.08f * q.s, 0.04f * q.s, Darker(wood, 0.3f));
}

void Bomb(Renderer& r, const Rect& rect, Color tint) {
    const Square q = Fit(rect);
    const Color shell = Multiply(Color::Hex(0x3A3560), tint);
    r.DrawCircleShadow(q.At(0, 0.08f), 0.3f * q.s, engine::Shadow{});
    r.FillCircle(q.At(0, 0.08f), 0.3f * q.s, shell);
    r.FillCircle(q.At(-0.1f, -0.03f), 0.08f * q.s, Lighter(shell, 0.35f));
    // The shell's top is at y 0.08 - 0.3 = -0.22, so this cap sits across its upper right rim. The
    // fuse starts inside the cap.
    const Rect cap = Rect::FromCenter(q.At(0.17f, -0.2f), {0.14f * q.s, 0.12f * q.s});
    r.FillRoundedRect(cap, 0.03f * q.s, Lighter(shell, 0.2f));
    const std::array<Vector2, 3> fuse{q.At(0.2f, -0.25f), q.At(0.27f, -0.36f), q.At(0.36f, -0.36f)};
    r.StrokePolyline(fuse, 0.035f * q.s, Color::Hex(0xC99A5B), false);
    // The spark is centred just past the fuse's last point and covers its end. Neither the fuse
    // nor the spark takes the tint.
    r.FillCircle(q.At(0.38f, -0.37f), 0.06f * q.s, engine::Palette::ScrewOrange);
    r.FillCircle(q.At(0.38f, -0.37f), 0.03f * q.s, engine::Palette::ScrewYellow);
}

// A round blue button face with a darker rim, under the pause and replay marks.
void RoundFace(Renderer& r, const Square& q, Color tint) {
    const Color face = Multiply(engine::Palette::ButtonBlue, tint);
    r.DrawCircleShadow(q.c, 0.46f * q.s, engine::Shadow{});
    r.FillCircle(q.c, 0.46f * q.s, Multiply(engine::Palette::ButtonBlueEdge, tint));
    const Rect box = Rect::FromCenter(q.c, {q.s, q.s});
    // The face is smaller than the rim and shifted up by 0.03. That leaves 0.01 of rim at the top
    // and 0.07 at the bottom, which makes the button look raised. Marks drawn on it use the same
    // -0.03 to stay centred on the face.
    r.FillCircle(q.At(0, -0.03f), 0.42f * q.s, engine::Fill::Vertical(box, Lighter(face, 0.15f), face));
}

void Pause(Renderer& r, const Rect& rect, Color tint) {
    const Square q = Fit(rect);
    RoundFace(r, q, tint);
    // Bars 0.11 wide with centres 0.2 apart leave a gap of 0.09.
    for (float x : {-0.1f, 0.1f})
        r.FillRoundedRect(Rect::FromCenter(q.At(x, -0.03f), {0.11f * q.s, 0.36f * q.s}), 0.04f * q.s, Color::White());
}

void Replay(Renderer& r, const Rect& rect, Color tint) {
    const Square q = Fit(rect);
    RoundFace(r, q, tint);
    const Vector2 c = q.At(0, -0.03f);
    // Sweeps 280 degrees, from -60 to 220, and leaves 80 degrees open for the arrow head.
    r.StrokeArc(c, 0.2f * q.s, 0.08f * q.s, -60, 220, Color::White(), true);
    // The arrow head at the arc's open end, pointing along it.
    const float a = -60.0f * 3.14159265f / 180.0f;
    // The arc's starting point: cos(-60) is 0.5 and sin(-60) about -0.87, so with radius 0.2 it
    // lies 0.1 right of the centre and 0.17 above it.
    const Vector2 tip{c.x + std::cos(a) * 0.2f * q.s, c.y + std::sin(a) * 0.2f * q.s};
    // The corners are fixed offsets from that point and are not turned by the angle. Changing the
    // arc's start therefore needs new offsets as well as a new angle.
    const std::array<Vector2, 3> head{Vector2{tip.x - 0.12f * q.s, tip.y - 0.05f * q.s},
                                      Vector2{tip.x + 0.07f * q.s, tip.y - 0.12f * q.s},
                                      Vector2{tip.x + 0.04f * q.s, tip.y + 0.09f * q.s}};
    r.FillPolygon(head, Color::White());
}

}  // namespace

void RegisterScreenIcons() {
    // A function-local static is initialised once, on the first call, so the lambda's
    // registrations are not repeated.
    static const bool registered = [] {
        engine::Drawables::Register(kScrewIcon, ScrewIcon);
        engine::Drawables::Register(kPauseIcon, Pause);
        engine::Drawables::Register(kReplayIcon, Replay);
        // The feature drawings are found by these exact texts, so a renamed feature has to change
        // here and in the configuration together.
        engine::Drawables::Register("feature_rope", Rope);
        engine::Drawables::Register("feature_chain", Chain);
        engine::Drawables::Register("feature_ice", Ice);
        engine::Drawables::Register("feature_key_lock", KeyLock);
        engine::Drawables::Register("feature_door", Door);
        engine::Drawables::Register("feature_bomb", Bomb);
        return true;
    }();
    (void)registered;
}

}  // namespace glasspin
