/*
 * Checks delayed actions by recording the frame on which each one ran. The fixture owns an engine
 * with two empty scenes and a driver that moves time only when told, so nothing runs between a
 * schedule call and the next driver call. Tasks depend on an object named Scheduler, which appears
 * with the first real task, survives scene loads and is made again after being destroyed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/headless_driver.hpp"
#include "game/core/schedule_utils.hpp"

namespace {

using engine::Engine;
using engine::GameObject;
using glasspin::ScheduleUtils;

struct ScheduleFixture : ::testing::Test {
    Engine engine;
    engine::HeadlessDriver driver{engine};  // 1/120 s
    std::vector<std::int64_t> ranAt;        // frame numbers at which actions ran

    void SetUp() override {
        engine.RegisterScene("A", [] {});
        engine.RegisterScene("B", [] {});
        engine.LoadScene("A");
    }
    // The closure keeps the fixture's pointer and reads the frame count when it runs, not when it
    // is scheduled.
    std::function<void()> Mark() {
        return [this] { ranAt.push_back(engine.frameCount()); };
    }
};

// Schedules from inside an Update, i.e. in the middle of a frame.
class SchedulesInUpdate : public engine::Component {
public:
    std::function<void()> action;
    std::int64_t scheduledAt = -1;

protected:
    void Update() override {
        // Lets the component schedule once. Without it each frame would add a task and the
        // expected count of one would fail.
        if (scheduledAt >= 0) return;
        scheduledAt = engine::Engine::Current().frameCount();
        ScheduleUtils::DelayTask(0, action);
    }
};

}  // namespace

TEST_F(ScheduleFixture, ZeroDelayRunsOnALaterFrameNotDuringTheCall) {
    engine::RoutineHandle h = ScheduleUtils::DelayTask(0, Mark());
    EXPECT_TRUE(ranAt.empty());
    EXPECT_TRUE(h.IsRunning());
    const std::int64_t now = engine.frameCount();
    driver.RunFrames(3);
    ASSERT_EQ(ranAt.size(), 1u);
    EXPECT_GT(ranAt[0], now);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(ScheduleFixture, ZeroDelayScheduledInsideAFrameRunsOnALaterOne) {
    auto* host = GameObject::Create("host")->AddComponent<SchedulesInUpdate>();
    host->action = Mark();
    driver.RunFrames(3);
    ASSERT_EQ(ranAt.size(), 1u);
    EXPECT_GT(ranAt[0], host->scheduledAt);
}

TEST_F(ScheduleFixture, WaitsGameTime) {
    engine.SetTimeScale(0.5);
    ScheduleUtils::DelayTask(0.5f, Mark());
    driver.RunFrames(119);  // 0.496 s of game time
    EXPECT_TRUE(ranAt.empty());
    // The 120th frame brings game time to 120 / 120 * 0.5 = 0.5 s, which is exactly the delay.
    driver.RunFrames(1);
    EXPECT_EQ(ranAt.size(), 1u);
    driver.RunFrames(120);
    EXPECT_EQ(ranAt.size(), 1u) << "runs once";
}

TEST_F(ScheduleFixture, MissingActionSchedulesNothing) {
    engine::RoutineHandle h = ScheduleUtils::DelayTask(0, nullptr);
    EXPECT_FALSE(h);
    // A null action is refused before the runner is made.
    EXPECT_EQ(engine.Find("Scheduler"), nullptr);
}

TEST_F(ScheduleFixture, StoppingBeforeTheRunnerExistsDoesNothing) {
    ScheduleUtils::StopAllTasks();
    ScheduleUtils::StopTask(engine::RoutineHandle{});
    EXPECT_EQ(engine.Find("Scheduler"), nullptr);
}

TEST_F(ScheduleFixture, RunnerIsMadeOnceAndKeptAcrossScenes) {
    ScheduleUtils::DelayTask(0.1f, Mark());
    GameObject* runner = engine.Find("Scheduler");
    ASSERT_NE(runner, nullptr);
    ScheduleUtils::DelayTask(0.2f, Mark());
    EXPECT_EQ(engine.Find("Scheduler"), runner);

    // Both tasks are still pending here, as no frame has run since they were scheduled.
    engine.LoadScene("B");
    EXPECT_EQ(engine.Find("Scheduler"), runner);
    driver.RunSeconds(0.3);
    EXPECT_EQ(ranAt.size(), 2u) << "pending tasks outlive the scene unless stopped";
}

TEST_F(ScheduleFixture, StoppedTasksNeverRun) {
    engine::RoutineHandle stopped = ScheduleUtils::DelayTask(0.1f, Mark());
    // It has the same delay as the stopped task, and -1 cannot be a frame number, so the result
    // shows which of the two ran.
    ScheduleUtils::DelayTask(0.1f, [this] { ranAt.push_back(-1); });
    ScheduleUtils::StopTask(stopped);
    driver.RunSeconds(0.2);
    EXPECT_EQ(ranAt, (std::vector<std::int64_t>{-1}));

    ranAt.clear();
    ScheduleUtils::DelayTask(0.1f, Mark());
    // Even a zero delay is still pending when StopAllTasks is called, so it must be stopped too.
    ScheduleUtils::DelayTask(0.0f, Mark());
    ScheduleUtils::StopAllTasks();
    driver.RunSeconds(0.2);
    EXPECT_TRUE(ranAt.empty());

    ScheduleUtils::DelayTask(0.0f, Mark());
    driver.RunFrames(1);
    EXPECT_EQ(ranAt.size(), 1u) << "the runner still takes new tasks after StopAllTasks";
}

TEST_F(ScheduleFixture, DestroyedRunnerIsMadeAgain) {
    ScheduleUtils::DelayTask(0.1f, Mark());
    engine::Object::Destroy(engine.Find("Scheduler"));
    // One frame lets the destruction take effect and is far shorter than the 0.1 s delay, so the
    // first task has not run yet.
    driver.RunFrames(1);
    EXPECT_EQ(engine.Find("Scheduler"), nullptr);

    ScheduleUtils::DelayTask(0.0f, Mark());
    EXPECT_NE(engine.Find("Scheduler"), nullptr);
    // This also passes the first task's 0.1 s; had it survived, the count would be two.
    driver.RunSeconds(0.2);
    EXPECT_EQ(ranAt.size(), 1u) << "the task of the destroyed runner died with it";
}
