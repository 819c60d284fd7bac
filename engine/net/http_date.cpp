/*
 * Parses the three HTTP date forms into a UTC DateTime. Each Read function walks the text with a
 * Reader and yields raw Parts, or nothing at the first mismatch; ParseHttpDate tries them in turn
 * and gives the first match to Build. The readers check just the layout, so ranges, the weekday
 * and leap seconds are Build's job.
 */
#include "engine/net/http_date.hpp"

#include <array>
#include <cstddef>

namespace engine {
namespace {

// Sunday comes first because Build compares the index found here with DateTime's DayOfWeek.
constexpr std::array<std::string_view, 7> kShortDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 7> kLongDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Reads the text left to right; every step either consumes exactly what it expects or fails.
// Names are case-sensitive, as the grammar defines them.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    // A failed match leaves the position alone, which lets Name and ReadAsctime try alternatives.
    // Near the end substr returns a shorter piece, which then compares unequal.
    bool Literal(std::string_view s) {
        if (text_.substr(pos_, s.size()) != s) return false;
        pos_ += s.size();
        return true;
    }

    // Needs exactly `count` digits; on failure neither the position nor `out` changes.
    bool Digits(std::size_t count, int& out) {
        if (pos_ + count > text_.size()) return false;
        int value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const char c = text_[pos_ + i];
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        pos_ += count;
        out = value;
        return true;
    }

    // The index of the name that comes next, or -1.
    template <std::size_t N>
    int Name(const std::array<std::string_view, N>& names) {
        // No name in these tables is a prefix of another, so the first match is the only possible
        // one.
        for (std::size_t i = 0; i < N; ++i)
            if (Literal(names[i])) return static_cast<int>(i);
        return -1;
    }

    bool Time(int& hour, int& minute, int& second) {
        return Digits(2, hour) && Literal(":") && Digits(2, minute) && Literal(":") && Digits(2, second);
    }

    bool AtEnd() const { return pos_ == text_.size(); }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

struct Parts {
    int weekday = -1;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

std::optional<Parts> ReadImfFixdate(std::string_view text) {
    Reader r(text);
    Parts p;
    if ((p.weekday = r.Name(kShortDays)) < 0 || !r.Literal(", ") || !r.Digits(2, p.day) || !r.Literal(" ")) return {};
    // Name's -1 becomes 0 after the +1, so below 1 means no month matched; real months are 1 to
    // 12.
    if ((p.month = r.Name(kMonths) + 1) < 1 || !r.Literal(" ") || !r.Digits(4, p.year) || !r.Literal(" ")) return {};
    if (!r.Time(p.hour, p.minute, p.second) || !r.Literal(" GMT") || !r.AtEnd()) return {};
    return p;
}

std::optional<Parts> ReadRfc850(std::string_view text, int currentYear) {
    Reader r(text);
    Parts p;
    int shortYear = 0;
    if ((p.weekday = r.Name(kLongDays)) < 0 || !r.Literal(", ") || !r.Digits(2, p.day) || !r.Literal("-")) return {};
    if ((p.month = r.Name(kMonths) + 1) < 1 || !r.Literal("-") || !r.Digits(2, shortYear) || !r.Literal(" ")) return {};
    if (!r.Time(p.hour, p.minute, p.second) || !r.Literal(" GMT") || !r.AtEnd()) return {};
    // Starts in the current century and shifts by one if needed, ending within 49 years back and
    // 50 ahead. With currentYear 2024, 94 gives 2094, which is past 2074 and becomes 1994. With
    // 2060, 05 gives 2005, which is not after 2010 and becomes 2105.
    p.year = currentYear / 100 * 100 + shortYear;
    if (p.year > currentYear + 50) p.year -= 100;
    else if (p.year <= currentYear - 50) p.year += 100;
    return p;
}

std::optional<Parts> ReadAsctime(std::string_view text) {
    Reader r(text);
    Parts p;
    if ((p.weekday = r.Name(kShortDays)) < 0 || !r.Literal(" ")) return {};
    if ((p.month = r.Name(kMonths) + 1) < 1 || !r.Literal(" ")) return {};
    // The day is two digits or a space and one digit.
    if (!(r.Literal(" ") ? r.Digits(1, p.day) : r.Digits(2, p.day)) || !r.Literal(" ")) return {};
    if (!r.Time(p.hour, p.minute, p.second) || !r.Literal(" ") || !r.Digits(4, p.year) || !r.AtEnd()) return {};
    return p;
}

// Turns the parts into a date, or nothing if they are out of range or the weekday disagrees: 6 Nov
// 1994 was a Sunday, so "Mon" is refused.
std::optional<DateTime> Build(const Parts& p) {
    // A leap second may only end the last minute of a day; DateTime has no room for it, so it
    // reads as the first instant of the next day.
    const bool leapSecond = p.second == 60 && p.hour == 23 && p.minute == 59;
    // Validated and weekday-checked as second 59, then moved on by one: "Sat, 31 Dec 2016 23:59:60
    // GMT" becomes midnight on 1 January 2017, though the text names Saturday.
    const int second = leapSecond ? 59 : p.second;
    if (!DateTime::IsValid(p.year, p.month, p.day, p.hour, p.minute, second)) return {};
    const DateTime date(p.year, p.month, p.day, p.hour, p.minute, second);
    if (static_cast<int>(date.DayOfWeek()) != p.weekday) return {};
    return leapSecond ? date.AddSeconds(1) : date;
}

}  // namespace

std::optional<DateTime> ParseHttpDate(std::string_view text, int currentYear) {
    // The forms part ways right after the weekday's first three letters (comma, rest of the name,
    // or space), so no text fits two of them.
    std::optional<Parts> parts = ReadImfFixdate(text);
    if (!parts) parts = ReadRfc850(text, currentYear);
    if (!parts) parts = ReadAsctime(text);
    if (!parts) return {};
    return Build(*parts);
}

std::optional<DateTime> ParseHttpDate(std::string_view text) {
    // The clock's year matters just for the two-digit form.
    return ParseHttpDate(text, WallClock::Current().UtcNow().Year());
}

}  // namespace engine
