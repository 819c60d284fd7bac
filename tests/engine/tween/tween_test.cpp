/*
 * Steps single tweens through an engine at a fixed step, mostly 0.25 s, and checks values,
 * callback counts and handle states at exact times. A tween is made with its end and duration,
 * configured through chained calls, then advanced by frames; it reads its start when it begins
 * moving, not when it is made. Unless auto-kill is off, completing also frees it, after which its
 * handle is inert. The later tests cover lookup by target and id, creation order, rotations,
 * paths, delayed calls, callbacks that alter running tweens, and the manager's life across
 * engines.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "tween_fixture.hpp"

using namespace engine;
using namespace tween_test;

namespace {

using TweenTest = TweenFixture;

// Gives value tweens a component to read and write, so that tests can tie a tween to it with
// SetTarget and then destroy it.
class Holder : public Component {
public:
    float value = 0;
};

}  // namespace

// ---- moves and timing ----

TEST_F(TweenTest, MoveReachesItsEndExactlyAtTheDuration) {
    Counter complete, kill;
    auto t = Tween::Move(T(), {1, 2, 3}, 1.0f).SetEase(Ease::Linear).OnComplete(complete.Fn()).OnKill(kill.Fn());
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_FLOAT_EQ(t.Duration(), 1.0f);
    Frames(1);
    ExpectNear(T().Position(), {0.25f, 0.5f, 0.75f});
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.25f);
    Frames(2);
    ExpectNear(T().Position(), {0.75f, 1.5f, 2.25f});
    EXPECT_EQ(complete.n, 0);
    Frames(1);
    EXPECT_EQ(T().Position(), Vector3(1, 2, 3));  // exactly
    EXPECT_EQ(complete.n, 1);
    // Auto-kill follows completion within the same frame, so the kill callback has run and the
    // handle is already dead.
    EXPECT_EQ(kill.n, 1);
    EXPECT_FALSE(t.IsActive());
    Frames(2);
    EXPECT_EQ(complete.n, 1);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, StepsThatDoNotAddUpExactlyStillEndOnTheRightFrame) {
    // 1/120 has no exact binary form, so sixty steps need not sum to exactly 0.5. The tween must
    // still end on frame 60, neither one early nor one late.
    driver.SetStepSize(1.0 / 120.0);
    Counter complete;
    T().SetPosition({5, 5, 5});
    Tween::Move(T(), {-1.3f, 0.7f, 2.9f}, 0.5f).OnComplete(complete.Fn());
    Frames(59);
    EXPECT_EQ(complete.n, 0);
    EXPECT_NE(T().Position(), Vector3(-1.3f, 0.7f, 2.9f));
    Frames(1);
    EXPECT_EQ(complete.n, 1);
    EXPECT_EQ(T().Position(), Vector3(-1.3f, 0.7f, 2.9f));
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Tween::MoveX(T(), 1.0f, 1.0f);
    Frames(2);
    // Half way, OutQuad gives 1 - 0.5^2 = 0.75.
    EXPECT_FLOAT_EQ(T().Position().x, 0.75f);
}

TEST_F(TweenTest, SingleAxisMovesLeaveTheOtherAxesAlone) {
    T().SetPosition({1, 2, 3});
    // Both tweens write the same position, each changing its own axis only. If one wrote a whole
    // vector from its stored start, it would undo the other.
    Tween::MoveX(T(), 5, 1).SetEase(Ease::Linear);
    Tween::MoveY(T(), 6, 1).SetEase(Ease::Linear);
    Frames(2);
    ExpectNear(T().Position(), {3, 4, 3});
    Tween::MoveZ(T(), 7, 0.5f).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_EQ(T().Position(), Vector3(5, 6, 7));
}

TEST_F(TweenTest, WorldAndLocalMovesUnderAParent) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    go->SetParent(parent, false);

    Tween::Move(T(), {12, 0, 0}, 0.5f);  // world
    Frames(2);
    ExpectNear(T().Position(), {12, 0, 0});
    // The parent sits at x = 10 with scale 2, so world 12 is local (12 - 10) / 2 = 1.
    ExpectNear(T().LocalPosition(), {1, 0, 0});

    Tween::LocalMove(T(), {0, 3, 0}, 0.5f);
    Frames(2);
    EXPECT_EQ(T().LocalPosition(), Vector3(0, 3, 0));
    // The parent's scale doubles local y = 3 to world y = 6, and its position supplies x = 10.
    ExpectNear(T().Position(), {10, 6, 0});

    Tween::LocalMoveY(T(), 1, 0.5f);
    Tween::LocalMoveX(T(), 2, 0.5f);
    Tween::LocalMoveZ(T(), -1, 0.5f);
    Frames(2);
    EXPECT_EQ(T().LocalPosition(), Vector3(2, 1, -1));
}

TEST_F(TweenTest, DelayWaitsAndTheStartIsReadAfterIt) {
    Counter start;
    auto t = Tween::MoveX(T(), 10, 1).SetEase(Ease::Linear).SetDelay(0.5f).OnStart(start.Fn());
    EXPECT_FLOAT_EQ(t.Delay(), 0.5f);
    Frames(1);
    EXPECT_EQ(start.n, 0);
    EXPECT_FLOAT_EQ(T().Position().x, 0.0f);
    T().SetPosition({6, 0, 0});  // moved during the delay: the tween starts from here
    Frames(1);                   // the delay ends with this frame: the tween starts, at its start
    EXPECT_EQ(start.n, 1);
    EXPECT_FLOAT_EQ(T().Position().x, 6.0f);
    // Elapsed leaves the delay out, so it is still 0 half a second after creation.
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.0f);
    Frames(1);
    // A quarter of the way from 6 to 10 is 7. A start read at creation would have given 2.5.
    EXPECT_FLOAT_EQ(T().Position().x, 7.0f);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.25f);
    Frames(2);
    EXPECT_TRUE(t.IsActive());
    Frames(1);
    EXPECT_FLOAT_EQ(T().Position().x, 10.0f);
    EXPECT_EQ(start.n, 1);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, ScaleTweens) {
    Tween::Scale(T(), 3.0f, 0.5f);
    Frames(2);
    EXPECT_EQ(T().LocalScale(), Vector3(3, 3, 3));
    Tween::Scale(T(), {1, 2, 3}, 0.25f);
    Frames(1);
    EXPECT_EQ(T().LocalScale(), Vector3(1, 2, 3));
    // These three share one scale value in the same frame, so the result holds only if each leaves
    // the other two components alone.
    Tween::ScaleY(T(), 5, 0.25f);
    Tween::ScaleX(T(), 0, 0.25f);
    Tween::ScaleZ(T(), 4, 0.25f);
    Frames(1);
    EXPECT_EQ(T().LocalScale(), Vector3(0, 5, 4));
}

// ---- loops ----

TEST_F(TweenTest, RestartLoopsStartOverEachTime) {
    Counter step, complete;
    Tween::MoveX(T(), 1, 1).SetEase(Ease::Linear).SetLoops(3).OnStepComplete(step.Fn()).OnComplete(complete.Fn());
    Frames(2);
    EXPECT_FLOAT_EQ(T().Position().x, 0.5f);
    Frames(3);  // 1.25 s: a quarter into the second loop
    EXPECT_FLOAT_EQ(T().Position().x, 0.25f);
    EXPECT_EQ(step.n, 1);
    Frames(6);  // 2.75 s
    EXPECT_FLOAT_EQ(T().Position().x, 0.75f);
    EXPECT_EQ(step.n, 2);
    EXPECT_EQ(complete.n, 0);
    Frames(1);
    // The final boundary holds the end value instead of starting over at 0.
    EXPECT_EQ(T().Position().x, 1.0f);
    EXPECT_EQ(step.n, 3);
    EXPECT_EQ(complete.n, 1);
}

TEST_F(TweenTest, YoyoLoopsPlayEveryOtherLoopBackwards) {
    Counter step, complete;
    auto t = Tween::MoveX(T(), 4, 1).SetLoops(2, LoopType::Yoyo).OnStepComplete(step.Fn()).OnComplete(complete.Fn());
    // Duration covers all loops by default and a single loop when passed false.
    EXPECT_FLOAT_EQ(t.Duration(), 2.0f);
    EXPECT_FLOAT_EQ(t.Duration(false), 1.0f);
    Frames(3);
    const float forward = T().Position().x;  // OutQuad at 0.75
    // 1 - 0.25^2 = 0.9375, and four times that is 3.75.
    EXPECT_FLOAT_EQ(forward, 4 * 0.9375f);
    Frames(1);
    EXPECT_EQ(T().Position().x, 4.0f);
    EXPECT_EQ(step.n, 1);
    EXPECT_EQ(t.CompletedLoops(), 1);
    Frames(1);  // 1.25 s: the way back mirrors the way out
    EXPECT_FLOAT_EQ(T().Position().x, forward);
    // The loop's own clock restarts at the turn and counts up, although the motion runs backwards.
    EXPECT_FLOAT_EQ(t.Elapsed(false), 0.25f);
    Frames(3);
    EXPECT_EQ(T().Position().x, 0.0f);
    EXPECT_EQ(step.n, 2);
    EXPECT_EQ(complete.n, 1);
}

TEST_F(TweenTest, IncrementalLoopsKeepGoing) {
    Counter step;
    T().SetPosition({1, 0, 0});
    // Each loop adds the step from 1 to 2 to where the last one ended: 2.5 after one and a half
    // loops, 4 after three.
    Tween::MoveX(T(), 2, 1).SetEase(Ease::Linear).SetLoops(3, LoopType::Incremental).OnStepComplete(step.Fn());
    Frames(6);  // 1.5 s
    EXPECT_FLOAT_EQ(T().Position().x, 2.5f);
    Frames(6);
    EXPECT_FLOAT_EQ(T().Position().x, 4.0f);
    EXPECT_EQ(step.n, 3);
}

TEST_F(TweenTest, EndlessYoyoNeverCompletes) {
    Counter step, complete, kill;
    auto t = Tween::MoveY(T(), 1, 0.5f)
                 .SetEase(Ease::Linear)
                 .SetLoops(-1, LoopType::Yoyo)
                 .OnStepComplete(step.Fn())
                 .OnComplete(complete.Fn())
                 .OnKill(kill.Fn());
    // Endless loops make the total length infinite, so code that divides by Duration or waits for
    // it must allow for that.
    EXPECT_TRUE(std::isinf(t.Duration()));
    Frames(41);  // 10.25 s
    EXPECT_TRUE(t.IsPlaying());
    // 10.25 s holds 20 whole loops of 0.5 s. Loop 21 runs forwards again and is half done, so y is
    // 0.5.
    EXPECT_EQ(step.n, 20);
    EXPECT_FLOAT_EQ(T().Position().y, 0.5f);
    t.Complete();  // no effect on endless tweens
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(complete.n, 0);
    // Kill(true) would complete a finite tween first. An endless one has no end to go to, so only
    // its kill callback runs.
    t.Kill(true);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(complete.n, 0);
    EXPECT_EQ(kill.n, 1);
}

// ---- options ----

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    T().SetPosition({2, 1, 0});
    // The 3 is an offset here, so x ends at 2 + 3 = 5. The MoveBy calls below express the same
    // thing without the flag.
    Tween::MoveX(T(), 3, 0.5f).SetRelative();
    Frames(2);
    EXPECT_FLOAT_EQ(T().Position().x, 5.0f);
    Tween::MoveBy(T(), {1, 1, 1}, 0.5f);
    Frames(2);
    EXPECT_EQ(T().Position(), Vector3(6, 2, 1));
    Tween::LocalMoveBy(T(), {-6, 0, 0}, 0.5f);
    Frames(2);
    EXPECT_EQ(T().Position(), Vector3(0, 2, 1));
    float v = 10;
    Tween::To([&] { return v; }, [&](float x) { v = x; }, -4.0f, 0.5f).SetRelative();
    Frames(2);
    EXPECT_FLOAT_EQ(v, 6.0f);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
    GameObject* other = GameObject::Create("other");
    Time::SetTimeScale(0.0f);
    Counter start;
    auto scaled = Tween::MoveX(T(), 1, 1).SetEase(Ease::Linear).OnStart(start.Fn());
    // SetUpdate(true) puts this tween on unscaled time, so it moves at full speed while the scale
    // is 0.
    auto unscaled = Tween::MoveX(other->transform(), 1, 1).SetEase(Ease::Linear).SetUpdate(true);
    Frames(2);
    EXPECT_FLOAT_EQ(T().Position().x, 0.0f);
    EXPECT_EQ(start.n, 1);  // it starts, it just does not advance
    EXPECT_FLOAT_EQ(other->transform().Position().x, 0.5f);
    Frames(2);
    EXPECT_FLOAT_EQ(other->transform().Position().x, 1.0f);
    EXPECT_FALSE(unscaled.IsActive());
    EXPECT_TRUE(scaled.IsActive());
    Time::SetTimeScale(0.5f);
    // At half scale, four frames of 0.25 s add up to 0.5 s of tween time.
    Frames(4);
    EXPECT_FLOAT_EQ(T().Position().x, 0.5f);
}

TEST_F(TweenTest, EaseCanBeAKeyframeCurve) {
    // Up to 2 at the middle and back to 1: the curve gives the eased factor.
    const AnimationCurve curve{{0, 0, 0, 0}, {0.5f, 2, 0, 0}, {1, 1, 0, 0}};
    float v = 0;
    Tween::To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f).SetEase(curve);
    Frames(1);
    // The curve is at 1 here, half of its rise to 2, so v is already 10. At the middle the factor
    // 2 carries it to 20, twice the end value.
    EXPECT_NEAR(v, 10 * curve.Evaluate(0.25f), 1e-4f);
    Frames(1);
    EXPECT_NEAR(v, 20.0f, 1e-4f);
    Frames(2);
    EXPECT_NEAR(v, 10.0f, 1e-4f);
    // A curve authored over two seconds is stretched over the tween.
    const AnimationCurve slow{{0, 0, 0.5f, 0.5f}, {2, 1, 0.5f, 0.5f}};
    Tween::To([&] { return v; }, [&](float x) { v = x; }, 20.0f, 1.0f).SetEase(slow);
    Frames(2);
    // v started from the 10 left by the tween above. Half of the tween samples the curve at time
    // 1, where the factor is 0.5, so v is 10 + 0.5 * 10.
    EXPECT_NEAR(v, 15.0f, 1e-4f);
}

TEST_F(TweenTest, OutBackOvershootsThenSettles) {
    float v = 0, peak = 0;
    driver.SetStepSize(1.0 / 64.0);
    // The setter records the peak, because the final value alone would not show the overshoot.
    Tween::To([&] { return v; }, [&](float x) { v = x; peak = std::max(peak, x); }, 1.0f, 1.0f).SetEase(Ease::OutBack);
    Frames(64);
    EXPECT_GT(peak, 1.09f);
    EXPECT_EQ(v, 1.0f);
    peak = 0;
    Tween::To([&] { return v; }, [&](float x) { v = x; peak = std::max(peak, x); }, 2.0f, 1.0f)
        .SetEase(Ease::OutBack, 4.0f);
    Frames(64);
    // This tween covers the distance from 1 to 2. With overshoot 4 it goes past by about 0.38 of
    // that, so the peak is near 2.38.
    EXPECT_GT(peak, 2.3f);
    EXPECT_EQ(v, 2.0f);
}

TEST_F(TweenTest, ToWorksForEveryValueType) {
    float f = 0;
    int i = 0;
    Vector2 v2{};
    Vector3 v3{};
    Color c = Color::Black();
    std::vector<int> ints;
    Tween::To([&] { return f; }, [&](float x) { f = x; }, 2.5f, 1).SetEase(Ease::Linear);
    Tween::To([&] { return i; }, [&](int x) { i = x; ints.push_back(x); }, 10, 1).SetEase(Ease::Linear);
    Tween::To([&] { return v2; }, [&](Vector2 x) { v2 = x; }, Vector2{1, -1}, 1);
    Tween::To([&] { return v3; }, [&](Vector3 x) { v3 = x; }, Vector3{1, 2, 3}, 1);
    Tween::To([&] { return c; }, [&](Color x) { c = x; }, Color::Hex(0xE8423F, 0.5f), 1);
    Frames(1);
    EXPECT_FLOAT_EQ(f, 0.625f);
    EXPECT_EQ(i, 3);  // 2.5 rounds away from zero
    Frames(3);
    // At the end every type must equal the requested value exactly, with no rounding left over
    // from interpolation.
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(i, 10);
    EXPECT_EQ(v2, (Vector2{1, -1}));
    EXPECT_EQ(v3, (Vector3{1, 2, 3}));
    EXPECT_EQ(c, Color::Hex(0xE8423F, 0.5f));
    // The unrounded values are 2.5, 5, 7.5 and 10. Rounding halves to even would have started with
    // 2, and truncation would also have turned 7.5 into 7.
    EXPECT_EQ(ints, (std::vector<int>{3, 5, 8, 10}));
}

TEST_F(TweenTest, ToTakesAnyGetterAndSetter) {
    auto* holder = go->AddComponent<Holder>();
    // Plain functions of a component, a std::function and a lambda with a large capture.
    std::function<float()> get = [holder] { return holder->value; };
    std::function<void(float)> set = [holder](float v) { holder->value = v; };
    Tween::To(get, set, 1.0f, 0.25f).SetTarget(holder);
    Frames(1);
    EXPECT_EQ(holder->value, 1.0f);
    // The captured string makes both closures large and not trivially copyable, so storing them
    // takes a proper copy or move, not a raw copy of bytes.
    std::string big(100, 'x');
    // The term multiplied by 0 keeps the string in use without changing the value read.
    Tween::To([holder, big] { return holder->value + static_cast<float>(big.size()) * 0; },
              [holder, big](float v) { holder->value = v; }, 2.0f, 0.25f);
    Frames(1);
    EXPECT_EQ(holder->value, 2.0f);
}

// ---- kill and complete ----

TEST_F(TweenTest, KillAndCompleteRunDifferentCallbacks) {
    struct Calls {
        Counter start, update, step, complete, kill;
    };
    // The callbacks hold the address of the counters in c, so a Calls object has to outlive the
    // tween made from it.
    auto make = [&](Calls& c) {
        return Tween::MoveX(T(), 1, 1)
            .SetEase(Ease::Linear)
            .OnStart(c.start.Fn())
            .OnUpdate(c.update.Fn())
            .OnStepComplete(c.step.Fn())
            .OnComplete(c.complete.Fn())
            .OnKill(c.kill.Fn());
    };
    Calls a;
    auto ta = make(a);
    Frames(1);
    // Killing halts the tween in place: no step or completion callback, only the kill callback.
    ta.Kill();  // stays where it is
    EXPECT_FLOAT_EQ(T().Position().x, 0.25f);
    EXPECT_EQ(a.complete.n, 0);
    EXPECT_EQ(a.step.n, 0);
    EXPECT_EQ(a.kill.n, 1);

    Calls b;
    auto tb = make(b);
    Frames(1);
    tb.Kill(true);  // completes first
    EXPECT_EQ(T().Position().x, 1.0f);
    EXPECT_EQ(b.step.n, 1);
    EXPECT_EQ(b.complete.n, 1);
    EXPECT_EQ(b.kill.n, 1);

    Calls c;
    auto tc = make(c);
    tc.Complete();  // before it started: it starts, then ends
    // x was already 1 from the tween before, so it is the callback counts that show the full run
    // from start to kill.
    EXPECT_EQ(T().Position().x, 1.0f);
    EXPECT_EQ(c.start.n, 1);
    EXPECT_EQ(c.update.n, 1);
    EXPECT_EQ(c.complete.n, 1);
    EXPECT_EQ(c.kill.n, 1);
    EXPECT_FALSE(tc.IsActive());

    // Without this reset x would already be at its end, and the silent jump below would not show.
    T().SetPosition({0, 0, 0});
    Calls d;
    auto td = make(d);
    Frames(1);
    // Taken after one ordinary frame, so the check below can tell that silent completion adds no
    // update call.
    const int updates = d.update.n;
    td.Complete(false);  // silently to the end; it still ends
    EXPECT_EQ(T().Position().x, 1.0f);
    EXPECT_EQ(d.update.n, updates);
    EXPECT_EQ(d.step.n, 0);
    EXPECT_EQ(d.complete.n, 0);
    EXPECT_EQ(d.kill.n, 1);
    EXPECT_FALSE(td.IsActive());
}

TEST_F(TweenTest, CallsOnADeadTweenDoNothing) {
    Counter complete, kill, update;
    auto t = Tween::MoveX(T(), 1, 0.25f).OnComplete(complete.Fn()).OnKill(kill.Fn());
    Frames(1);
    ASSERT_FALSE(t.IsActive());
    // A new tween takes the freed pool slot; the old handle must not reach it.
    auto fresh = Tween::MoveY(T(), 1, 1).SetEase(Ease::Linear);
    // From here on the stale handle tries to kill, finish, pause and reconfigure. Any of these
    // reaching the slot's new owner would show up in the checks on fresh.
    t.Kill(true);
    t.Complete();
    t.Pause();
    t.Restart();
    t.Play();
    t.SetEase(Ease::InBounce).SetDelay(3).SetLoops(5).OnUpdate(update.Fn()).SetId(9).SetTarget(nullptr);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_FALSE(t.IsComplete());
    // Queries on a dead handle answer with 0 or false instead of failing.
    EXPECT_EQ(t.Elapsed(), 0.0f);
    EXPECT_EQ(t.Duration(), 0.0f);
    EXPECT_EQ(complete.n, 1);
    EXPECT_EQ(kill.n, 1);
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_TRUE(fresh.IsPlaying());
    EXPECT_FALSE(t == fresh);
    Frames(2);
    EXPECT_EQ(update.n, 0);
    // Two frames of a 1 s linear move give 0.5. A leaked ease, delay or loop count would change
    // that.
    EXPECT_FLOAT_EQ(T().Position().y, 0.5f);  // still linear, undelayed, one loop
    // A handle that never had a tween.
    TweenHandle none;
    none.Kill();
    none.Complete();
    none.Restart();
    EXPECT_FALSE(none);
    EXPECT_EQ(Tween::KillById(9), 0);
}

TEST_F(TweenTest, DestroyingTheTargetKillsTheTweenWithoutCallbacks) {
    Counter complete, kill;
    auto t = Tween::MoveX(T(), 1, 1).OnComplete(complete.Fn()).OnKill(kill.Fn());
    Frames(1);
    Object::Destroy(go);
    // Destroy takes effect at the end of the frame, so the tween still has its transform during
    // this step.
    Frames(1);  // destroyed at the end of this frame
    EXPECT_FALSE(t.IsActive());
    t.Complete();  // must not touch the freed transform
    Frames(4);
    EXPECT_EQ(complete.n, 0);
    // Losing the target skips even the kill callback, unlike an explicit Kill. Cleanup that has to
    // run in this case cannot rely on OnKill.
    EXPECT_EQ(kill.n, 0);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, DestroyingASetTargetKillsAValueTween) {
    GameObject* owner = GameObject::Create("owner");
    auto* holder = owner->AddComponent<Holder>();
    // Lives outside the component, so the last value written can still be read once holder is
    // gone.
    float mirror = 0;
    // The tween cannot see holder inside the two lambdas. SetTarget ties it to the component;
    // without that, later frames would call them with a dangling pointer.
    auto t = Tween::To([holder] { return holder->value; }, [holder, &mirror](float v) { holder->value = mirror = v; },
                       1.0f, 1.0f)
                 .SetTarget(holder);
    Frames(1);
    const float seen = mirror;
    EXPECT_GT(seen, 0.0f);
    Object::DestroyImmediate(holder);
    // An immediate destroy kills the tween at once, with no frame in between.
    EXPECT_FALSE(t.IsActive());
    Frames(4);
    EXPECT_EQ(mirror, seen);
}

TEST_F(TweenTest, KillAndCompleteByTargetAndById) {
    GameObject* other = GameObject::Create("other");
    Counter complete;
    Tween::MoveX(T(), 1, 1).SetId(7);
    Tween::MoveY(T(), 1, 1).SetId("ui");
    Tween::Scale(T(), 2.0f, 1).OnComplete(complete.Fn());
    auto keep = Tween::MoveX(other->transform(), 5, 1).SetId(8);
    float v = 0;
    Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).SetTarget(other).SetId("ui");
    // Three tweens are on the subject and two on other, one of which is a value tween tied to it
    // by SetTarget.
    EXPECT_EQ(Tween::ActiveCount(), 5);
    EXPECT_TRUE(Tween::IsTweening(go));
    EXPECT_EQ(Tween::KillById(7), 1);
    // String ids match by content, so a std::string finds ids set from a literal. The two hits
    // have different targets, since an id lookup ignores the target.
    EXPECT_EQ(Tween::KillById(std::string("ui")), 2);
    // Ids 7 and "ui" are gone, which leaves the scale on the subject and the x move on other.
    EXPECT_EQ(Tween::ActiveCount(), 2);
    EXPECT_EQ(Tween::Complete(go), 1);  // the scale
    EXPECT_EQ(T().LocalScale(), Vector3(2, 2, 2));
    EXPECT_EQ(complete.n, 1);
    EXPECT_FALSE(Tween::IsTweening(go));
    EXPECT_TRUE(keep.IsActive());
    Tween::MoveX(T(), 1, 1);
    // The transform works as a lookup key just as its object does.
    EXPECT_EQ(Tween::Kill(T()), 1);
    // Only the x move is left on other, because its value tween already went by id. Passing true
    // completes it first, so x ends at 5.
    EXPECT_EQ(Tween::Kill(other, true), 1);
    EXPECT_EQ(other->transform().Position().x, 5.0f);
    Tween::MoveX(T(), 1, 1);
    Tween::MoveY(T(), 1, 1);
    EXPECT_EQ(Tween::KillAll(), 2);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(TweenTest, PausePlayRestart) {
    Counter start, complete;
    auto t = Tween::MoveX(T(), 1, 1).SetEase(Ease::Linear).OnStart(start.Fn()).OnComplete(complete.Fn());
    Frames(1);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    // Time spent paused is not made up later: the next played frame goes from 0.25 to 0.5.
    Frames(3);
    EXPECT_FLOAT_EQ(T().Position().x, 0.25f);
    t.Play();
    Frames(1);
    EXPECT_FLOAT_EQ(T().Position().x, 0.5f);
    t.TogglePause();
    Frames(1);
    EXPECT_FLOAT_EQ(T().Position().x, 0.5f);
    t.TogglePause();
    t.Restart();
    // The restart rewinds the position at once, before the next frame runs.
    EXPECT_FLOAT_EQ(T().Position().x, 0.0f);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(T().Position().x, 0.25f);
    EXPECT_EQ(start.n, 1);  // once only
    EXPECT_EQ(Tween::PauseAll(), 1);
    Frames(1);
    EXPECT_FLOAT_EQ(T().Position().x, 0.25f);
    EXPECT_EQ(Tween::PlayAll(), 1);
    // x stands at 0.25, so these three frames cover the remaining 0.75 s exactly.
    Frames(3);
    EXPECT_EQ(complete.n, 1);
}

TEST_F(TweenTest, KeptTweensCanBeRestartedAfterCompleting) {
    Counter complete;
    auto t = Tween::MoveX(T(), 1, 0.5f).SetEase(Ease::Linear).SetAutoKill(false).SetDelay(0.25f).OnComplete(complete.Fn());
    // One frame of delay and two of motion bring it to the end. With auto-kill off it stays alive,
    // but counts as complete and not playing.
    Frames(3);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(complete.n, 1);
    t.Restart();  // with its delay again
    EXPECT_EQ(T().Position().x, 0.0f);
    // The first frame repeats the delay and the second covers half of the 0.5 s move.
    Frames(2);
    EXPECT_FLOAT_EQ(T().Position().x, 0.5f);
    Frames(1);
    EXPECT_EQ(complete.n, 2);
    // Passing false skips the delay, so the very next frame is already half way.
    t.Restart(false);
    Frames(1);
    EXPECT_FLOAT_EQ(T().Position().x, 0.5f);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
}

// ---- order ----

TEST_F(TweenTest, LaterMadeTweensWinEachFrame) {
    float v = 0;
    auto zero = [] { return 0.0f; };  // every tween starts from 0, whatever the others wrote
    auto setter = [&](float x) { v = x; };
    auto a = Tween::To(zero, setter, 10.0f, 1.0f).SetEase(Ease::Linear);
    Tween::To(zero, setter, -10.0f, 1.0f).SetEase(Ease::Linear);
    for (int i = 1; i <= 3; ++i) {
        Frames(1);
        // Both tweens write v in the same frame: the first puts 2.5 * i there, then the later one
        // overwrites it with the negative.
        EXPECT_FLOAT_EQ(v, -2.5f * static_cast<float>(i));
    }
    // Pool slots are reused, but the order follows creation: c takes a's slot and, made after b,
    // wins over it.
    a.Kill();
    Tween::To(zero, setter, 100.0f, 0.5f).SetEase(Ease::Linear);
    Frames(1);
    // Half of 0.5 s gives 50. The -10 tween writes in this frame too, so v would be -10 if slot
    // order decided.
    EXPECT_FLOAT_EQ(v, 50.0f);
}

// ---- rotation ----

TEST_F(TweenTest, FastRotationTakesTheShortestWay) {
    std::vector<float> zs;
    driver.SetStepSize(0.125);
    Tween::LocalRotate(T(), {0, 0, 270}, 1.0f).SetEase(Ease::Linear).OnUpdate([&] { zs.push_back(T().LocalEulerAngles().z); });
    Frames(4);
    // 270 degrees is the same heading as -90, so half way is -45, which reads as 315.
    EXPECT_NEAR(T().LocalEulerAngles().z, 315.0f, 1e-3f);  // -45: the short way is backwards
    Frames(4);
    // The last frame stores the angles as they were given, so they compare exactly and not merely
    // as an equal rotation.
    EXPECT_EQ(T().LocalEulerAngles(), Vector3(0, 0, 270));
    // Going backwards, the angle stays between 360 and 270. The long way round would pass through
    // the values below 270.
    for (float z : zs) EXPECT_TRUE(z >= 269.99f && z <= 360.0f) << z;

    // World rotation of an object under a rotated parent.
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    go->SetParent(parent, true);
    Tween::Rotate(T(), {0, 120, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(8);
    // The parent is turned 90 degrees about y, so world 120 corresponds to local 30. The wider
    // tolerance allows for the conversion between rotations and angles.
    ExpectNear(T().EulerAngles(), {0, 120, 0}, 1e-2f);
    ExpectNear(T().LocalEulerAngles(), {0, 30, 0}, 1e-2f);
}

TEST_F(TweenTest, RotationBeyond360GoesTheLongWay) {
    // This mode interpolates the angle numbers themselves, 180 degrees per frame here. As a plain
    // rotation, 720 equals 0, and the shortest way would not turn at all.
    auto t = Tween::LocalRotate(T(), {0, 0, 720}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Frames(1);
    EXPECT_FLOAT_EQ(T().LocalEulerAngles().z, 180.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(T().LocalEulerAngles().z, 360.0f);
    Frames(2);
    EXPECT_EQ(T().LocalEulerAngles(), Vector3(0, 0, 720));
    EXPECT_FALSE(t.IsActive());
    // World rotation of an object without a parent drives its Euler angles too, relative here.
    Tween::Rotate(T(), {0, 0, -360}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear).SetRelative();
    Frames(2);
    // The relative turn starts from the stored 720: half of -360 gives 540, and the end is 360,
    // not wrapped to 0.
    EXPECT_FLOAT_EQ(T().LocalEulerAngles().z, 540.0f);
    Frames(2);
    EXPECT_EQ(T().LocalEulerAngles().z, 360.0f);
}

// ---- jump and path ----

TEST_F(TweenTest, JumpRisesByThePowerAndLandsOnTheEnd) {
    // 1/64 is exact in binary, so one frame falls precisely on the middle of the jump and the peak
    // can be compared closely.
    driver.SetStepSize(1.0 / 64.0);
    float peak = -1, peakX = 0;
    T().SetPosition({0, 1, 0});
    Tween::Jump(T(), {4, 1, 2}, 2.0f, 1, 1.0f).SetEase(Ease::Linear).OnUpdate([&] {
        if (T().Position().y > peak) {
            peak = T().Position().y;
            peakX = T().Position().x;
        }
    });
    Frames(64);
    // The top is the power of 2 above the base height 1, reached half way along x.
    EXPECT_FLOAT_EQ(peak, 3.0f);
    EXPECT_FLOAT_EQ(peakX, 2.0f);
    EXPECT_EQ(T().Position(), Vector3(4, 1, 2));

    // Two hops down a slope: back on the line between them, at the power above it at each top.
    std::vector<Vector3> at;
    Tween::Jump(T(), {0, -3, 2}, 1.0f, 2, 1.0f).SetEase(Ease::Linear).OnUpdate([&] { at.push_back(T().Position()); });
    Frames(64);
    ASSERT_EQ(at.size(), 64u);
    // Sample i is taken after i + 1 steps, so index 15 is time 16/64. The slope is at 0 there and
    // the hop adds its power of 1.
    EXPECT_NEAR(at[15].y, 1 - 4 * 0.25f + 1.0f, 1e-4f);   // t = 0.25: top of the first hop
    EXPECT_NEAR(at[31].y, 1 - 4 * 0.5f, 1e-4f);           // t = 0.5: landed between hops
    EXPECT_NEAR(at[47].y, 1 - 4 * 0.75f + 1.0f, 1e-4f);   // t = 0.75: top of the second hop
    EXPECT_EQ(T().Position(), Vector3(0, -3, 2));
}

TEST_F(TweenTest, PathPassesThroughItsPointsAtConstantSpeed) {
    // The straight lines between the points total about 6.5 units, so 512 steps lie roughly 0.013
    // apart. That is close enough for a point on the curve to have a sample within 0.01.
    driver.SetStepSize(1.0 / 512.0);
    const std::vector<Vector3> points{{1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {3, 3, 1}};
    std::vector<Vector3> at;
    Tween::Path(T(), points, 1.0f).SetEase(Ease::Linear).OnUpdate([&] { at.push_back(T().Position()); });
    Frames(512);
    ASSERT_EQ(at.size(), 512u);
    EXPECT_EQ(T().Position(), points.back());
    for (const Vector3& p : points) {
        float nearest = 1e9f;
        for (const Vector3& q : at) nearest = std::min(nearest, Vector3::Distance(p, q));
        EXPECT_LT(nearest, 0.01f) << p.x << "," << p.y << "," << p.z;
    }
    // Equal steps in time cover equal lengths of the curve.
    float lo = 1e9f, hi = 0;
    // Starts at 1 because a step needs the sample before it.
    for (std::size_t i = 1; i < at.size(); ++i) {
        const float d = Vector3::Distance(at[i - 1], at[i]);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    // The last stretch between points is longer than the others, so giving each stretch equal time
    // would make it visibly faster and break this ratio.
    EXPECT_LT(hi / lo, 1.05f);
}

TEST_F(TweenTest, LinearAndLocalAndRelativePaths) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetPosition({100, 0, 0});
    go->SetParent(parent, false);
    // Corners at lengths 1 and 2 of 3: reached at a third and two thirds of the time.
    auto t = Tween::LocalPath(T(), {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 0.75f, PathType::Linear).SetEase(Ease::Linear);
    Frames(1);
    // Local coordinates are unaffected by the parent's offset of 100 in x.
    ExpectNear(T().LocalPosition(), {1, 0, 0});
    Frames(1);
    ExpectNear(T().LocalPosition(), {1, 1, 0});
    Frames(1);
    EXPECT_EQ(T().LocalPosition(), Vector3(0, 1, 0));
    EXPECT_FALSE(t.IsActive());
    Tween::Path(T(), {{0, 2, 0}}, 0.5f).SetRelative();  // from (100, 1, 0) in the world
    Frames(2);
    // One point is enough for a path, because the current position serves as its start: 1 + 2 = 3
    // in y.
    ExpectNear(T().Position(), {100, 3, 0});
}

// ---- delayed calls ----

TEST_F(TweenTest, DelayedCallRunsOnceAfterItsDelay) {
    Counter called, cancelled, real;
    Tween::DelayedCall(0.5f, called.Fn());
    auto c = Tween::DelayedCall(0.5f, cancelled.Fn());
    Frames(1);
    EXPECT_EQ(called.n, 0);
    // Killed half way through its delay, so its callback must never run.
    c.Kill();
    Frames(1);
    EXPECT_EQ(called.n, 1);
    Frames(4);
    EXPECT_EQ(called.n, 1);
    EXPECT_EQ(cancelled.n, 0);
    // Unscaled ones run while the game is paused.
    Time::SetTimeScale(0);
    // Passing true selects unscaled time. The scaled call beside it cannot advance at time scale
    // 0, so called stays at 1.
    Tween::DelayedCall(0.25f, real.Fn(), true);
    Tween::DelayedCall(0.25f, called.Fn());
    Frames(1);
    EXPECT_EQ(real.n, 1);
    EXPECT_EQ(called.n, 1);
}

// ---- robustness ----

TEST_F(TweenTest, CallbacksMayMakeKillAndRestartTweens) {
    Counter second;
    // Declared before the tween exists so that the callback can capture it by reference. It has
    // been assigned by the time a frame first runs the callback.
    TweenHandle self;
    int updates = 0;
    // A chain: the first tween's completion starts the next.
    Tween::MoveX(T(), 1, 0.25f).OnComplete([&] { Tween::MoveX(T(), 2, 0.25f).OnComplete(second.Fn()); });
    // A tween that kills itself from its own update.
    self = Tween::MoveY(T(), 1, 1).OnUpdate([&] {
        ++updates;
        // The tween's callback is still executing when it is killed, and it must not run again in
        // the two frames that follow.
        self.Kill();
    });
    Frames(3);
    // The follow-up is created while the frame's tweens are being updated, and it still has to run
    // to its own completion.
    EXPECT_EQ(second.n, 1);
    EXPECT_EQ(T().Position().x, 2.0f);
    EXPECT_EQ(updates, 1);
    // One that restarts itself twice when done.
    int loops = 0;
    TweenHandle again;
    again = Tween::MoveZ(T(), 1, 0.25f).SetEase(Ease::Linear).OnComplete([&] {
        // Restarting from the completion callback has to win over auto-kill. The third completion
        // does not restart, so the tween then dies normally.
        if (++loops < 3) again.Restart();
    });
    Frames(5);
    EXPECT_EQ(loops, 3);
    EXPECT_FALSE(again.IsActive());
    // One that replaces its own callback while it runs.
    int a = 0, b = 0;
    TweenHandle swap;
    swap = Tween::MoveZ(T(), 0, 1).OnUpdate([&] {
        ++a;
        // This replaces the callback that is currently running. The new one takes over from the
        // next frame, so each runs once in two frames.
        swap.OnUpdate([&] { ++b; });
    });
    Frames(2);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    std::vector<std::string> errors;
    const int listener = Log::AddListener([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) errors.push_back(line);
    });
    Counter after;
    Tween::MoveX(T(), 1, 0.25f).OnComplete([] { throw std::runtime_error("boom"); });
    Tween::MoveY(T(), 1, 0.25f).OnComplete(after.Fn());
    // Both tweens complete in this frame. The exception must not escape the frame, nor keep the
    // second tween's callback from running.
    Frames(1);
    // The listener writes to a local vector, so it has to be removed before that vector goes out
    // of scope.
    Log::RemoveListener(listener);
    EXPECT_EQ(after.n, 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
    // The tween whose callback threw is still finished and freed, not left behind to throw again.
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

// ---- the manager across engines ----

TEST(TweenManager, FollowsTheEngineBeingReplaced) {
    // Outlives the first engine, so the handle can be queried after the world it belonged to is
    // gone.
    TweenHandle old;
    int calls = 0;
    {
        // The fixture is not used here because it would already own an engine, while this test has
        // to control when each one begins and ends.
        Engine first;
        GameObject* g = GameObject::Create("g");
        old = Tween::MoveX(g->transform(), 1, 1).OnKill([&] { ++calls; });
        EXPECT_TRUE(Tweens::Manager().IsBound());
        EXPECT_TRUE(old.IsActive());
    }
    EXPECT_FALSE(Tweens::Manager().IsBound());
    EXPECT_FALSE(old.IsActive());
    EXPECT_EQ(calls, 0);  // dropped with the engine, no callbacks into a dead world
    EXPECT_FALSE(Tween::DelayedCall(1, [] {}).IsActive());  // no engine: nothing is made
    Engine second;
    HeadlessDriver driver(second, 0.25);
    GameObject* g = GameObject::Create("g");
    auto t = Tween::MoveX(g->transform(), 1, 0.5f);
    EXPECT_TRUE(Tweens::Manager().IsBound());
    // The manager is bound again, but that must not bring a handle from the first engine back to
    // life.
    EXPECT_FALSE(old.IsActive());
    driver.RunFrames(2);
    EXPECT_EQ(g->transform().Position().x, 1.0f);
    EXPECT_FALSE(t.IsActive());
    EXPECT_GE(Tweens::Manager().Capacity(), 1u);
}
