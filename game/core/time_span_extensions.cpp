/*
 * Turns a duration into label text in two steps: Parts picks the units a format asks for and fills
 * a small fixed list, then one of the two layout functions joins that list with colons or with
 * unit letters. ToString only chooses the layout. An unknown format is logged where it is detected
 * and ends in an empty text. TryConvertToSeconds stands apart and shares none of these steps.
 */
#include "game/core/time_span_extensions.hpp"

#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "engine/core/log.hpp"
#include "game/core/primitive_extensions.hpp"

namespace glasspin::TimeSpanExtensions {
namespace {

struct Part {
    int value;
    // Read by the short layout only; the colon layout ignores it.
    char unit;
};

// At most four parts (days to seconds), kept in place: countdown labels are made every second.
struct PartList {
    Part items[4]{};
    std::size_t count = 0;
    // Takes at most four parts, the room in `items`. The count restarts at 0, so an earlier,
    // longer value leaves nothing visible.
    PartList& operator=(std::initializer_list<Part> parts) {
        count = 0;
        for (const Part& p : parts) items[count++] = p;
        return *this;
    }
    std::size_t size() const { return count; }
    const Part& operator[](std::size_t i) const { return items[i]; }
};

// Whole units as 32-bit values; a span too long for them wraps like the 32-bit arithmetic it mirrors.
std::int32_t Wrap(std::int64_t v) { return static_cast<std::int32_t>(v); }

// Folds larger units down before choosing: 1 day 2 h 3 min 4 s gives 26 total hours, 1563 total
// minutes and 93784 total seconds, so HMS yields 26, 3, 4 while DHMS yields 1, 2, 3, 4. On false,
// `out` stays as it came.
bool Parts(engine::TimeSpan d, TimeFormat format, PartList& out) {
    const std::int64_t days = d.Days(), hours = d.Hours(), minutes = d.Minutes(), seconds = d.Seconds();
    const std::int64_t totalHours = days * 24 + hours;
    const std::int64_t totalMinutes = totalHours * 60 + minutes;
    const std::int64_t totalSeconds = totalMinutes * 60 + seconds;
    switch (format) {
        case TimeFormat::S: out = {{Wrap(totalSeconds), 's'}}; return true;
        case TimeFormat::M: out = {{Wrap(totalMinutes), 'm'}}; return true;
        case TimeFormat::MS: out = {{Wrap(totalMinutes), 'm'}, {Wrap(seconds), 's'}}; return true;
        case TimeFormat::HM: out = {{Wrap(totalHours), 'h'}, {Wrap(minutes), 'm'}}; return true;
        case TimeFormat::HMS: out = {{Wrap(totalHours), 'h'}, {Wrap(minutes), 'm'}, {Wrap(seconds), 's'}}; return true;
        case TimeFormat::DH: out = {{Wrap(days), 'd'}, {Wrap(hours), 'h'}}; return true;
        case TimeFormat::DHM: out = {{Wrap(days), 'd'}, {Wrap(hours), 'h'}, {Wrap(minutes), 'm'}}; return true;
        case TimeFormat::DHMS:
            out = {{Wrap(days), 'd'}, {Wrap(hours), 'h'}, {Wrap(minutes), 'm'}, {Wrap(seconds), 's'}};
            return true;
        default: break;
    }
    engine::Log::Error("Invalid format");
    return false;
}

// At least two digits after the sign: 5 -> "05", -1 -> "-01", 123 -> "123".
std::string TwoDigits(int value) {
    // Widened first, so that negating the lowest 32-bit value cannot overflow.
    const long long v = value;
    char buf[16];
    std::snprintf(buf, sizeof buf, v < 0 ? "-%02lld" : "%02lld", v < 0 ? -v : v);
    return buf;
}

}  // namespace

std::string ToString(engine::TimeSpan duration, StringFormat stringFormat, TimeFormat timeFormat) {
    switch (stringFormat) {
        case StringFormat::Colon: return ToStringColonFormat(duration, timeFormat);
        case StringFormat::Short: return ToStringShortFormat(duration, timeFormat);
        default: break;
    }
    engine::Log::Error("Invalid format");
    return {};
}

// Each part carries its own sign: minus 90 seconds as MS reads "-01:-30".
std::string ToStringColonFormat(engine::TimeSpan duration, TimeFormat format) {
    PartList parts;
    if (!Parts(duration, format, parts)) return {};
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) text += ':';
        text += TwoDigits(parts[i].value);
    }
    return text;
}

// Zero parts are kept and nothing is padded: 3605 seconds as HMS reads "1h 0m 5s".
std::string ToStringShortFormat(engine::TimeSpan duration, TimeFormat format) {
    PartList parts;
    if (!Parts(duration, format, parts)) return {};
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) text += ' ';
        text += std::to_string(parts[i].value);
        text += parts[i].unit;
    }
    return text;
}

bool TryConvertToSeconds(engine::TimeSpan duration, int& seconds) {
    if (PrimitiveExtensions::TryConvertToInt32(duration.TotalSeconds(), seconds)) return true;
    engine::Log::Error("Convert TimeSpan to seconds (int32) failed");
    seconds = 0;
    return false;
}

}  // namespace glasspin::TimeSpanExtensions
