#pragma once
// A coloured console line.
#include <string_view>

#include "engine/core/math.hpp"

namespace glasspin::LogUtils {

// Writes "<color=#RRGGBB>text</color>" as an info line.
void Log(engine::Color color, std::string_view text);

}  // namespace glasspin::LogUtils
