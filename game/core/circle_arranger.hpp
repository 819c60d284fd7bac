#pragma once
// Kept as a name for circle layouts; the reward show arranges its own circle.
namespace glasspin {

class CircleArranger {};

}  // namespace glasspin
