/*
 * Pins down how time spans become text and whole seconds, by running tables of inputs through the
 * TimeSpanExtensions helpers and comparing exact results. Valid layouts go through ToString and
 * also straight to the matching formatter, while bad layouts must give an empty string and one
 * logged error. The conversion to int is checked for its rounding and for its refusal at the top
 * of the range. A CapturedLog in each test makes the logged errors countable.
 */
#include <gtest/gtest.h>

#include <string>

#include "captured_log.hpp"
#include "game/core/time_span_extensions.hpp"

namespace {

using engine::LogLevel;
using engine::TimeSpan;
using glasspin::StringFormat;
using glasspin::TimeFormat;
namespace TimeSpanExtensions = glasspin::TimeSpanExtensions;

struct LayoutCase {
    TimeSpan duration;
    StringFormat layout;
    TimeFormat units;
    const char* expected;
};

const TimeSpan kHourTwoMinutesFive(1, 2, 5);
const TimeSpan kDayHourMinuteSecond(1, 1, 1, 1);

// The largest unit of a layout absorbs everything above it (1 h 2 min becomes 62 min), and units
// below the smallest are dropped. Colon parts are padded to two digits but never cut to two, as
// 100:00:00 shows. Negative spans truncate toward zero with a sign on each part: -90 s is -1 min
// and -30 s, hence -01:-30, while -0.5 s gives 00.
const LayoutCase kLayouts[] = {
    {kHourTwoMinutesFive, StringFormat::Colon, TimeFormat::HMS, "01:02:05"},
    {kHourTwoMinutesFive, StringFormat::Short, TimeFormat::HMS, "1h 2m 5s"},
    {kHourTwoMinutesFive, StringFormat::Colon, TimeFormat::MS, "62:05"},
    {kHourTwoMinutesFive, StringFormat::Short, TimeFormat::M, "62m"},
    {kHourTwoMinutesFive, StringFormat::Colon, TimeFormat::S, "3725"},
    {kHourTwoMinutesFive, StringFormat::Short, TimeFormat::MS, "62m 5s"},
    {kHourTwoMinutesFive, StringFormat::Colon, TimeFormat::M, "62"},
    {kDayHourMinuteSecond, StringFormat::Colon, TimeFormat::DHMS, "01:01:01:01"},
    {kDayHourMinuteSecond, StringFormat::Short, TimeFormat::DH, "1d 1h"},
    {kDayHourMinuteSecond, StringFormat::Colon, TimeFormat::HM, "25:01"},
    {kDayHourMinuteSecond, StringFormat::Short, TimeFormat::DHM, "1d 1h 1m"},
    {kDayHourMinuteSecond, StringFormat::Short, TimeFormat::DHMS, "1d 1h 1m 1s"},
    {kDayHourMinuteSecond, StringFormat::Colon, TimeFormat::DH, "01:01"},
    {kDayHourMinuteSecond, StringFormat::Colon, TimeFormat::DHM, "01:01:01"},
    {kDayHourMinuteSecond, StringFormat::Short, TimeFormat::HM, "25h 1m"},
    {kDayHourMinuteSecond, StringFormat::Colon, TimeFormat::HMS, "25:01:01"},
    {TimeSpan::Zero(), StringFormat::Colon, TimeFormat::MS, "00:00"},
    {TimeSpan::Zero(), StringFormat::Short, TimeFormat::S, "0s"},
    {TimeSpan::FromSeconds(59.9), StringFormat::Colon, TimeFormat::S, "59"},
    {TimeSpan::FromSeconds(5), StringFormat::Colon, TimeFormat::S, "05"},
    {TimeSpan::FromSeconds(-90), StringFormat::Colon, TimeFormat::MS, "-01:-30"},
    {TimeSpan::FromSeconds(-90), StringFormat::Short, TimeFormat::MS, "-1m -30s"},
    {TimeSpan::FromSeconds(-5), StringFormat::Colon, TimeFormat::S, "-05"},
    {TimeSpan::FromSeconds(-0.5), StringFormat::Colon, TimeFormat::S, "00"},
    {TimeSpan::FromMinutes(75), StringFormat::Colon, TimeFormat::MS, "75:00"},
    {TimeSpan::FromHours(26), StringFormat::Colon, TimeFormat::HM, "26:00"},
    {TimeSpan::FromHours(100), StringFormat::Colon, TimeFormat::HMS, "100:00:00"},
    {TimeSpan(3, 4, 5, 6), StringFormat::Colon, TimeFormat::DH, "03:04"},
};

}  // namespace

TEST(TimeSpanExtensions, EveryLayout) {
    glasspin::testing::CapturedLog log;
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(TimeSpanExtensions::ToString(c.duration, c.layout, c.units), c.expected);
        // Anything but Colon goes to the short formatter here, so the table may hold only those
        // two layouts.
        const std::string direct = c.layout == StringFormat::Colon
                                       ? TimeSpanExtensions::ToStringColonFormat(c.duration, c.units)
                                       : TimeSpanExtensions::ToStringShortFormat(c.duration, c.units);
        EXPECT_EQ(direct, c.expected);
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(TimeSpanExtensions, BadFormatsLogAndGiveNoText) {
    const TimeSpan d(1, 2, 3);
    const struct {
        StringFormat layout;
        TimeFormat units;
    } kBad[] = {
        {StringFormat::None, TimeFormat::HMS},
        {static_cast<StringFormat>(2), TimeFormat::HMS},
        {StringFormat::Colon, TimeFormat::None},
        {StringFormat::Short, TimeFormat::None},
        {StringFormat::Colon, static_cast<TimeFormat>(8)},
        {StringFormat::Short, static_cast<TimeFormat>(8)},
    };
    for (const auto& c : kBad) {
        // A fresh log for each case makes the count per case, so an error reported twice for one
        // bad format fails too.
        glasspin::testing::CapturedLog log;
        EXPECT_EQ(TimeSpanExtensions::ToString(d, c.layout, c.units), "");
        EXPECT_EQ(log.Count(LogLevel::Error, "Invalid format"), 1);
    }
}

// Ties go to the even neighbour: 2.5 gives 2 but 3.5 gives 4. Unlike the text layouts, which cut
// 59.9 to 59, this conversion rounds it to 60.
TEST(TimeSpanExtensions, TryConvertToSecondsRoundsHalvesToEven) {
    const struct {
        double seconds;
        int expected;
    } kCases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {2.4999999, 2}, {2.6, 3}, {0, 0}, {-0.4, 0}, {59.9, 60}};
    glasspin::testing::CapturedLog log;
    for (const auto& c : kCases) {
        // No case expects -99, so a call that returns true without writing the result is caught.
        int seconds = -99;
        EXPECT_TRUE(TimeSpanExtensions::TryConvertToSeconds(TimeSpan::FromSeconds(c.seconds), seconds)) << c.seconds;
        EXPECT_EQ(seconds, c.expected) << c.seconds;
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(TimeSpanExtensions, TryConvertToSecondsRefusesWhatInt32CannotHold) {
    glasspin::testing::CapturedLog log;
    int seconds = 5;
    // This is the largest int32 value, and even it must be refused, so the upper limit is
    // exclusive. A refusal overwrites the 5 with 0 and logs two errors, one for the number and one
    // for the span.
    EXPECT_FALSE(TimeSpanExtensions::TryConvertToSeconds(TimeSpan::FromSeconds(2147483647.0), seconds));
    EXPECT_EQ(seconds, 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "Convert double to int32 failed"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Convert TimeSpan to seconds (int32) failed"), 1);
}
