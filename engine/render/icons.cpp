/*
 * Paints the built-in icons and the stretching interface pieces with renderer calls, and lists
 * them by name in one table. Square icons go through a Pen, which turns unit coordinates into
 * pixels and applies the tint; irregular shapes are first collected in an Outline, already in
 * pixels. Later calls cover earlier ones, so the order inside a drawing matters: commonly shadow,
 * darker lower copy, lit face, then highlights. The panel, header and buttons skip the Pen and
 * size themselves from the target rect. A drawing that pushes a transform pops it before it
 * returns.
 */
#include "engine/render/icons.hpp"

#include <array>
#include <cmath>

#include "engine/render/geometry.hpp"
#include "engine/render/palette.hpp"
#include "engine/render/renderer.hpp"

namespace engine {
namespace {

using Palette::Darker;
using Palette::Lighter;
using Palette::WithAlpha;

// Icons are drawn in a unit square (u right, v down) fitted and centred in the target rect.
struct Pen {
    // Held by reference, so a Pen must not outlive the renderer; the icons build one on the stack
    // for each call.
    Renderer& r;
    Rect box;
    float s;
    Color tint;

    Pen(Renderer& renderer, const Rect& rect, Color t) : r(renderer), tint(t) {
        // The shorter side sets the scale. A 200 by 100 rect gives s = 100 and a box that starts
        // 50 pixels in from the left, so the icon is not stretched.
        s = std::min(rect.width, rect.height);
        box = Rect::FromCenter(rect.Center(), {s, s});
    }
    // Maps unit coordinates to pixels. Lengths have no origin and go through L instead; mixing the
    // two would add the box position to a radius.
    Vector2 P(float u, float v) const { return {box.x + u * s, box.y + v * s}; }
    float L(float k) const { return k * s; }
    Rect R(float u0, float v0, float u1, float v1) const { return Rect::MinMax(P(u0, v0), P(u1, v1)); }
    // Circle, Ring, Box and Line pass their fill on untouched, so a plain colour has to go through
    // here first or it ignores the tint. V, Soft and Gloss apply it themselves.
    Color C(Color c) const { return Palette::Multiply(c, tint); }
    // The gradient is tied to heights in the icon, not to the shape being filled, so two shapes
    // given the same v0 and v1 match in colour where they meet.
    Fill V(float v0, float v1, Color top, Color bottom) const {
        return Fill::Linear(P(0, v0), P(0, v1), C(top), C(bottom));
    }
    // Blur and drop are fractions of the icon side, so the shadow grows with it: at 100 pixels the
    // defaults give a blur of 10 and a drop of 4.5.
    Shadow Soft(float alpha = 0.30f, float blur = 0.10f, float drop = 0.045f) const {
        Shadow sh;
        sh.offset = {0, L(drop)};
        sh.blur = L(blur);
        sh.color = C(Color{0.07f, 0.05f, 0.2f, alpha});
        return sh;
    }

    void Circle(float u, float v, float rad, const Fill& f) const { r.FillCircle(P(u, v), L(rad), f); }
    void Ring(float u, float v, float rad, float thick, const Fill& f) const {
        r.StrokeCircle(P(u, v), L(rad), L(thick), f);
    }
    void Box(float u0, float v0, float u1, float v1, float rad, const Fill& f) const {
        r.FillRoundedRect(R(u0, v0, u1, v1), L(rad), f);
    }
    void Line(float u0, float v0, float u1, float v1, float thick, const Fill& f) const {
        r.DrawLine(P(u0, v0), P(u1, v1), L(thick), f);
    }
    // A glossy streak along the top-left of a round shape.
    void Gloss(float u, float v, float rad, float thick = 0.035f, float alpha = 0.55f) const {
        // With y down, 180 degrees is left and 270 is up, so 200 to 250 lies on the upper left.
        r.StrokeArc(P(u, v), L(rad), L(thick), 200.0f, 250.0f, Fill(C(WithAlpha(Color::White(), alpha))), true);
    }
};

// Fixed-size outline storage so drawing an icon allocates nothing.
struct Outline {
    // Room for 192 points; the largest outline built here is the heart with 72. Just the first n
    // entries are meaningful.
    std::array<Vector2, 192> p;
    int n = 0;
    void Add(Vector2 v) {
        // Points beyond the capacity are dropped without notice, so a new shape with more detail
        // needs a larger array.
        if (n < static_cast<int>(p.size())) p[n++] = v;
    }
    // Yields segs + 1 points, both ends included, and needs segs of at least 1. If to is below
    // from, the arc runs counterclockwise, which the ticket uses to cut its notches inward.
    void Arc(Vector2 c, float rad, float from, float to, int segs) {
        for (int k = 0; k <= segs; ++k) {
            float a = (from + (to - from) * static_cast<float>(k) / static_cast<float>(segs)) * Mathf::Deg2Rad;
            Add({c.x + std::cos(a) * rad, c.y + std::sin(a) * rad});
        }
    }
    // Unlike Geometry::EllipsePath this includes the end angle, so a full sweep from 0 to 360 puts
    // its last point on its first.
    void Ellipse(Vector2 c, Vector2 radii, float from, float to, int segs) {
        for (int k = 0; k <= segs; ++k) {
            float a = (from + (to - from) * static_cast<float>(k) / static_cast<float>(segs)) * Mathf::Deg2Rad;
            Add({c.x + std::cos(a) * radii.x, c.y + std::sin(a) * radii.y});
        }
    }
    void Rotate(Vector2 pivot, float degrees) {
        for (int i = 0; i < n; ++i) p[i] = Geometry::Rotate(p[i], pivot, degrees);
    }
    // A view into this object's own array: use it while the Outline is alive, and take a new one
    // after adding points.
    std::span<const Vector2> Span() const { return {p.data(), static_cast<std::size_t>(n)}; }
};

// Alternates tips and inner corners at steps of 180 / points degrees. With 5 points and -90 the
// first tip points straight up, the next inner corner is at -54, and 10 points result. The centre
// and radii are in pixels, from P and L.
void Star(Outline& o, Vector2 c, float outer, float inner, int points = 5, float rotation = -90.0f) {
    for (int k = 0; k < points * 2; ++k) {
        float a = (rotation + 180.0f * static_cast<float>(k) / static_cast<float>(points)) * Mathf::Deg2Rad;
        float rad = (k % 2 == 0) ? outer : inner;
        o.Add({c.x + std::cos(a) * rad, c.y + std::sin(a) * rad});
    }
}

// A rounded polygon: each corner replaced by a small arc, for soft triangles.
void RoundedTriangle(Outline& o, Vector2 a, Vector2 b, Vector2 c, float rad) {
    // Each corner is handled with its two neighbours. The three points must be distinct, because
    // the directions below divide by the distances between them.
    const Vector2 pts[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        Vector2 prev = pts[(i + 2) % 3], cur = pts[i], next = pts[(i + 1) % 3];
        Vector2 d0 = (prev - cur) / (prev - cur).Magnitude(), d1 = (next - cur) / (next - cur).Magnitude();
        // Half the inner angle at the corner, from the dot product of the two unit directions.
        // Rounding can push that product just past 1 or -1, where acos gives NaN, hence the clamp.
        float half = std::acos(Mathf::Clamp(d0.x * d1.x + d0.y * d1.y, -1.0f, 1.0f)) * 0.5f;
        // The distance from the corner at which a circle of radius rad touches both edges. For a
        // right angle half is 45 degrees, so a radius of 5 puts the centre 7.07 away along the
        // bisector.
        float dist = rad / std::sin(half);
        Vector2 bis = (d0 + d1) / (d0 + d1).Magnitude();
        Vector2 center = cur + bis * dist;
        float a0 = std::atan2(-d0.y, -d0.x) * Mathf::Rad2Deg, a1 = std::atan2(-d1.y, -d1.x) * Mathf::Rad2Deg;
        // Normal of each edge pointing away from the centre, turned the short way round.
        float from = a0 + 90.0f, to = a1 - 90.0f;
        // This is the normal at angle a0 + 90. If it leans along the bisector it points into the
        // triangle, and both ends of the arc are taken from the opposite side; this makes either
        // corner order work.
        Vector2 n0{d0.y, -d0.x};
        if (n0.x * bis.x + n0.y * bis.y > 0) {
            from = a0 - 90.0f;
            to = a1 + 90.0f;
        }
        while (to - from > 180.0f) to -= 360.0f;
        while (from - to > 180.0f) to += 360.0f;
        // The loops above have brought to within 180 degrees of from: 170 and -170 become 170 and
        // 190, so the arc spans 20 degrees rather than 340. Each corner adds 7 points, 21 for the
        // triangle.
        o.Arc(center, rad, from, to, 6);
    }
}

// ---- icons ----

void Coin(Renderer& r, const Rect& rect, Color tint) {
    Pen p(r, rect, tint);
    r.DrawCircleShadow(p.P(0.5f, 0.5f), p.L(0.42f), p.Soft());
    // Sits 0.03 lower than the face drawn next, so just a crescent of it shows below and reads as
    // the coin's thickness.
    p.Circle(0.5f, 0.53f, 0.42f, p.C(Color::Hex(0xC77A0A)));
    p.Circle(0.5f, 0.5f, 0.42f, p.V(0.08f, 0.92f, Color::Hex(0xFFD84D), Color::Hex(0xF0A81C)));
    p.Circle(0.5f, 0.5f, 0.32f, p.V(0.18f, 0.82f, Color::Hex(0xFFE98A), Color::Hex(0xF7BC2E)));
    p.Ring(0.5f, 0.5f, 0.32f, 0.035f, p.C(Color::Hex(0xE39A17)));
    Outline star;
    Star(star, p.P(0.5f, 0.515f), p.L(0.17f), p.L(0.075f));
    Outline starShade;
    Star(starShade, p.P(0.5f, 0.535f), p.L(0.17f), p.L(0.075f));
    // The lower, darker star has to come first, or it would cover the bright one instead of edging
    // it.
    r.FillPolygon(starShade.Span(), p.C(Color::Hex(0xD98B0E)));
    r.FillPolygon(star.Span(), p.V(0.34f, 0.68f, Color::Hex(0xFFF6C8), Color::Hex(0xFFD54A)));
    p.Gloss(0.5f, 0.5f, 0.37f, 0.035f, 0.7f);
}

void Heart(Renderer& r, const Rect& rect, Color tint) {
    Pen p(r, rect, tint);
    Outline o;
    // The classic heart curve, fitted to the box: 16 sin^3 t, 13 cos t - 5 cos 2t - 2 cos 3t - cos 4t.
    constexpr int kPoints = 72;
    // Stops before a full turn, so the first point is not repeated. At k = 0 the curve gives y =
    // 5, the notch at v = 0.35; at k = 36 it gives y = -17, the tip at v = 0.87.
    for (int k = 0; k < kPoints; ++k) {
        float t = 2.0f * Mathf::PI * static_cast<float>(k) / kPoints;
        // With a whole exponent, pow keeps the sign of a negative sine, which produces the left
        // half of the heart.
        float x = 16.0f * std::pow(std::sin(t), 3.0f);
        float y = 13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t);
        // x runs from -16 to 16, so u covers 0.08 to 0.92. y is subtracted because the curve's y
        // points up while v points down.
        o.Add(p.P(0.5f + x / 16.0f * 0.42f, 0.47f - y / 17.0f * 0.40f));
    }
    r.DrawPolygonShadow(o.Span(), p.Soft());
    // The darker lower edge is a gradient here: a shifted copy would poke out under the tip.
    r.FillPolygon(o.Span(), p.V(0.12f, 0.9f, Color::Hex(0xFF7088), Color::Hex(0xD92B45)));
    r.StrokePolyline(o.Span(), p.L(0.02f), p.C(WithAlpha(Color::Hex(0xB81F36), 0.5f)), true);
    r.FillEllipse(p.P(0.31f, 0.3f), {p.L(0.075f), p.L(0.05f)}, p.C(WithAlpha(Color::White(), 0.75f)));
    p.Circle(0.42f, 0.25f, 0.025f, p.C(WithAlpha(Color::White(), 0.6f)));
}

void Ticket(Renderer& r, const Rect& rect, Color tint) {
    Pen p(r, rect, tint);
    const Vector2 c = p.P(0.5f, 0.5f);
    const float x0 = 0.1f, x1 = 0.9f, y0 = 0.28f, y1 = 0.72f, cr = 0.06f, nr = 0.075f;
    Outline o;
    // Clockwise: top edge, right notch, bottom edge, left notch.
    o.Arc(p.P(x0 + cr, y0 + cr), p.L(cr), 180, 270, 6);
    o.Arc(p.P(x1 - cr, y0 + cr), p.L(cr), 270, 360, 6);
    // Runs from up (270) through left (180) to down (90), so the arc bites into the ticket. The
    // left notch below runs from 90 through 0 to -90 for the same reason.
    o.Arc(p.P(x1, 0.5f), p.L(nr), 270, 90, 10);
    o.Arc(p.P(x1 - cr, y1 - cr), p.L(cr), 0, 90, 6);
    o.Arc(p.P(x0 + cr, y1 - cr), p.L(cr), 90, 180, 6);
    o.Arc(p.P(x0, 0.5f), p.L(nr), 90, -90, 10);
    // The outline's points are turned here directly, so that the shadow and the shifted copy below
    // are offset straight down on screen rather than along the tilted ticket.
    o.Rotate(c, -14.0f);
    r.DrawPolygonShadow(o.Span(), p.Soft());
    Outline shade = o;
    for (int i = 0; i < shade.n; ++i) shade.p[i] += Vector2{0, p.L(0.03f)};
    r.FillPolygon(shade.Span(), p.C(Color::Hex(0xD8602A)));
    r.FillPolygon(o.Span(), p.V(0.22f, 0.78f, Color::Hex(0xFFB84D), Color::Hex(0xFF8A3D)));
    // Uses the angle and pivot the outline was turned by, so the details drawn in upright
    // coordinates land in place on the tilted ticket.
    r.PushTransform(Affine2::Rotate(-14.0f, c));
    // Perforation and a star on the stub.
    for (int k = 0; k < 5; ++k) {
        // Five dashes start at v 0.33 to 0.65 in steps of 0.08. Each is 0.045 high, so the last
        // ends at 0.695, inside the lower edge at 0.72.
        float v = 0.33f + 0.08f * static_cast<float>(k);
        p.Box(0.655f, v, 0.685f, v + 0.045f, 0.015f, p.C(WithAlpha(Color::Hex(0xFFF1D6), 0.9f)));
    }
    Outline star;
    Star(star, p.P(0.39f, 0.51f), p.L(0.14f), p.L(0.062f));
    r.FillPolygon(star.Span(), p.C(Color::Hex(0xFFF4DC)));
    p.Box(0.17f, 0.33f, 0.6f, 0.36f, 0.015f, p.C(WithAlpha(Color::White(), 0.35f)));
    // Balances the push above; left out, whatever is drawn next would be tilted as well.
    r.PopTransform();
}

void ExtraHole(Renderer& r, const Rect& rect, Color tint) {
    Pen p(r, rect, tint);
    // The plate stops at u 0.84 and starts at v 0.14, which lets the badge stick out past its
    // upper right corner: the badge reaches u 0.92 and v 0.09.
    const Rect plate = p.R(0.1f, 0.14f, 0.84f, 0.88f);
    r.DrawShadow(plate, p.L(0.16f), p.Soft());
    r.FillRoundedRect(plate.Offset({0, p.L(0.035f)}), p.L(0.16f), p.C(Color::Hex(0x5C79B8)));
    r.FillRoundedRect(plate, p.L(0.16f), p.V(0.14f, 0.88f, Color::Hex(0xB9D2FF), Color::Hex(0x86A6E8)));
    r.StrokeRoundedRect(plate, p.L(0.16f), p.L(0.03f), p.C(WithAlpha(Color::White(), 0.55f)));
    // The hole: a dark well with a lighter lip.
    p.Circle(0.47f, 0.53f, 0.17f, p.C(Color::Hex(0xE4EEFF)));
    // Smaller than the light disc beneath it by 0.035, and that difference is the visible lip.
    p.Circle(0.47f, 0.53f, 0.135f, p.V(0.4f, 0.66f, Color::Hex(0x1E1F4F), Color::Hex(0x3A3A7A)));
    p.Circle(0.16f, 0.24f, 0.025f, p.C(WithAlpha(Color::White(), 0.8f)));
    // A green plus badge.
    r.DrawCircleShadow(p.P(0.77f, 0.24f), p.L(0.15f), p.Soft(0.3f, 0.06f, 0.02f));
    p.Circle(0.77f, 0.26f, 0.15f, p.C(Palette::ButtonGreenEdge));
    p.Circle(0.77f, 0.24f, 0.15f, p.V(0.09f, 0.39f, Color::Hex(0x5EDB86), Palette::ButtonGreen));
    // The two strokes are each 0.14 long and cross at (0.77, 0.24), the badge's centre, so moving
    // the badge means moving these too.
    p.Line(0.77f, 0.17f, 0.77f, 0.31f, 0.055f, p.C(Color::White()));
    p.Line(0.70f, 0.24f, 0.84f, 0.24f, 0.055f, p.C(Color::White()));
}

void Hammer(Renderer& r, const Rect& rect, Color tint) {
    Pen p(r, rect, tint);
    const Vector2 c = p.P(0.5f, 0.5f);
    // The hammer is described upright and tilted as a whole; the shadows are drawn inside the
    // transform too, so they follow the tilt.
    r.PushTransform(Affine2::Rotate(-38.0f, c));
    // Soft shadows first, so neither piece darkens the other.
    r.DrawShadow(p.R(0.44f, 0.3f, 0.56f, 0.92f), p.L(0.06f), p.Soft());
    r.DrawShadow(p.R(0.2f, 0.12f, 0.8f, 0.36f), p.L(0.07f), p.Soft());
    // Shaded across the handle instead of down it, which V cannot do. Both gradient points share
    // the same v, so its value of 0 has no effect.
    p.Box(0.44f, 0.32f, 0.56f, 0.92f, 0.06f, Fill::Linear(p.P(0.44f, 0), p.P(0.56f, 0), p.C(Color::Hex(0xD9A066)),
                                                         p.C(Color::Hex(0x9A6B46))));
    p.Box(0.44f, 0.76f, 0.56f, 0.92f, 0.06f, p.C(Color::Hex(0xE8423F)));
    // The darker head lies 0.03 lower than the lit one drawn next and shows as its lower edge.
    p.Box(0.2f, 0.15f, 0.8f, 0.38f, 0.07f, p.C(Color::Hex(0x5F6B82)));
    p.Box(0.2f, 0.12f, 0.8f, 0.35f, 0.07f, p.V(0.12f, 0.35f, Color::Hex(0xE3E9F3), Color::Hex(0x9AA6BD)));
    p.Box(0.2f, 0.12f, 0.3f, 0.35f, 0.05f, p.C(Color::Hex(0x7D889E)));
    p.Box(0.7f, 0.12f, 0.8f, 0.35f, 0.05f, p.C(Color::Hex(0x7D889E)));
    p.Box(0.33f, 0.15f, 0.66f, 0.19f, 0.02f, p.C(WithAlpha(Color::White(), 0.7f)));
    r.PopTransform();
}

// U and W map 0..1 inside the toolbox to the icon's unit square: with u = 0.3 and k = 0.62, U(0.5)
// is 0.61. The Pen scales by the icon side alone, so radii, thicknesses and shadow sizes are
// multiplied by k here.
void Toolbox(const Pen& p, float u, float v, float k, Color body) {
    // One toolbox in a k-sized square at (u, v).
    auto U = [&](float x) { return u + x * k; };
    auto W = [&](float y) { return v + y * k; };
    Renderer& r = p.r;
    r.DrawShadow(p.R(U(0.05f), W(0.3f), U(0.95f), W(0.95f)), p.L(0.1f * k), p.Soft(0.3f, 0.1f * k, 0.04f * k));
    // The upper half of a ring. Its ends at 0.32 lie below the body's top at 0.3, and the body
    // drawn next covers them.
    r.StrokeArc(p.P(U(0.5f), W(0.32f)), p.L(0.2f * k), p.L(0.08f * k), 180, 360, p.C(Color::Hex(0x4A4F66)));
    p.Box(U(0.05f), W(0.34f), U(0.95f), W(0.95f), 0.1f * k, p.C(Darker(body, 0.3f)));
    p.Box(U(0.05f), W(0.3f), U(0.95f), W(0.9f), 0.1f * k, p.V(W(0.3f), W(0.9f), Lighter(body, 0.15f), body));
    p.Box(U(0.05f), W(0.3f), U(0.95f), W(0.48f), 0.1f * k, p.C(Darker(body, 0.18f)));
    p.Box(U(0.4f), W(0.42f), U(0.6f), W(0.58f), 0.04f * k, p.V(W(0.42f), W(0.58f), Color::Hex(0xFFE27A),
                                                              Color::Hex(0xF2A524)));
    p.Box(U(0.12f), W(0.55f), U(0.3f), W(0.58f), 0.015f * k, p.C(WithAlpha(Color::White(), 0.45f)));
}

void DoubleToolbox(Renderer& r, const Rect& rect, Color tint) {
    Pen p(r, rect, tint);
    // The blue box goes first so that the red one, lower and further left, overlaps it and appears
    // in front.
    Toolbox(p, 0.3f, 0.02f, 0.62f, Palette::ScrewBlue);
    Toolbox(p, 0.06f, 0.3f, 0.66f, Palette::ScrewRed);
    // A plus badge marks the second box as the extra one.
    r.DrawCircleShadow(p.P(0.82f, 0.74f), p.L(0.12f), p.Soft(0.3f, 0.05f, 0.02f));
    p.Circle(0.82f, 0.74f, 0.12f, p.V(0.62f, 0.86f, Color::Hex(0xFFE27A), Color::Hex(0xF6B62A)));
    p.Line(0.77f, 0.74f, 0.87f, 0.74f, 0.045f, p.C(Color::White()));
    p.Line(0.82f, 0.69f, 0.82f, 0.79f, 0.045f, p.C(Color::White()));
}

void Magnet(Renderer& r, const Rect& rect, Color tint) {
    Pen p(r, rect, tint);
    const Vector2 c = p.P(0.5f, 0.5f);
    r.PushTransform(Affine2::Rotate(20.0f, c));
    // rad is the middle line of the U and th its thickness, so the outer edge lies at 0.22 + 0.085
    // = 0.305, the radius used for the shadow.
    const float cx = 0.5f, cy = 0.5f, rad = 0.22f, th = 0.17f;
    r.DrawCircleShadow(p.P(cx, cy + 0.05f), p.L(rad + th * 0.5f), p.Soft(0.22f));
    // Bottom half of the U, then the legs and their silver tips.
    r.StrokeArc(p.P(cx, cy + 0.025f), p.L(rad), p.L(th), 0, 180, p.C(Color::Hex(0xA8202A)));
    r.StrokeArc(p.P(cx, cy), p.L(rad), p.L(th), 0, 180, p.V(0.5f, 0.8f, Color::Hex(0xFF5A5A), Color::Hex(0xE8423F)));
    for (float side : {-1.0f, 1.0f}) {
        // The legs are centred at u 0.28 and 0.72, on the ends of the arc, and are as wide as its
        // stroke so the outline runs on without a step.
        float u = cx + side * rad;
        // Reaches 0.01 past the arc's centre line so that the two pieces overlap and leave no
        // seam.
        p.Box(u - th * 0.5f, 0.2f, u + th * 0.5f, cy + 0.01f, 0.02f, p.C(Color::Hex(0xFF5A5A)));
        p.Box(u - th * 0.5f, 0.12f, u + th * 0.5f, 0.27f, 0.035f, p.V(0.12f, 0.27f, Color::Hex(0xF1F4FA), Color::Hex(0xA7B2C6)));
    }
    r.StrokeArc(p.P(cx, cy), p.L(rad + 0.04f), p.L(0.03f), 120, 160, p.C(WithAlpha(Color::White(), 0.5f)), true);
    // Popped before the sparks, whose coordinates are meant for the upright icon.
    r.PopTransform();
    // Sparks of pull.
    const Color spark = p.C(Color::Hex(0xFFE27A));
    p.Line(0.08f, 0.2f, 0.14f, 0.27f, 0.035f, spark);
    p.Line(0.06f, 0.38f, 0.14f, 0.38f, 0.035f, spark);
    p.Line(0.2f, 0.06f, 0.24f, 0.14f, 0.035f, spark);
}

void FreezeTime(Renderer& r, const Rect& rect, Color tint) {
    Pen p(r, rect, tint);
    // The centre sits below the middle to leave room above for the crown, which begins at v 0.08.
    const float cx = 0.5f, cy = 0.55f, rad = 0.36f;
    r.DrawCircleShadow(p.P(cx, cy), p.L(rad), p.Soft());
    p.Box(0.43f, 0.08f, 0.57f, 0.18f, 0.03f, p.C(Color::Hex(0x1E9DB0)));
    p.Box(0.47f, 0.15f, 0.53f, 0.22f, 0.01f, p.C(Color::Hex(0x1E9DB0)));
    p.Line(0.8f, 0.22f, 0.74f, 0.28f, 0.07f, p.C(Color::Hex(0x1E9DB0)));
    p.Circle(cx, cy + 0.03f, rad, p.C(Color::Hex(0x178A9C)));
    p.Circle(cx, cy, rad, p.V(cy - rad, cy + rad, Color::Hex(0x6EE3F0), Palette::ScrewCyan));
    // The dial's radius is about 0.28, leaving a coloured ring of about 0.08 around it. The
    // gradient still spans the whole watch, so the dial shows just its middle part.
    p.Circle(cx, cy, rad * 0.78f, p.V(cy - rad, cy + rad, Color::Hex(0xF4FDFF), Color::Hex(0xCDEFF7)));
    // A snowflake on the dial.
    const Color ice = p.C(Color::Hex(0x2BA8D6));
    for (int k = 0; k < 6; ++k) {
        // Six arms 60 degrees apart, starting at 90, which points down; the fourth, at 270,
        // therefore points up.
        float a = (90.0f + 60.0f * static_cast<float>(k)) * Mathf::Deg2Rad;
        float ca = std::cos(a), sa = std::sin(a);
        float len = 0.2f;
        p.Line(cx, cy, cx + ca * len, cy + sa * len, 0.035f, ice);
        for (float side : {-1.0f, 1.0f}) {
            // Two twigs leave each arm 0.75 radians, about 43 degrees, to either side. They start
            // at 62 percent of its length, 0.124 from the centre.
            float b = a + side * 0.75f;
            float bx = cx + ca * len * 0.62f, by = cy + sa * len * 0.62f;
            p.Line(bx, by, bx + std::cos(b) * 0.075f, by + std::sin(b) * 0.075f, 0.03f, ice);
        }
    }
    // Covers the point where the six arms meet.
    p.Circle(cx, cy, 0.04f, ice);
    p.Gloss(cx, cy, rad * 0.9f, 0.035f, 0.8f);
}

struct ChestSkin {
    Color body, band, trim;
    bool dome;      // a rounded lid
    bool studs;     // rivets along the bands
    bool gem;       // a jewel on the lock
    bool sparkle;   // the rarest skins shine
    // Read just when gem is set, so skins without a jewel leave it at its default.
    Color gemColor;
};

// Paints from back to front: body, lid, seam, bands, lock plate, then highlights and sparkles. The
// seam hides the edge where lid and body meet, the bands run over both, and the lock covers the
// seam in the middle.
void Chest(const Pen& p, const ChestSkin& k) {
    Renderer& r = p.r;
    // A dome rises to 0.16, a flat lid to 0.24; the lid's lower edge is the same for both, so
    // everything below it is shared.
    const float x0 = 0.1f, x1 = 0.9f, top = k.dome ? 0.16f : 0.24f, lidBottom = 0.5f, bottom = 0.86f;
    r.DrawShadow(p.R(x0, top + 0.05f, x1, bottom), p.L(0.08f), p.Soft());
    // Body with a darker base edge.
    p.Box(x0 + 0.02f, lidBottom - 0.04f, x1 - 0.02f, bottom + 0.03f, 0.07f, p.C(Darker(k.body, 0.35f)));
    // Starts 0.04 above the lid's lower edge so that the body tucks under the lid without a gap.
    p.Box(x0 + 0.02f, lidBottom - 0.04f, x1 - 0.02f, bottom, 0.07f, p.V(lidBottom, bottom, k.body, Darker(k.body, 0.12f)));
    // Lid: a dome or a softly rounded box.
    if (k.dome) {
        // Half an ellipse over a short straight band.
        const float shoulder = lidBottom - 0.1f;
        Outline lid, edge;
        // Sweeps from left over the top to right. The points that follow go down the right side,
        // round both lower corners and end on the left, which keeps the outline clockwise. That
        // makes 41 + 1 + 5 + 5 = 52 points.
        lid.Ellipse(p.P(0.5f, shoulder), {p.L((x1 - x0) * 0.5f), p.L(shoulder - top)}, 180, 360, 40);
        lid.Add(p.P(x1, lidBottom - 0.03f));
        lid.Arc(p.P(x1 - 0.03f, lidBottom - 0.03f), p.L(0.03f), 0, 90, 4);
        lid.Arc(p.P(x0 + 0.03f, lidBottom - 0.03f), p.L(0.03f), 90, 180, 4);
        edge = lid;
        // Moves a full copy down by 0.02; drawn before the lid, it shows as a dark lower rim.
        for (int i = 0; i < edge.n; ++i) edge.p[i] += Vector2{0, p.L(0.02f)};
        r.FillPolygon(edge.Span(), p.C(Darker(k.body, 0.25f)));
        r.FillPolygon(lid.Span(), p.V(top, lidBottom, Lighter(k.body, 0.3f), k.body));
        p.Box(x0, shoulder - 0.01f, x1, shoulder + 0.02f, 0.01f, p.C(WithAlpha(Darker(k.body, 0.3f), 0.5f)));
    } else {
        p.Box(x0, top, x1, lidBottom + 0.02f, 0.09f, p.C(Darker(k.body, 0.25f)));
        p.Box(x0, top, x1, lidBottom, 0.09f, p.V(top, lidBottom, Lighter(k.body, 0.22f), k.body));
    }
    // The seam between lid and body.
    p.Box(x0, lidBottom - 0.005f, x1, lidBottom + 0.035f, 0.015f, p.C(Darker(k.body, 0.4f)));
    // Metal bands.
    for (float u : {0.25f, 0.75f}) {
        // A dome is lower at the bands than in the middle: at u 0.25 its edge is near v 0.21. The
        // bands therefore start at 0.23 there, where on a flat lid they start at the top.
        p.Box(u - 0.05f, top + (k.dome ? 0.07f : 0.0f), u + 0.05f, bottom, 0.03f,
              p.V(top, bottom, Lighter(k.band, 0.25f), Darker(k.band, 0.1f)));
        if (k.studs) {
            // One rivet on the lid at 0.33 and two on the body, clear of the seam around 0.5.
            for (float v : {0.33f, 0.62f, 0.78f}) p.Circle(u, v, 0.018f, p.C(Lighter(k.band, 0.5f)));
        }
    }
    p.Box(x0 + 0.02f, 0.72f, x1 - 0.02f, 0.76f, 0.01f, p.C(WithAlpha(Darker(k.body, 0.3f), 0.6f)));
    // Lock plate with a keyhole or a jewel.
    r.DrawShadow(p.R(0.41f, 0.42f, 0.59f, 0.64f), p.L(0.04f), p.Soft(0.25f, 0.04f, 0.015f));
    p.Box(0.41f, 0.42f, 0.59f, 0.64f, 0.04f, p.V(0.42f, 0.64f, Lighter(k.trim, 0.3f), k.trim));
    if (k.gem) {
        Outline g;
        const Vector2 c = p.P(0.5f, 0.53f);
        // A diamond given clockwise from the top, 0.14 high and 0.12 wide. It is centred at v
        // 0.53, the middle of the lock plate.
        g.Add(c + Vector2{0, -p.L(0.07f)});
        g.Add(c + Vector2{p.L(0.06f), 0});
        g.Add(c + Vector2{0, p.L(0.07f)});
        g.Add(c + Vector2{-p.L(0.06f), 0});
        r.FillPolygon(g.Span(), p.V(0.46f, 0.6f, Lighter(k.gemColor, 0.4f), k.gemColor));
        p.Circle(0.485f, 0.505f, 0.012f, p.C(WithAlpha(Color::White(), 0.9f)));
    } else {
        p.Circle(0.5f, 0.505f, 0.03f, p.C(Darker(k.trim, 0.6f)));
        p.Box(0.488f, 0.51f, 0.512f, 0.59f, 0.01f, p.C(Darker(k.trim, 0.6f)));
    }
    // Highlight along the lid.
    p.Box(x0 + 0.08f, top + 0.04f, x0 + 0.3f, top + 0.07f, 0.015f, p.C(WithAlpha(Color::White(), 0.4f)));
    if (k.sparkle) {
        // Each triple is a position u, v and a size. The values are in unit coordinates and go
        // through P and L below.
        for (auto [u, v, s] : {std::array<float, 3>{0.87f, 0.12f, 0.07f}, std::array<float, 3>{0.1f, 0.1f, 0.045f},
                               std::array<float, 3>{0.95f, 0.45f, 0.04f}}) {
            Outline st;
            // Four tips with rotation 0 point right, down, left and up; the small inner radius
            // makes them thin like a glint.
            Star(st, p.P(u, v), p.L(s), p.L(s * 0.3f), 4, 0.0f);
            r.FillPolygon(st.Span(), p.C(Color::Hex(0xFFF6C8)));
        }
    }
}

// The values follow the order of ChestSkin's fields: body, band, trim, then dome, studs, gem,
// sparkle and the jewel's colour. The position in this array is the template argument of ChestN,
// so chest_1 uses entry 0 and reordering changes which name gets which look.
const ChestSkin kChestSkins[6] = {
    // Wood and iron, the everyday chest.
    {Color::Hex(0xB07A4A), Color::Hex(0x7D889E), Color::Hex(0xC9CED8), false, false, false, false, {}},
    // Green with silver bands and rivets.
    {Color::Hex(0x39B54A), Color::Hex(0xC3CCDC), Color::Hex(0xF6C532), false, true, false, false, {}},
    // Blue with gold bands.
    {Color::Hex(0x3C7BE8), Color::Hex(0xF6C532), Color::Hex(0xF6C532), true, false, false, false, {}},
    // Purple with gold and a pink jewel.
    {Color::Hex(0x9B51E0), Color::Hex(0xF6C532), Color::Hex(0xF6C532), true, true, true, false, Color::Hex(0xF06EAA)},
    // Ruby red with a cyan jewel that sparkles.
    {Color::Hex(0xE8423F), Color::Hex(0xF6C532), Color::Hex(0xFFE27A), true, true, true, true, Color::Hex(0x2CC4D6)},
    // Solid gold with a violet jewel, the rarest.
    {Color::Hex(0xF6C532), Color::Hex(0xFFF1B8), Color::Hex(0xE39A17), true, true, true, true, Color::Hex(0x9B51E0)},
};

// Makes one ordinary function per skin, which lets the icon table hold a chest like the other
// icons although its entries carry no extra data. N must be 0 to 5.
template <int N>
void ChestN(Renderer& r, const Rect& rect, Color tint) {
    // The temporary Pen lives until the end of this statement, so Chest may keep a reference to it
    // for the whole call.
    Chest(Pen(r, rect, tint), kChestSkins[N]);
}

void Gift(Renderer& r, const Rect& rect, Color tint) {
    Pen p(r, rect, tint);
    const Color body = Palette::ScrewPink, ribbon = Palette::ScrewYellow;
    r.DrawShadow(p.R(0.14f, 0.36f, 0.86f, 0.9f), p.L(0.06f), p.Soft());
    // Bow loops behind the lid.
    for (float side : {-1.0f, 1.0f}) {
        const Vector2 c = p.P(0.5f + side * 0.13f, 0.27f);
        // Each loop turns about its own centre, at u 0.37 or 0.63, and the sign of side mirrors
        // the two. The pop inside the loop keeps the second turn from adding to the first.
        r.PushTransform(Affine2::Rotate(side * 28.0f, c));
        r.FillEllipse(c, {p.L(0.15f), p.L(0.085f)}, p.C(Darker(ribbon, 0.2f)));
        r.FillEllipse(c, {p.L(0.09f), p.L(0.04f)}, p.C(Darker(ribbon, 0.45f)));
        r.PopTransform();
    }
    p.Box(0.16f, 0.46f, 0.84f, 0.9f, 0.06f, p.C(Darker(body, 0.3f)));
    p.Box(0.16f, 0.46f, 0.84f, 0.87f, 0.06f, p.V(0.46f, 0.87f, body, Darker(body, 0.1f)));
    p.Box(0.1f, 0.33f, 0.9f, 0.5f, 0.06f, p.C(Darker(body, 0.2f)));
    p.Box(0.1f, 0.32f, 0.9f, 0.48f, 0.06f, p.V(0.32f, 0.48f, Lighter(body, 0.25f), body));
    // Drawn after lid and body, so one strip serves as the ribbon over both.
    p.Box(0.43f, 0.32f, 0.57f, 0.87f, 0.02f, p.V(0.32f, 0.87f, Lighter(ribbon, 0.2f), Darker(ribbon, 0.08f)));
    // A thin dark line just under the lid's edge at 0.48. It comes after the ribbon so that the
    // lid appears to shade the ribbon too.
    p.Box(0.43f, 0.48f, 0.57f, 0.51f, 0.0f, p.C(WithAlpha(Darker(body, 0.5f), 0.35f)));
    // The knot hides the inner ends of the two loops.
    p.Circle(0.5f, 0.3f, 0.065f, p.V(0.24f, 0.36f, Lighter(ribbon, 0.2f), ribbon));
    p.Box(0.15f, 0.35f, 0.38f, 0.38f, 0.015f, p.C(WithAlpha(Color::White(), 0.45f)));
}

void Lock(Renderer& r, const Rect& rect, Color tint) {
    Pen p(r, rect, tint);
    const Color steel = Color::Hex(0xB8C2D6);
    r.DrawShadow(p.R(0.2f, 0.42f, 0.8f, 0.88f), p.L(0.1f), p.Soft());
    // The stroke is 0.09 thick around a radius of 0.19, so its left end covers u 0.265 to 0.355
    // and its right end 0.645 to 0.735. The two boxes below use just these limits to carry the
    // shackle on down.
    r.StrokeArc(p.P(0.5f, 0.38f), p.L(0.19f), p.L(0.09f), 180, 360, p.V(0.15f, 0.45f, Lighter(steel, 0.3f), Darker(steel, 0.15f)));
    p.Box(0.265f, 0.37f, 0.355f, 0.5f, 0.0f, p.C(Darker(steel, 0.15f)));
    p.Box(0.645f, 0.37f, 0.735f, 0.5f, 0.0f, p.C(Darker(steel, 0.15f)));
    // The body starts at 0.42 and hides the shackle's legs, which end at 0.5.
    p.Box(0.2f, 0.44f, 0.8f, 0.89f, 0.1f, p.C(Color::Hex(0xC77A0A)));
    p.Box(0.2f, 0.42f, 0.8f, 0.86f, 0.1f, p.V(0.42f, 0.86f, Color::Hex(0xFFD95A), Color::Hex(0xF2A524)));
    p.Circle(0.5f, 0.6f, 0.06f, p.C(Color::Hex(0x7A4A10)));
    Outline key;
    // The slot widens from 0.05 at the top to 0.09 at the bottom; its top lies inside the round
    // hole, so the two join.
    key.Add(p.P(0.475f, 0.62f));
    key.Add(p.P(0.525f, 0.62f));
    key.Add(p.P(0.545f, 0.75f));
    key.Add(p.P(0.455f, 0.75f));
    r.FillPolygon(key.Span(), p.C(Color::Hex(0x7A4A10)));
    p.Box(0.26f, 0.47f, 0.5f, 0.5f, 0.015f, p.C(WithAlpha(Color::White(), 0.5f)));
}

void Gear(Renderer& r, const Rect& rect, Color tint) {
    Pen p(r, rect, tint);
    Outline o;
    constexpr int kTeeth = 8;
    const Vector2 c = p.P(0.5f, 0.5f);
    const float outer = p.L(0.43f), root = p.L(0.33f);
    for (int t = 0; t < kTeeth; ++t) {
        // Each tooth is centred on a multiple of 45 degrees. The first has its root at -11.25 and
        // 11.25 degrees and its flat top from -6.75 to 6.75. Consecutive teeth are joined by a
        // straight edge, and the whole gear has 8 * 4 = 32 points.
        const float base = 360.0f / kTeeth * static_cast<float>(t);
        const float step = 360.0f / kTeeth;
        // Root, flank up, tooth top, flank down: a trapezoid tooth with a flat top.
        for (auto [deg, rad] : {std::array<float, 2>{base - step * 0.25f, root}, {base - step * 0.15f, outer},
                                {base + step * 0.15f, outer}, {base + step * 0.25f, root}}) {
            float a = deg * Mathf::Deg2Rad;
            o.Add({c.x + std::cos(a) * rad, c.y + std::sin(a) * rad});
        }
    }
    r.DrawPolygonShadow(o.Span(), p.Soft());
    Outline shade = o;
    // shade is a full copy with its own points, so moving it leaves the gear's outline in place.
    for (int i = 0; i < shade.n; ++i) shade.p[i] += Vector2{0, p.L(0.03f)};
    r.FillPolygon(shade.Span(), p.C(Color::Hex(0x5F6B82)));
    r.FillPolygon(o.Span(), p.V(0.07f, 0.93f, Color::Hex(0xD5DCE8), Color::Hex(0x95A1B8)));
    p.Ring(0.5f, 0.5f, 0.22f, 0.035f, p.C(WithAlpha(Color::White(), 0.35f)));
    p.Circle(0.5f, 0.5f, 0.12f, p.V(0.38f, 0.62f, Color::Hex(0x4A4F66), Color::Hex(0x6A7390)));
}

// The shared disc for round buttons; the caller draws its symbol afterwards, on top. The edge disc
// is 0.04 lower than the face and shows as a rim below it.
void RoundButtonBase(const Pen& p, Color base, Color edge) {
    p.r.DrawCircleShadow(p.P(0.5f, 0.5f), p.L(0.42f), p.Soft());
    p.Circle(0.5f, 0.54f, 0.42f, p.C(edge));
    p.Circle(0.5f, 0.5f, 0.42f, p.V(0.08f, 0.92f, Lighter(base, 0.2f), base));
    p.Gloss(0.5f, 0.5f, 0.35f, 0.04f, 0.45f);
}

void Close(Renderer& r, const Rect& rect, Color tint) {
    Pen p(r, rect, tint);
    RoundButtonBase(p, Palette::ScrewRed, Color::Hex(0xA8202A));
    const Color shade = p.C(Color::Hex(0xB82A2C));
    // Both shade strokes come before the white ones; otherwise the second shade would cut across
    // the first white bar.
    p.Line(0.35f, 0.37f, 0.65f, 0.67f, 0.11f, shade);
    p.Line(0.65f, 0.37f, 0.35f, 0.67f, 0.11f, shade);
    p.Line(0.35f, 0.35f, 0.65f, 0.65f, 0.11f, p.C(Color::White()));
    p.Line(0.65f, 0.35f, 0.35f, 0.65f, 0.11f, p.C(Color::White()));
}

void Play(Renderer& r, const Rect& rect, Color tint) {
    Pen p(r, rect, tint);
    RoundButtonBase(p, Palette::ButtonGreen, Palette::ButtonGreenEdge);
    Outline tri, shade;
    // The corners average to about u 0.507, which places the triangle's weight near the middle of
    // the button. Rounding happens inside these corners, so the drawn shape is a little smaller
    // than they suggest.
    RoundedTriangle(tri, p.P(0.4f, 0.3f), p.P(0.72f, 0.5f), p.P(0.4f, 0.7f), p.L(0.05f));
    RoundedTriangle(shade, p.P(0.4f, 0.32f), p.P(0.72f, 0.52f), p.P(0.4f, 0.72f), p.L(0.05f));
    r.FillPolygon(shade.Span(), p.C(Palette::ButtonGreenEdge));
    r.FillPolygon(tri.Span(), p.C(Color::White()));
}

void StarIcon(Renderer& r, const Rect& rect, Color tint) {
    Pen p(r, rect, tint);
    Outline o, shade;
    // With one tip up, a star reaches 0.44 above its centre but just about 0.36 below it; setting
    // the centre at 0.52 moves the shape nearer the middle of the box.
    Star(o, p.P(0.5f, 0.52f), p.L(0.44f), p.L(0.2f));
    Star(shade, p.P(0.5f, 0.555f), p.L(0.44f), p.L(0.2f));
    r.DrawPolygonShadow(o.Span(), p.Soft());
    r.FillPolygon(shade.Span(), p.C(Color::Hex(0xD98B0E)));
    r.FillPolygon(o.Span(), p.V(0.1f, 0.9f, Color::Hex(0xFFE27A), Color::Hex(0xF6B62A)));
    r.FillEllipse(p.P(0.42f, 0.36f), {p.L(0.05f), p.L(0.03f)}, p.C(WithAlpha(Color::White(), 0.7f)));
}

// A toy aeroplane seen from the side, nose to the right.
void Aeroplane(Renderer& r, const Rect& rect, Color tint) {
    Pen p(r, rect, tint);
    const Color body = Palette::ScrewRed, wing = Palette::Header, trim = Color::White();
    Outline fin, tail, far, near, hull;
    // Each flat part is a four-cornered outline; nothing is painted until all are ready, so the
    // order here does not affect which part covers which.
    fin.Add(p.P(0.1f, 0.53f)); fin.Add(p.P(0.07f, 0.2f)); fin.Add(p.P(0.19f, 0.2f)); fin.Add(p.P(0.33f, 0.5f));
    far.Add(p.P(0.44f, 0.5f)); far.Add(p.P(0.4f, 0.26f)); far.Add(p.P(0.5f, 0.26f)); far.Add(p.P(0.62f, 0.5f));
    near.Add(p.P(0.4f, 0.6f)); near.Add(p.P(0.64f, 0.6f)); near.Add(p.P(0.52f, 0.88f)); near.Add(p.P(0.38f, 0.88f));
    tail.Add(p.P(0.08f, 0.57f)); tail.Add(p.P(0.26f, 0.56f)); tail.Add(p.P(0.24f, 0.64f)); tail.Add(p.P(0.06f, 0.64f));
    hull.Ellipse(p.P(0.5f, 0.55f), {p.L(0.38f), p.L(0.13f)}, 0, 360, 40);
    // The shadow follows the hull alone, so the wings and tail fin cast none.
    r.DrawPolygonShadow(hull.Span(), p.Soft());
    // From here the parts go from far to near: the far wing and the fin are partly hidden by the
    // hull, while the tailplane, windows and near wing lie over it.
    r.FillPolygon(far.Span(), p.C(Darker(wing, 0.25f)));
    r.FillPolygon(fin.Span(), p.V(0.2f, 0.53f, Lighter(body, 0.15f), Darker(body, 0.1f)));
    r.FillPolygon(hull.Span(), p.V(0.42f, 0.68f, Lighter(body, 0.22f), Darker(body, 0.18f)));
    p.Line(0.16f, 0.56f, 0.8f, 0.56f, 0.035f, p.C(WithAlpha(trim, 0.9f)));
    r.FillPolygon(tail.Span(), p.C(Darker(wing, 0.1f)));
    for (float u : {0.5f, 0.6f}) p.Circle(u, 0.5f, 0.035f, p.C(Color::Hex(0xBDEFF7)));
    p.Circle(0.72f, 0.49f, 0.055f, p.V(0.44f, 0.55f, Color::Hex(0xE9FBFF), Color::Hex(0x2CC4D6)));
    r.FillPolygon(near.Span(), p.V(0.6f, 0.88f, Lighter(wing, 0.2f), Darker(wing, 0.1f)));
    p.Circle(0.88f, 0.55f, 0.05f, p.C(Color::Hex(0x8E9AAF)));
    // A thin, see-through ellipse for the turning propeller, drawn over the hub at the nose.
    r.FillEllipse(p.P(0.92f, 0.55f), {p.L(0.025f), p.L(0.2f)}, p.C(WithAlpha(Color::Hex(0xE3E9F4), 0.75f)));
    r.FillEllipse(p.P(0.36f, 0.47f), {p.L(0.12f), p.L(0.025f)}, p.C(WithAlpha(Color::White(), 0.45f)));
}

// A soft white cloud of three puffs on a flat base.
void Cloud(Renderer& r, const Rect& rect, Color tint) {
    Pen p(r, rect, tint);
    const Color shade = Color::Hex(0xD8DEF0), light = Color::White();
    // The whole grey cloud is painted before any white. The white pieces are 0.01 smaller in
    // radius and 0.02 higher, so grey remains as a lower edge; mixing the two sets would put grey
    // over white between the puffs.
    p.Box(0.12f, 0.5f, 0.88f, 0.76f, 0.13f, p.C(shade));
    p.Circle(0.34f, 0.5f, 0.16f, p.C(shade));
    p.Circle(0.56f, 0.42f, 0.22f, p.C(shade));
    p.Circle(0.74f, 0.54f, 0.14f, p.C(shade));
    p.Box(0.12f, 0.48f, 0.88f, 0.72f, 0.12f, p.C(light));
    p.Circle(0.34f, 0.48f, 0.15f, p.C(light));
    p.Circle(0.56f, 0.4f, 0.21f, p.C(light));
    p.Circle(0.74f, 0.52f, 0.13f, p.C(light));
}

// UI pieces that stretch to their rect instead of keeping a square.
void Panel(Renderer& r, const Rect& rect, Color tint) {
    Shadow sh;
    // Offset and blur follow the shorter side: a 400 by 200 panel gets an offset of 8 and a blur
    // of 24.
    sh.offset = {0, std::min(rect.width, rect.height) * 0.04f};
    sh.blur = std::min(rect.width, rect.height) * 0.12f;
    sh.color = Palette::Multiply(Palette::Shadow, tint);
    // Caps the palette's radius at half the shorter side, so a small panel ends up with round ends
    // instead of overlapping corners.
    const float rad = std::min(Palette::PanelRadius, std::min(rect.width, rect.height) * 0.5f);
    r.DrawShadow(rect, rad, sh);
    r.FillRoundedRect(rect, rad, Palette::Multiply(Palette::Panel, tint));
}

void PillButton(Renderer& r, const Rect& rect, Color tint, Color base, Color edge) {
    // All proportions come from the height, so a wider button gets a longer middle but the same
    // ends. At a height of 100 the radius is 50, the lip 9 and the face 91 high.
    const float rad = rect.height * 0.5f;
    const float lip = rect.height * 0.09f;
    Shadow sh;
    sh.offset = {0, lip};
    sh.blur = rect.height * 0.25f;
    sh.color = Palette::Multiply(Palette::Shadow, tint);
    r.DrawShadow(rect, rad, sh);
    // The edge colour fills the full rect; the face drawn next stops short of the bottom by the
    // lip, which is what stays visible.
    r.FillRoundedRect(rect, rad, Palette::Multiply(edge, tint));
    const Rect face{rect.x, rect.y, rect.width, rect.height - lip};
    r.FillRoundedRect(face, face.height * 0.5f,
                      Fill::Vertical(face, Palette::Multiply(Lighter(base, 0.18f), tint), Palette::Multiply(base, tint)));
    // Inset by 0.35 of the face height on the left, and 0.7 narrower in total, so the streak is
    // centred and stays clear of the round ends.
    const Rect shine = Rect{face.x + face.height * 0.35f, face.y + face.height * 0.12f, face.width - face.height * 0.7f,
                            face.height * 0.16f};
    r.FillRoundedRect(shine, shine.height * 0.5f, Palette::Multiply(WithAlpha(Color::White(), 0.3f), tint));
}

void ButtonGreen(Renderer& r, const Rect& rect, Color tint) {
    PillButton(r, rect, tint, Palette::ButtonGreen, Palette::ButtonGreenEdge);
}
void ButtonBlue(Renderer& r, const Rect& rect, Color tint) {
    PillButton(r, rect, tint, Palette::ButtonBlue, Palette::ButtonBlueEdge);
}

void Header(Renderer& r, const Rect& rect, Color tint) {
    const float rad = std::min(Palette::PanelRadius, rect.height * 0.5f);
    // At a height of 100 the darker bar shows 8 pixels below the face. The face keeps the bar's
    // radius, so their upper corners coincide.
    const float lip = rect.height * 0.08f;
    r.FillRoundedRect(rect, rad, Palette::Multiply(Darker(Palette::Header, 0.2f), tint));
    const Rect face{rect.x, rect.y, rect.width, rect.height - lip};
    r.FillRoundedRect(face, rad, Fill::Vertical(face, Palette::Multiply(Lighter(Palette::Header, 0.15f), tint),
                                                Palette::Multiply(Palette::Header, tint)));
}

// A screw seen from above at a slant: a thread under a domed, slotted head.
void ScrewIcon(Renderer& r, const Rect& rect, Color tint) {
    Pen p(r, rect, tint);
    r.DrawCircleShadow(p.P(0.5f, 0.4f), p.L(0.3f), p.Soft());
    // The shank starts at v 0.45, under the head drawn later, whose lower edge reaches 0.66; no
    // gap can show between them.
    p.Box(0.42f, 0.45f, 0.58f, 0.92f, 0.05f, p.V(0.45f, 0.92f, Color::Hex(0xB8C2D6), Color::Hex(0x6E7A92)));
    for (int k = 0; k < 4; ++k) {
        const float v = 0.55f + 0.1f * static_cast<float>(k);
        // Each thread drops 0.04 from left to right and sticks out 0.02 past the shank on both
        // sides, which gives the stepped silhouette.
        p.Line(0.4f, v, 0.6f, v + 0.04f, 0.025f, p.C(Color::Hex(0x5A6580)));
    }
    p.Circle(0.5f, 0.36f, 0.3f, p.C(Color::Hex(0x5F6B85)));
    p.Circle(0.5f, 0.33f, 0.3f, p.V(0.05f, 0.62f, Color::Hex(0xE3E9F4), Color::Hex(0x98A4BC)));
    p.Line(0.36f, 0.33f, 0.64f, 0.33f, 0.07f, p.C(Color::Hex(0x4A5570)));
    p.Gloss(0.5f, 0.33f, 0.24f);
}

// Pairs each name with a function taking a renderer, a rect and a tint. A new icon needs its
// function above and a line here. The names are what drawings are looked up by, so renaming one
// also means changing whoever asks for it.
const Icons::Entry kIcons[] = {
    {"coin", Coin},
    {"heart", Heart},
    {"ticket", Ticket},
    {"booster_extra_hole", ExtraHole},
    {"booster_hammer", Hammer},
    {"booster_double_toolbox", DoubleToolbox},
    {"booster_magnet", Magnet},
    {"booster_freeze_time", FreezeTime},
    {"chest_1", ChestN<0>},
    {"chest_2", ChestN<1>},
    {"chest_3", ChestN<2>},
    {"chest_4", ChestN<3>},
    {"chest_5", ChestN<4>},
    {"chest_6", ChestN<5>},
    {"gift", Gift},
    {"lock", Lock},
    {"gear", Gear},
    {"close", Close},
    {"play", Play},
    {"star", StarIcon},
    {"aeroplane", Aeroplane},
    {"cloud", Cloud},
    {"panel", Panel},
    {"button_green", ButtonGreen},
    {"button_blue", ButtonBlue},
    {"header", Header},
    {"screw", ScrewIcon},
};

}  // namespace

// The span views a static array, so it stays valid for the life of the program and copies nothing.
std::span<const Icons::Entry> Icons::BuiltIn() { return kIcons; }

}  // namespace engine
