/*
 * Pins down how delivered text is read as a boolean, an integer or a double. Each reading gives an
 * optional that is empty when the text doesn't fit as a whole, so a caller can tell bad text from
 * a real zero or false. The number readings ignore white space around the text; the boolean
 * reading does not.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "engine/platform/remote_config_value.hpp"

using engine::RemoteConfigValue;
using engine::RemoteValueSource;

TEST(RemoteConfigValue, BooleanReading) {
    struct Case {
        std::string text;
        std::optional<bool> expected;
    };
    // Letter case is ignored, but the whole text has to match a listed word: "truee", "o" and "
    // true" give no value. Of the numbers only 1 and 0 count, so 2, -1 and 10 don't read as true.
    // Empty text is false, not missing.
    const Case cases[] = {
        {"1", true},      {"true", true},   {"TRUE", true},    {"True", true},    {"t", true},
        {"T", true},      {"yes", true},    {"YeS", true},     {"y", true},       {"Y", true},
        {"on", true},     {"ON", true},     {"0", false},      {"false", false},  {"FaLsE", false},
        {"f", false},     {"F", false},     {"no", false},     {"NO", false},     {"n", false},
        {"N", false},     {"off", false},   {"Off", false},    {"", false},       {"2", std::nullopt},
        {"-1", std::nullopt}, {"10", std::nullopt}, {"maybe", std::nullopt}, {"truee", std::nullopt},
        {" true", std::nullopt}, {"true ", std::nullopt}, {"o", std::nullopt}, {"yes!", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RemoteConfigValue::ReadBoolean(c.text), c.expected) << '"' << c.text << '"';
        // Checks the member on a delivered value as well, so the static reader and BooleanValue
        // can't drift apart.
        EXPECT_EQ(RemoteConfigValue(c.text, RemoteValueSource::Remote).BooleanValue(), c.expected) << c.text;
    }
}

TEST(RemoteConfigValue, LongReading) {
    struct Case {
        std::string text;
        std::optional<std::int64_t> expected;
    };
    // One sign directly before the digits is allowed, and leading zeros stay decimal, so "007" is
    // 7. Both ends of the 64-bit range must be read: the minimum has a magnitude one above the
    // maximum, so parsing it as a positive number and then negating would overflow. One past the
    // maximum gives no value.
    const Case cases[] = {
        {" 42 ", 42},
        {"-7", -7},
        {"+5", 5},
        {"\t12\n", 12},
        {"0", 0},
        {"007", 7},
        {"9999999999", 9999999999},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
        // A non-integer gives no value rather than a rounded or truncated one.
        {"3.5", std::nullopt},
        {"90.0", std::nullopt},
        {"1e3", std::nullopt},
        {"9223372036854775808", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"42abc", std::nullopt},
        {"4 2", std::nullopt},
        {"- 7", std::nullopt},
        {"+-7", std::nullopt},
        {"+", std::nullopt},
        {"0x10", std::nullopt},
        {"1,000", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RemoteConfigValue::ReadLong(c.text), c.expected) << '"' << c.text << '"';
}

TEST(RemoteConfigValue, DoubleReading) {
    struct Case {
        std::string text;
        std::optional<double> expected;
    };
    // "1e400" is beyond the range of a double and gives no value, and so do "nan" and "inf", so a
    // reading that succeeds is finite. The expected numbers have exact binary forms, so plain
    // equality works.
    const Case cases[] = {
        {"3.5", 3.5},         {" -2.25 ", -2.25},   {"+0.5", 0.5},        {"42", 42.0},
        {"1e3", 1000.0},      {".5", 0.5},          {"3,5", std::nullopt}, {"", std::nullopt},
        {"abc", std::nullopt}, {"nan", std::nullopt}, {"inf", std::nullopt}, {"1e400", std::nullopt},
        {"2.5x", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RemoteConfigValue::ReadDouble(c.text), c.expected) << '"' << c.text << '"';
}

TEST(RemoteConfigValue, UndeliveredValueReadsAsEmptyText) {
    const RemoteConfigValue none;
    EXPECT_EQ(none.StringValue(), "");
    EXPECT_EQ(none.Source(), RemoteValueSource::Static);
    // False because empty text reads as false; the two number readings below have no such default.
    EXPECT_EQ(none.BooleanValue(), false);
    EXPECT_EQ(none.LongValue(), std::nullopt);
    EXPECT_EQ(none.DoubleValue(), std::nullopt);
}
