/*
 * Pins down how dates pass between DateTime and text, and how a count of seconds is shown as a
 * clock. Tables of readable and refused text go through TryParse, then a few dates go through
 * DateTimeToString and back to show that the round trip loses nothing. StringToDateTime works on
 * the caller's own string: readable text stays as it was, while empty or unreadable text is
 * overwritten with the fallback date.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "captured_log.hpp"
#include "game/core/date_time_utils.hpp"

namespace {

using engine::DateTime;
using engine::LogLevel;
namespace DateTimeUtils = glasspin::DateTimeUtils;

constexpr const char* kFallbackText = "2024-03-19T00:00:00.0000000";

// fractionTicks counts ten-millionths of a second, so ".5" is 5000000. Digits past the seventh are
// cut, not rounded: ".123456789" gives 1234567, where rounding would give 1234568.
struct ReadCase {
    const char* text;
    int year, month, day, hour, minute, second;
    std::int64_t fractionTicks;
};

// Slash dates are month first. With a marker, 12 AM is hour 0 and 12 PM stays 12; without one the
// hour is read on the 24-hour clock, so 13 is fine there.
const ReadCase kReadable[] = {
    {"2024-03-19T00:00:00.0000000", 2024, 3, 19, 0, 0, 0, 0},
    {"2024-03-19T13:05:09.1234567", 2024, 3, 19, 13, 5, 9, 1234567},
    {"2024-03-19T13:05:09.5", 2024, 3, 19, 13, 5, 9, 5000000},
    {"2024-03-19T13:05:09.123456789", 2024, 3, 19, 13, 5, 9, 1234567},
    {"2024-03-19T13:05:09", 2024, 3, 19, 13, 5, 9, 0},
    {"2024-03-19 13:05:09", 2024, 3, 19, 13, 5, 9, 0},
    {"2024-03-19T13:05", 2024, 3, 19, 13, 5, 0, 0},
    {"2024-03-19", 2024, 3, 19, 0, 0, 0, 0},
    {"2024-02-29T23:59:59", 2024, 2, 29, 23, 59, 59, 0},
    {"  2024-03-19T08:00:00  ", 2024, 3, 19, 8, 0, 0, 0},
    {"3/19/2024 12:00:00 AM", 2024, 3, 19, 0, 0, 0, 0},
    {"3/19/2024 12:30:00 PM", 2024, 3, 19, 12, 30, 0, 0},
    {"3/19/2024 1:05:09 PM", 2024, 3, 19, 13, 5, 9, 0},
    {"3/19/2024 1:05:09 am", 2024, 3, 19, 1, 5, 9, 0},
    {"12/31/2023 11:59:59 PM", 2023, 12, 31, 23, 59, 59, 0},
    {"3/19/2024 13:05:09", 2024, 3, 19, 13, 5, 9, 0},
    {"3/19/2024 0:00:00", 2024, 3, 19, 0, 0, 0, 0},
    {"03/09/2024 07:08", 2024, 3, 9, 7, 8, 0, 0},
    {"3/19/2024", 2024, 3, 19, 0, 0, 0, 0},
};

// Near misses of the readable forms: hour 13 is refused once PM follows it, a trailing "T" or "."
// needs digits after it, and a zone suffix is refused instead of being dropped.
const char* const kUnreadable[] = {
    "garbage",
    "2024-02-30",
    "2023-02-29T00:00:00",
    "2/30/2024 1:00:00 PM",
    "2024-13-01",
    "13/19/2024 10:00:00",
    "3/19/2024 13:00:00 PM",
    "2024-03-19T24:00:00",
    "2024-03-19T10:60:00",
    "2024-03-19T10:00:61",
    "2024-03-19T",
    "2024-03-19T00:00:00Z",
    "2024-03-19T00:00:00+01:00",
    "19.03.2024 00:00:00",
    "3/19/24",
    "2024-03-19T00:00:00.",
    " ",
};

}  // namespace

TEST(DateTimeUtils, ReadsTheWrittenFormAndOlderForms) {
    for (const ReadCase& c : kReadable) {
        SCOPED_TRACE(c.text);
        auto parsed = DateTimeUtils::TryParse(c.text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, DateTime(c.year, c.month, c.day, c.hour, c.minute, c.second).AddTicks(c.fractionTicks));
    }
}

TEST(DateTimeUtils, RefusesUnreadableAndImpossibleDates) {
    for (const char* text : kUnreadable) EXPECT_FALSE(DateTimeUtils::TryParse(text).has_value()) << text;
}

TEST(DateTimeUtils, WrittenDatesReadBackExactly) {
    EXPECT_EQ(DateTimeUtils::DateTimeToString(DateTimeUtils::OriginalTime()), kFallbackText);
    const DateTime dates[] = {DateTime(2024, 3, 19, 13, 5, 9).AddTicks(1234567), DateTime(1999, 12, 31, 23, 59, 59),
                              DateTime(2030, 1, 1)};
    for (DateTime d : dates) {
        const std::string text = DateTimeUtils::DateTimeToString(d);
        // Comparing the optional itself with d makes a failed parse an ordinary test failure,
        // since an empty optional equals no date.
        EXPECT_EQ(DateTimeUtils::TryParse(text), d) << text;
    }
}

TEST(DateTimeUtils, StringToDateTimeFallsBackAndRepairsTheField) {
    const DateTime fallback(2024, 3, 19);
    const struct {
        const char* field;
        DateTime expected;
        const char* fieldAfter;
        int parseErrors;
    } kCases[] = {
        {"", fallback, kFallbackText, 0},
        {"garbage", fallback, kFallbackText, 1},
        {"2024-02-30T00:00:00", fallback, kFallbackText, 1},
        {"2024-05-01T10:20:30.0000000", DateTime(2024, 5, 1, 10, 20, 30), "2024-05-01T10:20:30.0000000", 0},
        {"5/1/2024 10:20:30 PM", DateTime(2024, 5, 1, 22, 20, 30), "5/1/2024 10:20:30 PM", 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.field);
        // Made inside the loop because parseErrors is the count for one row, not a running total.
        glasspin::testing::CapturedLog log;
        std::string field = c.field;
        EXPECT_EQ(DateTimeUtils::StringToDateTime(field), c.expected);
        EXPECT_EQ(field, c.fieldAfter);
        EXPECT_EQ(log.Count(LogLevel::Error, "Parse time failed"), c.parseErrors);
        // Counting errors without a text filter shows that nothing besides the parse error was
        // logged.
        EXPECT_EQ(log.Count(LogLevel::Error), c.parseErrors);
    }
}

// Hours neither wrap into days nor stop at two digits: 360000 / 3600 is 100. Negative input shows
// as zero. The largest int is 596523 hours with 847 seconds left, which is 14:07.
TEST(DateTimeUtils, TimeDisplay) {
    const struct {
        int seconds;
        const char* expected;
    } kCases[] = {
        {0, "00:00:00"},      {59, "00:00:59"},       {60, "00:01:00"},      {3661, "01:01:01"},
        {35999, "09:59:59"},  {36000, "10:00:00"},    {360000, "100:00:00"}, {-5, "00:00:00"},
        {-3700, "00:00:00"},  {2147483647, "596523:14:07"},
    };
    for (const auto& c : kCases) EXPECT_EQ(DateTimeUtils::TimeDisplay(c.seconds), c.expected) << c.seconds;
}
