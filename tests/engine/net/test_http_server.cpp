/*
 * Serves canned bytes to network tests over real loopback sockets, from a single background
 * thread. The constructor binds and listens before it starts Run, so a client can connect as soon
 * as the object exists. Run waits on the stop pipe, the listening socket and the held connections
 * at once, and Answer deals with one client to its end before the loop goes on. The test's thread
 * follows progress through two atomic counters, which WaitFor can poll.
 */
#include "tests/engine/net/test_http_server.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace testnet {
namespace {

// Port 0 lets the kernel choose a free port, and getsockname then reads back which one it was. The
// caller owns the returned descriptor.
int BoundLoopbackSocket(int& port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        throw std::runtime_error("bind failed");
    }
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

}  // namespace

std::string Reply(int status, const std::vector<std::pair<std::string, std::string>>& headers,
                  const std::string& body) {
    std::string out = "HTTP/1.1 " + std::to_string(status) + " Canned\r\n";
    for (const auto& [name, value] : headers) out += name + ": " + value + "\r\n";
    out += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
    return out + body;
}

TestHttpServer::TestHttpServer(std::vector<std::string> replies) : replies_(std::move(replies)) {
    listenFd_ = BoundLoopbackSocket(port_);
    if (listen(listenFd_, 16) != 0 || pipe2(stopPipe_, O_CLOEXEC) != 0) {
        close(listenFd_);
        throw std::runtime_error("listen failed");
    }
    thread_ = std::thread([this] { Run(); });
}

TestHttpServer::~TestHttpServer() {
    // The byte makes the pipe readable and so ends the unlimited poll in Run. The join comes
    // before the closes because the thread uses these descriptors until it returns.
    const char byte = 1;
    (void)!write(stopPipe_[1], &byte, 1);
    thread_.join();
    close(listenFd_);
    close(stopPipe_[0]);
    close(stopPipe_[1]);
}

std::string TestHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void TestHttpServer::Run() {
    std::vector<int> held;  // silent connections, watched for the client hanging up
    for (;;) {
        // Rebuilt each round, so erasing from held below does not shift the entries being walked.
        std::vector<pollfd> fds = {{stopPipe_[0], POLLIN, 0}, {listenFd_, POLLIN, 0}};
        for (int fd : held) fds.push_back({fd, POLLIN, 0});
        if (poll(fds.data(), fds.size(), -1) < 0) continue;
        if (fds[0].revents) break;
        for (std::size_t i = 2; i < fds.size(); ++i) {
            if (!fds[i].revents) continue;
            char buffer[1024];
            // Data on a silent connection is read and dropped; zero or an error means the client
            // is gone.
            if (recv(fds[i].fd, buffer, sizeof buffer, 0) <= 0) {
                close(fds[i].fd);
                held.erase(std::find(held.begin(), held.end(), fds[i].fd));
                ++closedByClient_;
            }
        }
        if (fds[1].revents & POLLIN) {
            const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            const int index = connections_++;
            if (replies_.empty()) {
                held.push_back(fd);
            } else {
                // With two replies, connection 0 gets the first and connections 1, 2 and later get
                // the second.
                Answer(fd, replies_[std::min<std::size_t>(index, replies_.size() - 1)]);
                close(fd);
            }
        }
    }
    for (int fd : held) close(fd);
}

void TestHttpServer::Answer(int fd, const std::string& reply) {
    // Read the whole request head first, so closing afterwards does not reset the connection.
    std::string request;
    while (request.find("\r\n\r\n") == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        // The limit applies to each wait, so a client that sends nothing cannot block the only
        // thread for good.
        if (poll(&p, 1, 2000) <= 0) return;
        char buffer[1024];
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    std::size_t sent = 0;
    while (sent < reply.size()) {
        // send may take only part of the reply, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error instead of a signal that would end the test process.
        const ssize_t n = send(fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<std::size_t>(n);
    }
    shutdown(fd, SHUT_WR);
}

RefusingPort::RefusingPort() : fd_(BoundLoopbackSocket(port_)) {}

RefusingPort::~RefusingPort() { close(fd_); }

bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        // Asked once more at the deadline, so a condition that came true during the last sleep
        // still counts.
        if (std::chrono::steady_clock::now() >= deadline) return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace testnet
