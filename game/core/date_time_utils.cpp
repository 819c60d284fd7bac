/*
 * Turns dates into saved text and back, and formats a count of seconds as a clock text. Reading
 * goes in stages: TryParse trims the text and gives each reader a fresh Cursor, the reader fills a
 * Fields by digit counts and separators alone, and calendar and window checks follow.
 * StringToDateTime sits on top and repairs the caller's string when nothing usable is in it.
 */
#include "game/core/date_time_utils.hpp"

#include <cctype>
#include <cstdint>
#include <cstdio>

#include "engine/core/log.hpp"

namespace glasspin::DateTimeUtils {
namespace {

// Moves forward only: a failed read may leave the position partway, so another format needs a new
// Cursor. It views the text without owning it.
class Cursor {
public:
    explicit Cursor(std::string_view s) : s_(s) {}

    bool AtEnd() const { return pos_ >= s_.size(); }
    // The '\0' at the end matches no digit or separator, so the reading loops stop there without a
    // bounds check of their own.
    char Peek() const { return AtEnd() ? '\0' : s_[pos_]; }
    bool Eat(char c) {
        if (Peek() != c) return false;
        ++pos_;
        return true;
    }
    // Between `minDigits` and `maxDigits` decimal digits.
    bool Number(int minDigits, int maxDigits, int& out) {
        // Stops at `maxDigits` even if more digits follow: "20245-01-01" yields 2024, and the
        // leftover 5 then fails the '-' check.
        int n = 0;
        int value = 0;
        while (n < maxDigits && std::isdigit(static_cast<unsigned char>(Peek()))) {
            value = value * 10 + (s_[pos_++] - '0');
            ++n;
        }
        out = value;
        return n >= minDigits;
    }
    // Digits of a fraction of a second as ticks; digits beyond 100 ns are dropped.
    bool Fraction(std::int64_t& ticks) {
        int n = 0;
        ticks = 0;
        while (std::isdigit(static_cast<unsigned char>(Peek()))) {
            // Digits past the seventh are still consumed, or the end-of-text check in TryParse
            // would refuse the date.
            if (n < 7) ticks = ticks * 10 + (s_[pos_] - '0');
            ++pos_;
            ++n;
        }
        // Scales short fractions up to seven places: ".5" becomes 5,000,000 ticks, half a second.
        for (int i = n; i < 7; ++i) ticks *= 10;
        return n > 0;
    }
    bool Spaces() {
        bool any = false;
        while (Peek() == ' ') {
            ++pos_;
            any = true;
        }
        return any;
    }
    // Case-insensitive "AM" or "PM".
    bool Designator(bool& pm) {
        if (s_.size() - pos_ < 2) return false;
        char a = static_cast<char>(std::toupper(static_cast<unsigned char>(s_[pos_])));
        char m = static_cast<char>(std::toupper(static_cast<unsigned char>(s_[pos_ + 1])));
        if ((a != 'A' && a != 'P') || m != 'M') return false;
        pm = a == 'P';
        pos_ += 2;
        return true;
    }

private:
    std::string_view s_;
    std::size_t pos_ = 0;
};

struct Fields {
    // The zeros stand when a text has no time part, so a bare date means midnight.
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::int64_t fraction = 0;
};

// [H]H:mm[:ss[.fffffff]]
bool ReadTime(Cursor& c, Fields& f, bool allowFraction) {
    if (!c.Number(1, 2, f.hour) || !c.Eat(':') || !c.Number(2, 2, f.minute)) return false;
    if (c.Eat(':')) {
        if (!c.Number(2, 2, f.second)) return false;
        if (allowFraction && c.Eat('.') && !c.Fraction(f.fraction)) return false;
    }
    return true;
}

// yyyy-MM-dd[(T| )time]
bool ReadIso(Cursor& c, Fields& f) {
    if (!c.Number(4, 4, f.year) || !c.Eat('-') || !c.Number(1, 2, f.month) || !c.Eat('-') ||
        !c.Number(1, 2, f.day))
        return false;
    if (c.AtEnd()) return true;
    if (!c.Eat('T') && !c.Spaces()) return false;
    return ReadTime(c, f, true);
}

// M/d/yyyy[ h:mm[:ss][ AM|PM]]; without a designator the hour is read as 0 to 23.
bool ReadUs(Cursor& c, Fields& f) {
    if (!c.Number(1, 2, f.month) || !c.Eat('/') || !c.Number(1, 2, f.day) || !c.Eat('/') ||
        !c.Number(4, 4, f.year))
        return false;
    if (c.AtEnd()) return true;
    if (!c.Spaces() || !ReadTime(c, f, true)) return false;
    c.Spaces();
    bool pm = false;
    if (c.Designator(pm)) {
        // 12 wraps to 0 before the PM offset: 12 AM gives 0, 12 PM gives 12, 1 PM gives 13. "13:05
        // PM" is refused.
        if (f.hour > 12) return false;
        f.hour = f.hour % 12 + (pm ? 12 : 0);
    }
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

}  // namespace

engine::DateTime OriginalTime() { return engine::DateTime(2024, 3, 19); }

bool IsWithinDateWindow(engine::DateTime date) {
    return date >= engine::DateTime(1970, 1, 1) && date < engine::DateTime(2200, 1, 1);
}

std::string DateTimeToString(engine::DateTime date) { return date.ToIsoString(); }

std::optional<engine::DateTime> TryParse(std::string_view text) {
    text = Trim(text);
    // No text fits both readers, since one needs four digits and '-' first, the other at most two
    // and '/'. Refusing outright below therefore skips no other reading.
    for (auto reader : {ReadIso, ReadUs}) {
        Fields f;
        Cursor c(text);
        if (!reader(c, f)) continue;
        c.Spaces();
        if (!c.AtEnd()) continue;
        if (!engine::DateTime::IsValid(f.year, f.month, f.day, f.hour, f.minute, f.second)) return std::nullopt;
        const engine::DateTime date =
            engine::DateTime(f.year, f.month, f.day, f.hour, f.minute, f.second).AddTicks(f.fraction);
        if (!IsWithinDateWindow(date)) return std::nullopt;
        return date;
    }
    return std::nullopt;
}

engine::DateTime StringToDateTime(std::string& text) {
    if (text.empty()) {
        text = DateTimeToString(OriginalTime());
        return OriginalTime();
    }
    // A successful read leaves `text` as it was, even in an older form.
    if (auto parsed = TryParse(text)) return *parsed;
    engine::Log::Error("Parse time failed");
    text = DateTimeToString(OriginalTime());
    return OriginalTime();
}

std::string TimeDisplay(int second) {
    // A count that has run past zero shows as zero rather than "00:00:0-5".
    if (second < 0) second = 0;
    // 3725 gives 1 hour, 2 minutes and 5 seconds: "01:02:05".
    const int hours = second / 3600;
    const int minutes = second % 3600 / 60;
    const int seconds = second % 3600 % 60;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hours, minutes, seconds);
    return buf;
}

}  // namespace glasspin::DateTimeUtils
