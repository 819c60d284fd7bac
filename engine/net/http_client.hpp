#pragma once
// HTTP GET off the main thread. Transfers run on one worker thread; results come back to game code
// through MainThread::Post, so callbacks always run at the start of a later frame.
//
// Use a client and its requests from the main thread only.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/handle.hpp"

namespace engine {

namespace net_detail {
struct RequestState;
struct ClientCore;
}  // namespace net_detail

enum class HttpError {
    None,
    Timeout,     // the whole request took longer than its timeout
    Connection,  // no route, refused, reset, name not resolved
    Tls,         // handshake failed or the certificate did not verify
    Protocol,    // malformed reply, unsupported scheme, too many redirects
    Other,
};

struct HttpResponse {
    // A whole HTTP response arrived (any status). False when `error` says why not.
    bool completed = false;
    HttpError error = HttpError::None;
    std::string errorText;  // libcurl's own message
    long status = 0;        // 0 when no status line arrived
    // Headers of the final response (after redirects), names lower-cased; a repeated header
    // keeps its last value.
    std::map<std::string, std::string> headers;
    std::string body;
    // The body was longer than the client's cap; `body` holds the first part.
    bool bodyTruncated = false;

    // Looks a header up by name, in any letter case.
    std::optional<std::string> Header(std::string_view name) const;
};

// A small handle to one request. Dropping it does not cancel the request.
class HttpRequest {
public:
    HttpRequest() = default;

    // The callback will not be called after this, even if the response is already queued.
    void Cancel();
    bool IsCancelled() const;
    // The request is over: its callback ran, was dropped for a dead owner, or it was cancelled.
    bool IsDone() const;

private:
    friend class HttpClient;
    explicit HttpRequest(std::shared_ptr<net_detail::RequestState> state) : state_(std::move(state)) {}
    std::shared_ptr<net_detail::RequestState> state_;
};

struct HttpClientOptions {
    std::size_t maxBodyBytes = 1024 * 1024;
    long maxRedirects = 5;
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    explicit HttpClient(HttpClientOptions options = {});
    // Starts loading the network library on a thread of its own, so the first client finds it
    // loaded rather than loading it on its own thread; without this the first client loads it.
    static void LoadLibraryEarly();
    // Cancels every request still running; returns without waiting for any of them to answer.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a GET of an http or https URL. `timeoutSeconds` bounds the whole request, connect
    // included. When `owner` is given and reads dead by delivery time, the callback is dropped.
    HttpRequest Get(std::string url, double timeoutSeconds, Callback callback,
                    std::shared_ptr<LifeToken> owner = nullptr);

    // Requests started and not yet done.
    std::size_t Outstanding();

private:
    void Prune();

    std::shared_ptr<net_detail::ClientCore> core_;
    std::vector<std::weak_ptr<net_detail::RequestState>> live_;
    std::thread worker_;
};

}  // namespace engine
