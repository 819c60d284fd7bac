/*
 * Drives FrameTimers through a headless engine with a fixed step of 0.1, so that each expected
 * firing can be counted in frames. After takes no engine argument and depends on one being alive,
 * so an Engine has to exist before a timer is set. A callback never runs inside After: it waits
 * until its latency has passed and then runs one frame later.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/headless_driver.hpp"
#include "engine/core/object.hpp"
#include "engine/platform/frame_timers.hpp"

using namespace engine;

TEST(FrameTimers, RunInALaterFrameInTheOrderTheyFallDue) {
    Engine engine;
    HeadlessDriver driver(engine, 0.1);
    std::vector<std::string> ran;
    ASSERT_TRUE(FrameTimers::After(0.25, [&] { ran.push_back("late"); }));
    ASSERT_TRUE(FrameTimers::After(0.15, [&] { ran.push_back("early"); }));
    ASSERT_TRUE(FrameTimers::After(0.0, [&] { ran.push_back("now"); }));
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(FrameTimers::Pending(), 3u);

    // Due in the frame whose unscaled time reaches the latency, delivered at the start of the next.
    driver.RunFrames(1);
    // Unscaled time stands at 0.1, 0.2 and 0.3 after frames 1, 2 and 3, so "now", "early" (0.15)
    // and "late" (0.25) fall due there and run in frames 2, 3 and 4.
    EXPECT_TRUE(ran.empty());
    driver.RunFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"now"}));
    driver.RunFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "early"}));
    driver.RunFrames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "early", "late"}));
    EXPECT_EQ(FrameTimers::Pending(), 0u);
}

TEST(FrameTimers, RunOnUnscaledTime) {
    Engine engine;
    HeadlessDriver driver(engine, 0.1);
    engine.SetTimeScale(0.0);
    bool ran = false;
    FrameTimers::After(0.5, [&] { ran = true; });
    driver.RunUntil([&] { return ran; }, 20);
    EXPECT_TRUE(ran);
    // The timer falls due at 0.5 and runs a frame later, at 0.6; the tolerance allows one frame
    // either way for rounding in the summed steps.
    EXPECT_NEAR(engine.unscaledTime(), 0.6, 0.1 + 1e-9);
}

TEST(FrameTimers, DieWithTheirEngine) {
    struct Probe : Component {
        int hits = 0;
    };
    int laterHits = 0;
    {
        Engine first;
        HeadlessDriver driver(first, 0.1);
        Probe* probe = GameObject::Create("probe")->AddComponent<Probe>();
        FrameTimers::After(0.0, [probe] { ++probe->hits; });
        // Still waiting when the engine goes, unlike the one above it, so both the queued and the
        // waiting kind are covered.
        FrameTimers::After(0.5, [probe] { ++probe->hits; });
        driver.RunFrames(1);  // the first is due and queued for the next frame, which never comes
    }
    EXPECT_FALSE(FrameTimers::After(0.0, [] {})) << "no engine, no timers";

    Engine second;
    HeadlessDriver driver(second, 0.1);
    EXPECT_EQ(FrameTimers::Pending(), 0u);
    FrameTimers::After(0.0, [&] { ++laterHits; });
    // Twenty frames are 2.0 seconds, well past the 0.5 at which the first engine's leftover timer
    // would have run.
    driver.RunFrames(20);
    EXPECT_EQ(laterHits, 1);
}
