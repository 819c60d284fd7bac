#pragma once
// Colour arithmetic on colour values.
#include "engine/core/math.hpp"

namespace glasspin::ColorExtensions {

// r, g and b move 60 % of the way to 0; alpha moves 60 % of the way to 1.
engine::Color Blacken(engine::Color color);

// The shares r/s, g/s, b/s of s = r + g + b, as x, y, z; a third each when s is about 0.
engine::Vector3 RGBPercent(engine::Color color);

}  // namespace glasspin::ColorExtensions
