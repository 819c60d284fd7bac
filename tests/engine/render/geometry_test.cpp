/*
 * Checks polygon triangulation and rounded-rect outlines as pure geometry, with no renderer. The
 * triangulation tests judge a result by its properties and not by a fixed triangle list: winding,
 * position and summed area together show that the triangles tile the outline. The helpers compute
 * these properties independently of the code under test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/geometry.hpp"

using namespace engine;

namespace {

// Twice the signed area, as a cross product; reversing the corners flips the sign. (0,0), (10,0),
// (10,10) gives 10 * 10 - 0 * 10 = 100, half of the 200 for the whole square.
float TriangleArea2(Vector2 a, Vector2 b, Vector2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

std::vector<Vector2> Reversed(std::vector<Vector2> v) { return {v.rbegin(), v.rend()}; }

// Alternates radius 100 and 40, so 5 points give ten corners 36 degrees apart, with the inner ones
// concave.
std::vector<Vector2> StarOutline(int points) {
    std::vector<Vector2> v;
    for (int k = 0; k < points * 2; ++k) {
        float a = Mathf::PI * static_cast<float>(k) / static_cast<float>(points);
        float r = k % 2 == 0 ? 100.0f : 40.0f;
        v.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    return v;
}

// Even-odd test: flips for each edge that crosses the ray from p towards greater x. Comparing with
// > on both ends skips horizontal edges, so the division never meets a zero height, and counts a
// corner shared by two edges once.
bool Inside(const std::vector<Vector2>& poly, Vector2 p) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vector2 a = poly[i], b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

struct Case {
    std::string name;
    std::vector<Vector2> outline;
    bool convex;
};

}  // namespace

TEST(Triangulate, CoversEveryPolygonExactlyWithTrianglesOfItsWinding) {
    const std::vector<Vector2> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    const std::vector<Vector2> ell = {{0, 0}, {4, 0}, {4, 6}, {10, 6}, {10, 10}, {0, 10}};
    // A comb: deep concave notches that defeat a naive fan.
    const std::vector<Vector2> comb = {{0, 0}, {2, 0}, {2, 8}, {4, 8}, {4, 0}, {6, 0}, {6, 8}, {8, 8}, {8, 0},
                                       {10, 0}, {10, 10}, {0, 10}};
    const Case cases[] = {
        {"square", square, true},
        {"square reversed", Reversed(square), true},
        {"L", ell, false},
        {"L reversed", Reversed(ell), false},
        {"comb", comb, false},
        {"star", StarOutline(5), false},
        {"square with a point mid-edge", {{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Geometry::IsConvex(c.outline), c.convex);
        std::vector<int> tris;
        ASSERT_TRUE(Geometry::Triangulate(c.outline, tris));
        ASSERT_EQ(tris.size() % 3, 0u);
        // A polygon of n corners needs at most n - 2 triangles; fewer are fine, since a point in
        // the middle of a straight edge may be dropped.
        EXPECT_LE(tris.size() / 3, c.outline.size() - 2);
        const float area = Geometry::SignedArea2(c.outline);
        float sum = 0;
        for (std::size_t i = 0; i < tris.size(); i += 3) {
            const float t = TriangleArea2(c.outline[tris[i]], c.outline[tris[i + 1]], c.outline[tris[i + 2]]);
            // Both values carry the sign of their winding, so the product is positive only if they
            // agree. A flat triangle gives 0 and fails too.
            EXPECT_GT(t * area, 0.0f) << "triangle " << i / 3 << " is flipped or flat";
            const Vector2 centre = (c.outline[tris[i]] + c.outline[tris[i + 1]] + c.outline[tris[i + 2]]) / 3.0f;
            EXPECT_TRUE(Inside(c.outline, centre)) << "triangle " << i / 3 << " lies outside";
            sum += t;
        }
        EXPECT_NEAR(sum, area, std::fabs(area) * 1e-4f) << "triangles overlap or leave gaps";
    }
}

TEST(Triangulate, RefusesOutlinesWithoutArea) {
    std::vector<int> tris;
    const std::vector<Vector2> line = {{0, 0}, {5, 5}, {10, 10}};
    const std::vector<Vector2> two = {{0, 0}, {1, 1}};
    EXPECT_FALSE(Geometry::Triangulate(line, tris));
    EXPECT_FALSE(Geometry::Triangulate(two, tris));
    // Neither refused outline, three points on a line or just two points, may leave indices
    // behind.
    EXPECT_TRUE(tris.empty());
}

TEST(Outlines, RoundedRectsOfAnyOffsetHaveTheSamePointCount) {
    std::vector<Vector2> a, b;
    Geometry::RoundedRectPath(Rect{0, 0, 100, 50}, 20, 6, a);
    Geometry::RoundedRectPath(Rect{-10, -10, 120, 70}, 0, 6, b);
    EXPECT_EQ(a.size(), b.size());
    // Four corners of 6 segments have 7 points each, 4 * 7 = 28. Radius 0 must keep them too, so
    // that the points of two outlines can be paired by index.
    EXPECT_EQ(a.size(), 28u);
    for (const Vector2& p : a) {
        EXPECT_GE(p.x, -1e-3f);
        EXPECT_LE(p.x, 100 + 1e-3f);
        EXPECT_GE(p.y, -1e-3f);
        EXPECT_LE(p.y, 50 + 1e-3f);
    }
    // Clockwise on a y-down screen.
    EXPECT_GT(Geometry::SignedArea2(a), 0);
    // A radius bigger than the rect allows becomes a pill.
    std::vector<Vector2> pill;
    Geometry::RoundedRectPath(Rect{0, 0, 100, 40}, 500, 8, pill);
    for (const Vector2& p : pill) EXPECT_LE(p.y, 40 + 1e-3f);
}
