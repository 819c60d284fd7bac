#pragma once
// A tiny HTTP server on 127.0.0.1 for the network tests: one canned reply per connection, or
// a silent mode that accepts and never answers.
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testnet {

// A whole HTTP/1.1 reply with Content-Length and "Connection: close" added.
std::string Reply(int status, const std::vector<std::pair<std::string, std::string>>& headers,
                  const std::string& body = "");

class TestHttpServer {
public:
    // Connection n gets replies[n], the last one repeating; no replies means silent.
    explicit TestHttpServer(std::vector<std::string> replies = {});
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    int Port() const { return port_; }
    std::string Url(const std::string& path = "/") const;
    int Connections() const { return connections_.load(); }
    // Silent connections the client has since closed.
    int ClosedByClient() const { return closedByClient_.load(); }

private:
    void Run();
    void Answer(int fd, const std::string& reply);

    std::vector<std::string> replies_;
    int listenFd_ = -1;
    int stopPipe_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<int> connections_{0};
    std::atomic<int> closedByClient_{0};
    std::thread thread_;
};

// A port on 127.0.0.1 that is bound but not listening, so connecting to it is refused.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    int Port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// Polls `done` until it holds or `limit` has passed.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5));

}  // namespace testnet
