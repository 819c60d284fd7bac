/*
 * Tests two colour helpers and the coloured log line. Each table pairs an input with its expected
 * output, and the log cases read the result through a capture object because the text goes to the
 * log. Colour components are compared within a small tolerance, the log text exactly.
 */
#include <gtest/gtest.h>

#include "captured_log.hpp"
#include "game/core/color_extensions.hpp"
#include "game/core/log_utils.hpp"

namespace {

using engine::Color;
using engine::LogLevel;
using engine::Vector3;
namespace ColorExtensions = glasspin::ColorExtensions;

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-6f);
    EXPECT_NEAR(a.y, b.y, 1e-6f);
    EXPECT_NEAR(a.z, b.z, 1e-6f);
}

}  // namespace

TEST(ColorExtensions, BlackenDarkensTheColourAndFirmsTheAlpha) {
    // The red, green and blue values are multiplied by 0.4, and alpha follows 0.6 + 0.4 * a, so
    // 0.5 becomes 0.8 and 0 becomes 0.6.
    const struct {
        Color in, out;
    } kCases[] = {
        {{1, 0.5f, 0, 0.5f}, {0.4f, 0.2f, 0, 0.8f}},
        {{1, 1, 1, 1}, {0.4f, 0.4f, 0.4f, 1}},
        {{0.25f, 0.75f, 1, 0}, {0.1f, 0.3f, 0.4f, 0.6f}},
    };
    for (const auto& c : kCases) {
        const Color b = ColorExtensions::Blacken(c.in);
        EXPECT_NEAR(b.r, c.out.r, 1e-6f);
        EXPECT_NEAR(b.g, c.out.g, 1e-6f);
        EXPECT_NEAR(b.b, c.out.b, 1e-6f);
        EXPECT_NEAR(b.a, c.out.a, 1e-6f);
    }
}

TEST(ColorExtensions, RGBPercentSharesOfTheSum) {
    ExpectNear(ColorExtensions::RGBPercent({0.2f, 0.3f, 0.5f, 1}), {0.2f, 0.3f, 0.5f});
    ExpectNear(ColorExtensions::RGBPercent({1, 1, 0, 0}), {0.5f, 0.5f, 0});
    ExpectNear(ColorExtensions::RGBPercent({0.1f, 0.1f, 0.1f, 1}), {1 / 3.0f, 1 / 3.0f, 1 / 3.0f});
    // Black sums to zero, so there is nothing to divide by and each channel gets an equal third.
    ExpectNear(ColorExtensions::RGBPercent(Color::Black()), {1 / 3.0f, 1 / 3.0f, 1 / 3.0f});
    // A sum this tiny is treated like zero. A plain division would give red the whole share.
    ExpectNear(ColorExtensions::RGBPercent({1e-44f, 0, 0, 1}), {1 / 3.0f, 1 / 3.0f, 1 / 3.0f});
}

TEST(LogUtils, WritesAColourTaggedInfoLine) {
    // Channels are scaled by 255 and cut down, so 0.5 gives 127, or 7F. A value above 1 wraps: 1.5
    // gives 382, whose low byte is 7E.
    const struct {
        Color color;
        const char* text;
        const char* expected;
    } kCases[] = {
        {{1, 0, 0, 1}, "ok", "<color=#FF0000>ok</color>"},
        {{0.5f, 1, 0.2f, 1}, "half", "<color=#7FFF33>half</color>"},
        {{0, 0, 1.5f, 1}, "", "<color=#00007E></color>"},
    };
    for (const auto& c : kCases) {
        // A new capture for each case keeps lines from earlier cases out of the counts.
        glasspin::testing::CapturedLog log;
        glasspin::LogUtils::Log(c.color, c.text);
        EXPECT_EQ(log.Count(LogLevel::Info, c.expected), 1) << c.expected;
        EXPECT_EQ(log.lines.size(), 1u);
    }
}
