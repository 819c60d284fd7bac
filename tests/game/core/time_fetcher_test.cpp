/*
 * Checks how the time fetcher works out the moment the app started: the page's date in local time
 * less the time already run, or the device clock less that time when the page is no use. The
 * fixture points a fetcher at a small page server and steps the engine while real time passes. It
 * stores each answer with the engine time at which it came, and the expected values are built from
 * that pair. The tests at the end need no server: they check the address setting and hand replies
 * straight to ReadServerTime.
 */
#include "game/core/time_fetcher.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/net/http_client.hpp"
#include "game/core/game_manager.hpp"
#include "tests/game/core/captured_log.hpp"
#include "tests/game/core/records_test_support.hpp"
#include "tests/game/core/time_page_server.hpp"

namespace glasspin {
namespace {

using engine::DateTime;
using engine::LogLevel;
using engine::TimeSpan;
using testing::CapturedLog;
using testing::TimePageServer;
using namespace std::chrono_literals;

// A page time far from the device clock, so the two cannot be confused.
constexpr const char* kPageDate = "Tue, 15 Nov 1994 08:12:31 GMT";
// The same moment as kPageDate, in UTC. The fetcher answers in local time, so expected values go
// through UtcToLocal and hold in any time zone.
const DateTime kPageTimeUtc(1994, 11, 15, 8, 12, 31);

// The network is real, so real time runs the engine here: the fetch's timeout and the elapsed
// time it subtracts are both measured on it. The device clock stays fake.
class TimeFetcherTest : public testing::RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        const auto start = std::chrono::steady_clock::now();
        // The start is captured by value, so the engine's real time counts from this set-up, not
        // from the start of the process.
        world->realClock = [start] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
        clock->SetLocal(kDeviceTime);
        fetcher = engine::GameObject::Create("Time")->AddComponent<TimeFetcher>();
    }

    // Starts a fetch whose answers are collected with the real time at which each came.
    void Fetch(const std::string& url, double timeoutSeconds) {
        // Set before the call, which uses the address.
        fetcher->timeUrl = url;
        fetcher->FetchTimeFromServer(timeoutSeconds, [this](DateTime start) {
            answers.push_back(start);
            // Read inside the callback, so it lies as close as possible to the elapsed time the
            // fetcher subtracted.
            answeredAt.push_back(world->realtimeSinceStartup());
        });
    }

    // Frames at the fixed step, paced a little so the worker thread gets its turn.
    void RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5s) {
        // Running out of time is not a failure here: the loop just ends, and the caller has to
        // check what it waited for.
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done() && std::chrono::steady_clock::now() < end) {
            driver->RunFrames(1);
            std::this_thread::sleep_for(1ms);
        }
    }
    void RunFor(std::chrono::milliseconds span) {
        // The condition never holds, so only the time limit ends the loop.
        RunUntil([] { return false; }, span);
    }

    // The moment the app started by the device clock, as seen at the time of the answer.
    DateTime DeviceStart(std::size_t answer) const { return kDeviceTime - TimeSpan::FromSeconds(answeredAt[answer]); }

    const DateTime kDeviceTime{2025, 6, 10, 12, 0, 0};
    // Belongs to its game object; it must not be used once a test has destroyed that object.
    TimeFetcher* fetcher = nullptr;
    // Filled together with answeredAt: the same index means the same answer.
    std::vector<DateTime> answers;
    std::vector<double> answeredAt;
};

// The fetcher reads the elapsed time slightly before the callback does, so equality would be too
// strict; 0.05 s covers the gap.
void ExpectClose(DateTime actual, DateTime expected) {
    EXPECT_NEAR((actual - expected).TotalSeconds(), 0.0, 0.05)
        << actual.ToIsoString() << " vs " << expected.ToIsoString();
}

TEST_F(TimeFetcherTest, TakesThePageDateAsLocalTimeLessTheTimeRun) {
    TimePageServer page({200, {{"Date", kPageDate}}});
    CapturedLog log;
    // At 100 ms this is twice what ExpectClose allows, so an answer that forgot to subtract the
    // elapsed time would be caught.
    RunFor(100ms);  // some time has run before the fetch starts
    Fetch(page.Url(), 1.0);
    RunUntil([this] { return !answers.empty(); });

    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(page.Requests(), 1);
    ExpectClose(answers[0], DateTime::UtcToLocal(kPageTimeUtc) - TimeSpan::FromSeconds(answeredAt[0]));
    EXPECT_EQ(log.Count(LogLevel::Warning, "Using local time"), 0);
}

TEST_F(TimeFetcherTest, ADeviceClockADayAheadStillGivesThePageTime) {
    clock->Advance(24h);
    // The header name is in lower case here and capitalised in the test above; both must be found.
    TimePageServer page({200, {{"date", kPageDate}}});
    Fetch(page.Url(), 1.0);
    RunUntil([this] { return !answers.empty(); });
    ASSERT_EQ(answers.size(), 1u);

    GameManager& game = Game();
    game.SetStartupTime(answers[0]);
    // Time goes on between the answer and the check. With an answer at 0.2 s and a check at 0.5 s,
    // the start is the page time less 0.2 s and Now() should be the page time plus 0.3 s.
    const TimeSpan sinceAnswer = TimeSpan::FromSeconds(world->realtimeSinceStartup() - answeredAt[0]);
    ExpectClose(game.Now(), DateTime::UtcToLocal(kPageTimeUtc) + sinceAnswer);
}

// Headless, the engine's real time is its game time, which runs far ahead of the network: the
// fetch still waits its timeout on a real clock and takes the page's time.
TEST_F(TimeFetcherTest, GameTimeRunningAheadOfTheNetworkStillTakesThePageTime) {
    world->realClock = nullptr;
    // Every frame now adds 0.1 s of game time but takes little more than a millisecond. Sixteen
    // frames pass 1.5 s, and far more than that fit into the page's 150 ms delay.
    driver->SetStepSize(0.1);
    TimePageServer page({.status = 200, .headers = {{"Date", kPageDate}}, .delay = 150ms});
    CapturedLog log;
    Fetch(page.Url(), 1.0);
    RunUntil([this] { return !answers.empty(); });

    ASSERT_EQ(answers.size(), 1u);
    EXPECT_GT(answeredAt[0], 1.5);  // well past the timeout on game time
    // The time subtracted is game time here, the same clock that answeredAt was read from.
    ExpectClose(answers[0], DateTime::UtcToLocal(kPageTimeUtc) - TimeSpan::FromSeconds(answeredAt[0]));
    EXPECT_EQ(log.Count(LogLevel::Warning, "Using local time"), 0);
}

struct FailureCase {
    const char* name;
    TimePageServer::Options page;
};

// GoogleTest finds this by its name and uses it to print the parameter; without it a failing case
// would show up as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class TimeFetcherFailureTest : public TimeFetcherTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(TimeFetcherFailureTest, FallsBackToTheDeviceClock) {
    TimePageServer page(GetParam().page);
    CapturedLog log;
    Fetch(page.Url(), 0.5);
    RunUntil([this] { return !answers.empty(); });

    ASSERT_EQ(answers.size(), 1u);
    // One request only: a bad reply is not asked for again.
    EXPECT_EQ(page.Requests(), 1);
    ExpectClose(answers[0], DeviceStart(0));
    EXPECT_EQ(log.Count(LogLevel::Warning, "Using local time"), 1);
}

// The third date names the right moment but not in the form HTTP uses. The last reply has a good
// date, so its status alone must rule it out.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeFetcherFailureTest,
    ::testing::Values(FailureCase{"no date header", {200, {{"Server", "test"}}}},
                      FailureCase{"unreadable date header", {200, {{"Date", "yesterday at noon"}}}},
                      FailureCase{"a date in the wrong form", {200, {{"Date", "1994-11-15T08:12:31Z"}}}},
                      FailureCase{"an error status", {503, {{"Date", kPageDate}}}}));

TEST_F(TimeFetcherTest, APageThatNeverAnswersGivesTheDeviceClockAtTheTimeout) {
    TimePageServer page({.status = 200, .headers = {}, .delay = 0ms, .silent = true});
    CapturedLog log;
    const double started = world->realtimeSinceStartup();
    Fetch(page.Url(), 0.25);
    RunUntil([this] { return !answers.empty(); });

    ASSERT_EQ(answers.size(), 1u);
    // With a silent page nothing may come before the full timeout; the bound below leaves 0.75 s
    // for slow frames.
    EXPECT_GE(answeredAt[0] - started, 0.25);
    EXPECT_LT(answeredAt[0] - started, 1.0);
    ExpectClose(answers[0], DeviceStart(0));
    EXPECT_EQ(log.Count(LogLevel::Warning, "Using local time"), 1);
}

TEST_F(TimeFetcherTest, AnAnswerAfterTheTimeoutIsIgnored) {
    // The reply leaves 400 ms after the fetch has given up.
    TimePageServer page({.status = 200, .headers = {{"Date", kPageDate}}, .delay = 600ms});
    Fetch(page.Url(), 0.2);
    RunUntil([this] { return !answers.empty(); });
    ASSERT_EQ(answers.size(), 1u);
    ExpectClose(answers[0], DeviceStart(0));

    // Long past the page's late answer, nothing more has come and the clock has not moved.
    GameManager& game = Game();
    game.SetStartupTime(answers[0]);
    RunUntil([&page] { return page.Answered() > 0; });
    // The page has sent its reply by now; this leaves time for it to arrive and do harm if the
    // fetcher still listened.
    RunFor(300ms);
    EXPECT_EQ(page.Answered(), 1);
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(game.startupTime, answers[0]);
}

TEST_F(TimeFetcherTest, LocalTimeModeAsksNoPage) {
    TimePageServer page({200, {{"Date", kPageDate}}});
    RunFor(50ms);
    // Has to be set before the fetch, which picks its way at once.
    fetcher->isLocalTime = true;
    Fetch(page.Url(), 1.0);

    ASSERT_EQ(answers.size(), 1u);  // at once, inside the call
    ExpectClose(answers[0], DeviceStart(0));
    // A request sent by mistake would need a moment to reach the page, so the count is read only
    // after this.
    RunFor(100ms);
    EXPECT_EQ(page.Requests(), 0);
}

TEST_F(TimeFetcherTest, AFetcherDestroyedMidRequestNeverCallsBack) {
    TimePageServer page({.status = 200, .headers = {{"Date", kPageDate}}, .delay = 100ms});
    Fetch(page.Url(), 1.0);
    // Destroying the fetcher before the page has the request would not test a fetch under way.
    RunUntil([&page] { return page.Requests() > 0; });
    engine::Object::Destroy(fetcher->gameObject());
    RunUntil([&page] { return page.Answered() > 0; });
    RunFor(100ms);
    EXPECT_TRUE(answers.empty());
}

TEST_F(TimeFetcherTest, APageDateNoClockCanHoldGivesTheDeviceClock) {
    // Well formed, so it gets past the parsing; it is the range check that must turn it down, with
    // the same fallback and warning as a missing header.
    TimePageServer page({200, {{"Date", "Fri, 31 Dec 9999 23:59:59 GMT"}}});
    CapturedLog log;
    Fetch(page.Url(), 1.0);
    RunUntil([this] { return !answers.empty(); });
    ASSERT_EQ(answers.size(), 1u);
    ExpectClose(answers[0], DeviceStart(0));
    EXPECT_EQ(log.Count(LogLevel::Warning, "Using local time"), 1);
}

TEST(TimeFetcherUrlTest, ThePageAddressIsASettingWithAnHttpsDefault) {
    EXPECT_EQ(TimeFetcher::TimeUrl(), TimeFetcher::DefaultTimeUrl);
    // rfind with position 0 looks only at the start of the string, so 0 means that the address
    // begins with https.
    EXPECT_EQ(std::string(TimeFetcher::DefaultTimeUrl).rfind("https://", 0), 0u);
    TimeFetcher::SetTimeUrl("https://time.example.org/");
    {
        // A fetcher takes its address from the setting when it is created, so it is made after the
        // change. The engine lives only inside this block.
        engine::Engine world;
        auto* fetcher = engine::GameObject::Create("Time")->AddComponent<TimeFetcher>();
        EXPECT_EQ(fetcher->timeUrl, "https://time.example.org/");
    }
    // The setting is static and outlives the test, so it is put back for the others. The checks
    // above are EXPECTs, so a failure there does not skip this line.
    TimeFetcher::SetTimeUrl(TimeFetcher::DefaultTimeUrl);
}

TEST(TimeFetcherReplyTest, ReadsOnlyAWholeReplyWithAGoodDate) {
    engine::HttpResponse ok;
    ok.completed = true;
    ok.status = 200;
    ok.headers["date"] = kPageDate;
    // An ASSERT, because the next line reads the value and must not run without one.
    ASSERT_TRUE(TimeFetcher::ReadServerTime(ok).has_value());
    EXPECT_EQ(*TimeFetcher::ReadServerTime(ok), DateTime::UtcToLocal(kPageTimeUtc));

    // The copy keeps status 200 and the good date, so only the broken transfer can be the reason
    // for refusing it.
    engine::HttpResponse timedOut = ok;
    timedOut.completed = false;
    timedOut.error = engine::HttpError::Timeout;
    EXPECT_FALSE(TimeFetcher::ReadServerTime(timedOut));

    engine::HttpResponse withErrorText = ok;
    // This copy still counts as completed; an error text alone is enough to refuse it.
    withErrorText.errorText = "partial transfer";
    EXPECT_FALSE(TimeFetcher::ReadServerTime(withErrorText));
}

TEST(TimeFetcherReplyTest, ADateOutsideTheWindowIsRefusedLikeAnUnreadableHeader) {
    struct Case {
        const char* header;
        std::optional<DateTime> utc;
    };
    // The window runs from the first second of 1970 to the last second of 2199, both included. One
    // second outside either end is refused: 23:59:59 on 31 Dec 1969 gives nothing, 00:00:00 on 1
    // Jan 1970 is read.
    const Case cases[] = {
        {"Fri, 31 Dec 9999 23:59:59 GMT", std::nullopt},   // past the system clock's last year
        {"Sat, 12 Apr 2262 00:00:00 GMT", std::nullopt},
        {"Wed, 01 Jan 2200 00:00:00 GMT", std::nullopt},
        {"Tue, 21 Sep 1677 00:00:00 GMT", std::nullopt},   // before its first
        {"Sat, 01 Jan 1678 00:00:00 GMT", std::nullopt},
        {"Wed, 31 Dec 1969 23:59:59 GMT", std::nullopt},
        {"Thu, 01 Jan 1970 00:00:00 GMT", DateTime(1970, 1, 1)},
        {"Tue, 31 Dec 2199 23:59:59 GMT", DateTime(2199, 12, 31, 23, 59, 59)},
        {kPageDate, kPageTimeUtc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        engine::HttpResponse reply;
        reply.completed = true;
        reply.status = 200;
        reply.headers["date"] = c.header;
        const std::optional<DateTime> read = TimeFetcher::ReadServerTime(reply);
        // Stops the test on a mismatch, so the comparison below only reads a value that exists.
        ASSERT_EQ(read.has_value(), c.utc.has_value());
        if (c.utc) {
            EXPECT_EQ(*read, DateTime::UtcToLocal(*c.utc));
        }
    }
}

}  // namespace
}  // namespace glasspin
