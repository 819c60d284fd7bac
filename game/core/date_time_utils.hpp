#pragma once
// Saved dates as text, and the climb event's clock texts.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/datetime.hpp"

namespace glasspin::DateTimeUtils {

// The fallback for a saved date that is missing or unreadable: 2024-03-19 00:00:00.
engine::DateTime OriginalTime();

// The one writer of saved dates: ISO 8601 local time with fractional seconds,
// "2024-03-19T00:00:00.0000000", the same under every locale.
std::string DateTimeToString(engine::DateTime date);

// The window of dates the game takes from outside (saved dates, the time page's "date"
// header): from 1970-01-01 up to, not including, 2200-01-01. Well inside the years the system
// clock can hold (1678 to 2262), so no date taken in can wrap it, and a date outside is surely
// no time this game ran at.
bool IsWithinDateWindow(engine::DateTime date);

// Reads the written form and the forms older saves used:
//   2024-03-19T13:05:09.1234567, 2024-03-19T13:05:09, 2024-03-19 13:05:09, 2024-03-19
//   3/19/2024 1:05:09 PM, 3/19/2024 13:05:09, 3/19/2024
// Impossible dates (2024-02-30), dates outside the window and time zones are refused.
std::optional<engine::DateTime> TryParse(std::string_view text);

// Reads the saved field `text`. An empty field, or an unreadable one (which also logs
// "Parse time failed"), is rewritten to the text of OriginalTime(), which is returned.
engine::DateTime StringToDateTime(std::string& text);

// "hh:mm:ss" for a count of seconds; hours of 100 or more print in full. A negative count
// shows as "00:00:00".
std::string TimeDisplay(int second);

}  // namespace glasspin::DateTimeUtils
