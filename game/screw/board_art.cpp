#include "game/screw/board_art.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/render/drawables.hpp"
#include "engine/render/geometry.hpp"
#include "engine/render/palette.hpp"
#include "engine/render/renderer.hpp"

namespace glasspin::board_art {
namespace {

using engine::Color;
using engine::Fill;
using engine::Rect;
using engine::Renderer;
using engine::Shadow;
using engine::Vector2;
using engine::Palette::Darker;
using engine::Palette::Lighter;
using engine::Palette::Mix;
using engine::Palette::WithAlpha;

// The window the fixed pixel sizes were tuned at.
constexpr float kReferenceWidth = 540.0f;
constexpr float kReferenceHeight = 960.0f;
constexpr float kPlateOpacity = 0.55f;
const Color kShadowInk{0.07f, 0.05f, 0.2f, 1.0f};
const Color kWellDark = Color::Hex(0x17183F);
const Color kWellLight = Color::Hex(0x292A66);

// Fixed pixel sizes (rims, outlines) follow the screen so the board looks the same at any size.
float Unit(const Renderer& r) {
    // The smaller ratio wins, so rims suit the tighter side of the screen: 1080 by 1200 gives
    // min(2, 1.25) = 1.25. The floor of 0.25 keeps strokes from vanishing in a tiny window.
    const float k =
        std::min(static_cast<float>(r.Width()) / kReferenceWidth, static_cast<float>(r.Height()) / kReferenceHeight);
    return std::max(0.25f, k);
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

Shadow SoftShadow(Vector2 offset, float blur, float alpha, float spread = 0) {
    Shadow s;
    s.offset = offset;
    s.blur = blur;
    s.spread = spread;
    // The ink's own alpha is replaced by the argument, so shadows differ in strength but share one
    // tone.
    s.color = WithAlpha(kShadowInk, alpha);
    return s;
}

// Fixed outline storage so the per-frame drawing allocates nothing.
struct Outline {
    // Only the first `n` entries are meaningful. A heart uses 35 of the 96: the tip and two arcs
    // of 17 points.
    std::array<Vector2, 96> p;
    int n = 0;
    void Add(Vector2 v) {
        // Points beyond the capacity are dropped rather than written past the end.
        if (n < static_cast<int>(p.size())) p[static_cast<std::size_t>(n++)] = v;
    }
    // The view points into this object, so it must not outlive the Outline.
    std::span<const Vector2> Span() const { return {p.data(), static_cast<std::size_t>(n)}; }
    void Rotate(Vector2 pivot, float degrees) {
        for (int i = 0; i < n; ++i) {
            Vector2& v = p[static_cast<std::size_t>(i)];
            v = engine::Geometry::Rotate(v, pivot, degrees);
        }
    }
};

// A heart `size` wide centred on `c`, built from two overlapping round lobes and a square-cornered
// tip, so the outline has no hairline cusps for the anti-aliased rim to spike on.
void HeartOutline(Outline& o, Vector2 c, float size) {
    constexpr float kLobe = 0.85f;  // lobe centres at +-kLobe radii: they overlap, giving a soft notch
    constexpr int kArc = 16;
    // The lobes reach 1.85 radii to either side of `c`, so dividing by 3.7 makes the heart exactly
    // `size` wide.
    const float rad = size / (2.0f * (kLobe + 1.0f));
    // The circles cross on the centre line where the cosine is 0.85, about 31.8 degrees from
    // horizontal. Ending the left arc at 328.2 and starting the right one at 211.8 makes both meet
    // at the notch and leaves out the overlapped parts.
    const float notch = std::asin(std::sqrt(1.0f - kLobe * kLobe)) * engine::Mathf::Rad2Deg;  // above the centres
    const Vector2 left{c.x - kLobe * rad, c.y - 0.55f * rad}, right{c.x + kLobe * rad, c.y - 0.55f * rad};
    const auto arc = [&](Vector2 at, float from, float to) {
        for (int i = 0; i <= kArc; ++i) {
            const float a = (from + (to - from) * static_cast<float>(i) / kArc) * engine::Mathf::Deg2Rad;
            o.Add({at.x + std::cos(a) * rad, at.y + std::sin(a) * rad});
        }
    };
    // The order of tip, left lobe, right lobe traces one closed loop. The left arc starts at 135
    // degrees and the right one ends at 405, which is 45: the points where the straight sides from
    // the tip touch the circles, so they join without a corner.
    o.Add({c.x, left.y + (kLobe + std::sqrt(2.0f)) * rad});  // the tip, where the 45-degree tangents meet
    arc(left, 135.0f, 360.0f - notch);
    arc(right, 180.0f + notch, 405.0f);
}

// The mean of the corner points, not the centre of area, so closely spaced corners pull it their
// way. An empty outline skips the division by zero.
Vector2 Centroid(std::span<const Vector2> pts) {
    Vector2 sum{};
    for (Vector2 p : pts) sum += p;
    return pts.empty() ? sum : sum / static_cast<float>(pts.size());
}

// Moves every edge of a convex outline inward by `d` (mitred corners), for the plate's inner sheen.
void InsetConvex(std::span<const Vector2> pts, float d, std::vector<Vector2>& out) {
    // Cleared before `pts` is read, so `out` must not be the vector that `pts` views.
    out.clear();
    const std::size_t n = pts.size();
    if (n < 3) return;
    // This sign makes the normals below point inward whichever way round the outline is listed.
    const float winding = engine::Geometry::SignedArea2(pts) >= 0 ? 1.0f : -1.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 prev = pts[(i + n - 1) % n], cur = pts[i], next = pts[(i + 1) % n];
        Vector2 e0 = cur - prev, e1 = next - cur;
        const float l0 = e0.Magnitude(), l1 = e1.Magnitude();
        // An edge this short has no reliable direction, so the corner stays put instead of being
        // divided by almost zero.
        if (l0 < 1e-4f || l1 < 1e-4f) {
            out.push_back(cur);
            continue;
        }
        e0 = e0 / l0;
        e1 = e1 / l1;
        // Inward normals: clockwise on a y-down screen means inward is to the right of travel.
        const Vector2 n0{-e0.y * winding, e0.x * winding}, n1{-e1.y * winding, e1.x * winding};
        Vector2 bis = n0 + n1;
        const float bl = bis.Magnitude();
        // Opposite normals cancel where the outline folds straight back on itself. With no
        // bisector to follow, the first edge's normal is used.
        if (bl < 1e-4f) {
            out.push_back(cur + n0 * d);
            continue;
        }
        bis = bis / bl;
        // Moving the corner d / cosHalf along the bisector shifts both edges by d: at a right
        // angle cosHalf is 0.707 and the corner moves 1.41 d. The 0.3 floor caps the move at 3.33
        // d, so a needle-sharp corner does not shoot across the plate.
        const float cosHalf = std::max(0.3f, bis.x * n0.x + bis.y * n0.y);
        out.push_back(cur + bis * (d / cosHalf));
    }
}

// Two reusable buffers, index 0 or 1, reserved once so that outlines within 128 points need no
// further allocation. The storage is shared: contents last only until the next use of that index,
// and GlassStreak overwrites both.
std::vector<Vector2>& Scratch(int which = 0) {
    static std::array<std::vector<Vector2>, 2> v = [] {
        std::array<std::vector<Vector2>, 2> s;
        for (auto& e : s) e.reserve(128);
        return s;
    }();
    return v[static_cast<std::size_t>(which)];
}

// Keeps the part of a convex outline where dot(p, n) >= d (one step of Sutherland-Hodgman).
void ClipHalfPlane(const std::vector<Vector2>& in, Vector2 n, float d, std::vector<Vector2>& out) {
    // `in` and `out` must be different vectors, since the output is cleared before the input is
    // read.
    out.clear();
    const std::size_t count = in.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Vector2 a = in[i], b = in[(i + 1) % count];
        const float da = a.x * n.x + a.y * n.y - d, db = b.x * n.x + b.y * n.y - d;
        if (da >= 0) out.push_back(a);
        // An edge that changes sides adds its crossing point. With da = 3 and db = -1 the fraction
        // is 3 / 4, three quarters of the way from a to b. The signs differ here, so the divisor
        // cannot be zero.
        if ((da >= 0) != (db >= 0)) out.push_back(a + (b - a) * (da / (da - db)));
    }
}

// A band of light across a convex outline, between two lines at 60 degrees to the screen's x axis;
// `from` and `to` are 0..1 along the outline's extent across the band.
void GlassStreak(Renderer& r, std::span<const Vector2> outline, float from, float to, Color light) {
    // The normal of both cutting lines. The lines themselves run along (0.866, -0.5), climbing to
    // the right on a y-down screen.
    const Vector2 n{0.5f, 0.866f};
    float lo = 1e30f, hi = -1e30f;
    for (Vector2 p : outline) {
        const float d = p.x * n.x + p.y * n.y;
        lo = std::min(lo, d), hi = std::max(hi, d);
    }
    std::vector<Vector2>& a = Scratch(0);
    std::vector<Vector2>& b = Scratch(1);
    a.assign(outline.begin(), outline.end());
    ClipHalfPlane(a, n, lo + (hi - lo) * from, b);
    // Negating both the normal and the bound turns >= into <=. With an extent of 100 to 300 and a
    // band of 0.16 to 0.30, the two cuts keep 132 to 160. The result can go back into buffer 0
    // because its old contents are no longer needed.
    ClipHalfPlane(b, {-n.x, -n.y}, -(lo + (hi - lo) * to), a);
    if (a.size() >= 3) r.FillPolygon(a, light);
}

// The inside of a hole: a dark well, shaded darker at the top where the lip hides the light.
void Well(Renderer& r, Vector2 c, float radius, float alpha = 1) {
    // The gradient's centre sits 0.45 radii low, so its radius of 1.45 reaches exactly to the top
    // rim, where the dark colour is complete.
    r.FillCircle(c, radius,
                 Fill::Radial({c.x, c.y + radius * 0.45f}, radius * 1.45f, WithAlpha(kWellLight, alpha),
                              WithAlpha(kWellDark, alpha)));
}

}  // namespace

Color ScrewColorValue(ScrewColor color) {
    // A value outside the enum's range is pulled to the nearest end before it is used as an index.
    const int i = std::clamp(static_cast<int>(color), 0, kScrewColorCount - 1);
    return engine::Palette::Screws[i];
}

Color PlateColorForLayer(int layer) {
    // Glass tints, nearest first; each is brought to a luminance that falls with depth so a deeper
    // plate always reads darker whatever its hue. Cool hues and pinks only: over the blue-violet
    // background warm tints turn brown.
    static constexpr std::array<std::uint32_t, 10> kTints = {0x5CCBF5, 0xFF8FC8, 0x5FE3B4, 0xB48CFF, 0x4FD8E8,
                                                             0xFF9FB0, 0x8FA8FF, 0x7FE8D0, 0xE08CFF, 0x9FD8FF};
    // Negative layers count as 0, which also keeps the remainder below from going negative. Layer
    // 12 takes tint 2.
    const int l = std::max(0, layer);
    const Color base = Color::Hex(kTints[static_cast<std::size_t>(l % static_cast<int>(kTints.size()))]);
    // Past the tenth layer the tints repeat, still a step darker each time.
    const float target =
        l <= 9 ? 0.72f - 0.055f * static_cast<float>(l) : 0.225f * std::pow(0.9f, static_cast<float>(l - 9));
    // The targets are 0.72 at layer 0, 0.225 at layer 9 and 0.2025 at layer 10, so the linear and
    // the exponential part join without a jump.
    const float lum = 0.2126f * base.r + 0.7152f * base.g + 0.0722f * base.b;
    // Too bright: one factor for all three channels lowers the luminance and keeps the hue. Tint 1
    // has 0.670 against a target of 0.665, a factor of about 0.992.
    if (lum > target) return Color{base.r * target / lum, base.g * target / lum, base.b * target / lum, 1};
    // Too dark: white has luminance 1, so blending in this fraction of it lands on the target.
    // Tint 0 has 0.716 against 0.72, a blend of under 2 %. lum is at most 0.72 here, so the
    // divisor stays well above zero.
    return Mix(base, Color::White(), (target - lum) / (1.0f - lum));
}

// Painted from the bottom up: shadow, glass, streaks, inner sheen, rim, holes. The outline must be
// convex, because both the streak clipping and the inset assume it. `fade` scales the alpha of
// each of these, so the plate disappears as a whole.
void DrawPlate(Renderer& r, const PlateLook& look) {
    if (look.outline.size() < 3) return;
    const float u = Unit(r);
    const float fade = Clamp01(look.fade);
    if (fade <= 0) return;
    // The level's own colours still step darker with depth, gently.
    const Color c = Darker(look.color, std::min(0.35f, 0.04f * static_cast<float>(std::max(0, look.layer))));
    const float alpha = kPlateOpacity * fade;

    r.DrawPolygonShadow(look.outline, SoftShadow({0, 5 * u}, 12 * u, 0.16f * fade));

    // A faint diagonal sheen across the glass: lighter towards the top-left.
    float minX = look.outline[0].x, minY = look.outline[0].y, maxX = minX, maxY = minY;
    for (Vector2 p : look.outline) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    r.FillPolygon(look.outline, Fill::Linear({minX, minY}, {maxX, maxY}, WithAlpha(Lighter(c, 0.12f), alpha),
                                             WithAlpha(Darker(c, 0.06f), alpha)));

    GlassStreak(r, look.outline, 0.16f, 0.30f, WithAlpha(Color::White(), 0.10f * fade));
    GlassStreak(r, look.outline, 0.34f, 0.39f, WithAlpha(Color::White(), 0.08f * fade));

    // Buffer 0 is free again because both streaks are done. Taking it before them would let them
    // overwrite the inset outline.
    std::vector<Vector2>& inner = Scratch();
    InsetConvex(look.outline, 5.5f * u, inner);
    if (inner.size() >= 3) r.StrokePolyline(inner, 1.5f * u, WithAlpha(Color::White(), 0.22f * fade), true);
    r.StrokePolyline(look.outline, 3 * u, WithAlpha(Lighter(c, 0.5f), std::min(1.0f, 0.9f * fade)), true);

    const Color ring = Darker(c, 0.45f);
    // Holes are tinted discs painted over the glass, not cut out of it, so they have to come after
    // the body and the streaks.
    for (Vector2 h : look.holes) {
        r.FillCircle(h, look.holeRadius, WithAlpha(Darker(c, 0.3f), 0.35f * fade));
        r.StrokeCircle(h, look.holeRadius, 3 * u, WithAlpha(ring, 0.75f * fade));
        r.StrokeArc(h, look.holeRadius + 2 * u, 1.5f * u, 30.0f, 150.0f, WithAlpha(Lighter(c, 0.6f), 0.5f * fade),
                    true);
    }
}

// How much a covered screw is dimmed.
constexpr float kCoveredDim = 0.38f;

void DrawScrew(Renderer& r, const ScrewLook& look) {
    const float R = look.radius;
    if (R <= 0) return;
    const Vector2 c = look.center;
    const float lift = Clamp01(look.lift);
    const Color col = ScrewColorValue(look.color);

    // A lifted screw floats: its shadow grows, softens and falls further away.
    r.DrawCircleShadow(c, R * (0.92f + 0.12f * lift),
                       SoftShadow({R * (0.06f + 0.3f * lift), R * (0.16f + 0.55f * lift)}, R * (0.3f + 0.45f * lift),
                                  0.42f - 0.12f * lift));

    // Lifting shows the thread under the head.
    if (lift > 0.02f) {
        const float len = R * 0.95f * lift, w = R * 0.52f;
        const Rect shaft{c.x - w * 0.5f, c.y + R * 0.2f, w, len + R * 0.45f};
        r.FillRoundedRect(shaft, w * 0.3f, Fill::Horizontal(shaft, Color::Hex(0xC9D1E0), Color::Hex(0x7C879E)));
        for (float y = shaft.y + R * 0.85f; y < shaft.Bottom() - R * 0.08f; y += R * 0.2f)
            r.DrawLine({shaft.x + w * 0.1f, y}, {shaft.Right() - w * 0.1f, y - R * 0.1f}, R * 0.06f,
                       WithAlpha(Color::Hex(0x4F5A70), 0.6f));
    }

    // Thickness of the head, then the head face.
    r.FillCircle({c.x, c.y + R * 0.1f}, R, Darker(col, 0.35f));
    r.FillCircle(c, R,
                 Fill::Radial({c.x - R * 0.35f, c.y - R * 0.4f}, R * 1.6f, Lighter(col, 0.35f), Darker(col, 0.1f)));
    r.StrokeCircle(c, R * 0.95f, R * 0.1f, WithAlpha(Darker(col, 0.2f), 0.55f));
    // A raised inner boss.
    r.FillCircle(c, R * 0.66f,
                 Fill::Linear({c.x, c.y - R * 0.66f}, {c.x, c.y + R * 0.66f}, Lighter(col, 0.18f), Darker(col, 0.04f)));
    r.StrokeCircle(c, R * 0.66f, R * 0.05f, WithAlpha(Darker(col, 0.3f), 0.35f));

    const float rad = look.slotDegrees * engine::Mathf::Deg2Rad;
    const Vector2 dir{std::cos(rad), std::sin(rad)};
    const Color slot = Darker(col, 0.5f);
    const Color slotLit = WithAlpha(Lighter(col, 0.55f), 0.7f);
    const Vector2 lit{0, R * 0.07f};
    if (look.type == ScrewType::Heart) {
        // The heart turns with the head, as the slot would.
        Outline heart, heartShade;
        HeartOutline(heartShade, {c.x, c.y + R * 0.08f}, R * 0.82f);
        HeartOutline(heart, c, R * 0.82f);
        heartShade.Rotate(c, look.slotDegrees);
        heart.Rotate(c, look.slotDegrees);
        r.FillPolygon(heartShade.Span(), Darker(col, 0.45f));
        r.FillPolygon(heart.Span(),
                      Fill::Linear({c.x, c.y - R * 0.3f}, {c.x, c.y + R * 0.3f}, Color::White(), Color::Hex(0xFFE1EC)));
    } else {
        const Vector2 a = c - dir * (R * 0.5f), b = c + dir * (R * 0.5f);
        r.DrawLine(a + lit, b + lit, R * 0.2f, slotLit);
        r.DrawLine(a, b, R * 0.2f, slot);
    }

    // Gloss along the top-left, and a small sparkle.
    r.StrokeArc(c, R * 0.8f, R * 0.12f, 200.0f, 252.0f, WithAlpha(Color::White(), 0.6f), true);
    r.FillCircle({c.x + R * 0.42f, c.y - R * 0.58f}, R * 0.07f, WithAlpha(Color::White(), 0.55f));

    if (look.covered) {
        // A neutral veil keeps the hue; the ring says "behind glass".
        r.FillCircle({c.x, c.y + R * 0.05f}, R * 1.02f, Color{0.04f, 0.04f, 0.07f, kCoveredDim});
        r.StrokeCircle(c, R * 1.04f, R * 0.1f, WithAlpha(Color::White(), 0.7f));
    }

    const float flash = Clamp01(look.flash);
    if (flash > 0) {
        r.FillCircle({c.x, c.y + R * 0.05f}, R * 1.05f, WithAlpha(Color::White(), 0.75f * flash));
        r.StrokeCircle(c, R * (1.15f + 0.15f * flash), R * 0.14f, WithAlpha(Color::White(), 0.5f * flash));
    }
}

void DrawHole(Renderer& r, const HoleLook& look) {
    const float R = look.radius;
    if (R <= 0) return;
    const float u = Unit(r);
    const Vector2 c = look.center;

    if (look.type == ScrewType::Heart) {
        const Color rim = look.rimColor ? ScrewColorValue(*look.rimColor) : engine::Palette::ScrewPink;
        // A white edge keeps the rim readable on a box of the same colour.
        const float outer = R * 2.6f, edge = 2.2f * u;
        // Three hearts are stacked from large to small, each leaving a band of the one below:
        // white edge, coloured rim, dark well. With R = 20 and u = 1 their widths are 52, 47.6 and
        // 34.4.
        Outline border, heart, well;
        HeartOutline(border, c, outer);
        HeartOutline(heart, c, outer - 2 * edge);
        HeartOutline(well, {c.x, c.y + 0.5f * u}, R * 1.72f);
        r.DrawPolygonShadow(border.Span(), SoftShadow({0, 2 * u}, 5 * u, 0.35f));
        r.FillPolygon(border.Span(), WithAlpha(Color::White(), 0.92f));
        r.FillPolygon(heart.Span(),
                      Fill::Linear({c.x, c.y - R}, {c.x, c.y + R}, Lighter(rim, 0.3f), Darker(rim, 0.12f)));
        r.FillPolygon(well.Span(), Fill::Linear({c.x, c.y - R}, {c.x, c.y + R}, kWellDark, kWellLight));
        r.FillEllipse({c.x - R * 0.62f, c.y - R * 0.62f}, {R * 0.16f, R * 0.1f}, WithAlpha(Color::White(), 0.6f));
        return;
    }

    // A lip that catches the light at the bottom, around a dark recessed well.
    r.FillCircle(c, R,
                 Fill::Linear({c.x, c.y - R}, {c.x, c.y + R}, WithAlpha(Color::Hex(0x1C1D4A), 0.55f),
                              WithAlpha(Color::Hex(0xB8C0FF), 0.55f)));
    // Smaller than the lip by 2.5 u, which is what leaves the lip visible as a ring.
    Well(r, c, R - 2.5f * u);
    r.StrokeCircle(c, R, 1.2f * u, WithAlpha(Color::White(), 0.16f));
}

void DrawClosedHole(Renderer& r, Vector2 center, float radius, bool adOffer) {
    if (radius <= 0) return;
    const float u = Unit(r);
    const Vector2 c = center;
    r.FillCircle(c, radius, WithAlpha(Color::Hex(0x1C1D4A), 0.35f));
    Well(r, c, radius - 2.5f * u, 0.45f);
    // A dashed ring says "not yet".
    constexpr int kDashes = 10;
    for (int i = 0; i < kDashes; ++i) {
        // Each dash takes 18 of its 36 degrees, so dashes and gaps are equally long.
        const float from = 360.0f / kDashes * static_cast<float>(i);
        r.StrokeArc(c, radius, 2 * u, from, from + 18.0f, WithAlpha(Color::White(), 0.35f), true);
    }
    // The corners of the mark's square lie 0.81 radii from the centre, inside the dashed ring.
    const float mark = radius * 1.15f;
    engine::Drawables::Draw(r, adOffer ? "play" : "lock", Rect::FromCenter(c, {mark, mark}));
}

// Draws the empty body only. Holes, and later DrawBoxLid, must be painted after it or the body
// would cover them.
void DrawBox(Renderer& r, const BoxLook& look) {
    const Rect& b = look.rect;
    if (b.Empty()) return;
    const float u = Unit(r);
    const Color col = ScrewColorValue(look.color);
    const float radius = std::min(b.width, b.height) * 0.22f;
    // The face is drawn shorter than the dark body by this much, so the body shows below it as a
    // front edge: 9 for a height of 100 at u = 1.
    const float edge = std::max(3 * u, b.height * 0.09f);

    r.DrawShadow(b, radius, SoftShadow({0, 5 * u}, 14 * u, 0.35f));
    r.FillRoundedRect(b, radius, Darker(col, 0.35f));
    const Rect face{b.x, b.y, b.width, b.height - edge};
    r.FillRoundedRect(face, radius, Fill::Vertical(face, Lighter(col, 0.18f), col));
    // The tray the holes sit in, a shade deeper than the body.
    const Rect tray = face.Expanded(-std::min(face.width, face.height) * 0.13f);
    r.FillRoundedRect(tray, radius * 0.6f, Fill::Vertical(tray, Darker(col, 0.22f), Darker(col, 0.1f)));
    r.StrokeRoundedRect(tray.Offset({0, 1.2f * u}), radius * 0.6f, 1.2f * u, WithAlpha(Lighter(col, 0.45f), 0.45f));
    r.FillRoundedRect(Rect{face.x + radius, face.y + 2 * u, face.width - 2 * radius, 2 * u}, u,
                      WithAlpha(Color::White(), 0.4f));
}

void DrawBoxLid(Renderer& r, const BoxLook& look) {
    const float t = Clamp01(look.lid);
    if (t <= 0 || look.rect.Empty()) return;
    const float u = Unit(r);
    const Color col = ScrewColorValue(look.color);
    const Rect& b = look.rect;
    // The lid drops in from above and settles over the whole box.
    const float ease = 1.0f - (1.0f - t) * (1.0f - t);
    // `ease` is quick at first and slow at the end: at t = 0.5 it is 0.75 and the lid hangs 0.2
    // box heights above its resting place.
    const Rect lid = b.Expanded(1.5f * u).Offset({0, -(1.0f - ease) * b.height * 0.8f});
    // Fully opaque from t = 0.25, while the lid is still 0.45 box heights up, so the fade is over
    // before it lands.
    const float alpha = Clamp01(t * 4.0f);
    // Scales a colour's own alpha instead of replacing it, so translucent parts stay translucent
    // relative to the solid ones during the fade.
    const auto A = [alpha](Color c) { return WithAlpha(c, c.a * alpha); };
    const float radius = std::min(lid.width, lid.height) * 0.22f;
    const float edge = std::max(3 * u, lid.height * 0.1f);

    // A carry handle standing above the lid, like a toolbox's.
    const float hw = std::min(lid.width * 0.36f, lid.height * 1.2f), hh = lid.height * 0.3f;
    // The top 35 % of this rectangle stands above the lid. The rest is hidden by the lid's body,
    // which is why the handle is drawn first.
    const Rect handle = Rect::FromCenter({lid.Center().x, lid.y + hh * 0.15f}, {hw, hh});
    r.StrokeRoundedRect(handle.Offset({0, 1.5f * u}), hh * 0.45f, hh * 0.32f, A(Darker(col, 0.45f)));
    r.StrokeRoundedRect(handle, hh * 0.45f, hh * 0.32f, A(Lighter(col, 0.15f)));

    // The shadow falls 9 u below a lid at its highest and 3 u below a settled one, which suggests
    // the shrinking gap.
    r.DrawShadow(lid, radius, SoftShadow({0, (3 + 6 * (1 - ease)) * u}, 12 * u, 0.35f * alpha));
    r.FillRoundedRect(lid, radius, A(Darker(col, 0.38f)));
    const Rect face{lid.x, lid.y, lid.width, lid.height - edge};
    r.FillRoundedRect(face, radius, Fill::Vertical(face, A(Lighter(col, 0.26f)), A(col)));
    // The seam where lid meets box, a raised panel, and a tick: this one is done.
    r.FillRect(Rect{face.x + radius * 0.4f, face.Bottom() - face.height * 0.2f, face.width - radius * 0.8f, 2 * u},
               A(Darker(col, 0.2f)));
    const Rect panel = Rect{face.x, face.y, face.width, face.height * 0.8f}.Expanded(-face.height * 0.14f);
    r.FillRoundedRect(panel, radius * 0.5f, A(WithAlpha(Lighter(col, 0.3f), 0.5f)));
    r.StrokeRoundedRect(panel, radius * 0.5f, 1.2f * u, A(WithAlpha(Color::White(), 0.35f)));
    const Vector2 m = panel.Center();
    const float k = std::min(panel.height * 0.36f, panel.width * 0.2f);
    const Vector2 tick[3] = {{m.x - k * 0.9f, m.y}, {m.x - k * 0.25f, m.y + k * 0.6f}, {m.x + k, m.y - k * 0.65f}};
    const float w = k * 0.42f;
    // The dark copy, 2 u lower, is finished before the white one starts; pairing them stroke by
    // stroke would lay shadow over the white elbow.
    for (const auto& [offset, ink] :
         {std::pair{Vector2{0, 2 * u}, A(Darker(col, 0.35f))}, std::pair{Vector2{}, A(Color::White())}}) {
        r.DrawLine(tick[0] + offset, tick[1] + offset, w, ink);
        r.DrawLine(tick[1] + offset, tick[2] + offset, w, ink);
    }
    r.FillRoundedRect(Rect{face.x + radius, face.y + 2 * u, face.width - 2 * radius, 2 * u}, u,
                      A(WithAlpha(Color::White(), 0.45f)));
}

void DrawConveyor(Renderer& r, const Rect& strip) { DrawConveyor(r, strip, 0.0f); }

void DrawConveyor(Renderer& r, const Rect& strip, float scroll) {
    if (strip.Empty()) return;
    const float u = Unit(r);
    const float radius = std::min(strip.height * 0.5f, 14 * u);
    r.DrawShadow(strip, radius, SoftShadow({0, 3 * u}, 10 * u, 0.3f));
    r.FillRoundedRect(strip, radius, Fill::Vertical(strip, Color::Hex(0x2A2A66), Color::Hex(0x1E1D4E)));
    // Belt ribs, moving with the belt.
    const Rect belt = strip.Expanded(-std::max(2 * u, strip.height * 0.14f));
    if (!belt.Empty()) {
        r.FillRoundedRect(belt, std::min(radius, belt.height * 0.5f), Color::Hex(0x33337A));
        // Ribs are drawn past both ends of the belt and trimmed here. The clip must be popped
        // before the strip's outline, which lies outside the belt.
        r.PushClip(belt);
        const float pitch = std::max(8 * u, belt.height * 0.6f);
        // fmod keeps the sign of its input, so the second pass brings a negative scroll into
        // range: with a pitch of 20, -5 becomes 15. Ribs repeat every pitch, so the wrap does not
        // show.
        float x = belt.x - pitch + std::fmod(std::fmod(scroll, pitch) + pitch, pitch);
        for (; x < belt.Right() + pitch; x += pitch)
            r.DrawLine({x, belt.y + belt.height * 0.22f},
                       {x - belt.height * 0.25f, belt.Bottom() - belt.height * 0.22f},
                       std::max(1.5f * u, pitch * 0.16f), WithAlpha(Color::Hex(0x4A4A9A), 0.9f));
        r.PopClip();
    }
    r.StrokeRoundedRect(strip, radius, 1.2f * u, WithAlpha(Color::White(), 0.12f));
}

// The two rectangles are independent: an empty one just leaves out its part.
void DrawBoard(Renderer& r, const Rect& board, const Rect& tray) {
    const float u = Unit(r);
    if (!board.Empty()) {
        // Subtle, so the background still reads through: a faint frosted panel with a fine rim.
        const float radius = engine::Palette::PanelRadius * u;
        r.DrawShadow(board, radius, SoftShadow({0, 6 * u}, 22 * u, 0.18f));
        r.FillRoundedRect(
            board, radius,
            Fill::Vertical(board, WithAlpha(Color::Hex(0xB9B8FF), 0.13f), WithAlpha(Color::Hex(0x8C86F0), 0.08f)));
        r.StrokeRoundedRect(board, radius, 1.5f * u, WithAlpha(Color::White(), 0.16f));
    }
    if (!tray.Empty()) {
        const float radius = std::min(tray.height * 0.5f, 26 * u);
        const float edge = 4 * u;
        r.DrawShadow(tray, radius, SoftShadow({0, 6 * u}, 16 * u, 0.35f));
        r.FillRoundedRect(tray, radius, Color::Hex(0x24235E));
        const Rect face{tray.x, tray.y, tray.width, tray.height - edge};
        r.FillRoundedRect(face, radius, Fill::Vertical(face, Color::Hex(0x4A48A8), Color::Hex(0x3B3A92)));
        // The radius shrinks along with the inset so the line stays parallel to the corners, and
        // stops at zero for a very thin tray.
        r.StrokeRoundedRect(face.Expanded(-1.5f * u), std::max(0.0f, radius - 1.5f * u), 1.5f * u,
                            WithAlpha(Color::White(), 0.14f));
    }
}

void DrawHammer(Renderer& r, Vector2 head, float size, float degrees) {
    if (size <= 0) return;
    const float s = size;
    // Everything up to PopTransform is laid out for an upright hammer and turned as one. The size
    // check returns before this push, so push and pop stay paired.
    r.PushTransform(engine::Affine2::Rotate(degrees, head));
    // The handle hangs below the head; `head` is the centre of the striking head.
    const Rect handle = Rect::FromCenter({head.x, head.y + s * 0.62f}, {s * 0.2f, s * 1.05f});
    const Rect grip{handle.x - s * 0.015f, handle.Bottom() - s * 0.34f, handle.width + s * 0.03f, s * 0.34f};
    // Reaches 0.21 s below the centre and is drawn after the handle, hiding the handle's top end
    // at 0.095 s.
    const Rect block = Rect::FromCenter(head, {s * 0.95f, s * 0.42f});
    r.DrawShadow(handle, handle.width * 0.5f, SoftShadow({s * 0.05f, s * 0.08f}, s * 0.14f, 0.32f));
    r.DrawShadow(block, s * 0.1f, SoftShadow({s * 0.05f, s * 0.08f}, s * 0.16f, 0.32f));
    r.FillRoundedRect(handle, handle.width * 0.45f,
                      Fill::Horizontal(handle, Color::Hex(0xE2AC70), Color::Hex(0x9A6B46)));
    r.FillRoundedRect(grip, grip.width * 0.45f, Fill::Horizontal(grip, Color::Hex(0xFF6A5E), Color::Hex(0xC92F2C)));
    for (int i = 1; i <= 2; ++i)
        r.FillRect(Rect{grip.x, grip.y + grip.height * 0.3f * static_cast<float>(i), grip.width, s * 0.02f},
                   WithAlpha(Color::Hex(0x8E1F1F), 0.5f));
    r.FillRoundedRect(block.Offset({0, s * 0.05f}), s * 0.1f, Color::Hex(0x4F5A70));
    r.FillRoundedRect(block, s * 0.1f, Fill::Vertical(block, Color::Hex(0xEEF2FA), Color::Hex(0x9AA6BD)));
    const Rect capL{block.x, block.y, s * 0.12f, block.height},
        capR{block.Right() - s * 0.12f, block.y, s * 0.12f, block.height};
    r.FillRoundedRect(capL, s * 0.06f, Fill::Vertical(capL, Color::Hex(0xA9B4C9), Color::Hex(0x6F7A92)));
    r.FillRoundedRect(capR, s * 0.06f, Fill::Vertical(capR, Color::Hex(0xA9B4C9), Color::Hex(0x6F7A92)));
    r.FillRoundedRect(Rect{block.x + s * 0.2f, block.y + s * 0.05f, block.width - s * 0.4f, s * 0.05f}, s * 0.025f,
                      WithAlpha(Color::White(), 0.8f));
    r.PopTransform();
}

void DrawShard(Renderer& r, std::span<const Vector2> outline, Color color, float fade) {
    const float f = Clamp01(fade);
    // The minimum of three points also covers the reads of outline[0] and outline[1] below.
    if (outline.size() < 3 || f <= 0) return;
    const float u = Unit(r);
    r.FillPolygon(outline, WithAlpha(Lighter(color, 0.1f), kPlateOpacity * f));
    r.StrokePolyline(outline, 1.5f * u, WithAlpha(Lighter(color, 0.6f), 0.85f * f), true);
    // A glint along the first edge, pulled a little inside.
    const Vector2 mid = Centroid(outline);
    // Each end moves a quarter of the way to the centroid, giving a parallel line of three
    // quarters the length: (0,0) and (40,0) with a centroid of (20,20) become (5,5) and (35,5).
    const Vector2 a = outline[0] + (mid - outline[0]) * 0.25f, b = outline[1] + (mid - outline[1]) * 0.25f;
    r.DrawLine(a, b, 1.5f * u, WithAlpha(Color::White(), 0.6f * f));
}

void DrawImpact(Renderer& r, Vector2 center, float size, float t) {
    if (size <= 0 || t < 0 || t > 1) return;
    // Distances follow this cubic ease-out while thickness and opacity follow the linear `left`:
    // at t = 0.5 `out` is already 0.875 and `left` is 0.5.
    const float out = 1.0f - (1.0f - t) * (1.0f - t) * (1.0f - t);
    const float left = 1.0f - t;
    const Color warm = Color::Hex(0xFFE27A);
    if (t < 0.35f) {
        // Falls from 1 to 0 over the first 35 % of the burst, so the flash has faded out by the
        // time its branch stops running.
        const float k = 1.0f - t / 0.35f;
        r.FillCircle(center, size * 0.5f,
                     Fill::Radial(center, size * 0.5f, WithAlpha(warm, 0.7f * k), WithAlpha(warm, 0)));
        r.FillCircle(center, size * (0.16f + 0.2f * t), WithAlpha(Color::White(), k));
    }
    // The ring grows from 0.2 to 1.0 of `size`. The added pixel keeps it visible as it thins; its
    // alpha is what brings it to nothing.
    r.StrokeCircle(center, size * (0.2f + 0.8f * out), size * 0.08f * left + 1.0f,
                   WithAlpha(Color::White(), 0.8f * left));
    constexpr int kRays = 8;
    for (int i = 0; i < kRays; ++i) {
        const float a = (360.0f / kRays * static_cast<float>(i) + 22.5f) * engine::Mathf::Deg2Rad;
        const Vector2 d{std::cos(a), std::sin(a)};
        // Inner ends travel from 0.3 to 0.9 of `size` and outer ends from 0.65 to 1.0, so a ray
        // shortens from 0.35 to 0.1 as it flies out.
        const float r0 = size * (0.3f + 0.6f * out), r1 = size * (0.45f + 0.55f * out) + size * 0.2f * left;
        r.DrawLine(center + d * r0, center + d * r1, size * 0.07f * left + 1.0f,
                   WithAlpha(i % 2 ? warm : Color::White(), left));
    }
    // Sparkles thrown out between the rays.
    constexpr int kSparks = 6;
    for (int i = 0; i < kSparks; ++i) {
        const float a = (360.0f / kSparks * static_cast<float>(i) + 8.0f) * engine::Mathf::Deg2Rad;
        // Sparkles end at 1.2 of `size`, outside the ring, so the burst paints beyond `size` from
        // the centre.
        const Vector2 p = center + Vector2{std::cos(a), std::sin(a)} * (size * (0.35f + 0.85f * out));
        r.FillCircle(p, size * 0.05f * left + 0.5f, WithAlpha(warm, 0.9f * left));
    }
}

}  // namespace glasspin::board_art
