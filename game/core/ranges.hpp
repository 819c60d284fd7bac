#pragma once
// Tunable value ranges; both ends are always included.
#include <vector>

namespace glasspin {

struct FloatRange {
    float min = 0;
    float max = 0;

    // Uniform in [min, max], from the shared random source.
    float GetRandom() const;
    bool IsInRange(float f) const { return min <= f && f <= max; }
};

struct IntRange {
    int min = 0;
    int max = 0;

    // Uniform integer in [min, max], from the shared random source; min when max is below it.
    int GetRandom() const;
};

struct FloatRangeCollection {
    std::vector<FloatRange> ranges;

    // True when any range holds f; an empty collection holds nothing.
    bool IsInRange(float f) const;
};

}  // namespace glasspin
