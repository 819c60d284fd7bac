#include "game/core/primitive_extensions.hpp"

#include <cmath>

#include "engine/core/log.hpp"

namespace glasspin::PrimitiveExtensions {

bool TryConvertToInt32(double d, int& i) {
    // NaN fails both comparisons and so is refused as well.
    if (d > -2147483648.0 && d < 2147483647.0) {
        // The default rounding mode rounds halves to even, as the saved values expect.
        i = static_cast<int>(std::nearbyint(d));
        return true;
    }
    engine::Log::Error("Convert double to int32 failed");
    i = 0;
    return false;
}

}  // namespace glasspin::PrimitiveExtensions
