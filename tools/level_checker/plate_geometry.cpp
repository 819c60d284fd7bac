/*
 * Measures convex outlines for the board: it places plates in the world, finds how they hang and
 * what they sweep, and tells whether shapes and circles meet. Overlap and Near both rest on
 * projecting two outlines on edge normals, once with each outline supplying the edges. Circle and
 * point tests go through DistanceToBorder, which relies on counter-clockwise order for its sign.
 * HangingTurn gives the angle that a caller can pass to SweepAbout, which samples the swing and
 * wraps neighbouring samples with ConvexHull. The functions keep no state, and none of them checks
 * that an outline really is convex.
 */
#include "tools/level_checker/plate_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace glasspin::PlateGeometry {

namespace {

float Cross(engine::Vector2 a, engine::Vector2 b) { return a.x * b.y - a.y * b.x; }
float Dot(engine::Vector2 a, engine::Vector2 b) { return a.x * b.x + a.y * b.y; }

float SegmentDistance(engine::Vector2 a, engine::Vector2 b, engine::Vector2 p) {
    const engine::Vector2 ab = b - a;
    const float len2 = Dot(ab, ab);
    // The clamp keeps the nearest point between a and b. Two equal ends would divide by zero, so t
    // stays 0 and the distance is to a.
    const float t = len2 > 0 ? std::clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return engine::Vector2::Distance(a + ab * t, p);
}

void Project(const Outline& o, engine::Vector2 axis, float& lo, float& hi) {
    lo = std::numeric_limits<float>::max();
    hi = std::numeric_limits<float>::lowest();
    for (engine::Vector2 p : o) {
        const float d = Dot(p, axis);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
}

bool SeparatedByEdges(const Outline& a, const Outline& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        const engine::Vector2 e = a[(i + 1) % a.size()] - a[i];
        // The normal is left unscaled, so projections come out multiplied by the edge length and
        // the slack must be too.
        const engine::Vector2 axis{-e.y, e.x};
        float aLo, aHi, bLo, bHi;
        Project(a, axis, aLo, aHi);
        Project(b, axis, bLo, bHi);
        const float slack = 1e-5f * axis.Magnitude();
        if (aHi <= bLo + slack || bHi <= aLo + slack) return true;
    }
    return false;
}

// A gap of more than `gap` along an edge normal of `a`.
bool SeparatedByMore(const Outline& a, const Outline& b, float gap) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        const engine::Vector2 e = a[(i + 1) % a.size()] - a[i];
        const engine::Vector2 axis{-e.y, e.x};
        float aLo, aHi, bLo, bHi;
        Project(a, axis, aLo, aHi);
        Project(b, axis, bLo, bHi);
        // Projections carry the edge length: for an edge 2 long, a gap of 0.05 has to show as 0.1.
        const float scaled = gap * axis.Magnitude();
        if (aHi + scaled < bLo || bHi + scaled < aLo) return true;
    }
    return false;
}

}  // namespace

engine::Vector2 ToWorld(engine::Vector2 origin, float degrees, engine::Vector2 local) {
    const float r = degrees * engine::Mathf::Deg2Rad;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {origin.x + local.x * c - local.y * s, origin.y + local.x * s + local.y * c};
}

Outline ToWorld(engine::Vector2 origin, float degrees, const Outline& local) {
    Outline out;
    out.reserve(local.size());
    for (engine::Vector2 p : local) out.push_back(ToWorld(origin, degrees, p));
    return out;
}

engine::Vector2 RotateAbout(engine::Vector2 pivot, float radians, engine::Vector2 p) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    const engine::Vector2 d = p - pivot;
    return {pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c};
}

Outline RotateAbout(engine::Vector2 pivot, float radians, const Outline& outline) {
    Outline out;
    out.reserve(outline.size());
    for (engine::Vector2 p : outline) out.push_back(RotateAbout(pivot, radians, p));
    return out;
}

float Area(const Outline& outline) {
    float twice = 0;
    for (std::size_t i = 0; i < outline.size(); ++i) twice += Cross(outline[i], outline[(i + 1) % outline.size()]);
    return twice * 0.5f;
}

// Sums the triangles from the first point, weighted by twice their signed area. The unit square
// from (0,0) gives twice = 2 and sum = (3,3), so (3,3) / 6 = (0.5,0.5).
engine::Vector2 Centroid(const Outline& outline) {
    // Relative to the first point, so far-off plates keep their precision.
    const engine::Vector2 o = outline.empty() ? engine::Vector2{} : outline[0];
    float twice = 0;
    engine::Vector2 sum{};
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const engine::Vector2 a = outline[i] - o;
        const engine::Vector2 b = outline[(i + 1) % outline.size()] - o;
        const float c = Cross(a, b);
        twice += c;
        sum += (a + b) * c;
    }
    // Points on one line have no area to divide by; the first point stands in.
    if (std::fabs(twice) < 1e-9f) return o;
    return o + sum / (3.0f * twice);
}

float HangingTurn(const Outline& outline, engine::Vector2 pivot) {
    const engine::Vector2 d = Centroid(outline) - pivot;
    if (d.Magnitude() < 1e-3f) return 0;
    const float turn = -engine::Mathf::PI / 2 - std::atan2(d.y, d.x);  // in (-3pi/2, pi/2]
    // A centroid straight left of the pivot has angle pi, so turn is -3pi/2; adding a full turn
    // gives pi/2, the short way down.
    return turn <= -engine::Mathf::PI ? turn + 2 * engine::Mathf::PI : turn;
}

Outline HangingOutline(const Outline& outline, engine::Vector2 pivot) {
    const engine::Vector2 d = Centroid(outline) - pivot;
    if (d.Magnitude() < 1e-3f) return outline;
    const float now = std::atan2(d.y, d.x);
    const float down = -engine::Mathf::PI / 2;
    return RotateAbout(pivot, down - now, outline);
}

Sweep SweepAbout(const Outline& outline, engine::Vector2 pivot, float turn) {
    Sweep sweep;
    constexpr float kStep = 5 * engine::Mathf::Deg2Rad;
    // Rounding up keeps each step at 5 degrees or less: a turn of 12 degrees makes 3 steps of 4.
    // With reach 2 the slack is then 2 * (1 - cos 2°) + 0.0001, about 0.0013.
    const int steps = static_cast<int>(std::ceil(std::fabs(turn) / kStep));
    if (steps == 0) {
        sweep.pieces.push_back(outline);
        return sweep;
    }
    const float step = turn / static_cast<float>(steps);
    float reach = 0;
    for (engine::Vector2 p : outline) reach = std::max(reach, engine::Vector2::Distance(p, pivot));
    // A point at distance r strays from the chord between two samples by r (1 - cos(step / 2)).
    sweep.slack = reach * (1 - std::cos(step / 2)) + 1e-4f;
    Outline last = outline;
    for (int i = 1; i <= steps; ++i) {
        // Turned from the start outline, not from the last sample, so rounding errors don't add
        // up.
        Outline next = RotateAbout(pivot, step * static_cast<float>(i), outline);
        std::vector<engine::Vector2> both = last;
        both.insert(both.end(), next.begin(), next.end());
        sweep.pieces.push_back(ConvexHull(std::move(both)));
        last = std::move(next);
    }
    return sweep;
}

Outline ConvexHull(std::vector<engine::Vector2> points) {
    std::sort(points.begin(), points.end(),
              [](engine::Vector2 a, engine::Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (points.size() < 3) return points;
    // Monotone chain, counter-clockwise, collinear points dropped.
    Outline hull(2 * points.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && Cross(hull[k - 1] - hull[k - 2], points[i] - hull[k - 2]) <= 0) --k;
        hull[k++] = points[i];
    }
    // The way back starts at the last but one point, and lower keeps it from popping the end of
    // the lower chain.
    for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && Cross(hull[k - 1] - hull[k - 2], points[i] - hull[k - 2]) <= 0) --k;
        hull[k++] = points[i];
    }
    // The upper chain ends on the first point again, so that copy goes.
    hull.resize(k - 1);
    return hull;
}

bool Contains(const Outline& outline, engine::Vector2 p) { return DistanceToBorder(outline, p) >= 0; }

float DistanceToBorder(const Outline& outline, engine::Vector2 p) {
    bool inside = true;
    float nearest = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const engine::Vector2 a = outline[i];
        const engine::Vector2 b = outline[(i + 1) % outline.size()];
        // Right of any edge means outside, which holds only for convex counter-clockwise outlines.
        if (Cross(b - a, p - a) < 0) inside = false;
        nearest = std::min(nearest, SegmentDistance(a, b, p));
    }
    return inside ? nearest : -nearest;
}

// A centre outside has a negative distance: at 0.2 from the border, -0.2 > -0.25 overlaps for
// radius 0.25. Mere touching doesn't count.
bool OverlapsCircle(const Outline& outline, engine::Vector2 center, float radius) {
    return DistanceToBorder(outline, center) > -radius;
}

bool Overlap(const Outline& a, const Outline& b) { return !SeparatedByEdges(a, b) && !SeparatedByEdges(b, a); }

// Corners can pass though they are farther apart: for two upright boxes with gaps of 0.04 in both
// x and y the distance is about 0.057, yet margin 0.05 still gives true.
bool Near(const Outline& a, const Outline& b, float margin) {
    return !SeparatedByMore(a, b, margin) && !SeparatedByMore(b, a, margin);
}

void Bounds(const Outline& outline, engine::Vector2& min, engine::Vector2& max) {
    min = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    max = {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (engine::Vector2 p : outline) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
}

}  // namespace glasspin::PlateGeometry
