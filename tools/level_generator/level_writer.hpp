#pragma once
// Writes a screw level in the format that ParseLevel reads, one hole to a line, numbers
// rounded to thousandths so that the files stay readable and diff well.
#include <string>

#include "game/screw/level_data.hpp"

namespace glasspin {

std::string LevelToJson(const LevelData& level);

}  // namespace glasspin
