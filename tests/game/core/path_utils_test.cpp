/*
 * Checks the point lists that the path helpers generate: Bezier curves, curves that sag or bow to
 * a side, and circles in each coordinate plane. Most cases ask for only a few points, so the
 * expected lists can be worked out by hand, and compare them through one helper with a tolerance
 * per component. Amounts too small for a shape are covered too: Beziers and circles return an
 * empty list, while the sagging and side curves log a warning and fall back to three points.
 */
#include <gtest/gtest.h>

#include <vector>

#include "captured_log.hpp"
#include "game/core/path_utils.hpp"

namespace {

using engine::LogLevel;
using engine::Vector2;
using engine::Vector3;
namespace PathUtils = glasspin::PathUtils;
namespace VectorUtils = glasspin::VectorUtils;

// The size check is fatal because the loop indexes actual by the size of expected. It returns only
// from this helper, so the calling test carries on.
void ExpectNear(const std::vector<Vector3>& actual, const std::vector<Vector3>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-5f);
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-5f);
        EXPECT_NEAR(actual[i].z, expected[i].z, 1e-5f);
    }
}

// Uses the vector's range constructor, which converts each Vector2 to a Vector3; the circle cases
// expect z to come out as 0.
std::vector<Vector3> Lift(const std::vector<Vector2>& points) { return {points.begin(), points.end()}; }

}  // namespace

TEST(PathUtils, BeziersStartAndEndOnTheirOuterControlPoints) {
    // Evenly spaced collinear controls make the curve move at constant speed.
    const Vector3 quad[] = {{0, 0, 0}, {1, 2, 0}, {2, 4, 0}};
    ExpectNear(PathUtils::QuadraticBezier(5, quad), {{0, 0, 0}, {0.5f, 1, 0}, {1, 2, 0}, {1.5f, 3, 0}, {2, 4, 0}});
    const Vector3 cubic[] = {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3}};
    ExpectNear(PathUtils::CubicBezier(4, cubic), {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3}});

    // At t = 0.5 the quadratic weights are 1/4, 1/2 and 1/4, so the middle height is 2 * 1/2 = 1.
    const Vector3 bowed[] = {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}};
    ExpectNear(PathUtils::QuadraticBezier(3, bowed), {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
    // At t = 0.5 the cubic weights are 1/8, 3/8, 3/8 and 1/8, which gives x = 3/8 + 1/8 = 0.5 and
    // y = 3/8 + 3/8 = 0.75.
    const Vector3 bowedCubic[] = {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}};
    ExpectNear(PathUtils::CubicBezier(3, bowedCubic), {{0, 0, 0}, {0.5f, 0.75f, 0}, {1, 0, 0}});
}

TEST(PathUtils, BeziersRefuseTooFewPointsOrWrongControls) {
    const Vector3 quad[] = {{0, 0, 0}, {1, 2, 0}, {2, 4, 0}};
    const Vector3 cubic[] = {{0, 0, 0}, {1, 0, 1}, {2, 0, 2}, {3, 0, 3}};
    // One point cannot hold both ends of a curve, so 1 is refused along with zero and negative
    // amounts.
    for (int amount : {1, 0, -3}) {
        EXPECT_TRUE(PathUtils::QuadraticBezier(amount, quad).empty()) << amount;
        EXPECT_TRUE(PathUtils::CubicBezier(amount, cubic).empty()) << amount;
    }
    // The number of controls must match the degree exactly, so a surplus point is refused just
    // like a missing one.
    EXPECT_TRUE(PathUtils::QuadraticBezier(3, cubic).empty());
    EXPECT_TRUE(PathUtils::CubicBezier(3, quad).empty());
}

// The middles fit a quadratic curve whose middle control is lowered by the sag of 1. For the end
// (4, 2) that control is (2, -1), and the midpoint height is -1 * 1/2 + 2 * 1/4 = 0.
TEST(PathUtils, SankCurveSagsTowardTheSideOfTheEnd) {
    const struct {
        Vector3 end;
        Vector3 middle;
    } kCases[] = {
        {{4, 0, 0}, {2, -0.5f, 0}},   // end to the right: lowered
        {{-4, 0, 0}, {-2, 0.5f, 0}},  // end to the left: raised
        {{4, 2, 0}, {2, 0, 0}},       // the sag is measured from the start's height
        {{0, 2, 0}, {0, 0.5f, 0}},    // end straight above: no sag
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.end.x);
        const auto points = PathUtils::SankCurveXY({0, 0, 0}, c.end, 3, 1.0f, 0.5f);
        ExpectNear(points, {{0, 0, 0}, c.middle, c.end});
    }
}

TEST(PathUtils, CurvesAskedForFewerThanThreePointsWarnOnceAndGiveThree) {
    glasspin::testing::CapturedLog log;
    EXPECT_EQ(PathUtils::SankCurveXY({0, 0, 0}, {4, 0, 0}, 2, 1.0f, 0.5f).size(), 3u);
    EXPECT_EQ(log.Count(LogLevel::Warning, "The minimum value of amount must be 3"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // The log is not cleared between calls, so the counts add up: asking for 0 points raises the
    // total to 2, and the valid request for 7 leaves it there.
    EXPECT_EQ(PathUtils::SideCurveXY({0, 0, 0}, {4, 0, 0}, 0, 1, 1.0f, 0.5f).size(), 3u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_EQ(PathUtils::SideCurveXY({0, 0, 0}, {4, 0, 0}, 7, 1, 1.0f, 0.5f).size(), 7u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

// Side 1 is to the right of the direction of travel: +x when going up, -y when going right. Side 0
// counts as 1. The distance of 2 shows up as a bow of 1, since a quadratic midpoint takes half of
// its middle control's offset.
TEST(PathUtils, SideCurveBowsToTheChosenSide) {
    const struct {
        Vector3 end;
        int side;
        Vector3 middle;
    } kCases[] = {
        {{0, 4, 0}, 1, {1, 2, 0}},
        {{0, 4, 0}, 0, {1, 2, 0}},
        {{0, 4, 0}, -1, {-1, 2, 0}},
        {{4, 0, 0}, 1, {2, -1, 0}},
        {{0, 0, 0}, 1, {0, 0, 0}},  // ends meet: no direction, no bow
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.side);
        ExpectNear(PathUtils::SideCurveXY({0, 0, 0}, c.end, 3, c.side, 2.0f, 0.5f), {{0, 0, 0}, c.middle, c.end});
    }
}

// A radius argument of 2 puts the points 1 away from the centre, a quarter turn apart. Each circle
// starts on the first axis in its name and turns toward the second, so ZX starts at +z and goes on
// to +x.
TEST(PathUtils, CirclesUseHalfTheRadiusArgument) {
    const Vector3 c{1, 2, 3};
    ExpectNear(PathUtils::CircleXY(c, 4, 2), {{2, 2, 3}, {1, 3, 3}, {0, 2, 3}, {1, 1, 3}});
    ExpectNear(PathUtils::CircleYZ(c, 4, 2), {{1, 3, 3}, {1, 2, 4}, {1, 1, 3}, {1, 2, 2}});
    ExpectNear(PathUtils::CircleZX(c, 4, 2), {{1, 2, 4}, {2, 2, 3}, {1, 2, 2}, {0, 2, 3}});
    ExpectNear(Lift(PathUtils::Circle({1, 2}, 4, 2)), {{2, 2, 0}, {1, 3, 0}, {0, 2, 0}, {1, 1, 0}});
    ExpectNear(Lift(VectorUtils::GenerateListVector2OnCircle({1, 2}, 4, 2)), {{2, 2, 0}, {1, 3, 0}, {0, 2, 0}, {1, 1, 0}});
    ExpectNear(VectorUtils::GenerateListVector3OnCircle(c, 4, 2), {{2, 2, 3}, {1, 3, 3}, {0, 2, 3}, {1, 1, 3}});
    for (int amount : {0, -1}) {
        EXPECT_TRUE(PathUtils::Circle({0, 0}, amount, 1).empty());
        EXPECT_TRUE(PathUtils::CircleXY(c, amount, 1).empty());
        EXPECT_TRUE(PathUtils::CircleYZ(c, amount, 1).empty());
        EXPECT_TRUE(PathUtils::CircleZX(c, amount, 1).empty());
        EXPECT_TRUE(VectorUtils::GenerateListVector3OnCircle(c, amount, 1).empty());
    }
}
