/*
 * Compares the easing functions and the keyframe curve, both of which turn a time into a factor,
 * with values worked out by hand. The ease tests cover the end points of the whole enum, fixed
 * samples in between, the mirror relation of In and Out forms, and the peak reached with a chosen
 * overshoot. The curve tests build keys from time, value, in-tangent and out-tangent, then check
 * the cubic inside a segment, the held values outside the keys and the order AddKey keeps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/tween/ease.hpp"

using namespace engine;

TEST(Ease, EveryEaseIsZeroAtTheStartAndOneAtTheEnd) {
    // The cast relies on the ease values being contiguous from 0 to kEaseCount - 1.
    for (int i = 0; i < kEaseCount; ++i) {
        const Ease e = static_cast<Ease>(i);
        SCOPED_TRACE(Easing::Name(e));
        // Equality is exact on purpose: a tween can land on its precise end value only if the
        // factor there is exactly 1.
        EXPECT_EQ(Easing::Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 1.0f), 1.0f);
        // Outside 0..1 the ends hold.
        EXPECT_EQ(Easing::Evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(e, 1.5f), 1.0f);
        // And the ends are reached continuously.
        EXPECT_NEAR(Easing::Evaluate(e, 1e-5f), 0.0f, 0.01f);
        EXPECT_NEAR(Easing::Evaluate(e, 1.0f - 1e-5f), 1.0f, 0.01f);
    }
}

TEST(Ease, KnownValuesInBetween) {
    struct Row {
        Ease ease;
        float t;
        float expected;
    };
    // sqrt(0.5) is the sine and cosine of 45 degrees, the angle the sine eases reach at t = 0.5:
    // OutSine gives about 0.7071 and InSine 0.2929.
    const float s45 = std::sqrt(0.5f);
    // In-out eases give 0.5 at the middle by symmetry, so quad and cubic are sampled at 0.25
    // instead: 2 * 0.25^2 = 0.125 and 4 * 0.25^3 = 0.0625. OutBounce at 0.5 is in its second arc,
    // 0.75 + 0.015625, and InBounce is 1 minus that.
    const Row rows[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InSine, 0.5f, 1.0f - s45},     {Ease::OutSine, 0.5f, s45},         {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InQuad, 0.5f, 0.25f},          {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},        {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},       {Ease::OutQuart, 0.5f, 0.9375f},    {Ease::InOutQuart, 0.5f, 0.5f},
        {Ease::InQuint, 0.5f, 0.03125f},      {Ease::OutQuint, 0.5f, 0.96875f},   {Ease::InOutQuint, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, 0.03125f},       {Ease::OutExpo, 0.5f, 0.96875f},    {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)}, {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
        {Ease::InOutCirc, 0.5f, 0.5f},
        {Ease::OutBounce, 0.5f, 0.765625f},   {Ease::InBounce, 0.5f, 0.234375f},  {Ease::InOutBounce, 0.5f, 0.5f},
        {Ease::InOutBack, 0.5f, 0.5f},        {Ease::InOutElastic, 0.5f, 0.5f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Easing::Name(row.ease));
        EXPECT_NEAR(Easing::Evaluate(row.ease, row.t), row.expected, 1e-4f);
    }
}

TEST(Ease, InEasesMirrorOutEases) {
    const Ease pairs[][2] = {{Ease::InQuad, Ease::OutQuad},   {Ease::InCubic, Ease::OutCubic},
                             {Ease::InSine, Ease::OutSine},   {Ease::InCirc, Ease::OutCirc},
                             {Ease::InBack, Ease::OutBack},   {Ease::InBounce, Ease::OutBounce}};
    for (auto& p : pairs)
        for (float t = 0.05f; t < 1.0f; t += 0.1f) {
            SCOPED_TRACE(Easing::Name(p[0]));
            // For example, InQuad at 0.25 is 0.0625, and OutQuad at 0.75 is 0.9375, which is 1 -
            // 0.0625.
            EXPECT_NEAR(Easing::Evaluate(p[0], t), 1.0f - Easing::Evaluate(p[1], 1.0f - t), 1e-4f);
        }
}

namespace {
// Samples 1001 evenly spaced times, both ends included, and keeps the largest value. The result
// can miss the true peak by a sliver, so callers compare with a tolerance or a bound.
float Peak(Ease e, float overshoot) {
    float best = -std::numeric_limits<float>::infinity();
    for (int i = 0; i <= 1000; ++i) best = std::max(best, Easing::Evaluate(e, i / 1000.0f, overshoot));
    return best;
}
}  // namespace

// For overshoot s the curve rises past 1 by 4s^3 / (27(s + 1)^2): about 0.10 at the default and
// 0.25 at s = 3.
TEST(Ease, OutBackOvershootsByTheChosenAmount) {
    // The default overshoot goes about 10% past the end.
    EXPECT_NEAR(Peak(Ease::OutBack, kDefaultOvershoot), 1.0998f, 0.001f);
    // No overshoot: it never passes the end.
    EXPECT_LE(Peak(Ease::OutBack, 0.0f), 1.0f + 1e-6f);
    // More overshoot goes further.
    EXPECT_GT(Peak(Ease::OutBack, 3.0f), 1.2f);
    // The configurable formula agrees with tweeny's at the default.
    for (float t = 0.0f; t <= 1.0f; t += 0.05f)
        EXPECT_NEAR(Easing::Evaluate(Ease::OutBack, t, 1.70158001f), Easing::Evaluate(Ease::OutBack, t), 1e-5f);
    // InBack dips below the start first.
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.3f), 0.0f);
}

TEST(Curve, ValuesAtKeysAndBetween) {
    const AnimationCurve c{{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}};
    EXPECT_FLOAT_EQ(c.Evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 0.0f);
    // Flat tangents: smoothstep within each segment, 3s^2 - 2s^3.
    EXPECT_NEAR(c.Evaluate(0.25f), 0.5f, 1e-6f);
    // Time 0.125 is s = 0.25 within the first segment, which is 0.5 long, so the value is 0.1875 -
    // 0.03125 = 0.15625.
    EXPECT_NEAR(c.Evaluate(0.125f), 3 * 0.0625f - 2 * 0.015625f, 1e-6f);
    EXPECT_NEAR(c.Evaluate(0.75f), 0.5f, 1e-6f);
    // Constant outside the keys.
    EXPECT_FLOAT_EQ(c.Evaluate(-1.0f), 0.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(2.0f), 0.0f);
}

TEST(Curve, TangentsShapeTheSegment) {
    // Tangents of 1 on a 0..1 rise make a straight line.
    const AnimationCurve line{{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}};
    for (float t = 0.0f; t <= 1.0f; t += 0.125f) EXPECT_NEAR(line.Evaluate(t), t, 1e-6f);
    // The line from (0, 2) to (4, 10) has slope 2, so it reads 2 + 2 * 1 = 4 at time 1.
    EXPECT_NEAR(AnimationCurve::Linear(0, 2, 4, 10).Evaluate(1.0f), 4.0f, 1e-5f);
    // A steep out-tangent overshoots early: h10 * dt * out at s = 0.25 is 0.140625 * 4.
    const AnimationCurve steep{{0.0f, 0.0f, 0.0f, 4.0f}, {1.0f, 1.0f, 0.0f, 0.0f}};
    // The rise from 0 to 1 gives 0.15625 and the tangent adds 0.5625, together 0.71875.
    EXPECT_NEAR(steep.Evaluate(0.25f), 0.15625f + 0.140625f * 4.0f, 1e-5f);
    // An infinite tangent holds the left value (a step).
    const float inf = std::numeric_limits<float>::infinity();
    const AnimationCurve step{{0.0f, 0.0f, 0.0f, inf}, {1.0f, 1.0f, 0.0f, 0.0f}};
    // Feeding an infinite tangent into the cubic would give infinity or NaN, so the step needs its
    // own branch. The right key's value applies only once its time is reached.
    EXPECT_FLOAT_EQ(step.Evaluate(0.9f), 0.0f);
    EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 1.0f);
}

TEST(Curve, KeysStayInTimeOrder) {
    AnimationCurve c;
    // A curve without keys evaluates to 0.
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.0f);
    c.AddKey({1.0f, 1.0f});
    c.AddKey({0.0f, 0.0f});
    // AddKey returns the index at which the key was placed: between times 0 and 1, that is 1.
    EXPECT_EQ(c.AddKey({0.5f, 0.25f}), 1);
    ASSERT_EQ(c.Keys().size(), 3u);
    EXPECT_FLOAT_EQ(c.Keys()[0].time, 0.0f);
    EXPECT_FLOAT_EQ(c.Keys()[2].time, 1.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.25f);
    c.AddKey({0.5f, 0.75f});  // same time: replaces
    EXPECT_EQ(c.Keys().size(), 3u);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.75f);
    EXPECT_FLOAT_EQ(c.EndTime(), 1.0f);
}
