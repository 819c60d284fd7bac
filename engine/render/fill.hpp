#pragma once
// How a shape is coloured: one colour, or a linear or radial gradient given in screen pixels.
// Gradients are evaluated per vertex, so they cost nothing beyond the shape's own triangles.
#include "engine/core/math.hpp"
#include "engine/render/palette.hpp"
#include "engine/render/rect.hpp"

namespace engine {

enum class GradientDirection { Vertical, Horizontal };

struct Fill {
    enum class Kind { Solid, Linear, Radial };
    Kind kind = Kind::Solid;
    Color from = Color::White();
    Color to = Color::White();
    Vector2 start{};
    Vector2 end{};  // the radial gradient's radius sits in end.x

    constexpr Fill() = default;
    constexpr Fill(Color c) : from(c), to(c) {}  // NOLINT: a colour is a fill

    static constexpr Fill Linear(Vector2 start, Vector2 end, Color from, Color to) {
        Fill f;
        f.kind = Kind::Linear;
        f.from = from;
        f.to = to;
        f.start = start;
        f.end = end;
        return f;
    }
    static constexpr Fill Vertical(const Rect& r, Color top, Color bottom) {
        return Linear({r.x, r.y}, {r.x, r.Bottom()}, top, bottom);
    }
    static constexpr Fill Horizontal(const Rect& r, Color left, Color right) {
        return Linear({r.x, r.y}, {r.Right(), r.y}, left, right);
    }
    static constexpr Fill Gradient(const Rect& r, Color a, Color b, GradientDirection d) {
        return d == GradientDirection::Vertical ? Vertical(r, a, b) : Horizontal(r, a, b);
    }
    static constexpr Fill Radial(Vector2 center, float radius, Color inner, Color outer) {
        Fill f;
        f.kind = Kind::Radial;
        f.from = inner;
        f.to = outer;
        f.start = center;
        f.end = {radius, 0};
        return f;
    }

    Color At(Vector2 p) const {
        switch (kind) {
            case Kind::Solid: return from;
            case Kind::Linear: {
                Vector2 d = end - start;
                float len2 = d.x * d.x + d.y * d.y;
                float t = len2 > 0 ? ((p.x - start.x) * d.x + (p.y - start.y) * d.y) / len2 : 0.0f;
                return Color::Lerp(from, to, t);
            }
            case Kind::Radial: {
                float t = end.x > 0 ? Vector2::Distance(p, start) / end.x : 0.0f;
                return Color::Lerp(from, to, t);
            }
        }
        return from;
    }
    // Multiplies both ends by a tint, e.g. to fade or recolour a whole drawing.
    constexpr Fill Tinted(Color tint) const {
        Fill f = *this;
        f.from = Palette::Multiply(from, tint);
        f.to = Palette::Multiply(to, tint);
        return f;
    }
};

}  // namespace engine
