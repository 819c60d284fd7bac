/*
 * Exercises the UI components by building small object trees through the fixture's helpers,
 * advancing simulated time with the driver, and then reading back fields, transforms, listener
 * counts or rendered pixels. Expected values follow from elapsed time, so the order and length of
 * the driver runs are part of each timed check. Particle tests extend the same fixture with a
 * spawner whose listeners count arrivals. Two tests also install a headless renderer as the UI's
 * renderer and must uninstall it before that local renderer is destroyed.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/core/animation_group.hpp"
#include "game/core/clock_animation.hpp"
#include "game/core/cut_out.hpp"
#include "game/core/fade_canvas_group.hpp"
#include "game/core/horizontal_element.hpp"
#include "game/core/horizontal_group.hpp"
#include "game/core/in_game_popup_controller.hpp"
#include "game/core/particle_spawner.hpp"
#include "game/core/popping.hpp"
#include "game/core/reward_particle.hpp"
#include "game/core/scroll_tex.hpp"
#include "engine/render/texture.hpp"
#include "game/core/swipe_controller.hpp"
#include "tests/game/core/popup_test_popups.hpp"
#include "tests/game/core/ui_anim_fixture.hpp"

namespace {

using namespace glasspin;

// Adds a recording animation step and a group builder to the shared fixture. The step does nothing
// visible, so tests that use it see only when the group starts its steps and when it reports the
// end.
class UiAnimationTest : public glasspin::testing::UiAnimFixture {
protected:
    // A step that notes the frame it was started in.
    struct NoteStep : AnimationBase {
        // The vector stays owned by the test and must outlive the group, because the step keeps
        // the raw pointer and writes through it on each start.
        NoteStep(float interval, float duration, std::vector<std::int64_t>* starts)
            : AnimationBase(interval, duration), starts(starts) {}
        void Prepare() override {}
        void Play() override { starts->push_back(engine::Time::frameCount()); }
        std::vector<std::int64_t>* starts;
    };

    // Builds a group on its own canvas, with one step per {interval, duration} pair in the given
    // order. The CanvasGroup is added to the same object before the AnimationGroup, and tests
    // later read it through group->canvasGroup. An empty list is valid and yields a group without
    // steps.
    AnimationGroup* MakeGroup(std::vector<std::pair<float, float>> steps, std::vector<std::int64_t>* starts) {
        engine::Canvas* canvas = MakeCanvas("Canvas");
        auto* rt = MakeRect(canvas->gameObject(), "Group", {0, 0}, {400, 400});
        rt->gameObject()->AddComponent<engine::CanvasGroup>();
        auto* group = rt->gameObject()->AddComponent<AnimationGroup>();
        for (auto [interval, duration] : steps) group->animations.push_back(std::make_unique<NoteStep>(interval, duration, starts));
        return group;
    }
};

// All intervals are 0, so the end is due at 0.5 s, the duration of the third step, although the
// second one lasts 0.9 s. The checks at 0.45 s and 0.55 s bracket that moment.
TEST_F(UiAnimationTest, StepsWithoutIntervalsStartTogetherAndTheLastDurationTimesTheEnd) {
    std::vector<std::int64_t> starts;
    AnimationGroup* group = MakeGroup({{0, 0.2f}, {0, 0.9f}, {0, 0.5f}}, &starts);
    bool done = false;
    group->Play([&] { done = true; });
    // No frame has run since Play(), so steps with a zero interval must start inside the call
    // itself.
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_EQ(starts[0], starts[2]);
    // The group blocks input while it plays and gives it back together with the completion
    // callback.
    EXPECT_FALSE(group->canvasGroup->interactable);
    driver.RunSeconds(0.45);
    EXPECT_FALSE(done) << "the end waits the last step's duration, not the longest";
    driver.RunSeconds(0.1);
    EXPECT_TRUE(done);
    EXPECT_TRUE(group->canvasGroup->interactable);
}

// An interval counts from the previous step's start: the steps are due at 0.25 s and 0.25 + 0.5 =
// 0.75 s. The counts are read at 0.3 s and 0.8 s, shortly after each.
TEST_F(UiAnimationTest, IntervalsChainTheStartTimes) {
    std::vector<std::int64_t> starts;
    AnimationGroup* group = MakeGroup({{0.25f, 0.5f}, {0.5f, 0.5f}}, &starts);
    group->Play();
    EXPECT_TRUE(starts.empty());
    driver.RunSeconds(0.3);
    EXPECT_EQ(starts.size(), 1u);
    driver.RunSeconds(0.5);
    EXPECT_EQ(starts.size(), 2u);
}

// With nothing to wait for, the callback must fire within Play(), since the driver is never run
// here. The group must not be left uninteractable either.
TEST_F(UiAnimationTest, AnEmptyStepListCompletesAtOnce) {
    std::vector<std::int64_t> starts;
    AnimationGroup* group = MakeGroup({}, &starts);
    bool done = false;
    group->Play([&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_TRUE(group->canvasGroup->interactable);
}

// The steps are due at 0.2 s and 0.4 s, and the stop at 0.3 s falls between them. Both ways of
// stopping, deactivating the object and disabling the component, must drop the second step and the
// callback.
TEST_F(UiAnimationTest, AGroupStoppedMidPlayIsInteractableAgain) {
    for (const bool deactivate : {false, true}) {
        std::vector<std::int64_t> starts;
        AnimationGroup* group = MakeGroup({{0.2f, 0.5f}, {0.2f, 0.5f}}, &starts);
        bool done = false;
        group->Play([&] { done = true; });
        driver.RunSeconds(0.3);
        if (deactivate) group->gameObject()->SetActive(false);
        else group->SetEnabled(false);
        // Read before another frame runs, so interactability has to come back during the
        // switch-off itself, not on a later update.
        EXPECT_TRUE(group->canvasGroup->interactable);
        // Runs well past the time the second step and the end were due, to show that nothing was
        // merely postponed.
        driver.RunSeconds(1.0);
        EXPECT_FALSE(done);
        EXPECT_EQ(starts.size(), 1u);
    }
}

TEST_F(UiAnimationTest, PrepareAndPlayRunTheStepKinds) {
    engine::Canvas* canvas = MakeCanvas("Canvas");
    auto* rt = MakeRect(canvas->gameObject(), "Badge", {0, 0}, {100, 100});
    auto* cg = rt->gameObject()->AddComponent<engine::CanvasGroup>();
    auto* group = rt->gameObject()->AddComponent<AnimationGroup>();
    auto fade = std::make_unique<FadeCanvasGroup>();
    fade->canvasGroup = cg;
    // The first number is the value Prepare() sets and the second the one the step ends on; the
    // scale range below works the same way.
    fade->range = {0.2f, 0.9f};
    fade->interval = 0;
    auto pop = std::make_unique<Popping>();
    pop->target = &rt->transform();
    pop->range = {0.5f, 1.5f};
    group->animations.push_back(std::move(fade));
    group->animations.push_back(std::move(pop));
    // Prepare() alone must put the targets in their starting state, with alpha 0.2 and scale 0.5,
    // before Play() begins to move them.
    group->Prepare();
    EXPECT_FLOAT_EQ(cg->alpha, 0.2f);
    EXPECT_FLOAT_EQ(rt->transform().LocalScale().x, 0.5f);
    group->Play();
    driver.RunSeconds(1.0);
    EXPECT_NEAR(cg->alpha, 0.9f, 1e-4);
    EXPECT_NEAR(rt->transform().LocalScale().x, 1.5f, 1e-4);
}

// With these settings a tick comes every 0.5 s and turns the minute hand by 30 degrees. The hour
// hand moves on the 13th tick, at 13 * 0.5 = 6.5 s, not on the 12th at 6.0 s.
TEST_F(UiAnimationTest, ClockTicksTheMinuteHandAndTheHourHandOnThe13thStep) {
    auto* go = engine::GameObject::Create("Clock");
    auto* minute = engine::GameObject::Create("Minute", go);
    auto* hour = engine::GameObject::Create("Hour", go);
    auto* clock = go->AddComponent<ClockAnimation>(true, 2.0f);
    clock->minuteHand = &minute->transform();
    clock->hourHand = &hour->transform();
    EXPECT_FALSE(clock->isPaused);
    auto turns = [](engine::Transform* t) {
        // Clockwise turning lowers the z angle, so one step reads as 330 and gives (360 - 330) /
        // 30 = 1. An untouched hand gives 12, which the modulo folds to 0, and the rounding
        // absorbs float error in the angle.
        return static_cast<int>(std::lround((360.0f - t->LocalEulerAngles().z) / 30.0f)) % 12;
    };
    // The short runs straddle the ticks: 0.49 s and 0.51 s lie around the first, 6.48 s and 6.51 s
    // around the thirteenth.
    driver.RunSeconds(0.49);
    EXPECT_EQ(turns(&minute->transform()), 0);
    driver.RunSeconds(0.02);
    EXPECT_EQ(turns(&minute->transform()), 1);
    driver.RunSeconds(5.97);  // 6.48 s
    EXPECT_EQ(turns(&hour->transform()), 0);
    driver.RunSeconds(0.03);
    EXPECT_EQ(turns(&hour->transform()), 1);
    EXPECT_EQ(clock->intCounter, 1);
    clock->Pause();
    const int paused = turns(&minute->transform());
    driver.RunSeconds(2.0);
    EXPECT_EQ(turns(&minute->transform()), paused);
    clock->Play();
    // Raised far above 3 so that the next step can reach the clock as one long frame.
    world.maximumDeltaTime = 100.0;
    driver.Step(3.0);  // a frame far longer than one tick
    // Six ticks of 0.5 s would fit into 3 s, yet the hand moves by only one: a long frame gives a
    // single tick and missed ones are not made up.
    EXPECT_EQ(turns(&minute->transform()), (paused + 1) % 12);
}

// Checks the slots after a reorder, the jump of the element passed in, and that a deactivated
// element leaves the list.
TEST_F(UiAnimationTest, HorizontalGroupCentresItsRow) {
    struct Case {
        int count;
        float size, spacing;
        std::vector<float> xs;
    };
    // Slots lie size + spacing apart and are centred on 0. Three elements of 100 with spacing 20
    // have a pitch of 120, so the first sits at -(3 - 1) / 2 * 120 = -120. A single element lands
    // on 0 whatever its size and spacing.
    const Case cases[] = {{3, 100, 20, {-120, 0, 120}}, {2, 100, 20, {-60, 60}}, {1, 80, 10, {0}}};
    for (const Case& c : cases) {
        engine::Canvas* canvas = MakeCanvas("Row");
        auto* row = MakeRect(canvas->gameObject(), "Row", {0, 0}, {800, 100})->gameObject()->AddComponent<HorizontalGroup>();
        row->size = c.size;
        row->spacing = c.spacing;
        std::vector<HorizontalElement*> els;
        for (int i = 0; i < c.count; ++i) {
            // Starts at x = 500, away from all expected slots, so an element that is never moved
            // fails the check.
            auto* go = MakeRect(row->gameObject(), "E", {500, 0}, {c.size, c.size})->gameObject();
            // The object is inactive while the component is added and its group assigned.
            // Activation then happens with the group already known, and by the size check below
            // the element has joined the list by that time.
            go->SetActive(false);
            auto* e = go->AddComponent<HorizontalElement>();
            e->group = row;
            go->SetActive(true);
            els.push_back(e);
        }
        ASSERT_EQ(row->elements.size(), static_cast<std::size_t>(c.count));
        row->Reorder(els[0]);
        EXPECT_FLOAT_EQ(els[0]->LocalX(), c.xs[0]) << "the given element jumps";
        // The remaining elements may glide to their slots, so they are checked only after this
        // run, while els[0] had to be in place straight after Reorder().
        driver.RunSeconds(0.6);
        for (int i = 0; i < c.count; ++i) EXPECT_NEAR(els[static_cast<std::size_t>(i)]->LocalX(), c.xs[static_cast<std::size_t>(i)], 1e-3);
        els[0]->gameObject()->SetActive(false);
        EXPECT_EQ(row->elements.size(), static_cast<std::size_t>(c.count - 1));
        engine::Object::Destroy(canvas->gameObject());
        driver.RunFrames(1);
    }
}

class ParticleTest : public UiAnimationTest {
protected:
    // Returns a spawner that sits on the "From" object and aims at "To", each call on a new
    // canvas. Tests look for the particles among the spawner's children. Listeners and any other
    // settings must be added before Spawn() if they are to apply to the first particle.
    ParticleSpawner* MakeSpawner(int amount) {
        engine::Canvas* canvas = MakeCanvas("Rewards");
        auto* from = MakeRect(canvas->gameObject(), "From", {0, -400}, {10, 10});
        auto* to = MakeRect(canvas->gameObject(), "To", {300, 700}, {10, 10});
        auto* spawner = from->gameObject()->AddComponent<ParticleSpawner>();
        spawner->amount = amount;
        spawner->target = &to->transform();
        // Captures nothing, so the stored function does not depend on the lifetime of this call;
        // this works because MakeRect needs no fixture instance.
        spawner->particlePrefab = [](engine::GameObject* parent) {
            auto* rt = MakeRect(parent, "Coin", {0, 0}, {72, 72});
            rt->gameObject()->AddComponent<engine::Image>()->sprite = "coin";
            return rt->gameObject()->AddComponent<RewardParticle>();
        };
        return spawner;
    }
};

TEST_F(ParticleTest, ListenersFollowTheFirstLastAndEveryParticle) {
    struct Case {
        int amount;
        int each, first, last;
    };
    // A single particle counts as both first and last, so all three notices come once. An amount
    // of 0 raises none of them, not even the last.
    for (const Case c : {Case{1, 1, 1, 1}, Case{3, 3, 1, 1}, Case{0, 0, 0, 0}}) {
        SCOPED_TRACE(c.amount);
        ParticleSpawner* spawner = MakeSpawner(c.amount);
        int each = 0, first = 0, last = 0;
        spawner->OnParticleFinish.Add([&] { ++each; });
        spawner->OnFirstParticleFinish.Add([&] { ++first; });
        spawner->OnLastParticleFinish.Add([&] { ++last; });
        spawner->Spawn();
        driver.RunSeconds(3.0);
        EXPECT_EQ(each, c.each);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(last, c.last);
        // Particles must also clean up after themselves: none remains under the spawner once the
        // flights are over.
        EXPECT_TRUE(spawner->gameObject()->GetComponentsInChildren<RewardParticle>(true).empty());
    }
}

// Particle listeners are taken over when a particle is made. The first is made inside Spawn(),
// before `late` is added, so it reaches only `early`; the second reaches both. That gives early =
// 2 and late = 1.
TEST_F(ParticleTest, AParticleEndsOnTheTargetAndListenersAddedLaterStayOffIt) {
    ParticleSpawner* spawner = MakeSpawner(2);
    int early = 0, late = 0;
    spawner->OnParticleFinish.Add([&] { ++early; });
    spawner->Spawn();
    spawner->OnParticleFinish.Add([&] { ++late; });  // after the first particle was made
    RewardParticle* p = spawner->gameObject()->GetComponentInChildren<RewardParticle>();
    ASSERT_NE(p, nullptr);
    const engine::Vector3 goal = RewardParticle::WorldPointOf(*spawner->target);
    engine::Vector3 last{};
    // The position is noted in the arrival callback because the particle is gone after its flight,
    // and p must not be used by then.
    p->OnReachTarget.Add([&] { last = RewardParticle::WorldPointOf(p->transform()); });
    driver.RunSeconds(3.0);
    EXPECT_NEAR(last.x, goal.x, 0.5f);
    EXPECT_NEAR(last.y, goal.y, 0.5f);
    EXPECT_EQ(early, 2);
    EXPECT_EQ(late, 1);
}

// A spawner switched off or destroyed before its last particle still tells the ones waiting for
// that particle, once; the particles already flying raise their own notices as they end.
TEST_F(ParticleTest, ASpawnerSwitchedOffMidSpawnStillRaisesTheLastNoticeOnce) {
    struct Case {
        const char* label;
        std::function<void(ParticleSpawner&)> switchOff;
        int each;  // the two particles made before, arriving or destroyed mid-flight
    };
    // In all three cases `each` is 2 of the requested 4: the particles not yet made are dropped,
    // and those already made still report, whether they arrive or are destroyed with their parent.
    const std::vector<Case> cases = {
        {"deactivated", [](ParticleSpawner& s) { s.gameObject()->SetActive(false); }, 2},
        {"component disabled", [](ParticleSpawner& s) { s.SetEnabled(false); }, 2},
        {"destroyed", [](ParticleSpawner& s) { engine::Object::Destroy(s.gameObject()); }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ParticleSpawner* spawner = MakeSpawner(4);
        int each = 0, first = 0, last = 0;
        spawner->OnParticleFinish.Add([&] { ++each; });
        spawner->OnFirstParticleFinish.Add([&] { ++first; });
        spawner->OnLastParticleFinish.Add([&] { ++last; });
        spawner->Spawn();
        driver.RunSeconds(0.3);  // two of four made
        // The handle tells later whether the spawner still exists. After the "destroyed" case the
        // raw pointer would dangle, so the code below goes through the handle.
        engine::Handle<ParticleSpawner> handle = engine::HandleOf(spawner);
        c.switchOff(*spawner);
        driver.RunFrames(1);
        // Checked one frame after the switch-off, so those waiting for the last particle are told
        // promptly although two particles were never made.
        EXPECT_EQ(last, 1);
        driver.RunSeconds(3.0);
        if (handle) {
            EXPECT_FALSE(handle->IsSpawning());
            // Switching the object back on must not resume the interrupted spawn: the counts below
            // stay at two arrivals and one last notice.
            handle->gameObject()->SetActive(true);
            driver.RunSeconds(1.0);
        }
        EXPECT_EQ(each, c.each);
        EXPECT_EQ(first, 1);
        EXPECT_EQ(last, 1);
        // Destroyed within the iteration, because the listeners refer to the counters of this loop
        // body and must not be raised once those are out of scope.
        if (handle) engine::Object::Destroy(handle->gameObject());
        driver.RunFrames(1);
        EXPECT_EQ(last, 1) << "destroying it after the spawn raises nothing more";
    }
}

// Whatever ends a flight short of the target, the arrival notice comes once and the particle goes.
TEST_F(ParticleTest, AFlightThatEndsWithoutArrivingStillRaisesTheArrivalOnce) {
    struct Case {
        const char* label;
        std::function<void(RewardParticle&)> end;
    };
    // The four endings reach the particle by different routes: its own destruction, that of an
    // ancestor, a global tween kill, and a kill addressed to the particle as the tweens' owner. In
    // the last two nobody destroys the object, so the particle has to remove itself.
    const std::vector<Case> cases = {
        {"particle destroyed", [](RewardParticle& p) { engine::Object::Destroy(p.gameObject()); }},
        {"its parent destroyed", [](RewardParticle& p) { engine::Object::Destroy(&p.transform().Parent()->gameObject()); }},
        {"every tween killed, as a scene switch does", [](RewardParticle&) { engine::Tween::KillAll(false); }},
        {"its tweens killed", [](RewardParticle& p) { engine::Tween::Kill(&p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        engine::Canvas* canvas = MakeCanvas("Flight");
        // A holder between canvas and coin lets the second case destroy the parent without taking
        // the canvas along.
        auto* holder = MakeRect(canvas->gameObject(), "Holder", {0, 0}, {10, 10});
        auto* rt = MakeRect(holder->gameObject(), "Coin", {0, -400}, {72, 72});
        auto* particle = rt->gameObject()->AddComponent<RewardParticle>();
        int arrived = 0;
        particle->OnReachTarget.Add([&] { ++arrived; });
        particle->Move({300, 700, 0});
        // Retargeting replaces the running flight. If that counted as an ending, `arrived` would
        // already be 1 at the check 0.4 s later.
        particle->Move({200, 600, 0});  // a new target is not an end
        driver.RunSeconds(0.4);
        EXPECT_EQ(arrived, 0);
        engine::Handle<RewardParticle> handle = engine::HandleOf(particle);
        c.end(*particle);
        driver.RunFrames(1);
        EXPECT_EQ(arrived, 1);
        // The empty handle shows that the particle itself is gone within a frame, not just its
        // tween.
        EXPECT_FALSE(handle);
        driver.RunSeconds(2.0);
        EXPECT_EQ(arrived, 1);
        engine::Object::Destroy(canvas->gameObject());
        driver.RunFrames(1);
    }
}

// Checks paging by Next() and by dragging, including both ends of the page range. The strip starts
// at x = -400 on page 1, and page offsets are added to that start, not to 0.
TEST_F(UiAnimationTest, SwipeStepsOnePageAndSnapsBackShortDrags) {
    engine::Canvas* canvas = MakeCanvas("Pages");
    auto* view = MakeRect(canvas->gameObject(), "View", {0, 0}, {1080, 1200});
    auto* strip = MakeRect(view->gameObject(), "Strip", {-400, 0}, {3240, 1200});
    auto* swipe = view->gameObject()->AddComponent<SwipeController>();
    swipe->levelPagesRect = strip;
    swipe->maxPage = 2;
    swipe->pageStep = {-1080, 0, 0};
    // 216 is a fifth of the 1080 wide view; the drags below are chosen on either side of it.
    EXPECT_FLOAT_EQ(swipe->dragThreshold, 216.0f);
    swipe->Next();
    driver.RunSeconds(0.5);
    EXPECT_EQ(swipe->currentPage, 2);
    // One page on from the start: -400 + (-1080) = -1480.
    EXPECT_NEAR(strip->AnchoredPosition().x, -1480, 1e-3);
    const int clicks = Plays(SoundId::Click), pulses = Pulses();
    // Already on the last page, so the strip stays put, but the press still gives its click sound
    // and one pulse.
    swipe->Next();
    driver.RunSeconds(0.5);
    EXPECT_EQ(swipe->currentPage, 2);
    EXPECT_EQ(Plays(SoundId::Click), clicks + 1);
    EXPECT_EQ(Pulses(), pulses + 1);
    EXPECT_NEAR(strip->AnchoredPosition().x, -1480, 1e-3);

    struct Drag {
        float dx;
        int page;
    };
    // The drags build on each other, starting from page 2. 150 is under the threshold and snaps
    // back; 300 to the right goes back to page 1; -150 is too short to go forward; the last 300
    // would leave page 1 downwards and is held there.
    for (const Drag d : {Drag{150, 2}, Drag{300, 1}, Drag{-150, 1}, Drag{300, 1}}) {
        engine::PointerEventData e;
        e.pressPosition = {540, 900};
        e.position = {540 + d.dx, 900};
        e.delta = {d.dx, 0};
        swipe->OnBeginDrag(e);
        swipe->OnDrag(e);
        swipe->OnEndDrag(e);
        driver.RunSeconds(0.5);
        EXPECT_EQ(swipe->currentPage, d.page);
        // Compared with targetPos because OnDrag may have moved the strip; even a drag that
        // changes no page has to bring it back.
        EXPECT_NEAR(strip->AnchoredPosition().x, swipe->targetPos.x, 1e-3) << "settled on its page";
    }
}

TEST_F(UiAnimationTest, CutOutTestsNotEqual) {
    engine::Canvas* canvas = MakeCanvas("Tutorial");
    auto* hole = MakeRect(canvas->gameObject(), "Hole", {0, 0}, {200, 200});
    auto* cut = engine::GameObject::Create("Dim", hole->gameObject());
    cut->AddComponent<engine::RectTransform>()->Place(engine::Anchor::Center, {0, 0}, {1080, 1920});
    auto* image = cut->AddComponent<CutOut>();
    // Only the material is checked here. A not-equal stencil test draws where the stencil differs
    // from the reference, which lets the large dim leave out the area its parent marks.
    EXPECT_EQ(image->materialForRendering().stencilComp, UiMaterial::kStencilNotEqual);
}

// The scroller moves what is drawn: a striped texture slides left by a quarter in a second, while
// another image of the same texture stays still.
TEST_F(UiAnimationTest, ScrollTexScrollsTheDrawnTexture) {
    // Declared before the texture, so it is destroyed after it, as locals go in reverse order.
    std::unique_ptr<engine::HeadlessRenderer> renderer = engine::HeadlessRenderer::Create(1080, 1920);
    ASSERT_NE(renderer, nullptr);
    engine::Ui::SetRenderer(renderer.get());
    // One opaque texel each of red, green, blue and white, written as 0xAARRGGBB to match the
    // ARGB8888 surface below.
    const Uint32 stripes[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int x = 0; x < 4; ++x) static_cast<Uint32*>(surface->pixels)[x] = stripes[x];
    std::unique_ptr<engine::Texture> texture = renderer->CreateTexture(surface);
    SDL_FreeSurface(surface);

    engine::Canvas* canvas = MakeCanvas("Background");
    auto* moving = MakeRect(canvas->gameObject(), "Moving", {0, 400}, {400, 200});
    auto* still = MakeRect(canvas->gameObject(), "Still", {0, -400}, {400, 200});
    // Both images point to the same texture without owning it. If scrolling altered the texture
    // and not just the drawing of one image, the still one would change too.
    moving->gameObject()->AddComponent<engine::Image>()->texture = texture.get();
    still->gameObject()->AddComponent<engine::Image>()->texture = texture.get();
    auto* scroller = moving->gameObject()->AddComponent<ScrollTex>();
    scroller->img = moving->gameObject()->GetComponent<engine::Image>();
    scroller->speed = {0.25f, 0};
    // The stripe under the first of each image's four quarters.
    auto firstQuarter = [&](engine::RectTransform* rt) {
        const engine::Rect r = rt->ScreenRect();
        // An eighth of the width is the middle of the first quarter, 50 units into a 400 wide
        // image, as far as possible from the blended stripe edges.
        const std::uint32_t p = renderer->PixelAt(static_cast<int>(r.x + r.width / 8), static_cast<int>(r.Center().y));
        // The nearest stripe colour: a filtered texture blends a little across texel edges.
        int best = 0, bestDistance = 1 << 30;
        // Picks the stripe with the smallest squared colour distance over the three colour
        // channels; alpha is left out. The largest possible distance, 3 * 255 * 255 = 195075, is
        // below the starting value, so a stripe is always chosen.
        for (int i = 0; i < 4; ++i) {
            int distance = 0;
            for (int shift : {0, 8, 16}) {
                const int d = static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((stripes[i] >> shift) & 0xFF);
                distance += d * d;
            }
            if (distance < bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
        return best;
    };
    // At least one frame has to be drawn before there are pixels to read.
    driver.RunFrames(1);
    EXPECT_EQ(firstQuarter(moving), 0);

    driver.RunSeconds(1.0);
    // At 0.25 per second the offset is 0.25 after one second; the tolerance leaves room for the
    // frame already run above.
    EXPECT_NEAR(scroller->img->uvRect.x, 0.25f, 0.01f);
    EXPECT_NEAR(scroller->material().mainTextureOffset.x, scroller->img->uvRect.x, 1e-6f);
    EXPECT_EQ(firstQuarter(moving), 1);  // green, where red was
    EXPECT_EQ(firstQuarter(still), 0);
    // Three seconds in all give an offset of 0.75, which brings stripe 3 to the front.
    driver.RunSeconds(2.0);
    EXPECT_EQ(firstQuarter(moving), 3);  // three quarters on: white comes first
    // The UI holds a plain pointer to the renderer, so it is cleared before the local renderer
    // goes out of scope.
    engine::Ui::SetRenderer(nullptr);
}

// A popup mid-show over a reward screen: the clock face, coins mid-flight and a tutorial cut-out.
TEST_F(ParticleTest, ScreenshotOfAPopupMidShowAndTheComponents) {
    std::unique_ptr<engine::HeadlessRenderer> renderer = engine::HeadlessRenderer::Create(1080, 1920);
    ASSERT_NE(renderer, nullptr);
    engine::Ui::SetRenderer(renderer.get());

    engine::Canvas* back = MakeCanvas("Background", -10);
    auto* bg = MakeRect(back->gameObject(), "Gradient", {0, 0}, {1080, 1920})->gameObject()->AddComponent<engine::Image>();
    bg->SetGradient(engine::Palette::BackgroundTop, engine::Palette::BackgroundBottom);

    // The clock face.
    auto* face = engine::UiFactory::CreateImage(back->gameObject(), "Clock", engine::Color::White(), {300, 300});
    face->shape = engine::ImageShape::Ellipse;
    face->outlineWidth = 14;
    face->outlineColor = engine::Palette::Header;
    face->SetShadow(engine::Shadow{});
    face->rectTransform()->Place(engine::Anchor::Center, {-260, 560}, {300, 300});
    // Makes a hand that turns about the centre of the face: the image hangs off a pivot, and the
    // pivot's transform is what the clock rotates. The image is shifted up by half its length less
    // 10, so the 80 long hour hand reaches from -10 to 70 and has a short tail behind the pin.
    auto hand = [&](const char* name, engine::Vector2 size, engine::Color color) {
        auto* pivot = MakeRect(face->gameObject(), name, {0, 0}, {10, 10});
        auto* img = engine::UiFactory::CreateImage(pivot->gameObject(), name, color, size, size.x / 2);
        img->rectTransform()->Place(engine::Anchor::Center, {0, size.y / 2 - 10}, size);
        return &pivot->transform();
    };
    auto* clock = face->gameObject()->AddComponent<ClockAnimation>(true, 2.0f);
    clock->hourHand = hand("Hour", {18, 80}, engine::Palette::Ink);
    clock->minuteHand = hand("Minute", {12, 118}, engine::Palette::ScrewRed);
    engine::UiFactory::CreateImage(face->gameObject(), "Pin", engine::Palette::Ink, {30, 30}, 15);

    // Coins flying from a chest spot to a purse.
    auto* purse = engine::UiFactory::CreateCounter(back->gameObject(), "coin", "1,250", {330, 100});
    purse->rectTransform()->ParentRect()->Place(engine::Anchor::Top, {260, -120}, {330, 100});
    ParticleSpawner* spawner = MakeSpawner(6);
    spawner->target = &purse->rectTransform()->ParentRect()->transform();
    spawner->interval = 0.12f;
    // The config is filled through the plain pointer first; reset() then hands it to the spawner,
    // which owns it from there on.
    auto* cfg = new ParticleConfig();
    cfg->downWeight = {300, 400};
    spawner->config.reset(cfg);
    spawner->GetComponentInParent<engine::Canvas>()->sortingOrder = 70;  // coins fly over the popup
    spawner->Spawn();

    // The tutorial cut-out round a button.
    engine::Canvas* tutorial = MakeCanvas("Tutorial", 40);
    engine::Button* play = engine::UiFactory::CreateButton(back->gameObject(), "Play", engine::ButtonLook::Green, {440, 150});
    play->rectTransform()->Place(engine::Anchor::Bottom, {0, 220}, {440, 150});
    auto* holeImage = engine::UiFactory::CreateImage(tutorial->gameObject(), "Hole", engine::Color::Clear(), {480, 190}, 60);
    // The hole and the button share a centre 295 above the bottom: 200 + 190 / 2 and 220 + 150 /
    // 2. The hole is 40 larger both ways, which leaves a margin of 20 all round.
    holeImage->rectTransform()->Place(engine::Anchor::Bottom, {0, 200}, {480, 190});
    auto* dim = engine::GameObject::Create("Dim", holeImage->gameObject());
    // The dim is placed relative to the hole, so it needs an offset to cover the screen: the
    // screen's middle is at 960 and the hole's at 295, and 960 - 295 = 665. Moving the hole means
    // changing this number too.
    dim->AddComponent<engine::RectTransform>()->Place(engine::Anchor::Center, {0, 665}, {1080, 1920});
    dim->AddComponent<CutOut>()->color = engine::Palette::WithAlpha(engine::Color::Hex(0x0F0B2A), 0.55f);

    // The host popup, sliding up from the bottom.
    VornPlugins::InGamePopupController::Instance()->prefabs = {
        glasspin::testing::TestTemplate<glasspin::testing::PassPopup>("Season Pass", BaseGame::PoopupType::PopupScaleHeight, false)};
    auto* pass = VornPlugins::InGamePopupController::CreateNewInstance<glasspin::testing::PassPopup>();
    ASSERT_NE(pass, nullptr);
    auto* content = pass->transform().Find(BaseGame::PopupAnimations::kContent);
    ASSERT_NE(content, nullptr);
    content->gameObject().GetComponent<engine::RectTransform>()->Place(engine::Anchor::Center, {0, 200}, {760, 620});
    pass->gameObject()->SetActive(true);  // the factory builds under active objects
    auto* line = engine::UiFactory::CreateText(&content->gameObject(), "Win levels to earn rewards!", 46);
    line->gameObject()->GetComponent<engine::RectTransform>()->Place(engine::Anchor::Center, {0, 20}, {680, 80});
    auto* claim = engine::UiFactory::CreateButton(&content->gameObject(), "Claim", engine::ButtonLook::Green, {380, 130});
    claim->gameObject()->GetComponent<engine::RectTransform>()->Place(engine::Anchor::Bottom, {0, 60}, {380, 130});
    // Switched off again and its animator rebound after the content is built, so that ShowPopup()
    // later starts from a hidden popup in its initial pose.
    pass->gameObject()->SetActive(false);
    pass->GetComponent<engine::Animator>()->Rebind();

    driver.RunSeconds(0.5);  // coins in flight, the clock a little on
    pass->GetComponent<BaseGame::PopupController>()->ShowPopup();
    driver.RunSeconds(0.12);  // the popup stretching open
    const float stretch = content->LocalScale().y;
    // The bounds are wide on purpose: they only show that the opening animation has begun and has
    // not run away, not an exact point on its curve.
    EXPECT_GT(stretch, 0.2f);
    EXPECT_LT(stretch, 1.2f);
    int flying = 0;
    for (RewardParticle* p : spawner->gameObject()->GetComponentsInChildren<RewardParticle>()) flying += p->IsMoving() ? 1 : 0;
    // Guards the picture: without a coin still moving, the screenshot would not show the flight.
    EXPECT_GT(flying, 0);
    driver.RunFrames(1);
    ASSERT_TRUE(renderer->SavePng("popup_host_components.png"));

    // Not blank: the dimmed corners, the white panel and the clock all differ.
    const std::uint32_t corner = renderer->PixelAt(20, 20);
    const std::uint32_t panel = renderer->PixelAt(540, 700);
    // Compares a dimmed corner with a point chosen on the popup's panel.
    EXPECT_NE(corner, panel);
    std::vector<std::uint32_t> pixels;
    ASSERT_TRUE(renderer->ReadPixels(pixels));
    std::size_t distinct = 0;
    std::vector<std::uint32_t> seen;
    // Samples every 997th pixel, about 2080 of the 1080 * 1920. As 997 is prime and does not
    // divide the width, the samples wander across the columns and do not stay in one. Stopping at
    // 50 distinct colours keeps the linear search in `seen` short; 20 are enough to pass.
    for (std::size_t i = 0; i < pixels.size() && distinct < 50; i += 997)
        if (std::find(seen.begin(), seen.end(), pixels[i]) == seen.end()) {
            seen.push_back(pixels[i]);
            ++distinct;
        }
    EXPECT_GE(distinct, 20u);
    // Must come before the end of the scope, where the renderer the UI points to is destroyed.
    engine::Ui::SetRenderer(nullptr);
}

}  // namespace
