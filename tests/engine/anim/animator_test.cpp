// The animator: event passes (small and large steps, events at the start and end of a clip),
// speed and unscaled time, triggers, playing by name, clip lengths, keyed properties and the
// active flag, enabling and end-of-clip transitions.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "anim_fixture.hpp"
#include "engine/anim/animator.hpp"
#include "engine/anim/ui_animation_bindings.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui.hpp"

using namespace engine;
using anim_test::AnimFixture;
using anim_test::Journal;
using anim_test::kStep;

namespace {

// An empty fixture of its own, because gtest wants one fixture class per suite name; the
// parameterized suites below derive from AnimFixture separately.
struct AnimatorTest : AnimFixture {};

// ---- events: once per pass ----

struct PassCase {
    const char* name;
    float length;
    bool loop;
    // Seconds per frame. A step longer than `length` makes one frame run through several passes of
    // the clip.
    double step;
    int frames;
};
// gtest finds this by argument lookup and prints a failing case by its name instead of dumping its
// bytes.
void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

// AnimFixture already is a ::testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second Test base.
class AnimatorEventPasses : public AnimFixture, public ::testing::WithParamInterface<PassCase> {};

TEST_P(AnimatorEventPasses, EachEventFiresOncePerPassReached) {
    const PassCase& c = GetParam();
    // The events are listed in time order within a pass, and the expected list below relies on
    // that order.
    const std::vector<std::pair<float, std::string>> events = {
        {0.0f, "start"}, {c.length * 0.25f, "quarter"}, {c.length * 0.5f, "half"}, {c.length, "end"}};
    AnimatorController::Builder b("events");
    b.State("Clip", c.length).Loop(c.loop);
    // Builder calls change `b` itself, so these events land on the state opened in the line above.
    for (const auto& [t, name] : events) b.Event(t, name);
    Animator* a = GameObject::Create("subject")->AddComponent<Animator>(b.Build());
    Journal journal;
    // The name arrives as a view, so it is copied into a string that can outlive the callback.
    a->onEvent = [&](std::string_view e) { journal.Add(std::string(e)); };

    driver.SetStepSize(c.step);
    Frames(c.frames);

    // Pass k reaches an event at t once k * length + t has been played; the start of a pass
    // that begins exactly where the last step ended is still to come.
    const double played = c.step * c.frames;
    std::vector<std::string> expected;
    // Full passes plus the one begun last. 100 steps of 1/64 s play 1.5625 s, which over a 0.5 s
    // clip gives 3 + 1 = 4 passes; the fourth gets no further than its start event at 1.5 s.
    const int passes = c.loop ? static_cast<int>(played / c.length) + 1 : 1;
    for (int k = 0; k < passes; ++k)
        for (const auto& [t, name] : events) {
            const double at = k * static_cast<double>(c.length) + t;
            // Three steps of 1.25 s play 3.75 s, fifteen passes of 0.25 s with 60 events. The
            // sixteenth pass would start at exactly 3.75 s, so the strict comparison leaves its
            // "start" out, while the fifteenth's "end" at that same instant counts. The first pass
            // has no earlier end to share its instant with, hence the exception for k == 0.
            const bool reached = t == 0.0f ? (k == 0 || at < played) : at <= played;
            if (reached) expected.push_back(name);
        }
    // Comparing the whole lists checks order as well as number, so a missed, doubled or swapped
    // event fails.
    EXPECT_EQ(journal.lines, expected);
}

// Lengths and steps are binary fractions, so the boundary comparisons work on exact sums. In the
// second case 7 * 0.375 = 2.625 s falls right on the sixth pass's "quarter" event, which must
// count. The case names become part of the test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Steps, AnimatorEventPasses,
    ::testing::Values(PassCase{"LoopSmallSteps", 0.5f, true, kStep, 100},
                      PassCase{"LoopStepJumpsOverEvents", 0.5f, true, 0.375, 7},
                      PassCase{"LoopStepSpansPasses", 0.25f, true, 1.25, 3},
                      PassCase{"OnceSmallSteps", 0.5f, false, kStep, 100},
                      PassCase{"OnceOneHugeStep", 0.5f, false, 3.0, 2},
                      PassCase{"OnceNotYetAtEnd", 1.0f, false, kStep, 40}),
    [](const auto& info) { return std::string(info.param.name); });

// A handler may call Play while the animator is still going through the events of a long step. The
// events left in the old clip are then dropped, and the new state's own events wait for the next
// frame.
TEST_F(AnimatorTest, HandlerThatPlaysAnotherStateStopsTheOldClipsEvents) {
    auto ctl = AnimatorController::Builder("jump")
                   .State("First", 1.0f).Event(0.25f, "a").Event(0.5f, "b").Event(1.0f, "c")
                   .State("Second", 1.0f).Event(0.0f, "second")
                   .Build();
    Animator* a = GameObject::Create("subject")->AddComponent<Animator>(ctl);
    Journal journal;
    a->onEvent = [&](std::string_view e) { journal.Add(std::string(e)); };
    // This handler runs beside onEvent, not instead of it: "b" still reaches the journal.
    a->On("b", [a] { a->Play("Second"); });
    // One 5 s step covers all of First, so "c" at 1 s would fire too if the jump at 0.5 s did not
    // cut the pass short. The raised maximumDeltaTime lets the step through unclamped.
    driver.Step(5.0);
    EXPECT_TRUE(a->IsInState("Second"));
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a", "b"}));
    // The event at time 0 of Second comes with the first update after the jump, although Play had
    // already made it the current state.
    Frames(1);
    EXPECT_EQ(journal.Count("second"), 1);
    EXPECT_EQ(journal.Count("c"), 0);
}

// ---- speed and unscaled time ----

struct SpeedCase {
    const char* name;
    float speed;
    float stateSpeed;
    // A double like the engine's clock; 0 stands for a paused game.
    double timeScale;
    AnimatorUpdateMode mode;
};
void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }

class AnimatorSpeed : public AnimFixture, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(AnimatorSpeed, ClipTimeFollowsSpeedsAndTheChosenClock) {
    const SpeedCase& c = GetParam();
    // A clip of 100 s keeps the state far from its end, so StateTime is the plain sum of the
    // scaled steps.
    auto ctl = AnimatorController::Builder("speed").State("Long", 100.0f).Speed(c.stateSpeed).Build();
    Animator* a = GameObject::Create("subject")->AddComponent<Animator>(ctl);
    a->speed = c.speed;
    a->updateMode = c.mode;
    engine.SetTimeScale(c.timeScale);
    constexpr int kFrames = 32;
    Frames(kFrames);
    // Unscaled time leaves out the time scale but still obeys both speeds. 32 frames are 0.5 s:
    // speeds 3 and 0.5 give 0.75 s, and speed 2 on the unscaled clock gives 1 s even while the
    // game is paused.
    const double clock = c.mode == AnimatorUpdateMode::UnscaledTime ? 1.0 : c.timeScale;
    EXPECT_NEAR(a->StateTime(), kFrames * kStep * c.speed * c.stateSpeed * clock, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Clocks, AnimatorSpeed,
    ::testing::Values(SpeedCase{"Plain", 1, 1, 1, AnimatorUpdateMode::Normal},
                      SpeedCase{"Double", 2, 1, 1, AnimatorUpdateMode::Normal},
                      SpeedCase{"StateSpeedTimesAnimatorSpeed", 3, 0.5f, 1, AnimatorUpdateMode::Normal},
                      SpeedCase{"HalfTimeScale", 1, 1, 0.5, AnimatorUpdateMode::Normal},
                      SpeedCase{"PausedGame", 1, 1, 0, AnimatorUpdateMode::Normal},
                      SpeedCase{"UnscaledIgnoresTimeScale", 1, 1, 0.5, AnimatorUpdateMode::UnscaledTime},
                      SpeedCase{"UnscaledRunsWhilePaused", 2, 1, 0, AnimatorUpdateMode::UnscaledTime}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- triggers ----

std::shared_ptr<const AnimatorController> WalkRun() {
    // Idle comes first and no default is named, so the animator starts there. The `true` on "stop"
    // makes that transition wait for the end of the loop; "go" and "fly" leave at the next update.
    // Fly has no transition of its own, so tests leave it with Play.
    return AnimatorController::Builder("walk")
        .State("Idle", 1.0f).Loop().OnTrigger("go", "Run")
        .State("Run", 1.0f).Loop().OnTrigger("stop", "Idle", true)
        .State("Fly", 1.0f).Loop()
        .AnyState("fly", "Fly")
        .Build();
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionItFires) {
    Animator* a = GameObject::Create("subject")->AddComponent<Animator>(WalkRun());
    a->SetTrigger("go");
    // Setting a trigger only records it; the state changes in the next update, which also clears
    // the trigger.
    EXPECT_TRUE(a->IsTriggerSet("go"));
    Frames(1);
    EXPECT_TRUE(a->IsInState("Run"));
    EXPECT_FALSE(a->IsTriggerSet("go"));
}

TEST_F(AnimatorTest, TriggerStaysSetUntilAStateUsesIt) {
    Animator* a = GameObject::Create("subject")->AddComponent<Animator>(WalkRun());
    a->Play("Run");
    a->SetTrigger("go");  // Run has no transition on "go"
    // Three whole loops of Run pass, which shows that neither time nor a loop's end drops a
    // pending trigger.
    Seconds(3.0);
    EXPECT_TRUE(a->IsInState("Run"));
    EXPECT_TRUE(a->IsTriggerSet("go"));
    // Play keeps pending triggers, so the "go" set during Run fires on Idle's first update.
    a->Play("Idle");
    Frames(1);
    EXPECT_TRUE(a->IsInState("Run"));
    EXPECT_FALSE(a->IsTriggerSet("go"));
}

TEST_F(AnimatorTest, ResetTriggerCancelsIt) {
    Animator* a = GameObject::Create("subject")->AddComponent<Animator>(WalkRun());
    a->SetTrigger("go");
    a->ResetTrigger("go");
    // Two loops of Idle give a trigger that was merely delayed time to show itself.
    Seconds(2.0);
    EXPECT_TRUE(a->IsInState("Idle"));
    EXPECT_FALSE(a->IsTriggerSet("go"));
}

TEST_F(AnimatorTest, TriggerThatWaitsForTheEndTakesTheLoopsEnd) {
    Animator* a = GameObject::Create("subject")->AddComponent<Animator>(WalkRun());
    // The start is a fraction of the clip, not seconds; the two agree here because Run lasts 1 s.
    a->Play("Run", 0.25f);
    a->SetTrigger("stop");
    // Three quarters of the loop remain; one frame short of them the animator is still running.
    Frames(static_cast<int>(0.75 / kStep) - 1);
    EXPECT_TRUE(a->IsInState("Run"));
    EXPECT_TRUE(a->IsTriggerSet("stop"));
    // The 48th frame brings the time to 0.25 + 48/64 = 1.0 exactly, and reaching the end counts as
    // the end.
    Frames(1);
    EXPECT_TRUE(a->IsInState("Idle"));
    EXPECT_FALSE(a->IsTriggerSet("stop"));
}

TEST_F(AnimatorTest, AnyStateTransitionLeavesWhateverPlays) {
    Animator* a = GameObject::Create("subject")->AddComponent<Animator>(WalkRun());
    for (const char* from : {"Idle", "Run"}) {
        // The second round begins in Fly, where the first one ended, so Play has to put the
        // animator back in a state to leave.
        a->Play(from);
        a->SetTrigger("fly");
        Frames(1);
        EXPECT_TRUE(a->IsInState("Fly")) << "from " << from;
    }
}

TEST_F(AnimatorTest, UnknownTriggerIsIgnored) {
    Animator* a = GameObject::Create("subject")->AddComponent<Animator>(WalkRun());
    a->SetTrigger("nope");
    Frames(4);
    EXPECT_TRUE(a->IsInState("Idle"));
    // A name that no transition uses is not kept at all, unlike "go" during Run, which the
    // controller knows and holds until Idle can use it.
    EXPECT_FALSE(a->IsTriggerSet("nope"));
}

// ---- playing by name, clip lengths ----

TEST_F(AnimatorTest, PlayJumpsToTheStateAndAppliesItsPoseAtOnce) {
    auto ctl = AnimatorController::Builder("slide")
                   .State("Rest", 1.0f)
                   .State("Slide", 2.0f).Track("", TrackProperty::Position).Key(0, {0, 0, 0}).Key(2.0f, {200, 0, 0})
                   .Build();
    GameObject* go = GameObject::Create("subject");
    Animator* a = go->AddComponent<Animator>(ctl);
    // Half of the 2 s clip is 1 s, where x is halfway to 200. No frame runs before the checks, so
    // Play itself must have written the pose.
    ASSERT_TRUE(a->Play("Slide", 0.5f));
    EXPECT_EQ(a->CurrentState(), "Slide");
    EXPECT_FLOAT_EQ(a->StateTime(), 1.0f);
    EXPECT_NEAR(go->transform().LocalPosition().x, 100.0f, 1e-4);

    // An unknown name returns false and leaves the playing state as it was.
    EXPECT_FALSE(a->Play("Missing"));
    EXPECT_EQ(a->CurrentState(), "Slide");
}

TEST_F(AnimatorTest, ClipLengthByName) {
    const std::vector<std::pair<std::string, float>> clips = {{"Open", 0.35f}, {"Shown", 0.0f}, {"Close", 0.25f}};
    AnimatorController::Builder b("lengths");
    for (const auto& [name, length] : clips) b.State(name, length);
    Animator* a = GameObject::Create("subject")->AddComponent<Animator>(b.Build());
    for (const auto& [name, length] : clips) EXPECT_FLOAT_EQ(a->ClipLength(name), length) << name;
    EXPECT_FALSE(a->HasState("Missing"));
    // A missing clip reports 0, just as the real but instant "Shown" does, so HasState is what
    // tells the two apart.
    EXPECT_FLOAT_EQ(a->ClipLength("Missing"), 0.0f);
}

// ---- keyed properties ----

struct CurveCase {
    const char* name;
    // Belongs to the key it is given with and shapes the stretch leading up to that key.
    KeyCurve curve;
};
void PrintTo(const CurveCase& c, std::ostream* os) { *os << c.name; }

class AnimatorCurves : public AnimFixture, public ::testing::WithParamInterface<CurveCase> {};

TEST_P(AnimatorCurves, TrackValueFollowsTheKeysCurve) {
    const KeyCurve curve = GetParam().curve;
    const Vector3 end{120, -60, 0};
    auto ctl = AnimatorController::Builder("move")
                   .State("Move", 1.0f).Track("", TrackProperty::Position).Key(0, {0, 0, 0}).Key(1.0f, end, curve)
                   .Build();
    GameObject* go = GameObject::Create("subject");
    go->AddComponent<Animator>(ctl);
    for (int quarter = 1; quarter <= 4; ++quarter) {
        // 16 frames are a quarter of the 1 s clip, so the fourth round checks the value right at
        // the clip's end.
        Frames(16);
        const float t = 0.25f * static_cast<float>(quarter);
        // A step curve holds the old value until the key's own time, so it is worked out here
        // without Easing. OutBack goes beyond 1 on its way, so the test also expects positions
        // past `end`, not clamped to it.
        const float f = curve.kind == KeyCurve::Kind::Step ? (t >= 1.0f ? 1.0f : 0.0f) : Easing::Evaluate(curve.ease, t);
        const Vector3 p = go->transform().LocalPosition();
        EXPECT_NEAR(p.x, end.x * f, 1e-3) << "at " << t;
        EXPECT_NEAR(p.y, end.y * f, 1e-3) << "at " << t;
    }
}

// The Ease entries convert to KeyCurve implicitly, which is also how the builder's Key takes a
// bare Ease elsewhere in these tests.
INSTANTIATE_TEST_SUITE_P(Curves, AnimatorCurves,
                         ::testing::Values(CurveCase{"Linear", KeyCurve::Linear()}, CurveCase{"OutQuad", Ease::OutQuad},
                                           CurveCase{"InOutSine", Ease::InOutSine}, CurveCase{"OutBack", Ease::OutBack},
                                           CurveCase{"Step", KeyCurve::Step()}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimatorTest, ScaleAlphaAndNamedNumbersReachTheirBindings) {
    auto ctl = AnimatorController::Builder("pop")
                   .State("Pop", 1.0f)
                   .Track("Panel", TrackProperty::Scale).Key(0, {0.5f, 0.5f, 1}).Key(1.0f, {1, 1, 1})
                   .Track("Panel", TrackProperty::Alpha).Key(0, 0.0f).Key(1.0f, 1.0f)
                   .Track("Panel", std::string("glow")).Key(0, 2.0f).Key(1.0f, 4.0f)
                   .Track("Glass", TrackProperty::Alpha).Key(0, 1.0f).Key(1.0f, 0.0f)
                   .Build();
    GameObject* root = GameObject::Create("popup");
    GameObject* panel = GameObject::Create("Panel", root);
    GameObject::Create("Glass", root);
    // A resolver stands in for a UI type that knows how to take an alpha.
    float glassAlpha = -1;
    // Resolvers are shared by all animators, not owned by this one. Returning an empty sink
    // declines a target or property, so this one answers for Glass's alpha alone, while Panel's
    // values go through the bindings made on the animator.
    const int resolver = AnimationBindings::AddResolver(
        [&glassAlpha](GameObject& target, TrackProperty p, std::string_view) -> PropertySink {
            if (p != TrackProperty::Alpha || target.name != "Glass") return {};
            return [&glassAlpha](Vector3 v) { glassAlpha = v.x; };
        });
    Animator* a = root->AddComponent<Animator>(ctl);
    // -1 lies outside the keyed ranges, so a binding that was not called cannot pass for a result.
    float panelAlpha = -1, glow = -1;
    a->BindAlpha("Panel", [&](float v) { panelAlpha = v; });
    a->BindFloat("Panel", "glow", [&](float v) { glow = v; });
    // Half of the 1 s clip: scale 0.5 to 1 stands at 0.75, glow 2 to 4 at 3, and both alphas at
    // 0.5 from opposite directions.
    Frames(32);
    EXPECT_NEAR(panel->transform().LocalScale().x, 0.75f, 1e-4);
    EXPECT_NEAR(panelAlpha, 0.5f, 1e-4);
    EXPECT_NEAR(glow, 3.0f, 1e-4);
    EXPECT_NEAR(glassAlpha, 0.5f, 1e-4);
    // The resolver writes to a local of this test, so it must go before the test returns. An
    // ASSERT added above would return early on failure and leave it registered.
    AnimationBindings::RemoveResolver(resolver);
}

TEST_F(AnimatorTest, UiObjectsMoveByTheirRectAndFadeByTheirGroupOrGraphic) {
    // The bindings are global too: they are installed before the animator is made and removed at
    // the end, so other tests run without them.
    UiAnimationBindings::Install();
    Ui::SetScreenSize({1080, 1920});
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* popup = GameObject::Create("Popup", canvas);
    RectTransform* rect = popup->AddComponent<RectTransform>();
    rect->Place(Anchor::Center, {0, 0}, {900, 1000});
    CanvasGroup* group = popup->AddComponent<CanvasGroup>();
    GameObject* icon = GameObject::Create("Icon", popup);
    icon->AddComponent<RectTransform>()->Place(Anchor::Top, {0, -100}, {120, 120});
    Image* image = icon->AddComponent<Image>();
    auto ctl = AnimatorController::Builder("popup")
                   .State("Show", 1.0f)
                   .Track("", TrackProperty::Position).Key(0, {0, -300, 0}).Key(1.0f, {0, 0, 0})
                   .Track("", TrackProperty::Alpha).Key(0, 0.0f).Key(1.0f, 1.0f)
                   .Track("Icon", TrackProperty::Alpha).Key(0, 1.0f).Key(1.0f, 0.5f)
                   .Build();
    popup->AddComponent<Animator>(ctl);
    Frames(32);
    // The position track drives the anchored position: -300 to 0 is at -150 halfway.
    EXPECT_NEAR(rect->AnchoredPosition().y, -150.0f, 1e-3);
    EXPECT_NEAR(group->alpha, 0.5f, 1e-4);
    // Popup has a CanvasGroup, which takes its alpha; Icon has none, so its Image does. The image
    // keeps its own 0.75 and is not multiplied by the group's 0.5.
    EXPECT_NEAR(image->Alpha(), 0.75f, 1e-4);
    UiAnimationBindings::Uninstall();
    EXPECT_FALSE(UiAnimationBindings::Installed());
}

TEST_F(AnimatorTest, ActiveFlagTracksStepAndNeverBlend) {
    const std::vector<std::pair<float, bool>> keys = {{0.0f, false}, {0.25f, true}, {0.75f, false}};
    AnimatorController::Builder b("badge");
    b.State("Blink", 1.0f).Track("Badge", TrackProperty::Active);
    for (const auto& [t, on] : keys) b.Flag(t, on);
    GameObject* root = GameObject::Create("card");
    GameObject* badge = GameObject::Create("Badge", root);
    // The animator sits on the root, so it goes on running and can switch Badge back on while
    // Badge is inactive.
    root->AddComponent<Animator>(b.Build());
    for (int frame = 1; frame <= 64; ++frame) {
        Frames(1);
        const float t = static_cast<float>(frame * kStep);
        bool expected = keys.front().second;
        for (const auto& [at, on] : keys)
            if (at <= t) expected = on;
        // The last key at or before `t` decides: Badge turns on at frame 16 (0.25 s) exactly and
        // off at frame 48 (0.75 s). ASSERT stops at the first wrong frame instead of repeating the
        // failure for the rest.
        ASSERT_EQ(badge->ActiveSelf(), expected) << "at " << t;
    }
}

// ---- enabling and ends ----

TEST_F(AnimatorTest, EnablingPlaysTheDefaultStateFromItsStart) {
    auto ctl = AnimatorController::Builder("popup")
                   .State("Hidden", 1.0f)
                   .State("Open", 0.5f).Track("", TrackProperty::Scale).Key(0, {0.2f, 0.2f, 1}).Key(0.5f, {1, 1, 1})
                   .State("Other", 1.0f)
                   .Default("Open")
                   .Build();
    GameObject* go = GameObject::Create("popup");
    // Adding the component to an active object enables it at once, so Open's first key is applied
    // before a frame has run.
    Animator* a = go->AddComponent<Animator>(ctl);
    EXPECT_TRUE(a->IsInState("Open"));
    EXPECT_NEAR(go->transform().LocalScale().x, 0.2f, 1e-5);
    // 40 frames are 0.625 s, past the end of Open, so the scale has reached 1 and the 0.2 checked
    // last must come from a fresh start.
    Frames(40);
    a->Play("Other");
    go->SetActive(false);
    // Enabling again goes back to the default state, not to Other, which was playing when the
    // object was switched off.
    go->SetActive(true);
    EXPECT_TRUE(a->IsInState("Open"));
    EXPECT_FLOAT_EQ(a->StateTime(), 0.0f);
    EXPECT_NEAR(go->transform().LocalScale().x, 0.2f, 1e-5);
}

TEST_F(AnimatorTest, LeavingAtTheEndAppliesTheClipsLastKeyEvenOnALongFrame) {
    float alpha = -1;
    auto ctl = AnimatorController::Builder("close")
                   .State("Close", 0.25f).Track("", TrackProperty::Alpha).Key(0, 1.0f).Key(0.25f, 0.0f)
                   .Event(0.25f, "Closed").OnEnd("Hidden")
                   .State("Hidden", 1.0f).Loop()
                   .Build();
    Animator* a = GameObject::Create("popup")->AddComponent<Animator>(ctl);
    // An empty path means the animator's own object, as it does for the tracks.
    a->BindAlpha("", [&](float v) { alpha = v; });
    Journal journal;
    // Set after the animator has entered Close, so the journal holds just the later entry into
    // Hidden.
    a->onStateEnter = [&](std::string_view s) { journal.Add("enter " + std::string(s)); };
    a->On("Closed", [&] { journal.Add("Closed"); });
    // One step of 1 s passes the whole 0.25 s clip. The last key must still be written, then the
    // end event fired, and only then the next state entered; otherwise a popup could close while
    // partly visible.
    driver.Step(1.0);
    EXPECT_TRUE(a->IsInState("Hidden"));
    EXPECT_FLOAT_EQ(alpha, 0.0f);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"Closed", "enter Hidden"}));
    // The rest of the long frame went on in the next state.
    EXPECT_NEAR(a->StateTime(), 0.75f, 1e-5);
}

TEST_F(AnimatorTest, EndedClipLeavesItsPropertiesToOthers) {
    auto ctl = AnimatorController::Builder("open")
                   .State("Open", 0.25f).Track("", TrackProperty::Scale).Key(0, {0.5f, 0.5f, 1}).Key(0.25f, {1, 1, 1})
                   .Build();
    GameObject* go = GameObject::Create("popup");
    Animator* a = go->AddComponent<Animator>(ctl);
    // Twice the clip's length, so the clip is done and, with no OnEnd, the state stays Open.
    Seconds(0.5);
    ASSERT_TRUE(a->IsClipDone());
    EXPECT_FLOAT_EQ(go->transform().LocalScale().x, 1.0f);
    // A pulse tween (say) takes the scale over once the clip is done.
    go->transform().SetLocalScale({1.2f, 1.2f, 1});
    // Ten frames in which an animator still writing its last key would pull the scale back to 1.
    Frames(10);
    EXPECT_FLOAT_EQ(go->transform().LocalScale().x, 1.2f);
    // Playing the state again takes the property back at once, before the next frame.
    a->Play("Open");
    EXPECT_FLOAT_EQ(go->transform().LocalScale().x, 0.5f);
}

// Start and end fall together in a clip of length 0, so the count checks that its event at 0 fires
// once, not for both, and that OnEnd still leads on to Rest.
TEST_F(AnimatorTest, ZeroLengthStateEndsOnItsFirstUpdate) {
    auto ctl = AnimatorController::Builder("instant")
                   .State("Flash", 0).Event(0, "flash").OnEnd("Rest")
                   .State("Rest", 1.0f).Loop()
                   .Build();
    Animator* a = GameObject::Create("subject")->AddComponent<Animator>(ctl);
    Journal journal;
    a->onEvent = [&](std::string_view e) { journal.Add(std::string(e)); };
    Frames(3);
    EXPECT_TRUE(a->IsInState("Rest"));
    EXPECT_EQ(journal.Count("flash"), 1);
}

}  // namespace
