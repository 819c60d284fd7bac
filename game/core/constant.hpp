#pragma once

namespace glasspin::Constant {

// Tag of the zones that destroy whatever falls into them.
inline constexpr const char TAG_DESTROYZONE[] = "DestroyZone";

}  // namespace glasspin::Constant
