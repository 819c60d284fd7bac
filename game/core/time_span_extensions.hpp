#pragma once
// Countdown texts: a duration in one of two layouts over a chosen set of units.
#include <string>

#include "engine/core/datetime.hpp"

namespace glasspin {

enum class StringFormat : int { None = -1, Colon = 0, Short = 1 };

enum class TimeFormat : int { None = -1, S = 0, M = 1, MS = 2, HM = 3, HMS = 4, DH = 5, DHM = 6, DHMS = 7 };

// The largest unit of a format carries everything above it (MS shows 75 minutes as "75:00"); the
// smaller units are the components, truncated toward zero and negative for a negative duration.
// A bad format logs "Invalid format" and gives an empty text.
namespace TimeSpanExtensions {

std::string ToString(engine::TimeSpan duration, StringFormat stringFormat, TimeFormat timeFormat);
// "01:02:05"; each value at least two digits, a negative one as "-01".
std::string ToStringColonFormat(engine::TimeSpan duration, TimeFormat format);
// "1h 2m 5s"
std::string ToStringShortFormat(engine::TimeSpan duration, TimeFormat format);
// Total seconds, fraction included, rounded halves to even. On failure logs
// "Convert TimeSpan to seconds (int32) failed", stores 0 and returns false.
bool TryConvertToSeconds(engine::TimeSpan duration, int& seconds);

}  // namespace TimeSpanExtensions

}  // namespace glasspin
