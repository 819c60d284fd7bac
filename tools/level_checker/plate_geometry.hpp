#pragma once
// Plane geometry of glass plates as seen by the camera: convex counter-clockwise outlines in
// world units. Shared by the solver, the checker and the level generator.
#include <vector>

#include "engine/core/math.hpp"

namespace glasspin {

using Outline = std::vector<engine::Vector2>;

namespace PlateGeometry {

// Turns a plate-local point by `degrees` counter-clockwise on screen and moves it to `origin`.
engine::Vector2 ToWorld(engine::Vector2 origin, float degrees, engine::Vector2 local);
Outline ToWorld(engine::Vector2 origin, float degrees, const Outline& local);
engine::Vector2 RotateAbout(engine::Vector2 pivot, float radians, engine::Vector2 p);
Outline RotateAbout(engine::Vector2 pivot, float radians, const Outline& outline);

float Area(const Outline& outline);
engine::Vector2 Centroid(const Outline& outline);
// The turn in radians, in (-pi, pi], that swings the plate on `pivot` until its centroid hangs
// straight below it; gravity turns it that way. 0 for a pivot on the centroid.
float HangingTurn(const Outline& outline, engine::Vector2 pivot);
// The outline after that turn. A pivot on the centroid leaves the plate as it is.
Outline HangingOutline(const Outline& outline, engine::Vector2 pivot);

// Convex pieces that together hold every place the outline passes while it turns on `pivot`
// by 0..`turn` radians, within `slack` (the arcs bulge past the pieces by at most that much).
struct Sweep {
    std::vector<Outline> pieces;
    float slack = 0;
};
Sweep SweepAbout(const Outline& outline, engine::Vector2 pivot, float turn);
Outline ConvexHull(std::vector<engine::Vector2> points);

bool Contains(const Outline& outline, engine::Vector2 p);
float DistanceToBorder(const Outline& outline, engine::Vector2 p);  // positive inside, negative outside
bool OverlapsCircle(const Outline& outline, engine::Vector2 center, float radius);
// Separating-axis test; outlines that only touch do not overlap.
bool Overlap(const Outline& a, const Outline& b);
// Whether the outlines may come closer than `margin`: false only when an edge direction of one
// of them separates them by more. Never false for outlines that are that close.
bool Near(const Outline& a, const Outline& b, float margin);
void Bounds(const Outline& outline, engine::Vector2& min, engine::Vector2& max);

}  // namespace PlateGeometry

}  // namespace glasspin
