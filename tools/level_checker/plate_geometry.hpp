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
// The outline after the plate has swung on `pivot` until its centroid hangs straight below it.
// A pivot on the centroid leaves the plate as it is.
Outline HangingOutline(const Outline& outline, engine::Vector2 pivot);

bool Contains(const Outline& outline, engine::Vector2 p);
float DistanceToBorder(const Outline& outline, engine::Vector2 p);  // positive inside, negative outside
bool OverlapsCircle(const Outline& outline, engine::Vector2 center, float radius);
// Separating-axis test; outlines that only touch do not overlap.
bool Overlap(const Outline& a, const Outline& b);
void Bounds(const Outline& outline, engine::Vector2& min, engine::Vector2& max);

}  // namespace PlateGeometry

}  // namespace glasspin
