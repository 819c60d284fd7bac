#pragma once
// Curve and circle point generators. Every result is a new list.
#include <span>
#include <vector>

#include "engine/core/math.hpp"

namespace glasspin {

namespace PathUtils {

// `amount` points at t = i / (amount - 1) of the quadratic Bezier through three control points;
// the first is points[0], the last points[2]. Fewer than 2 points asked for, or a control list of
// another size, gives an empty list.
std::vector<engine::Vector3> QuadraticBezier(int amount, std::span<const engine::Vector3> points);
// The same sampling of the cubic Bezier through four control points.
std::vector<engine::Vector3> CubicBezier(int amount, std::span<const engine::Vector3> points);

// A quadratic curve from `start` to `end` bowed sideways in the XY plane: the middle control point
// is (start + end) * centerWeight plus the direction turned a right angle (clockwise for a side of
// 0 or more) times sideWeight. An amount below 3 logs a warning and uses 3.
std::vector<engine::Vector3> SideCurveXY(engine::Vector3 start, engine::Vector3 end, int amount, int side,
                                         float sideWeight, float centerWeight);
// A quadratic curve that sags: the middle control point lies at the start's height, lowered by
// downWeight when `end` lies to the right of `start` and raised when to the left.
std::vector<engine::Vector3> SankCurveXY(engine::Vector3 start, engine::Vector3 end, int amount, float downWeight,
                                         float centerWeight);

// `amount` points on a circle around `center`, point i at the angle i * 2 pi / amount. The
// `radius` argument is the diameter: points lie radius / 2 from the centre. None for amount <= 0.
std::vector<engine::Vector2> Circle(engine::Vector2 center, int amount, float radius);
std::vector<engine::Vector3> CircleXY(engine::Vector3 center, int amount, float radius);  // (cos, sin, 0)
std::vector<engine::Vector3> CircleYZ(engine::Vector3 center, int amount, float radius);  // (0, cos, sin)
std::vector<engine::Vector3> CircleZX(engine::Vector3 center, int amount, float radius);  // (sin, 0, cos)

}  // namespace PathUtils

namespace VectorUtils {

// The XY circle of PathUtils, as lists.
std::vector<engine::Vector2> GenerateListVector2OnCircle(engine::Vector2 center, int amount, float radius);
std::vector<engine::Vector3> GenerateListVector3OnCircle(engine::Vector3 center, int amount, float radius);

}  // namespace VectorUtils

}  // namespace glasspin
