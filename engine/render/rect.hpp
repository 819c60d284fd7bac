/*
 * Models a rectangle as a top-left corner plus a size and derives edges, corners and fractions
 * from those four numbers on demand. Methods return new values and leave the rectangle as it was.
 * Sizes can go negative in MinMax or Expanded, which Empty detects, while Intersect clamps to zero
 * itself.
 */
#pragma once
// Axis-aligned rectangles in screen pixels: origin top-left, y grows downward.
#include <algorithm>

#include "engine/core/math.hpp"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    static constexpr Rect FromCenter(Vector2 c, Vector2 size) {
        return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
    }
    static constexpr Rect MinMax(Vector2 lo, Vector2 hi) { return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }

    constexpr bool operator==(const Rect&) const = default;
    constexpr float Left() const { return x; }
    constexpr float Top() const { return y; }
    constexpr float Right() const { return x + width; }
    constexpr float Bottom() const { return y + height; }
    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr bool Empty() const { return width <= 0 || height <= 0; }
    // Left and top edges count as inside, right and bottom do not, so a point on the border shared
    // by two adjoining rects falls in just one of them.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }

    // Grows every side by `d` (shrinks when negative).
    constexpr Rect Expanded(float d) const { return {x - d, y - d, width + 2 * d, height + 2 * d}; }
    constexpr Rect Offset(Vector2 o) const { return {x + o.x, y + o.y, width, height}; }
    // A point given in 0..1 of the rect, (0,0) top-left.
    constexpr Vector2 At(float u, float v) const { return {x + width * u, y + height * v}; }
    // The sub-rect given in 0..1 fractions of this one.
    constexpr Rect Sub(float u, float v, float w, float h) const {
        return {x + width * u, y + height * v, width * w, height * h};
    }
    // Rects that do not meet give a zero size rather than a negative one: spans 0 to 10 and 15 to
    // 20 yield l = 15, r = 10 and width 0.
    static Rect Intersect(const Rect& a, const Rect& b) {
        float l = std::max(a.x, b.x), t = std::max(a.y, b.y);
        float r = std::min(a.Right(), b.Right()), btm = std::min(a.Bottom(), b.Bottom());
        return {l, t, std::max(0.0f, r - l), std::max(0.0f, btm - t)};
    }
};

}  // namespace engine
