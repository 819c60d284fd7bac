/*
 * Steps sequences, timelines that hold other tweens, in quarter-second frames and compares
 * positions, callback counts and handle states with times worked out by hand. Append adds at the
 * end of the timeline, Join shares the start of the item added last, Insert takes a fixed time,
 * and the Prepend calls push existing items later. A tween placed in a sequence is no longer
 * controlled by its own handle; the sequence drives it, and kills it when it is killed. Items must
 * be added before the sequence starts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tween_fixture.hpp"

using namespace engine;
using namespace tween_test;

namespace {

using SequenceTest = TweenFixture;

// Linear moves on separate axes let one position show how far each item has got, without the
// default ease bending the numbers.
TweenHandle X(Transform& t, float end, float d) { return Tween::MoveX(t, end, d).SetEase(Ease::Linear); }
TweenHandle Y(Transform& t, float end, float d) { return Tween::MoveY(t, end, d).SetEase(Ease::Linear); }
TweenHandle Z(Transform& t, float end, float d) { return Tween::MoveZ(t, end, d).SetEase(Ease::Linear); }

}  // namespace

TEST_F(SequenceTest, AppendPlaysOneAfterAnother) {
    Counter complete;
    auto s = Tween::Sequence().Append(X(T(), 1, 1)).Append(Y(T(), 1, 1)).OnComplete(complete.Fn());
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    Frames(2);
    ExpectNear(T().Position(), {0.5f, 0, 0});
    // Six frames are 1.5 s: x ended at 1 s and y is half way.
    Frames(4);
    ExpectNear(T().Position(), {1, 0.5f, 0});
    Frames(2);
    EXPECT_EQ(T().Position(), Vector3(1, 1, 0));
    EXPECT_EQ(complete.n, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, JoinRunsWithTheLastAddedItem) {
    auto s = Tween::Sequence().Append(X(T(), 1, 1)).Append(Y(T(), 1, 1)).Join(Z(T(), 1, 0.5f));
    // The joined z starts at 1 s together with y and ends at 1.5 s, so it adds nothing to the 2 s
    // length.
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    Frames(4);
    ExpectNear(T().Position(), {1, 0, 0});
    Frames(2);
    ExpectNear(T().Position(), {1, 0.5f, 1});

    GameObject* other = GameObject::Create("other");
    auto together = Tween::Sequence().Append(X(other->transform(), 2, 1)).Join(Y(other->transform(), 2, 1));
    EXPECT_FLOAT_EQ(together.Duration(), 1.0f);
    Frames(2);
    ExpectNear(other->transform().Position(), {1, 1, 0});
}

TEST_F(SequenceTest, InsertPlacesAnItemAtATime) {
    auto s = Tween::Sequence().Append(X(T(), 1, 1)).Insert(0.5f, Y(T(), 1, 1)).Join(Z(T(), 1, 0.5f));
    // y runs from 0.5 s to 1.5 s, which outlasts the appended x and sets the length.
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    Frames(2);
    ExpectNear(T().Position(), {0.5f, 0, 0});
    Frames(2);
    ExpectNear(T().Position(), {1, 0.5f, 1});  // z joined the insert: 0.5 .. 1
    Frames(2);
    EXPECT_EQ(T().Position(), Vector3(1, 1, 1));
}

TEST_F(SequenceTest, IntervalsMoveItemsLater) {
    auto s = Tween::Sequence().AppendInterval(0.5f).Append(X(T(), 1, 0.5f)).PrependInterval(0.25f);
    // The prepended 0.25 s and the 0.5 s interval come before the move, so x runs from 0.75 s to
    // 1.25 s. Frame 3 still shows 0 and frame 4 shows half way.
    EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
    Frames(3);
    EXPECT_FLOAT_EQ(T().Position().x, 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(T().Position().x, 0.5f);
    Frames(1);
    EXPECT_EQ(T().Position().x, 1.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, PrependPutsATweenFirst) {
    auto s = Tween::Sequence().Append(Y(T(), 1, 0.5f)).Prepend(X(T(), 1, 0.5f));
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    Frames(1);
    ExpectNear(T().Position(), {0.5f, 0, 0});
    Frames(2);
    ExpectNear(T().Position(), {1, 0.5f, 0});
}

TEST_F(SequenceTest, CallbacksRunWhenTheirTimeIsReached) {
    std::vector<std::string> log;
    // Tags each entry with the frame it ran in, so one comparison checks both order and timing.
    auto note = [&](const char* what) {
        return [&log, what] { log.push_back(std::string(what) + "@" + std::to_string(Time::frameCount())); };
    };
    auto s = Tween::Sequence()
                 .AppendCallback(note("start"))
                 .Append(X(T(), 1, 0.5f))
                 .AppendCallback(note("mid"))
                 .AppendInterval(0.5f)
                 .InsertCallback(0.75f, note("insert"))
                 .AppendCallback(note("end"))
                 .PrependCallback(note("first"));
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    Frames(6);
    // At 0.25 s per frame, times 0, 0.5, 0.75 and 1 s fall in frames 1, 2, 3 and 4. The two
    // callbacks at time 0 share a frame, and the prepended one runs first.
    EXPECT_EQ(log, (std::vector<std::string>{"first@1", "start@1", "mid@2", "insert@3", "end@4"}));
}

TEST_F(SequenceTest, ANestedTweensDelayIsPartOfTheTimeline) {
    Counter start;
    auto s = Tween::Sequence().Append(X(T(), 1, 0.5f).SetDelay(0.5f).OnStart(start.Fn())).Append(Y(T(), 1, 0.5f));
    // The length is 0.5 s of delay and 0.5 s of x, then 0.5 s of y.
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    Frames(1);
    EXPECT_EQ(start.n, 0);
    Frames(1);
    // The nested start callback waits for the tween's own delay to end, not for the sequence to
    // reach the item.
    EXPECT_EQ(start.n, 1);
    EXPECT_FLOAT_EQ(T().Position().x, 0.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(T().Position().x, 0.5f);
    Frames(3);
    EXPECT_EQ(T().Position(), Vector3(1, 1, 0));
}

TEST_F(SequenceTest, LaterItemsStartFromWhereEarlierOnesLeft) {
    Tween::Sequence().Append(X(T(), 1, 0.5f)).Append(X(T(), 3, 0.5f));
    Frames(3);
    // The second move reads its start when its turn comes, so half way from 1 to 3 is 2. A start
    // read while building would give 1.5.
    EXPECT_FLOAT_EQ(T().Position().x, 2.0f);
    Frames(1);
    EXPECT_EQ(T().Position().x, 3.0f);
}

TEST_F(SequenceTest, SequencesNest) {
    Counter innerDone;
    auto inner = Tween::Sequence().Append(X(T(), 1, 0.5f)).Append(Y(T(), 1, 0.5f)).OnComplete(innerDone.Fn());
    auto outer = Tween::Sequence().AppendInterval(0.5f).Append(inner).Append(Z(T(), 1, 0.5f));
    // The outer timeline is the wait to 0.5 s, inner x to 1 s, inner y to 1.5 s, then z to 2 s.
    EXPECT_FLOAT_EQ(outer.Duration(), 2.0f);
    inner.Pause();  // it belongs to the outer sequence now: ignored
    Frames(3);
    ExpectNear(T().Position(), {0.5f, 0, 0});
    EXPECT_TRUE(inner.IsActive());
    Frames(2);
    ExpectNear(T().Position(), {1, 0.5f, 0});
    Frames(1);
    // The inner sequence completes at 1.5 s, while the outer one still has z to play.
    EXPECT_EQ(innerDone.n, 1);
    Frames(1);
    ExpectNear(T().Position(), {1, 1, 0.5f});
    Frames(1);
    EXPECT_EQ(T().Position(), Vector3(1, 1, 1));
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, RestartLoopsReplayFromTheStart) {
    Counter step, complete;
    auto s = Tween::Sequence()
                 .Append(X(T(), 1, 0.5f))
                 .Append(Y(T(), 1, 0.5f))
                 .SetLoops(2)
                 .OnStepComplete(step.Fn())
                 .OnComplete(complete.Fn());
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    Frames(3);
    ExpectNear(T().Position(), {1, 0.5f, 0});
    Frames(1);  // the first loop ends and the second starts over
    EXPECT_EQ(step.n, 1);
    // A boundary between restart loops counts as time 0 of the next loop, so both axes are back at
    // 0. Only the last boundary leaves them at their ends.
    ExpectNear(T().Position(), {0, 0, 0});
    Frames(1);
    ExpectNear(T().Position(), {0.5f, 0, 0});
    Frames(3);
    EXPECT_EQ(T().Position(), Vector3(1, 1, 0));
    EXPECT_EQ(step.n, 2);
    EXPECT_EQ(complete.n, 1);
}

TEST_F(SequenceTest, YoyoSequencesPlayBackwardsWithTheirCallbacks) {
    Counter hit, step;
    Tween::Sequence()
        .Append(X(T(), 1, 0.5f))
        .AppendCallback(hit.Fn())
        .Append(Y(T(), 1, 0.5f))
        .SetLoops(2, LoopType::Yoyo)
        .OnStepComplete(step.Fn());
    Frames(4);
    // In a yoyo the boundary at 1 s is the turning point, so it shows the far end.
    EXPECT_EQ(T().Position(), Vector3(1, 1, 0));
    EXPECT_EQ(hit.n, 1);
    EXPECT_EQ(step.n, 1);
    Frames(1);
    ExpectNear(T().Position(), {1, 0.5f, 0});
    Frames(1);
    ExpectNear(T().Position(), {1, 0, 0});
    // At 1.5 s the playhead is back at the 0.5 s mark, where the callback sits.
    EXPECT_EQ(hit.n, 2);  // passed again on the way back
    Frames(1);
    ExpectNear(T().Position(), {0.5f, 0, 0});
    Frames(1);
    EXPECT_EQ(T().Position(), Vector3(0, 0, 0));
    EXPECT_EQ(step.n, 2);
}

TEST_F(SequenceTest, EndlessSequenceLoops) {
    Counter step;
    auto s = Tween::Sequence().Append(X(T(), 1, 0.5f)).Append(X(T(), 0, 0.5f)).SetLoops(-1).OnStepComplete(step.Fn());
    Frames(41);  // 10.25 s
    // Ten loops of 1 s have passed, and the remaining 0.25 s is half of the first move.
    EXPECT_EQ(step.n, 10);
    ExpectNear(T().Position(), {0.5f, 0, 0});
    EXPECT_TRUE(s.IsPlaying());
}

TEST_F(SequenceTest, KillingASequenceKillsWhatIsInIt) {
    Counter childKill, seqKill;
    auto a = X(T(), 1, 1).OnKill(childKill.Fn());
    auto s = Tween::Sequence().Append(a).OnKill(seqKill.Fn());
    a.Kill();  // nested: its sequence controls it
    EXPECT_TRUE(a.IsActive());
    EXPECT_EQ(Tween::Kill(go), 0);  // only top-level tweens are found by target
    Frames(1);
    // Killing the sequence runs the nested tween's kill callback as well as its own, and leaves x
    // at 0.25 without completing.
    s.Kill();
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(childKill.n, 1);
    EXPECT_EQ(seqKill.n, 1);
    EXPECT_FLOAT_EQ(T().Position().x, 0.25f);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(SequenceTest, CompleteRunsTheRestWithOrWithoutCallbacks) {
    Counter hit, done;
    auto s = Tween::Sequence().Append(X(T(), 1, 1)).AppendCallback(hit.Fn()).Append(Y(T(), 1, 1)).OnComplete(done.Fn());
    Frames(1);
    // The callback at 1 s is still ahead of the playhead at 0.25 s, so completing passes it and
    // runs it once.
    s.Complete();
    EXPECT_EQ(T().Position(), Vector3(1, 1, 0));
    EXPECT_EQ(hit.n, 1);
    EXPECT_EQ(done.n, 1);
    EXPECT_FALSE(s.IsActive());

    T().SetPosition({0, 0, 0});
    Counter hit2, done2, childDone;
    auto s2 = Tween::Sequence()
                  .Append(X(T(), 2, 1).OnComplete(childDone.Fn()))
                  .AppendCallback(hit2.Fn())
                  .Append(Y(T(), 2, 1))
                  .OnComplete(done2.Fn());
    Frames(1);
    // The silence reaches down to the nested tween's own completion callback, yet both moves still
    // end at their targets.
    s2.Complete(false);
    EXPECT_EQ(T().Position(), Vector3(2, 2, 0));
    EXPECT_EQ(hit2.n, 0);
    EXPECT_EQ(done2.n, 0);
    EXPECT_EQ(childDone.n, 0);
    EXPECT_FALSE(s2.IsActive());
}

TEST_F(SequenceTest, AnItemWhoseObjectIsDestroyedIsSkipped) {
    GameObject* other = GameObject::Create("other");
    auto s = Tween::Sequence().Append(X(T(), 1, 0.5f)).Append(X(other->transform(), 1, 0.5f));
    Frames(1);
    // The first item is half done when its transform goes. The second must still run, and the
    // whole sequence has ended by 1 s.
    Object::DestroyImmediate(go);
    Frames(3);
    EXPECT_EQ(other->transform().Position().x, 1.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, TheSequencesOwnTargetKillsIt) {
    GameObject* owner = GameObject::Create("owner");
    Counter done;
    auto s = Tween::Sequence().Append(X(T(), 1, 1)).SetTarget(owner).OnComplete(done.Fn());
    Frames(1);
    // The moved object survives; only the object named by SetTarget goes, and that alone ends the
    // sequence.
    Object::Destroy(owner);
    Frames(5);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(done.n, 0);
    EXPECT_FLOAT_EQ(T().Position().x, 0.5f);  // updated in the frame it was destroyed, then never again
}

TEST_F(SequenceTest, ItemsAreAddedOnlyBeforeTheStartAndOnlyFreshTweens) {
    auto s = Tween::Sequence().Append(X(T(), 1, 0.5f));
    Frames(1);
    auto late = Y(T(), 1, 0.5f);
    s.Append(late);  // the sequence has started: ignored
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    auto running = Z(T(), 1, 1);
    Frames(1);
    auto s2 = Tween::Sequence().Append(running);  // already running on its own: ignored
    EXPECT_FLOAT_EQ(s2.Duration(), 0.0f);
    s2.Append(s2);  // itself: ignored
    Frames(1);
    EXPECT_EQ(T().Position().x, 1.0f);
    // y had two frames of its 0.5 s and z two frames of its 1 s, hence 1 and 0.5.
    ExpectNear(T().Position(), {1, 1, 0.5f});  // the refused tweens ran on their own
}

TEST_F(SequenceTest, DelayAndEaseOfTheSequenceWarpItsTimeline) {
    auto s = Tween::Sequence().Append(X(T(), 1, 1)).SetDelay(0.5f).SetEase(Ease::InQuad);
    Frames(2);
    EXPECT_FLOAT_EQ(T().Position().x, 0.0f);
    Frames(2);
    // The sequence's ease bends its time: 0.5 s after the delay, progress 0.5 becomes 0.25, and
    // the linear item reads 0.25.
    EXPECT_FLOAT_EQ(T().Position().x, 0.25f);
    Frames(2);
    EXPECT_EQ(T().Position().x, 1.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, RestartRewindsASequence) {
    Counter hit;
    // Without auto-kill the handle stays valid after the end, which the final IsComplete check
    // needs.
    auto s = Tween::Sequence().AppendCallback(hit.Fn()).Append(X(T(), 1, 0.5f)).Append(Y(T(), 1, 0.5f)).SetAutoKill(false);
    Frames(3);
    ExpectNear(T().Position(), {1, 0.5f, 0});
    // Restart puts both axes back at once, without waiting for a frame, and the callback at time 0
    // is due again.
    s.Restart();
    EXPECT_EQ(T().Position(), Vector3(0, 0, 0));
    Frames(1);
    ExpectNear(T().Position(), {0.5f, 0, 0});
    EXPECT_EQ(hit.n, 2);
    Frames(3);
    EXPECT_TRUE(s.IsComplete());
    EXPECT_EQ(T().Position(), Vector3(1, 1, 0));
}

TEST_F(SequenceTest, DelayedCallsInASequence) {
    Counter called;
    // The call's delay becomes a 0.25 s item after the move, so it fires at 0.75 s, in frame 3.
    Tween::Sequence().Append(X(T(), 1, 0.5f)).Append(Tween::DelayedCall(0.25f, called.Fn()));
    Frames(2);
    EXPECT_EQ(called.n, 0);
    Frames(1);
    EXPECT_EQ(called.n, 1);
}

TEST_F(SequenceTest, LoopingSequenceInsideAYoyoPlaysBackwardsToo) {
    Counter innerSteps;
    auto inner = Tween::Sequence().Append(X(T(), 1, 0.5f)).SetLoops(2).OnStepComplete(innerSteps.Fn());
    auto outer = Tween::Sequence().Append(inner).SetLoops(2, LoopType::Yoyo);
    EXPECT_FLOAT_EQ(outer.Duration(), 2.0f);
    std::vector<float> xs;
    for (int i = 0; i < 8; ++i) {
        Frames(1);
        xs.push_back(T().Position().x);
    }
    // The inner sequence loops twice on the way out: 0.5, back to 0 at its loop boundary, 0.5, 1.
    // The way back passes the same points in reverse: 0.5, 0, 0.5, 0.
    const std::vector<float> expected{0.5f, 0, 0.5f, 1, 0.5f, 0, 0.5f, 0};
    ASSERT_EQ(xs.size(), expected.size());
    for (std::size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], expected[i], 1e-5f) << "frame " << i + 1;
    EXPECT_EQ(innerSteps.n, 2);  // step completes count forwards only
    EXPECT_FALSE(outer.IsActive());
}
