/*
 * Drives HttpClient against a local server with canned replies and checks what reaches the
 * callback: the response, the thread, the timing and the number of calls. Record copies a
 * callback's result into an Outcome that the test owns, and the tests then wait in one of two
 * ways. RunFramesUntil steps the headless engine on every poll, so queued results get delivered.
 * Plain WaitFor runs no frame, which lets a test look at or cancel a result still sitting in the
 * main-thread queue. The last test builds its own engine and client, so that the library load is
 * requested before either exists.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/engine.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/headless_driver.hpp"
#include "engine/core/main_thread.hpp"
#include "engine/net/http_client.hpp"
#include "engine/net/http_date.hpp"
#include "tests/engine/net/test_http_server.hpp"

using namespace engine;
using namespace std::chrono_literals;
using testnet::RefusingPort;
using testnet::Reply;
using testnet::TestHttpServer;
using testnet::WaitFor;

namespace {

const std::string kDate = "Sun, 06 Nov 1994 08:49:37 GMT";

// What one request's callback left behind. A count rather than a flag, so a test can tell a second
// call from the first, and zero proves silence.
struct Outcome {
    int calls = 0;
    HttpResponse response;
    std::thread::id thread;
    bool duringFrame = false;
    std::chrono::steady_clock::time_point at;
};

// The returned callback holds a reference, not a copy, so the Outcome must outlive any call the
// client may still make. Thread, frame state and time are taken inside the callback because they
// cannot be recovered afterwards.
HttpClient::Callback Record(Outcome& outcome) {
    return [&outcome](const HttpResponse& response) {
        ++outcome.calls;
        outcome.response = response;
        outcome.thread = std::this_thread::get_id();
        outcome.duringFrame = Engine::Current().InFrame();
        outcome.at = std::chrono::steady_clock::now();
    };
}

// Members are destroyed in reverse order, so the client goes before the driver and the engine it
// delivers through. Keep that order when adding members.
struct HttpClientTest : ::testing::Test {
    // A proxy from the environment must not stand between the client and the local server.
    static void SetUpTestSuite() {
        setenv("no_proxy", "127.0.0.1", 1);
        setenv("NO_PROXY", "127.0.0.1", 1);
    }

    Engine engine;
    HeadlessDriver driver{engine};
    HttpClient client;

    // Steps one frame before each check of the condition, so even a condition that already holds
    // costs a frame. Use WaitFor directly where no frame may run.
    bool RunFramesUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5s) {
        return WaitFor(
            [&] {
                driver.Step(driver.StepSize());
                return done();
            },
            limit);
    }

    // Fetches `url` and waits for the callback.
    Outcome Fetch(HttpClient& via, const std::string& url, double timeout = 2.0) {
        Outcome outcome;
        via.Get(url, timeout, Record(outcome));
        // Waits up to the 5 s default, longer than the 2 s request timeout, so a request that
        // times out still reports through its callback instead of failing the wait.
        EXPECT_TRUE(RunFramesUntil([&] { return outcome.calls > 0; })) << url;
        return outcome;
    }
};

TEST_F(HttpClientTest, DateHeaderArrivesOnTheMainThreadDuringAFrame) {
    TestHttpServer server({Reply(200, {{"Date", kDate}}, "hello")});
    Lifetime owner;
    Outcome outcome;
    HttpRequest request = client.Get(server.Url("/time"), 1.0, Record(outcome), owner.Token());
    EXPECT_EQ(outcome.calls, 0) << "the callback ran inside Get";

    // The result waits in the main-thread queue until a frame runs.
    ASSERT_TRUE(WaitFor([] { return MainThread::Pending() > 0; }));
    // The worker has finished but no frame has run, so neither the callback nor IsDone may show it
    // yet.
    EXPECT_EQ(outcome.calls, 0);
    EXPECT_FALSE(request.IsDone());

    ASSERT_TRUE(RunFramesUntil([&] { return outcome.calls > 0; }));
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.thread, std::this_thread::get_id());
    EXPECT_TRUE(outcome.duringFrame);
    const HttpResponse& r = outcome.response;
    EXPECT_TRUE(r.completed);
    EXPECT_EQ(r.error, HttpError::None);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, "hello");
    // Asserted rather than expected, because the next line dereferences the optional.
    ASSERT_TRUE(r.Header("Date"));
    EXPECT_EQ(ParseHttpDate(*r.Header("Date")), DateTime(1994, 11, 6, 8, 49, 37));
    EXPECT_TRUE(request.IsDone());
    // Delivery also has to release the request from the client's count, not just run the callback.
    EXPECT_EQ(client.Outstanding(), 0u);
}

TEST_F(HttpClientTest, MissingDateHeaderReadsAsAbsent) {
    TestHttpServer server({Reply(200, {{"Server", "canned"}})});
    Outcome outcome = Fetch(client, server.Url());
    EXPECT_TRUE(outcome.response.completed);
    EXPECT_EQ(outcome.response.Header("Date"), std::nullopt);
    // Sent as "Server" and looked up as "server": the absent Date above is a real absence, not a
    // failure to read headers.
    EXPECT_EQ(outcome.response.Header("server"), "canned");
}

// The client hands over header text as received. Rejecting a malformed date is left to
// ParseHttpDate, so the request itself still succeeds.
TEST_F(HttpClientTest, BadDateHeaderDoesNotParse) {
    TestHttpServer server({Reply(200, {{"Date", "yesterday at noon"}})});
    Outcome outcome = Fetch(client, server.Url());
    ASSERT_EQ(outcome.response.Header("Date"), "yesterday at noon");
    EXPECT_EQ(ParseHttpDate(*outcome.response.Header("Date")), std::nullopt);
}

// Uses a 404 on purpose: completed means that a whole response arrived, whatever its status. The
// two spellings of the repeated name share one entry, so "two" replaces "one" under any casing.
TEST_F(HttpClientTest, HeaderNamesIgnoreCaseAndTheLastRepeatWins) {
    TestHttpServer server({Reply(404, {{"x-Thing", "one"}, {"X-THING", "two"}, {"Content-Type", "text/plain"}})});
    Outcome outcome = Fetch(client, server.Url());
    EXPECT_TRUE(outcome.response.completed);
    EXPECT_EQ(outcome.response.status, 404);
    EXPECT_EQ(outcome.response.Header("X-Thing"), "two");
    EXPECT_EQ(outcome.response.Header("x-thing"), "two");
    EXPECT_EQ(outcome.response.Header("CONTENT-TYPE"), "text/plain");
}

TEST_F(HttpClientTest, SilentServerEndsWithATimeout) {
    // With no replies given, the server accepts the connection and never answers, so the 0.3 s
    // timeout is what ends the request.
    TestHttpServer server;
    Outcome outcome;
    const auto start = std::chrono::steady_clock::now();
    client.Get(server.Url(), 0.3, Record(outcome));
    ASSERT_TRUE(RunFramesUntil([&] { return outcome.calls > 0; }));
    EXPECT_FALSE(outcome.response.completed);
    EXPECT_EQ(outcome.response.error, HttpError::Timeout);
    EXPECT_FALSE(outcome.response.errorText.empty());
    // Measured to the moment the callback ran, so it includes the wait for a frame. The lower
    // bound sits 50 ms under the timeout to allow for timer slack, and the upper one is loose for
    // slow machines.
    const auto elapsed = outcome.at - start;
    EXPECT_GE(elapsed, 250ms);
    EXPECT_LT(elapsed, 3s);
}

TEST_F(HttpClientTest, RefusedConnectionReportsAConnectionError) {
    // Holds the port bound for the whole test, so no other process can start listening on it and
    // accept the connection.
    RefusingPort closed;
    Outcome outcome = Fetch(client, "http://127.0.0.1:" + std::to_string(closed.Port()) + "/");
    EXPECT_FALSE(outcome.response.completed);
    EXPECT_EQ(outcome.response.error, HttpError::Connection);
    EXPECT_FALSE(outcome.response.errorText.empty());
    // No status line was ever received, so the status stays 0.
    EXPECT_EQ(outcome.response.status, 0);
}

// The first connection gets the 302 and the second the 200. X-Hop is sent with the redirect alone,
// so finding it in the result would mean that headers of the two replies had been merged.
TEST_F(HttpClientTest, RedirectIsFollowedAndOnlyTheFinalHeadersRemain) {
    TestHttpServer server({Reply(302, {{"Location", "/final"}, {"X-Hop", "first"}}),
                           Reply(200, {{"Date", kDate}}, "final")});
    Outcome outcome = Fetch(client, server.Url("/start"));
    EXPECT_TRUE(outcome.response.completed);
    EXPECT_EQ(outcome.response.status, 200);
    EXPECT_EQ(outcome.response.body, "final");
    EXPECT_EQ(outcome.response.Header("X-Hop"), std::nullopt);
    EXPECT_EQ(outcome.response.Header("Date"), kDate);
    // Replies carry "Connection: close", so following the redirect takes a second connection.
    EXPECT_EQ(server.Connections(), 2);
}

TEST_F(HttpClientTest, SchemesOtherThanHttpAreRefused) {
    TestHttpServer toFtp({Reply(302, {{"Location", "ftp://127.0.0.1/file"}})});
    // Two ways to reach a refused scheme: asking for ftp directly, and asking for http and being
    // redirected to ftp. Both must end in the same Protocol error.
    for (const std::string& url : {"ftp://127.0.0.1:" + std::to_string(toFtp.Port()) + "/", toFtp.Url()}) {
        SCOPED_TRACE(url);
        Outcome outcome = Fetch(client, url);
        EXPECT_FALSE(outcome.response.completed);
        EXPECT_EQ(outcome.response.error, HttpError::Protocol);
        EXPECT_FALSE(outcome.response.errorText.empty());
    }
}

// Reaching the cap is not an error. Of the 100 bytes sent, the first 16 are kept, bodyTruncated is
// set and the headers stay readable.
TEST_F(HttpClientTest, BodyIsCappedAndTheResponseStillCompletes) {
    HttpClient capped({.maxBodyBytes = 16});
    TestHttpServer server({Reply(200, {{"Date", kDate}}, std::string(100, 'x'))});
    Outcome outcome = Fetch(capped, server.Url());
    EXPECT_TRUE(outcome.response.completed);
    EXPECT_TRUE(outcome.response.bodyTruncated);
    EXPECT_EQ(outcome.response.body, std::string(16, 'x'));
    EXPECT_EQ(outcome.response.Header("Date"), kDate);
}

TEST_F(HttpClientTest, ConcurrentRequestsAllArrive) {
    // A single reply is enough for four connections, since the server repeats its last one.
    TestHttpServer server({Reply(200, {}, "ok")});
    Outcome outcomes[4];
    for (Outcome& o : outcomes) client.Get(server.Url(), 2.0, Record(o));
    // The callbacks may land in different frames, so this keeps stepping until all four outcomes
    // have been called.
    ASSERT_TRUE(RunFramesUntil([&] {
        for (const Outcome& o : outcomes)
            if (o.calls == 0) return false;
        return true;
    }));
    for (const Outcome& o : outcomes) {
        EXPECT_EQ(o.calls, 1);
        EXPECT_EQ(o.response.body, "ok");
    }
    EXPECT_EQ(server.Connections(), 4);
}

TEST_F(HttpClientTest, DeadOwnerDropsTheCallback) {
    TestHttpServer server({Reply(200, {{"Date", kDate}})});
    Outcome outcome;
    // Held in an optional so that the owner can be destroyed in the middle of the test while the
    // request is still held.
    std::optional<Lifetime> owner(std::in_place);
    HttpRequest request = client.Get(server.Url(), 2.0, Record(outcome), owner->Token());
    owner.reset();
    // Waits on the request, since the call count is expected to stay at zero and could never end
    // the wait.
    ASSERT_TRUE(RunFramesUntil([&] { return request.IsDone(); }));
    EXPECT_EQ(outcome.calls, 0);
    // The exchange still went ahead: a dead owner suppresses the callback but does not count as a
    // cancel.
    EXPECT_EQ(server.Connections(), 1);
    EXPECT_FALSE(request.IsCancelled());
}

TEST_F(HttpClientTest, CancelAfterTheResultIsQueuedNeverCallsBack) {
    TestHttpServer server({Reply(200, {{"Date", kDate}})});
    Outcome outcome;
    HttpRequest request = client.Get(server.Url(), 2.0, Record(outcome));
    // No frame runs here, so the result stays queued and Cancel hits the gap between arrival and
    // delivery.
    ASSERT_TRUE(WaitFor([] { return MainThread::Pending() > 0; }));
    request.Cancel();
    EXPECT_TRUE(request.IsCancelled());
    EXPECT_TRUE(request.IsDone());
    // Drains the queue so that the cancelled entry has had its turn. The extra frames below would
    // expose a late call.
    ASSERT_TRUE(RunFramesUntil([] { return MainThread::Pending() == 0; }));
    driver.RunFrames(3);
    EXPECT_EQ(outcome.calls, 0);
}

TEST_F(HttpClientTest, CancelInFlightHangsUpWithoutCallingBack) {
    TestHttpServer server;
    Outcome outcome;
    HttpRequest request = client.Get(server.Url(), 30.0, Record(outcome));
    // Cancelling before the server has accepted would test a request that never got started, so
    // wait for the connection first.
    ASSERT_TRUE(WaitFor([&] { return server.Connections() == 1; }));
    request.Cancel();
    // Far sooner than the 30 s timeout: the transfer is dropped, not left to run out.
    EXPECT_TRUE(WaitFor([&] { return server.ClosedByClient() == 1; }));
    driver.RunFrames(3);
    EXPECT_EQ(outcome.calls, 0);
    EXPECT_EQ(client.Outstanding(), 0u);
}

// The request has a 30 s timeout and the server never answers, so a destructor that waited for the
// transfer would overrun the 2 s bound. The request handle outlives its client and must report
// itself cancelled.
TEST_F(HttpClientTest, DestroyingTheClientDoesNotWaitForASilentServer) {
    TestHttpServer server;
    Outcome outcome;
    auto doomed = std::make_unique<HttpClient>();
    HttpRequest request = doomed->Get(server.Url(), 30.0, Record(outcome));
    ASSERT_TRUE(WaitFor([&] { return server.Connections() == 1; }));
    const auto start = std::chrono::steady_clock::now();
    doomed.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_TRUE(request.IsCancelled());
    EXPECT_TRUE(WaitFor([&] { return server.ClosedByClient() == 1; }));
    driver.RunFrames(3);
    EXPECT_EQ(outcome.calls, 0);
    request.Cancel();  // still safe once the client is gone
}

}  // namespace

// The game asks for the library at its start, on a thread of its own; the first client then
// waits for that load instead of making its own.
TEST(HttpClientLibrary, LoadedEarlyOnItsOwnThreadTheFirstClientFetches) {
    // This test does not use the fixture, so it sets the proxy exemption itself. It comes before
    // the early load because changing the environment while another thread reads it is a data
    // race.
    setenv("no_proxy", "127.0.0.1", 1);
    setenv("NO_PROXY", "127.0.0.1", 1);
    HttpClient::LoadLibraryEarly();
    HttpClient::LoadLibraryEarly();  // asked again: no second load
    Engine engine;
    HeadlessDriver driver{engine};
    HttpClient client;
    TestHttpServer server({Reply(200, {{"Date", kDate}}, "early")});
    Outcome outcome;
    client.Get(server.Url(), 2.0, Record(outcome));
    ASSERT_TRUE(WaitFor(
        [&] {
            driver.Step(driver.StepSize());
            return outcome.calls > 0;
        },
        5s));
    EXPECT_TRUE(outcome.response.completed);
    EXPECT_EQ(outcome.response.status, 200);
    EXPECT_EQ(outcome.response.body, "early");
}
