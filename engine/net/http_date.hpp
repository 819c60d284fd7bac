#pragma once
// The HTTP date format, as servers send it in "Date" and "Last-Modified".
#include <optional>
#include <string_view>

#include "engine/core/datetime.hpp"

namespace engine {

// Parses "Sun, 06 Nov 1994 08:49:37 GMT", and the obsolete "Sunday, 06-Nov-94 08:49:37 GMT" and
// "Sun Nov  6 08:49:37 1994" that HTTP still requires readers to accept. The result is UTC (use
// DateTime::UtcToLocal for the game's local time). Anything else, an impossible date, a weekday
// that does not match the date, or trailing characters give nothing.
std::optional<DateTime> ParseHttpDate(std::string_view text);

// The same, with the two-digit years of the RFC 850 form read relative to `currentYear`: a year
// more than 50 years ahead of it belongs to the previous century.
std::optional<DateTime> ParseHttpDate(std::string_view text, int currentYear);

}  // namespace engine
