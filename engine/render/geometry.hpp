#pragma once
// Outline builders and polygon triangulation for the renderer's shapes. Everything appends to
// caller-owned buffers so steady frames reuse their memory.
#include <span>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/rect.hpp"

namespace engine {

class Geometry {
public:
    // Twice the signed area by the shoelace sum. On a y-down screen a positive value means the
    // points run clockwise as seen by the player.
    static float SignedArea2(std::span<const Vector2> polygon);
    static bool IsConvex(std::span<const Vector2> polygon);

    // Ear clipping of a simple polygon (convex or concave, either winding, no holes). Appends
    // three indices per triangle to `triangles`; `scratch` is working memory. Returns false when
    // the outline is degenerate or crosses itself; the ears found up to then are kept.
    static bool Triangulate(std::span<const Vector2> polygon, std::vector<int>& triangles, std::vector<int>& scratch);
    static bool Triangulate(std::span<const Vector2> polygon, std::vector<int>& triangles);

    // Segment counts that keep curves smooth at their on-screen size.
    static int CircleSegments(float radius);
    static int CornerSegments(float radius);

    // Outlines, clockwise on screen, appended to `out`. A rounded rect always yields
    // 4 * (cornerSegments + 1) points so outlines of different offsets line up point by point.
    static void RoundedRectPath(const Rect& r, float radius, int cornerSegments, std::vector<Vector2>& out);
    static void EllipsePath(Vector2 center, Vector2 radii, int segments, std::vector<Vector2>& out);
    // Points along an arc, angles in degrees clockwise from +x on screen, ends included.
    static void ArcPath(Vector2 center, float radius, float fromDegrees, float toDegrees, int segments,
                        std::vector<Vector2>& out);

    static Vector2 Rotate(Vector2 p, Vector2 pivot, float degrees);
    static void Rotate(std::span<Vector2> points, Vector2 pivot, float degrees);
};

}  // namespace engine
