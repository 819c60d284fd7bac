#pragma once
// A 2D affine transform of screen points: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
// Angles are in degrees, clockwise on the y-down screen.
#include <cmath>

#include "engine/core/math.hpp"

namespace engine {

struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Affine2 Identity() { return {}; }
    static constexpr Affine2 Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Affine2 Scale(Vector2 s, Vector2 pivot = {}) {
        return {s.x, 0, 0, s.y, pivot.x - pivot.x * s.x, pivot.y - pivot.y * s.y};
    }
    static constexpr Affine2 Scale(float s, Vector2 pivot = {}) { return Scale(Vector2{s, s}, pivot); }
    static Affine2 Rotate(float degrees, Vector2 pivot = {}) {
        const float r = degrees * Mathf::Deg2Rad, cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, pivot.x - (cs * pivot.x - sn * pivot.y), pivot.y - (sn * pivot.x + cs * pivot.y)};
    }

    // (this * o) applies `o` first, then this.
    constexpr Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b,         b * o.a + d * o.b,         a * o.c + c * o.d,
                b * o.c + d * o.d,         a * o.tx + c * o.ty + tx,  b * o.tx + d * o.ty + ty};
    }
    constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    constexpr bool IsIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
    float ScaleX() const { return std::sqrt(a * a + b * b); }
    float ScaleY() const { return std::sqrt(c * c + d * d); }
    // The mean scale, used to keep anti-aliased edges one screen pixel wide.
    float UniformScale() const { return std::sqrt(std::fabs(a * d - b * c)); }
    float AngleDegrees() const { return std::atan2(b, a) * Mathf::Rad2Deg; }
};

}  // namespace engine
