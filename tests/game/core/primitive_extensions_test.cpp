/*
 * Covers number helpers: converting doubles to 32-bit integers, range checks with open or closed
 * ends, and random draws from integer and float ranges. The tables list values at and beside each
 * limit, where the results change. The random tests seed the shared generator first so that their
 * draws repeat from run to run, then judge them by the values or the spread they reach.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "captured_log.hpp"
#include "engine/core/random.hpp"
#include "game/core/primitive_extensions.hpp"
#include "game/core/ranges.hpp"

namespace {

using engine::LogLevel;
namespace PrimitiveExtensions = glasspin::PrimitiveExtensions;

}  // namespace

// Ties go to the even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2. The limits are
// exclusive and apply before rounding, so 2147483646.9 may round up to 2147483647, but
// 2147483647.0 itself is refused. Likewise -2147483647.5 gives -2147483648, which is refused when
// passed in directly.
TEST(PrimitiveExtensions, TryConvertToInt32BoundsAndRounding) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        bool ok;
        int expected;
    } kCases[] = {
        {0.5, true, 0},
        {1.5, true, 2},
        {2.5, true, 2},
        {-0.5, true, 0},
        {-1.5, true, -2},
        {-2.5, true, -2},
        {1.4999, true, 1},
        {2147483646.0, true, 2147483646},
        {2147483646.5, true, 2147483646},
        {2147483646.9, true, 2147483647},
        {-2147483647.0, true, -2147483647},
        {-2147483647.5, true, -2147483647 - 1},
        {2147483647.0, false, 0},
        {-2147483648.0, false, 0},
        {1e12, false, 0},
        {nan, false, 0},
        {inf, false, 0},
        {-inf, false, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.value);
        glasspin::testing::CapturedLog log;
        // Starts from a value that no case expects, so a failed conversion has to write 0 and
        // cannot pass by leaving the output alone.
        int out = 12345;
        EXPECT_EQ(PrimitiveExtensions::TryConvertToInt32(c.value, out), c.ok);
        EXPECT_EQ(out, c.expected);
        EXPECT_EQ(log.Count(LogLevel::Error, "Convert double to int32 failed"), c.ok ? 0 : 1);
    }
}

// InRange0 leaves out both ends, InRange1 keeps only the minimum, InRange2 only the maximum, and
// InRange3 keeps both.
TEST(PrimitiveExtensions, InRangeVariantsDifferOnlyAtTheEnds) {
    // value at min, inside, at max, below, above: expected for InRange0..3.
    const struct {
        int value;
        bool r0, r1, r2, r3;
    } kCases[] = {
        {1, false, true, false, true},
        {2, true, true, true, true},
        {3, false, false, true, true},
        {0, false, false, false, false},
        {4, false, false, false, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(PrimitiveExtensions::InRange0(c.value, 1, 3), c.r0);
        EXPECT_EQ(PrimitiveExtensions::InRange1(c.value, 1, 3), c.r1);
        EXPECT_EQ(PrimitiveExtensions::InRange2(c.value, 1, 3), c.r2);
        EXPECT_EQ(PrimitiveExtensions::InRange3(c.value, 1, 3), c.r3);
        // Halves and whole numbers this small are exact in a float, so the scaled limits 0.5 and
        // 1.5 are hit exactly and the integer expectations carry over.
        const float f = static_cast<float>(c.value) * 0.5f;
        EXPECT_EQ(PrimitiveExtensions::InRange0(f, 0.5f, 1.5f), c.r0);
        EXPECT_EQ(PrimitiveExtensions::InRange1(f, 0.5f, 1.5f), c.r1);
        EXPECT_EQ(PrimitiveExtensions::InRange2(f, 0.5f, 1.5f), c.r2);
        EXPECT_EQ(PrimitiveExtensions::InRange3(f, 0.5f, 1.5f), c.r3);
    }
}

TEST(Ranges, IntRangeIncludesBothEnds) {
    engine::Random::Shared().Seed(7);
    const glasspin::IntRange single{3, 3};
    for (int i = 0; i < 100; ++i) ASSERT_EQ(single.GetRandom(), 3);

    const glasspin::IntRange span{-1, 2};
    std::set<int> seen;
    // With 400 even draws over four values, the chance of missing one is negligible, so the set
    // shows that both ends can come up and nothing outside them does.
    for (int i = 0; i < 400; ++i) seen.insert(span.GetRandom());
    EXPECT_EQ(seen, (std::set<int>{-1, 0, 1, 2}));

    // The upper end is the largest int, so computing max + 1 in int to include it would overflow.
    const glasspin::IntRange widest{2147483646, 2147483647};
    seen.clear();
    for (int i = 0; i < 100; ++i) seen.insert(widest.GetRandom());
    EXPECT_EQ(seen, (std::set<int>{2147483646, 2147483647}));
}

TEST(Ranges, FloatRangeDrawsWithinItsEnds) {
    engine::Random::Shared().Seed(11);
    const glasspin::FloatRange r{0.25f, 0.75f};
    // Both start beyond the opposite end of the range, so the first draw replaces them.
    float lo = 1, hi = 0;
    for (int i = 0; i < 2000; ++i) {
        const float f = r.GetRandom();
        ASSERT_TRUE(r.IsInRange(f)) << f;
        lo = std::fmin(lo, f);
        hi = std::fmax(hi, f);
    }
    // Each margin is 0.05 of a range 0.5 wide, so about 200 of 2000 even draws should fall in it.
    EXPECT_LT(lo, 0.3f);
    EXPECT_GT(hi, 0.7f);
    // Equal ends are allowed and leave a single possible result.
    EXPECT_EQ((glasspin::FloatRange{2, 2}.GetRandom()), 2.0f);
}

TEST(Ranges, FloatRangeCollectionHoldsWhatAnyRangeHolds) {
    // A collection without ranges holds nothing, not even 0.
    const glasspin::FloatRangeCollection none;
    EXPECT_FALSE(none.IsInRange(0));
    // The ends of each range count as inside, while the gap between 1 and 2 belongs to neither.
    const glasspin::FloatRangeCollection two{{{0, 1}, {2, 3}}};
    const struct {
        float f;
        bool in;
    } kCases[] = {{0, true}, {1, true}, {1.5f, false}, {2, true}, {3, true}, {3.01f, false}, {-0.01f, false}};
    for (const auto& c : kCases) EXPECT_EQ(two.IsInRange(c.f), c.in) << c.f;
}
