/*
 * Computes point lists by evaluating a formula at evenly spaced parameters. The Bezier functions
 * check the number of control points and share Sample, which feeds them t from 0 to 1. The side
 * and sank curves work out a middle control point and pass it to QuadraticBezier. The circles
 * share Ring, which supplies the cosine and sine parts and leaves their placement on a plane to a
 * small lambda.
 */
#include "game/core/path_utils.hpp"

#include <cmath>

#include "engine/core/log.hpp"

namespace glasspin {
namespace {

using engine::Vector2;
using engine::Vector3;

// Dividing by amount - 1 makes t reach both ends: 5 points give 0, 0.25, 0.5, 0.75 and 1. A single
// point would divide by zero, hence the empty result.
template <class Point>
std::vector<Vector3> Sample(int amount, Point point) {
    std::vector<Vector3> out;
    if (amount <= 1) return out;
    out.reserve(static_cast<std::size_t>(amount));
    for (int i = 0; i < amount; ++i) out.push_back(point(static_cast<float>(i) / static_cast<float>(amount - 1)));
    return out;
}

// With two points only the ends would be sampled and the middle control point would have no
// effect; three add the sample at t = 0.5.
int AtLeastThree(int amount) {
    if (amount >= 3) return amount;
    engine::Log::Warning("The minimum value of amount must be 3");
    return 3;
}

// Angle of point i, computed in float like the rest of the placement code.
float Angle(int i, int amount) { return static_cast<float>(i) * engine::Mathf::PI * 2.0f / static_cast<float>(amount); }

// The last point stops one step short of a full turn, so the first is not repeated. Four points
// with a radius of 10 lie at 0, 90, 180 and 270 degrees, 5 units from the centre.
template <class Offset>
std::vector<Vector3> Ring(Vector3 center, int amount, float radius, Offset offset) {
    std::vector<Vector3> out;
    if (amount <= 0) return out;
    out.reserve(static_cast<std::size_t>(amount));
    const float half = radius / 2.0f;
    for (int i = 0; i < amount; ++i) {
        const float theta = Angle(i, amount);
        out.push_back(center + offset(std::cos(theta) * half, std::sin(theta) * half));
    }
    return out;
}

}  // namespace

namespace PathUtils {

// The weights add up to 1. At t = 0.5 they are 0.25, 0.5 and 0.25, so the middle point pulls the
// curve without lying on it.
std::vector<Vector3> QuadraticBezier(int amount, std::span<const Vector3> points) {
    if (points.size() != 3) return {};
    const Vector3 p0 = points[0], p1 = points[1], p2 = points[2];
    return Sample(amount, [&](float t) {
        const float u = 1.0f - t;
        return p0 * (u * u) + p1 * (2.0f * t * u) + p2 * (t * t);
    });
}

// At t = 0.5 the weights are 0.125, 0.375, 0.375 and 0.125.
std::vector<Vector3> CubicBezier(int amount, std::span<const Vector3> points) {
    if (points.size() != 4) return {};
    const Vector3 p0 = points[0], p1 = points[1], p2 = points[2], p3 = points[3];
    return Sample(amount, [&](float t) {
        const float u = 1.0f - t;
        return p0 * (u * u * u) + p1 * (3.0f * t * u * u) + p2 * (3.0f * t * t * u) + p3 * (t * t * t);
    });
}

// From (0, 0, 0) to (10, 0, 0) with side 1, sideWeight 4 and centerWeight 0.5, the middle control
// is (5, -4, 0) and the curve passes through (5, -2, 0). A centerWeight other than 0.5 scales
// start + end about the origin, so the bend then depends on where the points lie.
std::vector<Vector3> SideCurveXY(Vector3 start, Vector3 end, int amount, int side, float sideWeight,
                                 float centerWeight) {
    amount = AtLeastThree(amount);
    const Vector3 dir = (end - start).Normalized();  // zero when the ends (nearly) meet
    const float s = side < 0 ? -1.0f : 1.0f;
    const Vector3 middle = (start + end) * centerWeight + Vector3(dir.y * s, -dir.x * s, dir.z) * sideWeight;
    const Vector3 controls[] = {start, middle, end};
    return QuadraticBezier(amount, controls);
}

// The direction is taken along x alone, so the dip is purely vertical. From (0, 0, 0) to (200,
// -300, 0) with weights 800 and 0.5, the middle control is (100, -800, 0). With equal x at both
// ends the direction is zero and nothing is lowered.
std::vector<Vector3> SankCurveXY(Vector3 start, Vector3 end, int amount, float downWeight, float centerWeight) {
    amount = AtLeastThree(amount);
    const Vector3 flat(end.x, start.y, start.z);
    const Vector3 dir = (flat - start).Normalized();
    const Vector3 middle = (start + flat) * centerWeight + Vector3(dir.y, -dir.x, dir.z) * downWeight;
    const Vector3 controls[] = {start, middle, end};
    return QuadraticBezier(amount, controls);
}

std::vector<Vector2> Circle(Vector2 center, int amount, float radius) {
    std::vector<Vector2> out;
    for (const Vector3& p : CircleXY(center, amount, radius)) out.push_back(static_cast<Vector2>(p));
    return out;
}

std::vector<Vector3> CircleXY(Vector3 center, int amount, float radius) {
    return Ring(center, amount, radius, [](float c, float s) { return Vector3(c, s, 0); });
}

std::vector<Vector3> CircleYZ(Vector3 center, int amount, float radius) {
    return Ring(center, amount, radius, [](float c, float s) { return Vector3(0, c, s); });
}

std::vector<Vector3> CircleZX(Vector3 center, int amount, float radius) {
    return Ring(center, amount, radius, [](float c, float s) { return Vector3(s, 0, c); });
}

}  // namespace PathUtils

namespace VectorUtils {

std::vector<Vector2> GenerateListVector2OnCircle(Vector2 center, int amount, float radius) {
    return PathUtils::Circle(center, amount, radius);
}

std::vector<Vector3> GenerateListVector3OnCircle(Vector3 center, int amount, float radius) {
    return PathUtils::CircleXY(center, amount, radius);
}

}  // namespace VectorUtils

}  // namespace glasspin
