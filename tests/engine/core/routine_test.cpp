/*
 * Checks how coroutine routines started on a component are resumed, waited for and stopped, and
 * how calls invoked by name are timed. StartRoutine runs a body up to its first wait, and the
 * frames stepped by the headless driver then carry it on. Bodies leave a trace in marks or in
 * counters, which the tests compare with the expected frames. At 120 frames per second, waits in
 * seconds translate into exact frame counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/headless_driver.hpp"

using namespace engine;

namespace {

class Host : public Component {};

struct RoutineFixture : ::testing::Test {
    Engine engine;
    HeadlessDriver driver{engine};  // 1/120 s
    // Created without naming an engine, so it must be declared after the engine member.
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    std::vector<std::int64_t> marks;  // frame numbers at which a routine went on
    void Mark() { marks.push_back(engine.frameCount()); }
};

}  // namespace

TEST_F(RoutineFixture, StartsEagerlyAndResumesNextFrame) {
    // The closure is kept in a variable that outlives the frames run below, because the routine
    // reaches this through it each time it resumes.
    auto body = [this]() -> Routine {
        Mark();
        co_await NextFrame();
        Mark();
        co_await NextFrame();
        Mark();
    };
    RoutineHandle h = host->StartRoutine(body());
    // Frame 0 is marked before any frame has run, so the body's first part runs inside
    // StartRoutine.
    EXPECT_EQ(marks, (std::vector<std::int64_t>{0}));
    EXPECT_TRUE(h.IsRunning());
    driver.RunFrames(2);
    EXPECT_EQ(marks, (std::vector<std::int64_t>{0, 1, 2}));
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineFixture, EveryWaitEndsOnItsFrame) {
    struct Case {
        const char* name;
        std::function<Routine(RoutineFixture&)> body;
        std::int64_t resumeFrame;
    };
    // The last value is the number of frames from the start to the resumption: 0.1 s at 1/120 s a
    // frame is 12 and 0.05 s is 6.
    const std::vector<Case> cases = {
        {"Seconds(0) waits one frame", [](RoutineFixture& f) -> Routine { co_await Seconds(0); f.Mark(); }, 1},
        {"Seconds(0.1) at 120 fps", [](RoutineFixture& f) -> Routine { co_await Seconds(0.1); f.Mark(); }, 12},
        {"RealSeconds(0.05)", [](RoutineFixture& f) -> Routine { co_await RealSeconds(0.05); f.Mark(); }, 6},
        {"Frames(3)", [](RoutineFixture& f) -> Routine { co_await Frames(3); f.Mark(); }, 3},
        {"Until five frames on", [](RoutineFixture& f) -> Routine {
             std::int64_t start = f.engine.frameCount();
             co_await Until([&f, start] { return f.engine.frameCount() >= start + 5; });
             f.Mark();
         }, 5},
        {"EndOfFrame", [](RoutineFixture& f) -> Routine { co_await EndOfFrame(); f.Mark(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The frame count runs on from case to case, so each result is measured from here.
        std::int64_t base = engine.frameCount();
        marks.clear();
        host->StartRoutine(c.body(*this));
        // The limit lets a wait that never ends fail at the size check below instead of hanging
        // the test.
        driver.RunUntil([&] { return !marks.empty(); }, 100);
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_EQ(marks[0] - base, c.resumeFrame);
    }
}

TEST_F(RoutineFixture, ScaledWaitsFollowTimeScaleAndRealWaitsDoNot) {
    engine.SetTimeScale(0);
    bool scaled = false, real = false;
    // Routines take their state as parameters: a lambda's captures die with the temporary closure.
    host->StartRoutine([](bool& done) -> Routine { co_await Seconds(0.1); done = true; }(scaled));
    host->StartRoutine([](bool& done) -> Routine { co_await RealSeconds(0.1); done = true; }(real));
    // 30 frames are 0.25 s of unscaled time, enough for the real wait, while game time stands
    // still at scale 0.
    driver.RunFrames(30);
    EXPECT_FALSE(scaled);
    EXPECT_TRUE(real);
    engine.SetTimeScale(1);
    // The wait of 0.1 s needs 12 frames once time moves again; the thirteenth is a margin.
    driver.RunFrames(13);
    EXPECT_TRUE(scaled);
}

TEST_F(RoutineFixture, EndOfFrameRunsAfterRender) {
    std::vector<std::string> order;
    engine.AddPhaseHook(Phase::Render, [&] { order.push_back("render"); });
    host->StartRoutine([](std::vector<std::string>& out) -> Routine {
        co_await EndOfFrame();
        out.push_back("end");
        co_await EndOfFrame();  // from inside the end-of-frame pass: the next frame's end
        out.push_back("end2");
    }(order));
    driver.RunFrames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"render", "end", "render", "end2"}));
}

TEST_F(RoutineFixture, AwaitingAnotherRoutineContinuesWhenItEnds) {
    auto inner = [this]() -> Routine {
        co_await Frames(2);
        Mark();
    };
    auto outer = [&]() -> Routine {
        co_await inner();
        Mark();
        RoutineHandle other = host->StartRoutine([]() -> Routine { co_await Frames(3); }());
        co_await WaitFor(other);
        Mark();
    };
    host->StartRoutine(outer());
    driver.RunFrames(10);
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0], 2);
    EXPECT_EQ(marks[1], 2);  // same frame the inner one finished
    // The other routine starts in frame 2 and waits three frames, so it ends in frame 5. The lower
    // bound leaves open whether the waiting one goes on in that frame or later.
    EXPECT_GE(marks[2], 5);
}

TEST_F(RoutineFixture, StopOneAndStopAll) {
    int a = 0, b = 0;
    // The counter is a parameter, so two routines can run from one closure and still count
    // separately.
    auto loop = [](int& n) -> Routine {
        while (true) {
            co_await NextFrame();
            ++n;
        }
    };
    RoutineHandle ha = host->StartRoutine(loop(a));
    host->StartRoutine(loop(b));
    driver.RunFrames(2);
    host->StopRoutine(ha);
    driver.RunFrames(2);
    // One routine ran for the first two frames only, the other for all four, so stopping by handle
    // does not touch its sibling.
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 4);
    host->StopAllRoutines();
    driver.RunFrames(2);
    EXPECT_EQ(b, 4);
}

TEST_F(RoutineFixture, RoutineStopsWhenOwnerDeactivatedOrDestroyed) {
    int n = 0;
    auto loop = [&]() -> Routine {
        while (true) {
            co_await NextFrame();
            ++n;
        }
    };
    host->StartRoutine(loop());
    driver.RunFrames(1);
    host->gameObject()->SetActive(false);
    // No frame runs between off and on, yet the routine is gone: n stays at 1 through two more
    // frames. Reactivating does not bring routines back.
    host->gameObject()->SetActive(true);
    driver.RunFrames(2);
    EXPECT_EQ(n, 1);

    host->StartRoutine(loop());
    Object::Destroy(host->gameObject());
    driver.RunFrames(3);
    EXPECT_EQ(n, 2);  // ran in the frame of the destroy call, then never again
}

TEST_F(RoutineFixture, RoutineMayStopItself) {
    int after = 0;
    host->StartRoutine([](Host* h, int& count) -> Routine {
        co_await NextFrame();
        // Called from inside the body being stopped, so the coroutine's frame has to survive until
        // it suspends again. It reaches the next co_await and is never resumed.
        h->StopAllRoutines();
        co_await NextFrame();
        ++count;
    }(host, after));
    driver.RunFrames(3);
    EXPECT_EQ(after, 0);
}

TEST_F(RoutineFixture, InactiveOwnerCannotStartRoutines) {
    host->gameObject()->SetActive(false);
    RoutineHandle h = host->StartRoutine([]() -> Routine { co_await NextFrame(); }());
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineFixture, ExceptionEndsOnlyThatRoutine) {
    int other = 0;
    host->StartRoutine([]() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("bad");
    }());
    host->StartRoutine([](int& count) -> Routine {
        // Waits one frame longer than the failing routine, so it has to be resumed after the
        // exception was thrown.
        co_await Frames(2);
        ++count;
    }(other));
    driver.RunFrames(3);
    EXPECT_EQ(other, 1);
}

TEST_F(RoutineFixture, InvokeOnceRepeatingAndCancel) {
    int once = 0, rep = 0;
    // Invoke finds its target by name, so the name has to be registered first.
    host->RegisterInvoke("Once", [&] { ++once; });
    host->RegisterInvoke("Rep", [&] { ++rep; });
    host->Invoke("Once", 0.1f);
    host->InvokeRepeating("Rep", 0.0f, 0.25f);
    EXPECT_TRUE(host->IsInvoking("Once"));
    driver.RunSeconds(0.05);
    EXPECT_EQ(once, 0);
    // A delay of 0 fires within these first 0.05 s, while the single call still has half of its
    // 0.1 s to go.
    EXPECT_EQ(rep, 1);
    driver.RunSeconds(0.5);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(host->IsInvoking("Once"));
    // 0.55 s have passed in all, so the next repeat, at 0.75 s, is still to come.
    EXPECT_EQ(rep, 3);  // at 0, 0.25 and 0.5
    host->CancelInvoke("Rep");
    // Without a name it asks about any pending call; the single one is spent and the repeating one
    // was just cancelled.
    EXPECT_FALSE(host->IsInvoking());
    driver.RunSeconds(1);
    EXPECT_EQ(rep, 3);
}

TEST_F(RoutineFixture, InvokeOfUnknownNameIsRefusedAndDestroyCancels) {
    host->Invoke("Missing", 0);
    EXPECT_FALSE(host->IsInvoking());
    int n = 0;
    host->RegisterInvoke("Tick", [&] { ++n; });
    host->InvokeRepeating("Tick", 0.1f, 0.1f);
    // Destroys the component alone, before its first tick is due at 0.1 s, and that must be enough
    // to drop the pending calls.
    Object::Destroy(host);
    driver.RunSeconds(1);
    EXPECT_EQ(n, 0);
}
