/*
 * Checks ParseHttpDate and the conversion of its results to system clock time. A table feeds it
 * the three accepted date forms and many near misses, with a fixed reference year so that
 * two-digit years give the same result whenever the tests run. Separate tests cover the choice of
 * century, the default reference year taken from the wall clock, and dates too far away for the
 * clock to hold.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "engine/net/http_date.hpp"

using namespace engine;

namespace {

// One table row. An expected value of nullopt means that the text must be rejected.
struct DateCase {
    std::string text;
    std::optional<DateTime> expected;
};

// GoogleTest finds this by argument-dependent lookup and uses it to show the parameter. Without it
// a failing row would not be identified by its text. The quotes make leading and trailing spaces
// visible.
void PrintTo(const DateCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class HttpDateTable : public ::testing::TestWithParam<DateCase> {};

TEST_P(HttpDateTable, Parses) {
    const DateCase& c = GetParam();
    // A fixed reference year keeps the two-digit years independent of today's date.
    EXPECT_EQ(ParseHttpDate(c.text, 2025), c.expected);
}

const DateTime kNov6 = DateTime(1994, 11, 6, 8, 49, 37);

// The first four rows are spellings of one instant. With reference year 2025 the year 94 means
// 1994, as 2094 would be 69 years ahead. A seconds value of 60 is accepted at 23:59:60, where it
// rolls over to midnight of the next day, here into 2026, but is rejected at 08:49:60. Rejected
// rows mostly differ from a good one in a single detail, so a failure points to the rule that
// broke.
INSTANTIATE_TEST_SUITE_P(
    Forms, HttpDateTable,
    ::testing::Values(
        DateCase{"Sun, 06 Nov 1994 08:49:37 GMT", kNov6},
        DateCase{"Sunday, 06-Nov-94 08:49:37 GMT", kNov6},
        DateCase{"Sun Nov  6 08:49:37 1994", kNov6},
        DateCase{"Sun Nov 06 08:49:37 1994", kNov6},
        DateCase{"Thu, 29 Feb 2024 23:59:59 GMT", DateTime(2024, 2, 29, 23, 59, 59)},
        DateCase{"Wed, 31 Dec 2025 23:59:60 GMT", DateTime(2026, 1, 1, 0, 0, 0)},
        // Weekdays and months must be real names, in their exact form, and match the date.
        DateCase{"Sux, 06 Nov 1994 08:49:37 GMT", std::nullopt},
        DateCase{"sun, 06 Nov 1994 08:49:37 GMT", std::nullopt},
        DateCase{"Mon, 06 Nov 1994 08:49:37 GMT", std::nullopt},
        DateCase{"Sunday, 06 Nov 1994 08:49:37 GMT", std::nullopt},
        DateCase{"Sun, 06-Nov-94 08:49:37 GMT", std::nullopt},
        DateCase{"Sun, 06 Noo 1994 08:49:37 GMT", std::nullopt},
        DateCase{"Sun, 06 November 1994 08:49:37 GMT", std::nullopt},
        DateCase{"Sun Now  6 08:49:37 1994", std::nullopt},
        // Impossible dates and times.
        DateCase{"Sat, 31 Feb 2024 08:49:37 GMT", std::nullopt},
        DateCase{"Thu, 29 Feb 2023 08:49:37 GMT", std::nullopt},
        DateCase{"Sun, 06 Nov 1994 24:00:00 GMT", std::nullopt},
        DateCase{"Sun, 06 Nov 1994 08:60:00 GMT", std::nullopt},
        DateCase{"Sun, 06 Nov 1994 08:49:60 GMT", std::nullopt},
        // The zone is required, and only GMT.
        DateCase{"Sun, 06 Nov 1994 08:49:37", std::nullopt},
        DateCase{"Sun, 06 Nov 1994 08:49:37 UTC", std::nullopt},
        DateCase{"Sunday, 06-Nov-94 08:49:37", std::nullopt},
        DateCase{"Sun Nov  6 08:49:37 1994 GMT", std::nullopt},
        // Nothing before or after, and no sloppy spacing or digits.
        DateCase{"Sun, 06 Nov 1994 08:49:37 GMTx", std::nullopt},
        DateCase{"Sun, 06 Nov 1994 08:49:37 GMT ", std::nullopt},
        DateCase{" Sun, 06 Nov 1994 08:49:37 GMT", std::nullopt},
        DateCase{"Sun,  06 Nov 1994 08:49:37 GMT", std::nullopt},
        DateCase{"Sun, 6 Nov 1994 08:49:37 GMT", std::nullopt},
        DateCase{"Sun, 06 Nov 94 08:49:37 GMT", std::nullopt},
        DateCase{"Sun, 06 Nov 1994 8:49:37 GMT", std::nullopt},
        DateCase{"Sun Nov  6 08:49:37 1994x", std::nullopt},
        DateCase{"", std::nullopt},
        DateCase{"1994-11-06T08:49:37Z", std::nullopt}));

// Pins the boundary against 2025: 75 gives 2075, exactly 50 years ahead, and is kept, while 76
// would be 51 ahead and becomes 1976. The weekday in each text fits the expected century.
TEST(HttpDate, TwoDigitYearsMoreThanFiftyYearsAheadBelongToThePastCentury) {
    EXPECT_EQ(ParseHttpDate("Sunday, 06-Nov-94 08:49:37 GMT", 2025), kNov6);
    EXPECT_EQ(ParseHttpDate("Wednesday, 06-Nov-75 08:49:37 GMT", 2025), DateTime(2075, 11, 6, 8, 49, 37));
    EXPECT_EQ(ParseHttpDate("Saturday, 06-Nov-76 08:49:37 GMT", 2025), DateTime(1976, 11, 6, 8, 49, 37));
    // The nearest match can lie in the next century: from 2099, the year 00 means 2100, one year
    // ahead, not 2000. 1 January 2000 was a Saturday, so the text would not fit it.
    EXPECT_EQ(ParseHttpDate("Friday, 01-Jan-00 00:00:00 GMT", 2099), DateTime(2100, 1, 1));
}

TEST(HttpDate, WithoutAReferenceYearUsesTheWallClock) {
    EXPECT_EQ(ParseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT"), kNov6);
    const int year = WallClock::Current().UtcNow().Year();
    const auto viaClock = ParseHttpDate("Sunday, 06-Nov-94 08:49:37 GMT");
    // Without this, two failed parses would compare equal below and the test would pass for
    // nothing.
    ASSERT_TRUE(viaClock);
    EXPECT_EQ(viaClock, ParseHttpDate("Sunday, 06-Nov-94 08:49:37 GMT", year));
}

}  // namespace

// A header may name any year up to 9999; turning it into the system clock's nanoseconds must
// never wrap (a 9999 header once became 1816).
TEST(HttpDate, DatesBeyondTheSystemClockSaturateInsteadOfWrapping) {
    using Clock = std::chrono::system_clock;
    // Signed 64-bit nanoseconds counted from 1970 reach about 292 years either way, from 1677 to
    // 2262. Dates outside that range must clamp to the nearer end.
    EXPECT_EQ(DateTime::ToSystemFromUtc(DateTime(9999, 12, 31, 23, 59, 59)), Clock::time_point::max());
    EXPECT_EQ(DateTime::ToSystemFromUtc(DateTime(1, 1, 1)), Clock::time_point::min());
    EXPECT_EQ(DateTime::FromSystemUtc(DateTime::ToSystemFromUtc(DateTime(9999, 12, 31))).Year(), 2262);
    EXPECT_EQ(DateTime::FromSystemUtc(DateTime::ToSystemFromUtc(DateTime(1, 1, 1))).Year(), 1677);
    // The clock's last moment falls late on 11 April 2262, so this midnight still fits and must
    // survive the round trip unchanged.
    const DateTime inside(2262, 4, 11, 0, 0, 0);
    EXPECT_EQ(DateTime::FromSystemUtc(DateTime::ToSystemFromUtc(inside)), inside);
    // Compares only a rough year, so the result does not depend on the machine's time zone.
    EXPECT_GT(DateTime::UtcToLocal(DateTime(9999, 12, 31)).Year(), 2200);
}
