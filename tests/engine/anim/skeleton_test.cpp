// Skeleton animation: set against queue (with delays), complete counts of looping and single
// entries, events, clearing tracks and the setup pose, time scales, layered tracks.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "anim_fixture.hpp"
#include "engine/anim/skeleton_animation.hpp"
#include "engine/anim/stock_skeletons.hpp"

using namespace engine;
using anim_test::AnimFixture;
using anim_test::Journal;
using anim_test::kStep;

namespace {

// Durations are binary fractions so track times hit them exactly.
constexpr float kWave = 0.5f;
// 0.375 is 24 steps of 1/64, as kWave is 32 and kLift 16, so each clip ends on a frame boundary. A
// duration that is no whole number of steps would leave the exact frame counts below to rounding.
constexpr float kSpin = 0.375f;
constexpr float kLift = 0.25f;
const Vector2 kArmSetup{10, 0};

// Each Timeline and Event belongs to the Animation named before it, so the order of the calls
// matters. "begin" and "finish" sit on the very first and last instant of "wave", to show that
// events on both edges fire. "tilt" has a single key, so it holds -30 degrees from its first
// frame, whatever its track time.
std::shared_ptr<const SkeletonData> TestSkeleton() {
    return SkeletonData::Builder("test")
        .Part("root")
        .Part("arm", "root", PartPose{kArmSetup})
        .Animation("wave", kWave, false)
        .Timeline("arm", PartProperty::Rotation).Key(0, 0.0f).Key(kWave, 90.0f)
        .Event(0.0f, "begin").Event(0.25f, "mid", 7, 1.5f).Event(kWave, "finish")
        .Animation("spin", kSpin, true)
        .Timeline("root", PartProperty::Rotation).Key(0, 0.0f).Key(kSpin, 360.0f)
        .Event(0.125f, "tick")
        .Animation("lift", kLift, false)
        .Timeline("arm", PartProperty::Position).Key(0, kArmSetup).Key(kLift, Vector2{10, -40})
        .Animation("tilt", 1.0f, false)
        .Timeline("arm", PartProperty::Rotation).Key(0, -30.0f)
        .Build();
}

// Every test gets a new object with one skeleton, whose hooks write to the journal in the order
// they fire. The hooks are set before a test plays anything, so the first "start" line is caught
// as well.
struct SkeletonTest : AnimFixture {
    SkeletonAnimation* skel = nullptr;
    Journal journal;

    void SetUp() override {
        skel = GameObject::Create("skeleton")->AddComponent<SkeletonAnimation>(TestSkeleton());
        // These hooks belong to the skeleton and hear every track. Handlers put on a single entry
        // with OnComplete or OnEvent run besides them, which is why some tests count both.
        skel->onStart = [this](const TrackEntry& e) { journal.Add("start " + std::string(e.AnimationName())); };
        skel->onComplete = [this](const TrackEntry& e) { journal.Add("complete " + std::string(e.AnimationName())); };
        skel->onEvent = [this](const TrackEntry&, const SkeletonEvent& ev) { journal.Add(std::string(ev.name)); };
    }
    std::string Playing(int track = 0) const { return std::string(skel->Current(track).AnimationName()); }
    // Gives the fewest whole steps that reach the time: 0.75 s over 1/64 s is 48. The small
    // subtraction keeps a quotient that rounding left a hair above a whole number from costing one
    // frame more.
    int FramesFor(double seconds) const { return static_cast<int>(std::ceil(seconds / kStep - 1e-9)); }
};

// ---- set and queue ----

TEST_F(SkeletonTest, QueuedEntryStartsItsDelayAfterThePreviousCompletes) {
    // Wave takes 32 frames and the delay 16, so lift is due on frame 48. Wave completes on frame
    // 32 but stays the current entry until then, which the checks on frame 47 rely on.
    skel->SetAnimation(0, "wave", false);
    const float delay = 0.25f;
    TrackEntry lift = skel->AddAnimation(0, "lift", false, delay);
    const int handOver = FramesFor(kWave + delay);
    Frames(handOver - 1);
    EXPECT_EQ(Playing(), "wave");
    EXPECT_FALSE(lift.HasStarted());
    // One completion, although wave has been held at its end for 15 more frames.
    EXPECT_EQ(journal.Count("complete wave"), 1);
    Frames(1);
    EXPECT_EQ(Playing(), "lift");
    EXPECT_TRUE(lift.HasStarted());
    EXPECT_EQ(journal.Count("start lift"), 1);
}

TEST_F(SkeletonTest, QueuedAfterALoopWaitsForTheLoopInProgress) {
    skel->SetAnimation(0, "spin", true);
    // 32 frames in, with loops ending on frames 24 and 48. The entry queued now has no delay of
    // its own, yet must wait for frame 48 and not cut the loop short.
    Seconds(0.5);  // in the second loop
    skel->AddAnimation(0, "lift", false, 0.0f);
    const int loopEnd = FramesFor(2 * kSpin);
    // The engine has counted 32 frames already, so this runs 15 more and stops on frame 47, one
    // short of the end of the loop.
    Frames(loopEnd - engine.frameCount() - 1);
    EXPECT_EQ(Playing(), "spin");
    Frames(1);
    EXPECT_EQ(Playing(), "lift");
    // The loop that hands over still reports its completion, so both ends, frames 24 and 48, are
    // counted.
    EXPECT_EQ(journal.Count("complete spin"), 2);
}

TEST_F(SkeletonTest, QueueOnAnEmptyTrackWaitsItsDelayFromNow) {
    const float delay = 0.25f;
    // With nothing before it on the track, the delay runs from the call itself: lift is still
    // waiting after 15 frames and starts on the 16th.
    TrackEntry lift = skel->AddAnimation(0, "lift", false, delay);
    Frames(FramesFor(delay) - 1);
    EXPECT_FALSE(lift.HasStarted());
    EXPECT_EQ(journal.Count("start lift"), 0);
    Frames(1);
    EXPECT_TRUE(lift.HasStarted());
    EXPECT_EQ(journal.Count("start lift"), 1);
}

TEST_F(SkeletonTest, SetReplacesWhatIsPlayingAndWhatIsQueued) {
    TrackEntry wave = skel->SetAnimation(0, "wave", false);
    TrackEntry lift = skel->AddAnimation(0, "lift", false);
    Frames(4);
    TrackEntry spin = skel->SetAnimation(0, "spin", true);
    // Setting an entry ends the handles of both the playing and the queued one, so code that kept
    // them can tell by IsValid that they no longer speak for the track.
    EXPECT_FALSE(wave.IsValid());
    EXPECT_FALSE(lift.IsValid());
    EXPECT_TRUE(spin.IsValid());
    // Far longer than wave's half second, so a queued lift that had survived would have started by
    // now.
    Seconds(2.0);
    EXPECT_EQ(Playing(), "spin");
    EXPECT_EQ(journal.Count("start lift"), 0);
    // Wave was replaced after 4 of its 32 frames; being replaced does not count as completing.
    EXPECT_EQ(journal.Count("complete wave"), 0);
}

TEST_F(SkeletonTest, CompleteHandlerMayPlayTheNextAnimation) {
    int handled = 0;
    // The handler replaces the very entry whose completion is being reported. The skeleton must
    // cope with its track changing in the middle of that call, and must not report the same
    // completion again.
    skel->SetAnimation(0, "wave", false).OnComplete([this, &handled](const TrackEntry&) {
        ++handled;
        skel->SetAnimation(0, "spin", true);
    });
    Seconds(1.0);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(Playing(), "spin");
    // Spin gets about half a second after wave's end, enough for one loop of 0.375 s. The check is
    // a lower bound, since the exact moment spin starts inside that frame is not what is tested.
    EXPECT_GE(journal.Count("complete spin"), 1);
}

// ---- complete counts ----

struct CompleteCase {
    // The name also becomes the ending of the test's name, where GoogleTest takes only letters,
    // digits and underscores.
    const char* name;
    const char* animation;
    // Must equal the length the named animation has in TestSkeleton, because the expected count is
    // worked out from it and not read from the skeleton.
    float duration;
    bool loop;
    double step;
    int frames;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of its raw bytes. It has to stay in the namespace of its type.
void PrintTo(const CompleteCase& c, std::ostream* os) { *os << c.name; }

class SkeletonCompletes : public SkeletonTest, public ::testing::WithParamInterface<CompleteCase> {};

TEST_P(SkeletonCompletes, CompleteFiresAtEachLoopEndOrOnceAtTheEnd) {
    const CompleteCase& c = GetParam();
    TrackEntry e = skel->SetAnimation(0, c.animation, c.loop);
    int own = 0;
    // Attached after the entry is set but before a frame runs, so no completion can be missed.
    e.OnComplete([&own](const TrackEntry&) { ++own; });
    // Steps longer than a clip get through whole because the fixture raises the engine's
    // maximumDeltaTime to 100 s.
    driver.SetStepSize(c.step);
    Frames(c.frames);
    const double played = c.step * c.frames;
    // A loop completes once per full length: 100 small steps make 1.5625 s, which holds 4 loops of
    // 0.375 s, and 3 steps of 1 s hold 8, so one frame must report several. A single play gives 1
    // at most: 20 steps reach 0.3125 s of wave's 0.5 s and give 0, while 8 s still gives 1.
    const int expected = c.loop ? static_cast<int>(std::floor(played / c.duration)) : (played >= c.duration ? 1 : 0);
    EXPECT_EQ(own, expected);
    EXPECT_EQ(journal.Count("complete " + std::string(c.animation)), expected);
    if (c.loop) {
        EXPECT_EQ(e.CompletedLoops(), expected);
    }
}

// Two cases play an animation against the flag it was built with, wave looped and spin once, to
// show that the flag given to SetAnimation decides.
INSTANTIATE_TEST_SUITE_P(
    Entries, SkeletonCompletes,
    ::testing::Values(CompleteCase{"LoopSmallSteps", "spin", kSpin, true, kStep, 100},
                      CompleteCase{"LoopLongSteps", "spin", kSpin, true, 1.0, 3},
                      CompleteCase{"LoopFlagOnAOneShot", "wave", kWave, true, kStep, 100},
                      CompleteCase{"OnceReached", "wave", kWave, false, kStep, 100},
                      CompleteCase{"OnceNotYet", "wave", kWave, false, kStep, 20},
                      CompleteCase{"OnceInOneHugeStep", "wave", kWave, false, 4.0, 2},
                      CompleteCase{"LoopingAnimationPlayedOnce", "spin", kSpin, false, kStep, 100}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- events ----

TEST_F(SkeletonTest, EventsFireOncePerPassAlsoAcrossLongSteps) {
    skel->SetAnimation(0, "spin", true);
    // Longer than the clip's 0.375 s, so every step passes at least one loop end and may pass the
    // tick twice.
    driver.SetStepSize(0.6);
    Frames(5);
    const double played = 0.6 * 5;
    // Ticks fall at 0.125 s and every 0.375 s after it. In 3 s that is floor(2.875 / 0.375) = 7
    // repeats plus the first, 8 in all. The quotient, about 7.67, is far from a whole number, so
    // the inexact 0.6 does no harm.
    EXPECT_EQ(journal.Count("tick"), static_cast<int>(std::floor((played - 0.125) / kSpin)) + 1);
}

TEST_F(SkeletonTest, EventsCarryTheirValuesAndComeBeforeTheComplete) {
    std::vector<SkeletonEvent> seen;
    skel->SetAnimation(0, "wave", false).OnEvent([&seen](const TrackEntry&, const SkeletonEvent& e) { seen.push_back(e); });
    Seconds(1.0);
    // Stops the test here if an event is missing, since seen[1] is read next.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].intValue, 7);
    EXPECT_FLOAT_EQ(seen[1].floatValue, 1.5f);
    EXPECT_FLOAT_EQ(seen[1].time, 0.25f);
    // "finish" shares its time with the end of the clip, so this order fixes the tie: events of
    // the last instant come before the completion.
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"start wave", "begin", "mid", "finish", "complete wave"}));
}

// ---- clearing and the setup pose ----

TEST_F(SkeletonTest, ClearTracksStopsEverythingAndLeavesThePoseUntilSetupPose) {
    TrackEntry wave = skel->SetAnimation(0, "wave", false);
    skel->SetAnimation(1, "lift", false);
    Seconds(0.125);
    // A copy, because Pose returns a pointer to the pose and the test needs the values of this
    // moment later. After 8 frames the arm has turned by a quarter of 90 degrees, 22.5.
    const PartPose held = *skel->Pose("arm");
    EXPECT_NEAR(held.rotation, 90.0f * 0.125f / kWave, 1e-3);
    skel->ClearTracks();
    EXPECT_FALSE(wave.IsValid());
    EXPECT_FALSE(skel->Current(0).IsValid());
    EXPECT_FALSE(skel->Current(1).IsValid());
    // Taken after the clearing, so the check is that nothing more is reported in the two seconds
    // that follow, long enough for both clips to have ended.
    const std::size_t logged = journal.lines.size();
    Seconds(2.0);
    EXPECT_EQ(journal.lines.size(), logged);
    EXPECT_FLOAT_EQ(skel->Pose("arm")->rotation, held.rotation);
    EXPECT_EQ(skel->Pose("arm")->position, held.position);
    // Lift has moved the arm as well as wave turning it, so the reset is seen on two properties
    // that different tracks had changed.
    skel->SetToSetupPose();
    EXPECT_FLOAT_EQ(skel->Pose("arm")->rotation, 0.0f);
    EXPECT_EQ(skel->Pose("arm")->position, kArmSetup);
}

// ---- time scale ----

struct ScaleCase {
    const char* name;
    float skeletonScale;
    float entryScale;
    double engineScale;
    // When set, the skeleton runs on unscaled time and engineScale drops out of the product.
    bool unscaled;
};
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }

class SkeletonTimeScale : public SkeletonTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(SkeletonTimeScale, TrackTimeIsTheProductOfTheScales) {
    const ScaleCase& c = GetParam();
    skel->timeScale = c.skeletonScale;
    skel->unscaledTime = c.unscaled;
    engine.SetTimeScale(c.engineScale);
    // SetTimeScale hands the entry back, so the handle kept here is the one just set.
    TrackEntry e = skel->SetAnimation(0, "spin", true).SetTimeScale(c.entryScale);
    constexpr int kFrames = 48;
    Frames(kFrames);
    const double clock = c.unscaled ? 1.0 : c.engineScale;
    // 48 frames are 0.75 s, so "Both" expects 0.75 * 3 * 0.25 = 0.5625. "Skeleton" expects 1.5,
    // four times the length of spin: track time runs on through the loops and does not wrap.
    EXPECT_NEAR(e.TrackTime(), kFrames * kStep * c.skeletonScale * c.entryScale * clock, 1e-4);
}

// The last two cases stop the engine's clock: one expects a track time of 0, the other 0.75 * 2 =
// 1.5, because it does not listen to that clock.
INSTANTIATE_TEST_SUITE_P(Scales, SkeletonTimeScale,
                         ::testing::Values(ScaleCase{"Plain", 1, 1, 1, false}, ScaleCase{"Skeleton", 2, 1, 1, false},
                                           ScaleCase{"Entry", 1, 0.5f, 1, false}, ScaleCase{"Both", 3, 0.25f, 1, false},
                                           ScaleCase{"EngineHalf", 1, 1, 0.5, false},
                                           ScaleCase{"PausedGame", 1, 1, 0, false},
                                           ScaleCase{"UnscaledWhilePaused", 2, 1, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- layers ----

TEST_F(SkeletonTest, HigherTracksWinOnWhatTheyKey) {
    skel->SetAnimation(0, "wave", false);
    skel->SetAnimation(1, "lift", false);
    // Half of wave and the whole of lift: 45 degrees from track 0 and a height of -40 from track
    // 1. Lift has no rotation key, so it must leave the turn of the lower track alone.
    Seconds(0.25);
    EXPECT_NEAR(skel->Pose("arm")->rotation, 45.0f, 1e-3);  // only track 0 keys it
    EXPECT_NEAR(skel->Pose("arm")->position.y, -40.0f, 1e-3);
    // Tilt does key rotation, so from the next frame its -30 replaces wave's angle although wave
    // is still running underneath.
    skel->SetAnimation(1, "tilt", false);
    Frames(1);
    EXPECT_FLOAT_EQ(skel->Pose("arm")->rotation, -30.0f);
}

TEST_F(SkeletonTest, UnknownNamesGiveEmptyEntriesAndChangeNothing) {
    skel->SetAnimation(0, "wave", false);
    TrackEntry none = skel->SetAnimation(0, "missing", true);
    EXPECT_FALSE(none.IsValid());
    // Calls on an empty entry must do nothing and still allow chaining, so callers need not test
    // each result. The handler fails the test if it is ever called.
    none.SetTimeScale(5).OnComplete([](const TrackEntry&) { FAIL(); });
    EXPECT_EQ(Playing(), "wave");
    EXPECT_FALSE(skel->SetSkin("missing"));
}

// ---- the stock skeletons ----

TEST_F(SkeletonTest, StockSkeletonsPlayTheirAnimationsWithEverySkin) {
    for (const auto& data : {StockSkeletons::Chest(), StockSkeletons::GiftBox(), StockSkeletons::Aeroplane()}) {
        ASSERT_TRUE(data);
        SkeletonAnimation* s = GameObject::Create(data->Name())->AddComponent<SkeletonAnimation>(data);
        for (const SkeletonSkin& skin : data->Skins()) EXPECT_TRUE(s->SetSkin(skin.name));
        for (const SkeletonAnimationData& a : data->Animations()) {
            TrackEntry e = s->SetAnimation(0, a.name);
            EXPECT_TRUE(e.IsValid()) << data->Name() << " " << a.name;
            // The extra 0.1 s carries the entry past its end, so that IsComplete does not hang on
            // rounding at the last frame.
            Seconds(a.duration + 0.1);
            EXPECT_TRUE(e.IsComplete()) << data->Name() << " " << a.name;
        }
    }
}

TEST_F(SkeletonTest, TheAeroplaneFliesAndItsCloudsDriftOnTwoTracksAtOnce) {
    const auto data = StockSkeletons::Aeroplane();
    SkeletonAnimation* s = GameObject::Create("plane")->AddComponent<SkeletonAnimation>(data);
    ASSERT_TRUE(s->SetAnimation(0, "fly", true).IsValid());
    ASSERT_TRUE(s->SetAnimation(1, "clouds", true).IsValid());
    // Both positions are copied before any frame has run, as a base for the movement.
    const Vector2 plane0 = s->Pose("plane")->position;
    const Vector2 cloud0 = s->Pose("cloud_near")->position;
    Seconds(0.8);
    // Y grows downwards here, so a smaller value means higher up.
    EXPECT_LT(s->Pose("plane")->position.y, plane0.y - 5) << "the plane has risen";
    EXPECT_LT(s->Pose("cloud_near")->position.x, cloud0.x) << "the cloud drifts to the tail";
    // Clouds wrap round out of sight: every cloud is clear at the ends of its way.
    for (float t = 0; t < 4.0f; t += 0.05f) {
        Seconds(0.05);
        for (const char* cloud : {"cloud_far_1", "cloud_far_2", "cloud_near"}) {
            const PartPose* p = s->Pose(cloud);
            // A cloud may only jump back to its start where it can't be seen, so beyond 160 units
            // to either side it has to be almost transparent. The pose is sampled every 0.05 s
            // over about four seconds, to catch the clouds on different parts of their way.
            if (std::abs(p->position.x) > 160) {
                EXPECT_LT(p->alpha, 0.2f) << cloud << " at " << p->position.x;
            }
        }
    }
}

}  // namespace
