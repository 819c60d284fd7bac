#pragma once
// A stand-in for the time page: a tiny HTTP server on 127.0.0.1 (ephemeral port) that answers
// every request with one canned reply, optionally after a delay, or never.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace glasspin::testing {

class TimePageServer {
public:
    struct Options {
        int status = 200;
        std::vector<std::pair<std::string, std::string>> headers;
        // How long to hold the reply back after the request has arrived.
        std::chrono::milliseconds delay{0};
        bool silent = false;  // accept and read, never answer
        bool held = false;    // answer only once Release() has been called (then after `delay`)
    };

    explicit TimePageServer(Options options) : options_(std::move(options)) {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (listenFd_ < 0 || ::pipe(stopPipe_) != 0 || ::pipe(releasePipe_) != 0) throw std::runtime_error("time page server: no socket");
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        socklen_t length = sizeof address;
        if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listenFd_, 8) != 0 ||
            ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("time page server: cannot listen");
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Run(); });
    }

    ~TimePageServer() {
        char byte = 0;
        [[maybe_unused]] auto written = ::write(stopPipe_[1], &byte, 1);
        thread_.join();
        for (int fd : open_) ::close(fd);
        ::close(listenFd_);
        ::close(stopPipe_[0]);
        ::close(stopPipe_[1]);
        ::close(releasePipe_[0]);
        ::close(releasePipe_[1]);
    }
    TimePageServer(const TimePageServer&) = delete;
    TimePageServer& operator=(const TimePageServer&) = delete;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    int Requests() const { return requests_.load(); }
    // Replies that were handed to the connection (the client may already have left).
    int Answered() const { return answered_.load(); }
    // Lets a held server answer the requests it holds and every later one.
    void Release() {
        char byte = 0;
        [[maybe_unused]] auto written = ::write(releasePipe_[1], &byte, 1);
    }

private:
    // Waits for `fd` to become readable, or for the stop signal; false on stop or timeout.
    bool WaitReadable(int fd, int timeoutMs) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        int ready = ::poll(fds, 2, timeoutMs);
        return ready > 0 && !(fds[1].revents & POLLIN) && (fds[0].revents & (POLLIN | POLLHUP));
    }

    bool Stopping() {
        pollfd stop{stopPipe_[0], POLLIN, 0};
        return ::poll(&stop, 1, 0) > 0;
    }

    void Run() {
        while (WaitReadable(listenFd_, -1)) {
            int client = ::accept(listenFd_, nullptr, nullptr);
            if (client < 0) continue;
            open_.push_back(client);
            std::string request;
            char buffer[1024];
            while (request.find("\r\n\r\n") == std::string::npos && WaitReadable(client, 2000)) {
                ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<std::size_t>(n));
            }
            ++requests_;
            if (options_.silent) continue;
            if (options_.held) {
                // The release byte stays in the pipe, so later requests pass at once.
                pollfd fds[2] = {{releasePipe_[0], POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
                if (::poll(fds, 2, -1) <= 0 || (fds[1].revents & POLLIN)) return;
            }
            // Held back without blocking the stop signal.
            pollfd stop{stopPipe_[0], POLLIN, 0};
            if (options_.delay.count() > 0 && ::poll(&stop, 1, static_cast<int>(options_.delay.count())) > 0) return;
            if (Stopping()) return;
            std::string reply = "HTTP/1.1 " + std::to_string(options_.status) + " Canned\r\n";
            for (const auto& [name, value] : options_.headers) reply += name + ": " + value + "\r\n";
            reply += "Content-Length: 2\r\nConnection: close\r\n\r\nok";
            // The client may have given up already; no SIGPIPE for that.
            [[maybe_unused]] auto sent = ::send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
            ++answered_;
        }
    }

    Options options_;
    int listenFd_ = -1;
    int stopPipe_[2] = {-1, -1};
    int releasePipe_[2] = {-1, -1};
    int port_ = 0;
    std::vector<int> open_;  // closed when the server goes, so silent ones stay silent
    std::atomic<int> requests_{0};
    std::atomic<int> answered_{0};
    std::thread thread_;
};

}  // namespace glasspin::testing
