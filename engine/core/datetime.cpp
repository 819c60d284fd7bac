/*
 * Converts between tick counts, calendar dates and the system clock. A DateTime holds just its
 * ticks, so the constructor packs the parts through DaysFromCivil and the year, month and day are
 * worked out again through CivilOf at each call. System times are split into whole seconds, which
 * the C library turns into calendar parts, and a fraction that is added back as ticks. The
 * installed clock is shared state guarded by gClockMutex.
 */
#include "engine/core/datetime.hpp"

#include <cstdio>
#include <ctime>
#include <limits>
#include <mutex>

namespace engine {
namespace {

// Ticks count from 0001-01-01 but the two day functions count from 1970-01-01, so this is added
// when packing a date and subtracted when unpacking one.
constexpr std::int64_t kDaysFrom0001To1970 = 719162;

// Days since 1970-01-01 of a proleptic Gregorian date.
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day at the very end; January and February
    // belong to the year before. For 2024-03-01, era is 5, yoe 24, doy 0 and doe 8766, giving
    // 730485 + 8766 - 719468 = 19783.
    y -= m <= 2;
    // Taking 399 off a negative year makes the division round down, which keeps yoe within 0 to
    // 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // (153 * m + 2) / 5 gives the days before each month counted from March: 0, 31, 61, 92 and so
    // on.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil { int y; int m; int d; };

// The inverse of DaysFromCivil, using the same 400-year eras and years that start in March.
constexpr Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Leap days are taken out before dividing by 365. The last term matters on the final day of an
    // era: 146096 becomes 145999 and gives year 399, where without it 146000 would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

Civil CivilOf(std::int64_t ticks) {
    return CivilFromDays(ticks / TimeSpan::TicksPerDay - kDaysFrom0001To1970);
}

// Has to agree with FloorSeconds for times before 1970: 0.3 s before the epoch floors to second
// -1, and the remainder is lifted from -0.3 s to 0.7 s, or 7,000,000 ticks.
std::int64_t SubSecondTicks(std::chrono::system_clock::time_point tp) {
    auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(tp.time_since_epoch()).count();
    auto rem = sinceEpoch % 1'000'000'000;
    if (rem < 0) rem += 1'000'000'000;
    return rem / 100;
}

std::time_t FloorSeconds(std::chrono::system_clock::time_point tp) {
    auto s = std::chrono::floor<std::chrono::seconds>(tp);
    return static_cast<std::time_t>(s.time_since_epoch().count());
}

DateTime FromTm(const std::tm& t, std::int64_t extraTicks) {
    return DateTime(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec).AddTicks(extraTicks);
}

std::mutex gClockMutex;
std::shared_ptr<WallClock> gClock;

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kDaysFrom0001To1970;
    ticks_ = days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
             second * TimeSpan::TicksPerSecond + millisecond * TimeSpan::TicksPerMillisecond;
}

bool DateTime::IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// A month outside 1 to 12 gives 0 instead of reading past the table.
int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool DateTime::IsValid(int year, int month, int day, int hour, int minute, int second) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) &&
           hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60;
}

int DateTime::Year() const { return CivilOf(ticks_).y; }
int DateTime::Month() const { return CivilOf(ticks_).m; }
int DateTime::Day() const { return CivilOf(ticks_).d; }

// January 1st is day 1, and December 31st is day 366 in a leap year.
int DateTime::DayOfYear() const {
    Civil c = CivilOf(ticks_);
    return static_cast<int>(DaysFromCivil(c.y, static_cast<unsigned>(c.m), static_cast<unsigned>(c.d)) -
                            DaysFromCivil(c.y, 1, 1)) + 1;
}

DayOfWeek DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<engine::DayOfWeek>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::AddMonths(int months) const {
    Civil c = CivilOf(ticks_);
    // Months are counted from zero so that division carries the year. 2024-01-31 plus one month
    // gives 24289, which is year 2024, month 2, and the day is cut from 31 to 29. The time of day
    // is kept.
    int total = c.y * 12 + (c.m - 1) + months;
    int y = total / 12;
    int m = total % 12 + 1;
    int d = std::min(c.d, DaysInMonth(y, m));
    return DateTime(y, m, d).AddTicks(ticks_ % TimeSpan::TicksPerDay);
}

DateTime DateTime::FromSystemLocal(std::chrono::system_clock::time_point tp) {
    std::time_t s = FloorSeconds(tp);
    std::tm t{};
    localtime_r(&s, &t);
    return FromTm(t, SubSecondTicks(tp));
}

DateTime DateTime::FromSystemUtc(std::chrono::system_clock::time_point tp) {
    std::time_t s = FloorSeconds(tp);
    std::tm t{};
    gmtime_r(&s, &t);
    return FromTm(t, SubSecondTicks(tp));
}

std::chrono::system_clock::time_point DateTime::ToSystemFromUtc(DateTime utc) {
    using Clock = std::chrono::system_clock;
    // Ticks are 100 ns; the system clock counts nanoseconds in 64 bits, from 1678 to 2262. A
    // date outside that span gives the clock's first or last instant instead of wrapping.
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 100;
    const std::int64_t unixTicks = utc.ticks_ - kDaysFrom0001To1970 * TimeSpan::TicksPerDay;
    if (unixTicks > kLimit) return Clock::time_point::max();
    if (unixTicks < -kLimit) return Clock::time_point::min();
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(unixTicks * 100)));
}

// Goes through the system clock so that the zone rules in force at that instant apply, daylight
// saving included.
DateTime DateTime::UtcToLocal(DateTime utc) { return FromSystemLocal(ToSystemFromUtc(utc)); }

std::string DateTime::ToIsoString() const {
    Civil c = CivilOf(ticks_);
    char buf[64];  // room for any int the compiler thinks a part could hold
    // Seven digits show the fraction exactly, since a second has 10,000,000 ticks.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld", c.y, c.m, c.d, Hour(), Minute(), Second(),
                  static_cast<long long>(ticks_ % TimeSpan::TicksPerSecond));
    return buf;
}

WallClock& WallClock::Current() {
    std::lock_guard lock(gClockMutex);
    // A null gClock stands for the system clock, which is made here when first needed; this is how
    // Install(nullptr) takes effect.
    if (!gClock) gClock = std::make_shared<SystemWallClock>();
    return *gClock;
}

void WallClock::Install(std::shared_ptr<WallClock> clock) {
    std::lock_guard lock(gClockMutex);
    gClock = std::move(clock);
}

void FakeWallClock::SetLocal(DateTime local) {
    std::tm t{};
    t.tm_year = local.Year() - 1900;
    t.tm_mon = local.Month() - 1;
    t.tm_mday = local.Day();
    t.tm_hour = local.Hour();
    t.tm_min = local.Minute();
    t.tm_sec = local.Second();
    // A negative value asks mktime to work out whether daylight saving applies on that date.
    t.tm_isdst = -1;
    std::time_t s = std::mktime(&t);
    // mktime deals in whole seconds, so the fraction is added afterwards, at 100 ns to the tick.
    now_ = std::chrono::system_clock::from_time_t(s) +
           std::chrono::duration_cast<std::chrono::system_clock::duration>(
               std::chrono::nanoseconds((local.Ticks() % TimeSpan::TicksPerSecond) * 100));
}

}  // namespace engine
