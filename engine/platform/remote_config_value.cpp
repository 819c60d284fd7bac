/*
 * Parses remote text into numbers and booleans without depending on the locale. Both number
 * readers trim white space, drop one leading plus and then require from_chars to consume the whole
 * remainder. The boolean reader compares the untrimmed text with fixed word lists. Text that
 * doesn't fit gives nullopt, so callers can tell it from a real zero or false.
 */
#include "engine/platform/remote_config_value.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace engine {
namespace {

constexpr std::string_view kWhiteSpace = " \t\n\r\f\v";

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(kWhiteSpace);
    // Text of nothing but white space becomes empty, which the number readers then refuse.
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(kWhiteSpace);
    return text.substr(first, last - first + 1);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// from_chars takes no leading plus; a plus is allowed only in front of a digit or a point.
std::string_view DropPlus(std::string_view text, bool& ok) {
    ok = true;
    if (text.empty() || text.front() != '+') return text;
    text.remove_prefix(1);
    // "+5" becomes "5", but "+-5" is refused here; without this check from_chars would accept the
    // remaining "-5".
    ok = !text.empty() && (IsDigit(text.front()) || text.front() == '.');
    return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // Folds ASCII letters only, which is enough for the word lists.
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

std::optional<std::int64_t> RemoteConfigValue::ReadLong(std::string_view text) {
    bool ok = false;
    text = DropPlus(Trim(text), ok);
    if (!ok || text.empty()) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // For "3.5" parsing stops at the point with 3 read, so the end check refuses it.
    // 9223372036854775808 is one above the largest 64-bit value and fails with a range error.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<double> RemoteConfigValue::ReadDouble(std::string_view text) {
    bool ok = false;
    text = DropPlus(Trim(text), ok);
    if (!ok || text.empty()) return std::nullopt;
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // from_chars accepts "nan" and "inf", so the finite check is what turns them away; "3,5" fails
    // because parsing stops at the comma.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<bool> RemoteConfigValue::ReadBoolean(std::string_view text) {
    static constexpr std::array<std::string_view, 6> kTrue{"1", "true", "t", "yes", "y", "on"};
    static constexpr std::array<std::string_view, 6> kFalse{"0", "false", "f", "no", "n", "off"};
    // Unlike the number readers, empty text has a reading here, so an undelivered key reads as
    // false.
    if (text.empty()) return false;
    for (std::string_view word : kTrue)
        if (EqualsIgnoringCase(text, word)) return true;
    for (std::string_view word : kFalse)
        if (EqualsIgnoringCase(text, word)) return false;
    return std::nullopt;
}

}  // namespace engine
