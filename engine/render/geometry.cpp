/*
 * Builds shape outlines as lists of points and cuts polygons into triangles given as indices into
 * the caller's points. The rounded rect and ellipse builders scale and shift precomputed
 * unit-circle points up to a size limit and compute sines and cosines beyond it; arcs are computed
 * each time. Triangulate takes the winding from SignedArea2 and then removes one corner after
 * another, using Cross for the turn and InTriangle for the blocking test. Outputs are appended to,
 * so a caller that reuses a buffer clears it first.
 */
#include "engine/render/geometry.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Twice the signed area of the triangle o, a, b. With o (0,0), a (1,0) and b (0,1) it is 1:
// positive means a clockwise turn on a y-down screen.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The sign is that of the whole outline's area; multiplying by it lets one test serve both
// windings.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c, float sign) {
    // Points on an edge count as inside so a touching reflex vertex blocks the ear.
    return Cross(a, b, p) * sign >= 0 && Cross(b, c, p) * sign >= 0 && Cross(c, a, p) * sign >= 0;
}

// Unit-circle points by segment count, made once, all counts at once so that no later frame
// allocates: every frame draws the same circles and corners at the same counts, and the sines and
// cosines were most of their cost. The values are the ones the loops below would compute, so the
// outlines are the same to the bit. Larger counts are computed as before.
constexpr int kMaxCircleTabled = 256;
// Both limits lie above what CircleSegments and CornerSegments return at most, 180 and 40, so
// counts taken from those are served from the tables.
constexpr int kMaxCornerTabled = 64;

// Each vector holds the runs for all counts end to end. A circle run has n points, so count 3
// starts at 0 + 1 + 2 = 3. A corner run has 4 * (segs + 1) points, so count 1 starts at 0, count 2
// at 8 and count 3 at 20.
struct UnitTables {
    std::vector<Vector2> circle, corner;
    std::vector<std::size_t> circleAt, cornerAt;  // where each count's points start
    UnitTables() {
        // One slot for each count from 0 to the limit, plus a last one that marks the end of the
        // data.
        circleAt.resize(kMaxCircleTabled + 2);
        for (int n = 0; n <= kMaxCircleTabled; ++n) {
            circleAt[static_cast<std::size_t>(n)] = circle.size();
            for (int k = 0; k < n; ++k) {
                const float a = 2.0f * Mathf::PI * static_cast<float>(k) / static_cast<float>(n);
                circle.push_back({std::cos(a), std::sin(a)});
            }
        }
        circleAt.back() = circle.size();
        cornerAt.resize(kMaxCornerTabled + 2);
        for (int segs = 0; segs <= kMaxCornerTabled; ++segs) {
            cornerAt[static_cast<std::size_t>(segs)] = corner.size();
            // A count of 0 gets an empty run; without the segs test the angle below would divide
            // by zero.
            for (int c = 0; c < 4 && segs > 0; ++c) {
                const float start = -90.0f + 90.0f * static_cast<float>(c);
                for (int k = 0; k <= segs; ++k) {
                    const float a = (start + 90.0f * static_cast<float>(k) / static_cast<float>(segs)) * Mathf::Deg2Rad;
                    corner.push_back({std::cos(a), std::sin(a)});
                }
            }
        }
        cornerAt.back() = corner.size();
    }
};

const UnitTables& Tables() {
    // Built on the first call and kept until the program ends, so pointers into the vectors stay
    // valid. The language makes this initialisation happen once even with several threads.
    static const UnitTables tables;
    return tables;
}

}  // namespace

float Geometry::SignedArea2(std::span<const Vector2> poly) {
    float s = 0;
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The modulo joins the last point back to the first. The unit square (0,0), (1,0), (1,1),
        // (0,1) sums to 2, twice its area. An empty span skips the loop and gives 0.
        const Vector2 a = poly[i], b = poly[(i + 1) % n];
        s += a.x * b.y - b.x * a.y;
    }
    return s;
}

bool Geometry::IsConvex(std::span<const Vector2> poly) {
    const std::size_t n = poly.size();
    if (n < 3) return false;
    int sign = 0;
    for (std::size_t i = 0; i < n; ++i) {
        float c = Cross(poly[i], poly[(i + 1) % n], poly[(i + 2) % n]);
        // Nearly straight corners have no clear turn and are ignored; an outline made of nothing
        // else leaves sign at 0 and counts as not convex.
        if (std::fabs(c) < 1e-6f) continue;
        int s = c > 0 ? 1 : -1;
        if (sign == 0) sign = s;
        else if (s != sign) return false;
    }
    return sign != 0;
}

bool Geometry::Triangulate(std::span<const Vector2> poly, std::vector<int>& triangles) {
    std::vector<int> scratch;
    return Triangulate(poly, triangles, scratch);
}

bool Geometry::Triangulate(std::span<const Vector2> poly, std::vector<int>& triangles, std::vector<int>& scratch) {
    const int n = static_cast<int>(poly.size());
    if (n < 3) return false;
    // The area's sign gives the winding, and an area near zero means there is nothing to fill.
    const float area = SignedArea2(poly);
    if (std::fabs(area) < 1e-6f) return false;
    const float sign = area > 0 ? 1.0f : -1.0f;

    // scratch holds the indices of the corners still in the outline; clipping an ear removes its
    // tip from here while poly stays untouched.
    scratch.clear();
    for (int i = 0; i < n; ++i) scratch.push_back(i);

    int guard = 0;  // passes without finding an ear
    std::size_t i = 0;
    while (scratch.size() > 3) {
        const std::size_t m = scratch.size();
        const int ia = scratch[(i + m - 1) % m], ib = scratch[i % m], ic = scratch[(i + 1) % m];
        const Vector2 a = poly[ia], b = poly[ib], c = poly[ic];
        const float turn = Cross(a, b, c) * sign;
        bool ear = false;
        if (std::fabs(turn) < 1e-7f) {
            // A collinear point adds no area; drop it.
            scratch.erase(scratch.begin() + static_cast<std::ptrdiff_t>(i % m));
            // i stays where it is and may now lie past the end of the shorter list; the modulos
            // above wrap it on the next pass.
            guard = 0;
            continue;
        }
        if (turn > 0) {
            ear = true;
            for (std::size_t k = 0; k < m && ear; ++k) {
                const int iv = scratch[k];
                if (iv == ia || iv == ib || iv == ic) continue;
                const Vector2 p = poly[iv];
                // A different corner at the same position as one of the ear's own does not block
                // it; otherwise an outline that touches itself at a point could stall.
                if ((p == a) || (p == b) || (p == c)) continue;
                if (InTriangle(p, a, b, c, sign)) ear = false;
            }
        }
        if (ear) {
            triangles.push_back(ia);
            triangles.push_back(ib);
            triangles.push_back(ic);
            scratch.erase(scratch.begin() + static_cast<std::ptrdiff_t>(i % m));
            guard = 0;
            // i now names the corner after the removed one, or wraps to the start if the last was
            // removed.
            if (i >= scratch.size()) i = 0;
        } else {
            i = (i + 1) % m;
            // More than m misses in a row mean each remaining corner was tried without success, so
            // going on would loop forever.
            if (++guard > static_cast<int>(m)) return false;
        }
    }
    // The last three corners form the final triangle, left out if it is nearly flat; the result is
    // still true.
    if (scratch.size() == 3) {
        const Vector2 a = poly[scratch[0]], b = poly[scratch[1]], c = poly[scratch[2]];
        if (std::fabs(Cross(a, b, c)) > 1e-7f) {
            triangles.push_back(scratch[0]);
            triangles.push_back(scratch[1]);
            triangles.push_back(scratch[2]);
        }
    }
    return true;
}

int Geometry::CircleSegments(float radius) {
    // About one segment per 3 pixels of circumference keeps the rim round at any size.
    int s = static_cast<int>(std::ceil(2.0f * Mathf::PI * std::fabs(radius) / 3.0f));
    // A radius of 30 gives 62.8, rounded up to 63 segments; a radius of 1 gives 3, raised to 12.
    return std::clamp(s, 12, 180);
}

int Geometry::CornerSegments(float radius) {
    // A quarter of the circle's count: a radius of 30 gives 15.7, rounded up to 16.
    int s = static_cast<int>(std::ceil(0.5f * Mathf::PI * std::fabs(radius) / 3.0f));
    return std::clamp(s, 2, 40);
}

void Geometry::RoundedRectPath(const Rect& r, float radius, int segs, std::vector<Vector2>& out) {
    // Past half the shorter side the corner arcs would overlap. At radius 0 each corner still
    // yields its segs + 1 points, all in one place, which keeps the point count fixed.
    radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
    segs = std::max(segs, 1);
    const Vector2 centers[4] = {{r.Right() - radius, r.y + radius},
                                {r.Right() - radius, r.Bottom() - radius},
                                {r.x + radius, r.Bottom() - radius},
                                {r.x + radius, r.y + radius}};
    // Clockwise on screen: top-right, bottom-right, bottom-left, top-left corners.
    if (segs <= kMaxCornerTabled) {
        const UnitTables& tables = Tables();
        const Vector2* t = tables.corner.data() + tables.cornerAt[static_cast<std::size_t>(segs)];
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k <= segs; ++k) {
                // The run stores the corners one after another in the order of centers, each with
                // segs + 1 points.
                const Vector2 u = t[c * (segs + 1) + k];
                out.push_back({centers[c].x + u.x * radius, centers[c].y + u.y * radius});
            }
        return;
    }
    for (int c = 0; c < 4; ++c) {
        // On a y-down screen -90 degrees points up, so the first corner sweeps from up to right
        // and each next one starts 90 degrees further on.
        const float start = -90.0f + 90.0f * static_cast<float>(c);
        for (int k = 0; k <= segs; ++k) {
            float a = (start + 90.0f * static_cast<float>(k) / static_cast<float>(segs)) * Mathf::Deg2Rad;
            out.push_back({centers[c].x + std::cos(a) * radius, centers[c].y + std::sin(a) * radius});
        }
    }
}

void Geometry::EllipsePath(Vector2 c, Vector2 radii, int segments, std::vector<Vector2>& out) {
    segments = std::max(segments, 3);
    if (segments <= kMaxCircleTabled) {
        const UnitTables& tables = Tables();
        const Vector2* t = tables.circle.data() + tables.circleAt[static_cast<std::size_t>(segments)];
        // The last point is not a repeat of the first: 12 segments give 12 points and the closing
        // edge is implied.
        for (int k = 0; k < segments; ++k) out.push_back({c.x + t[k].x * radii.x, c.y + t[k].y * radii.y});
        return;
    }
    for (int k = 0; k < segments; ++k) {
        float a = 2.0f * Mathf::PI * static_cast<float>(k) / static_cast<float>(segments);
        out.push_back({c.x + std::cos(a) * radii.x, c.y + std::sin(a) * radii.y});
    }
}

void Geometry::ArcPath(Vector2 c, float radius, float from, float to, int segments, std::vector<Vector2>& out) {
    segments = std::max(segments, 1);
    for (int k = 0; k <= segments; ++k) {
        // Both ends are included, so there are segments + 1 points. With to below from, the arc
        // runs counterclockwise.
        float a = (from + (to - from) * static_cast<float>(k) / static_cast<float>(segments)) * Mathf::Deg2Rad;
        out.push_back({c.x + std::cos(a) * radius, c.y + std::sin(a) * radius});
    }
}

Vector2 Geometry::Rotate(Vector2 p, Vector2 pivot, float degrees) {
    const float a = degrees * Mathf::Deg2Rad, cs = std::cos(a), sn = std::sin(a);
    const Vector2 d = p - pivot;
    // Positive degrees turn clockwise on a y-down screen: (1,0) about the origin by 90 becomes
    // (0,1), which is below.
    return {pivot.x + d.x * cs - d.y * sn, pivot.y + d.x * sn + d.y * cs};
}

void Geometry::Rotate(std::span<Vector2> points, Vector2 pivot, float degrees) {
    for (Vector2& p : points) p = Rotate(p, pivot, degrees);
}

}  // namespace engine
