/*
 * Drives the analytics service along two paths: a scripted dependency check, whose result a worker
 * queues for the main thread to deliver in a later frame, and event or user property logging,
 * which is read back from analytics.jsonl. The service is a singleton, so its state carries over
 * until it is reset. Order matters in the check tests: set the script, start the check, wait for
 * the workers, then run frames. Without the wait the outcome would depend on thread timing, and
 * without the frames no callback would run.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/main_thread.hpp"
#include "engine/core/object.hpp"
#include "platform_test_support.hpp"

using namespace engine;
using platform_test::KeysOf;
using platform_test::ParseLines;
using platform_test::ReadLines;

namespace {

// Lives in the engine's object tree, so it is freed with the engine; a late callback that touched
// it would be a use after free.
class Probe : public Component {
public:
    int hits = 0;
};

struct AnalyticsTest : platform_test::PlatformTest {
    // Refers to the singleton, not to a fresh object per fixture, which is why the looping tests
    // reset it themselves for each case.
    AnalyticsService& analytics = AnalyticsService::Instance();
};

struct CheckCase {
    const char* label;
    StepOutcome outcome;
    // Counts only when outcome is Fail. The success row sets UnavailableOther here and still
    // expects Available.
    DependencyStatus failureStatus;
    DependencyStatus expected;
    const char* expectedName;
};

}  // namespace

TEST_F(AnalyticsTest, DependencyCheckReportsOnTheMainThreadInALaterFrame) {
    const CheckCase cases[] = {
        {"success", StepOutcome::Succeed, DependencyStatus::UnavailableOther, DependencyStatus::Available, "Available"},
        {"named failure", StepOutcome::Fail, DependencyStatus::UnavailableMissing, DependencyStatus::UnavailableMissing,
         "UnavailableMissing"},
        {"other failure", StepOutcome::Fail, DependencyStatus::UnavailableUpdateRequired,
         DependencyStatus::UnavailableUpdateRequired, "UnavailableUpdateRequired"},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Clears the previous row's result; otherwise LastDependencyStatus would already hold a
        // value when the row expects it to be empty.
        analytics.ResetForTests();
        const double latency = 0.03;
        analytics.SetDependencyCheckScript({c.outcome, c.failureStatus, latency});

        const std::thread::id mainThread = std::this_thread::get_id();
        std::vector<DependencyStatus> reported;
        // A default thread id matches no running thread, so the later comparison fails unless the
        // callback really assigned it.
        std::thread::id reportedOn;
        std::int64_t reportedFrame = -1;
        const std::int64_t askedFrame = engine->frameCount();
        const auto started = std::chrono::steady_clock::now();
        // The callback captures this iteration's locals by reference, so every frame that could
        // run it has to happen before the iteration ends.
        analytics.CheckAndFixDependenciesAsync([&](DependencyStatus s) {
            reported.push_back(s);
            reportedOn = std::this_thread::get_id();
            reportedFrame = engine->frameCount();
        });
        EXPECT_TRUE(reported.empty()) << "the result must not arrive inside the call";

        analytics.WaitForWorkersForTests();
        // The clock started before the call, so at least 0.03 s must have passed once the worker
        // is done. This shows that the scripted latency is really spent.
        EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), latency);
        EXPECT_TRUE(reported.empty()) << "the result waits for the main thread's next frame";
        // The stored status is set together with the delivery on the main thread, not by the
        // worker when it finishes.
        EXPECT_FALSE(analytics.LastDependencyStatus().has_value());

        driver->RunFrames(1);
        // Stops the test here if nothing arrived, because the next lines index the first element.
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(reported[0], c.expected);
        EXPECT_EQ(DependencyStatusName(reported[0]), c.expectedName);
        EXPECT_EQ(reportedOn, mainThread);
        EXPECT_GT(reportedFrame, askedFrame);
        EXPECT_EQ(analytics.LastDependencyStatus(), c.expected);
        // The default app exists exactly when the check ended as Available, so both failure rows
        // expect null.
        EXPECT_EQ(analytics.DefaultApp() != nullptr, c.expected == DependencyStatus::Available);

        driver->RunFrames(5);
        EXPECT_EQ(reported.size(), 1u) << "one check reports once";
    }
}

TEST_F(AnalyticsTest, HungDependencyCheckNeverReports) {
    analytics.SetDependencyCheckScript({StepOutcome::Hang, DependencyStatus::UnavailableOther, 0.0});
    int calls = 0;
    analytics.CheckAndFixDependenciesAsync([&](DependencyStatus) { ++calls; });
    // The wait has to return even though the check hangs. The 600 frames that follow leave ample
    // room for a wrongly queued callback to show up.
    analytics.WaitForWorkersForTests();
    driver->RunFrames(600);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(analytics.LastDependencyStatus().has_value());
    EXPECT_EQ(analytics.DefaultApp(), nullptr);
}

TEST_F(AnalyticsTest, EventsAndUserPropertiesLandInTheFileWithTypedParametersInOrder) {
    analytics.LogEvent("level_start", {{"level", "1"}, {"day", std::string("3")}});
    const int duration = 42;
    analytics.LogEvent("level_complete", {{"level", "2"}, {"duration", duration}});
    // 9999999999 is above the 32-bit limit of 4294967295, so it survives only if the value is
    // carried as 64 bits all the way to the file.
    analytics.LogEvent("ad_impression", {{"ad_platform", "Sim"}, {"value", 0.0125}, {"big", std::int64_t{9999999999}},
                                         {"currency", "USD"}});
    // The names are in reverse alphabetical order on purpose: a container that sorts its keys
    // would write a_second first and fail the order check below.
    const std::vector<AnalyticsParameter> built{{"z_first", 1}, {"a_second", 2.5f}};
    analytics.LogEvent("ordered", built);
    analytics.LogEvent("bare");
    analytics.SetUserProperty("level", "3");

    const std::vector<std::string> fileLines = ReadLines(folders.dataFolder / "analytics.jsonl");
    // The in-memory record must equal the file line for line, in the same order.
    EXPECT_EQ(fileLines, analytics.SentLines());
    const auto lines = ParseLines(fileLines);
    // Five events plus one user property, each on its own line.
    ASSERT_EQ(lines.size(), 6u);

    // Exact equality works because the fixture's clock reads the same now as when the lines were
    // logged; no frames run in between.
    const std::string now = clock->LocalNow().ToIsoString();
    for (const auto& line : lines) EXPECT_EQ(line["time"], now);
    EXPECT_EQ(KeysOf(lines[0]), (std::vector<std::string>{"type", "name", "params", "time"}));
    EXPECT_EQ(lines[0]["type"], "event");
    EXPECT_EQ(lines[0]["name"], "level_start");
    // Comparing the dumped text checks key order and typing at once: the day stays "3" in quotes
    // and does not become a number.
    EXPECT_EQ(lines[0]["params"].dump(), R"({"level":"1","day":"3"})");

    EXPECT_TRUE(lines[1]["params"]["level"].is_string());
    EXPECT_TRUE(lines[1]["params"]["duration"].is_number_integer());
    EXPECT_EQ(lines[1]["params"]["duration"], 42);

    const auto& impression = lines[2]["params"];
    EXPECT_EQ(KeysOf(impression), (std::vector<std::string>{"ad_platform", "value", "big", "currency"}));
    EXPECT_TRUE(impression["value"].is_number_float());
    EXPECT_DOUBLE_EQ(impression["value"].get<double>(), 0.0125);
    EXPECT_EQ(impression["big"].get<std::int64_t>(), 9999999999);

    EXPECT_EQ(KeysOf(lines[3]["params"]), (std::vector<std::string>{"z_first", "a_second"}));
    EXPECT_TRUE(lines[3]["params"]["a_second"].is_number_float());

    // An event without parameters still writes an empty object, so readers can rely on the key
    // being there.
    EXPECT_TRUE(lines[4]["params"].is_object());
    EXPECT_TRUE(lines[4]["params"].empty());

    EXPECT_EQ(KeysOf(lines[5]), (std::vector<std::string>{"type", "name", "value", "time"}));
    EXPECT_EQ(lines[5]["type"], "user_property");
    EXPECT_EQ(lines[5]["name"], "level");
    EXPECT_EQ(lines[5]["value"], "3");
}

TEST_F(AnalyticsTest, ResultForAResetServiceIsIgnored) {
    analytics.SetDependencyCheckScript({StepOutcome::Succeed, DependencyStatus::UnavailableOther, 0.0});
    int calls = 0;
    analytics.CheckAndFixDependenciesAsync([&](DependencyStatus) { ++calls; });
    analytics.WaitForWorkersForTests();
    // Proves that the result is already queued. Without this the test could pass merely because
    // nothing had been posted yet.
    ASSERT_GE(MainThread::Pending(), 1u) << "the worker has handed its result over";
    analytics.ResetForTests();
    driver->RunFrames(3);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(analytics.LastDependencyStatus().has_value());
}

TEST_F(AnalyticsTest, EngineDestroyedWhileACheckIsInFlightDoesNotCrash) {
    struct Case {
        const char* label;
        // False replaces the engine during the worker's 0.05 s sleep; true first waits until the
        // result sits in the queue.
        bool resultPostedBeforeTheEngineGoes;
    };
    for (const Case c : {Case{"worker still sleeping", false}, Case{"result waiting in the queue", true}}) {
        SCOPED_TRACE(c.label);
        analytics.ResetForTests();
        analytics.Configure(folders);
        analytics.SetDependencyCheckScript({StepOutcome::Succeed, DependencyStatus::UnavailableOther, 0.05});
        Probe* probe = GameObject::Create("probe")->AddComponent<Probe>();
        // Holds a raw pointer into the old engine's tree, so the callback has to be dropped once
        // that engine is replaced, not delivered late.
        analytics.CheckAndFixDependenciesAsync([probe](DependencyStatus) { ++probe->hits; });
        if (c.resultPostedBeforeTheEngineGoes) analytics.WaitForWorkersForTests();

        ReplaceEngine();
        // In the first case the worker finishes only now, with the new engine already in place,
        // and its result must not reach that engine's frames.
        analytics.WaitForWorkersForTests();
        driver->RunFrames(5);
        EXPECT_FALSE(analytics.LastDependencyStatus().has_value());

        // The service keeps working for the new engine.
        analytics.SetDependencyCheckScript({StepOutcome::Succeed, DependencyStatus::UnavailableOther, 0.0});
        std::optional<DependencyStatus> fresh;
        analytics.CheckAndFixDependenciesAsync([&](DependencyStatus s) { fresh = s; });
        analytics.WaitForWorkersForTests();
        driver->RunFrames(1);
        EXPECT_EQ(fresh, DependencyStatus::Available);
    }
}

TEST_F(AnalyticsTest, ShutdownWithAHungOrSleepingWorkerReturnsPromptly) {
    // The 30 s latency is far above the 5 s bound below, so the reset passes only if it does not
    // sit out the worker's sleep.
    analytics.SetDependencyCheckScript({StepOutcome::Succeed, DependencyStatus::UnavailableOther, 30.0});
    int calls = 0;
    analytics.CheckAndFixDependenciesAsync([&](DependencyStatus) { ++calls; });
    const auto started = std::chrono::steady_clock::now();
    analytics.ResetForTests();
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 5.0);
    driver->RunFrames(3);
    EXPECT_EQ(calls, 0);
}
