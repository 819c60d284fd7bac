#include "game/core/ranges.hpp"

#include <algorithm>
#include <random>

#include "engine/core/random.hpp"

namespace glasspin {

float FloatRange::GetRandom() const { return engine::Random::Shared().Range(min, max); }

int IntRange::GetRandom() const {
    if (max < min) return min;
    // The same draw as Range(min, max + 1), without overflowing at the largest int.
    return std::uniform_int_distribution<int>(min, max)(engine::Random::Shared().Engine());
}

bool FloatRangeCollection::IsInRange(float f) const {
    return std::any_of(ranges.begin(), ranges.end(), [f](const FloatRange& r) { return r.IsInRange(f); });
}

}  // namespace glasspin
