#pragma once
// Range tests and a safe number conversion.

namespace glasspin::PrimitiveExtensions {

// min < value < max
inline bool InRange0(int value, int min, int max) { return min < value && value < max; }
inline bool InRange0(float value, float min, float max) { return min < value && value < max; }
// min <= value < max
inline bool InRange1(int value, int min, int max) { return min <= value && value < max; }
inline bool InRange1(float value, float min, float max) { return min <= value && value < max; }
// min < value <= max
inline bool InRange2(int value, int min, int max) { return min < value && value <= max; }
inline bool InRange2(float value, float min, float max) { return min < value && value <= max; }
// min <= value <= max
inline bool InRange3(int value, int min, int max) { return min <= value && value <= max; }
inline bool InRange3(float value, float min, float max) { return min <= value && value <= max; }

// Succeeds only for -2147483648 < d < 2147483647 (both bounds excluded); rounds halves to even.
// On failure logs "Convert double to int32 failed" and sets `i` to 0.
bool TryConvertToInt32(double d, int& i);

}  // namespace glasspin::PrimitiveExtensions
