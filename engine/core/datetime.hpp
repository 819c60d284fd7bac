#pragma once
// Civil dates and durations counted in 100-nanosecond ticks. A DateTime carries no time zone:
// the game keeps every date in local time, so arithmetic is plain tick arithmetic.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = TicksPerSecond * 60;
    static constexpr std::int64_t TicksPerHour = TicksPerMinute * 60;
    static constexpr std::int64_t TicksPerDay = TicksPerHour * 24;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    constexpr TimeSpan(int hours, int minutes, int seconds)
        : ticks_(hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}
    constexpr TimeSpan(int days, int hours, int minutes, int seconds)
        : ticks_(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}

    static TimeSpan FromSeconds(double s) { return TimeSpan(static_cast<std::int64_t>(s * TicksPerSecond)); }
    static TimeSpan FromMinutes(double m) { return FromSeconds(m * 60.0); }
    static TimeSpan FromHours(double h) { return FromSeconds(h * 3600.0); }
    static TimeSpan FromDays(double d) { return FromSeconds(d * 86400.0); }
    static constexpr TimeSpan Zero() { return TimeSpan(0); }

    constexpr std::int64_t Ticks() const { return ticks_; }
    // Whole components, truncated toward zero; all negative for a negative span.
    constexpr int Days() const { return static_cast<int>(ticks_ / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>((ticks_ / TicksPerHour) % 24); }
    constexpr int Minutes() const { return static_cast<int>((ticks_ / TicksPerMinute) % 60); }
    constexpr int Seconds() const { return static_cast<int>((ticks_ / TicksPerSecond) % 60); }
    constexpr int Milliseconds() const { return static_cast<int>((ticks_ / TicksPerMillisecond) % 1000); }
    constexpr double TotalDays() const { return static_cast<double>(ticks_) / TicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(ticks_) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(ticks_) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks_) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(ticks_) / TicksPerMillisecond; }

    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks_ + o.ticks_); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks_ - o.ticks_); }
    constexpr TimeSpan operator-() const { return TimeSpan(-ticks_); }
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    std::int64_t ticks_ = 0;
};

enum class DayOfWeek { Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTime {
public:
    constexpr DateTime() = default;
    constexpr explicit DateTime(std::int64_t ticks) : ticks_(ticks) {}
    // Out-of-range parts are not normalised; callers validate before building a date.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);

    static bool IsValid(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static int DaysInMonth(int year, int month);
    static bool IsLeapYear(int year);

    constexpr std::int64_t Ticks() const { return ticks_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerHour) % 24); }
    int Minute() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerMinute) % 60); }
    int Second() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerSecond) % 60); }
    int Millisecond() const { return static_cast<int>((ticks_ / TimeSpan::TicksPerMillisecond) % 1000); }
    int DayOfYear() const;
    engine::DayOfWeek DayOfWeek() const;
    DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay); }
    TimeSpan TimeOfDay() const { return TimeSpan(ticks_ % TimeSpan::TicksPerDay); }

    DateTime AddTicks(std::int64_t t) const { return DateTime(ticks_ + t); }
    DateTime AddSeconds(double s) const { return *this + TimeSpan::FromSeconds(s); }
    DateTime AddMinutes(double m) const { return *this + TimeSpan::FromMinutes(m); }
    DateTime AddHours(double h) const { return *this + TimeSpan::FromHours(h); }
    DateTime AddDays(double d) const { return *this + TimeSpan::FromDays(d); }
    DateTime AddMonths(int months) const;

    DateTime operator+(TimeSpan s) const { return DateTime(ticks_ + s.Ticks()); }
    DateTime operator-(TimeSpan s) const { return DateTime(ticks_ - s.Ticks()); }
    TimeSpan operator-(DateTime o) const { return TimeSpan(ticks_ - o.ticks_); }
    constexpr auto operator<=>(const DateTime&) const = default;

    // Conversions between the system clock and local civil time (through the C library's zone rules).
    static DateTime FromSystemLocal(std::chrono::system_clock::time_point tp);
    static DateTime FromSystemUtc(std::chrono::system_clock::time_point tp);
    // The system clock spans 1678 to 2262; a date outside gives its first or last instant.
    static std::chrono::system_clock::time_point ToSystemFromUtc(DateTime utc);
    // A UTC civil time turned into the local civil time of the same instant.
    static DateTime UtcToLocal(DateTime utc);

    // ISO 8601 with fractional seconds, e.g. 2024-03-19T00:00:00.0000000.
    std::string ToIsoString() const;

private:
    std::int64_t ticks_ = 0;  // since 0001-01-01 00:00:00
};

// The one source of wall-clock time. Tests install a fake; the game reads local time through it.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual std::chrono::system_clock::time_point SystemNow() const = 0;
    DateTime LocalNow() const { return DateTime::FromSystemLocal(SystemNow()); }
    DateTime UtcNow() const { return DateTime::FromSystemUtc(SystemNow()); }

    static WallClock& Current();
    // Installs a clock; passing nullptr goes back to the system clock.
    static void Install(std::shared_ptr<WallClock> clock);
};

class SystemWallClock final : public WallClock {
public:
    std::chrono::system_clock::time_point SystemNow() const override { return std::chrono::system_clock::now(); }
};

// A clock that only moves when told to.
class FakeWallClock final : public WallClock {
public:
    explicit FakeWallClock(std::chrono::system_clock::time_point start) : now_(start) {}
    std::chrono::system_clock::time_point SystemNow() const override { return now_; }
    void Set(std::chrono::system_clock::time_point t) { now_ = t; }
    void Advance(std::chrono::system_clock::duration d) { now_ += d; }
    // Sets the clock so that local time reads `local`.
    void SetLocal(DateTime local);

private:
    std::chrono::system_clock::time_point now_;
};

}  // namespace engine
