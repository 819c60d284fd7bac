#include "engine/net/http_client.hpp"

// The calls go through pointers loaded at run time; curl's checking macros would hide the names.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/core/main_thread.hpp"

namespace engine {
namespace {

// libcurl, with the dozens of libraries it brings (TLS, Kerberos, LDAP, ...), is loaded when the
// first client needs it, or on a thread of its own when asked early: linked in, it cost every
// start several milliseconds before main.
struct CurlApi {
    void* library = nullptr;
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_strerror) multi_strerror = nullptr;
    std::string failure;  // why it could not be loaded; empty when it was
    CURLcode initialised = CURLE_FAILED_INIT;
};

template <class Fn>
bool Bind(void* library, Fn& fn, const char* name) {
    fn = reinterpret_cast<Fn>(dlsym(library, name));
    return fn != nullptr;
}

void LoadCurl(CurlApi& c) {
    c.library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!c.library) {
        const char* why = dlerror();
        c.failure = why ? why : "libcurl.so.4 not found";
        return;
    }
    const bool bound =
        Bind(c.library, c.global_init, "curl_global_init") && Bind(c.library, c.easy_init, "curl_easy_init") &&
        Bind(c.library, c.easy_setopt, "curl_easy_setopt") && Bind(c.library, c.easy_getinfo, "curl_easy_getinfo") &&
        Bind(c.library, c.easy_cleanup, "curl_easy_cleanup") &&
        Bind(c.library, c.easy_strerror, "curl_easy_strerror") && Bind(c.library, c.multi_init, "curl_multi_init") &&
        Bind(c.library, c.multi_cleanup, "curl_multi_cleanup") &&
        Bind(c.library, c.multi_wakeup, "curl_multi_wakeup") &&
        Bind(c.library, c.multi_add_handle, "curl_multi_add_handle") &&
        Bind(c.library, c.multi_remove_handle, "curl_multi_remove_handle") &&
        Bind(c.library, c.multi_perform, "curl_multi_perform") && Bind(c.library, c.multi_poll, "curl_multi_poll") &&
        Bind(c.library, c.multi_info_read, "curl_multi_info_read") &&
        Bind(c.library, c.multi_strerror, "curl_multi_strerror");
    if (!bound) {
        c.failure = "libcurl.so.4 lacks a function this build uses";
        return;
    }
    // Never cleaned up: other code in the process may still use libcurl at exit.
    c.initialised = c.global_init(CURL_GLOBAL_DEFAULT);
}

CurlApi gCurl;
std::once_flag gCurlOnce;

// The early load's thread, joined at the first use or when the process ends.
struct CurlLoader {
    std::thread thread;
    std::mutex mutex;
    ~CurlLoader() {
        if (thread.joinable()) thread.join();
    }
};
CurlLoader& Loader() {
    static CurlLoader loader;
    return loader;
}

// The loaded library, after waiting for an early load under way. Logs once when it is missing.
const CurlApi& Curl() {
    static std::once_flag reported;
    std::call_once(gCurlOnce, [] { LoadCurl(gCurl); });
    std::call_once(reported, [] {
        if (!gCurl.failure.empty()) Log::Error("libcurl could not be loaded: " + gCurl.failure);
        else if (gCurl.initialised != CURLE_OK)
            Log::Error(std::string("libcurl did not initialise: ") + gCurl.easy_strerror(gCurl.initialised));
    });
    return gCurl;
}

}  // namespace

namespace net_detail {

struct ClientCore {
    explicit ClientCore(HttpClientOptions o) : options(o), multi(Curl().multi_init ? Curl().multi_init() : nullptr) {
        if (!multi) throw std::runtime_error("libcurl could not create a transfer set");
    }
    ~ClientCore() { Curl().multi_cleanup(multi); }
    ClientCore(const ClientCore&) = delete;
    ClientCore& operator=(const ClientCore&) = delete;

    // Safe from any thread: interrupts the worker's wait.
    void Wake() { Curl().multi_wakeup(multi); }

    // Const, so the worker can read it without the mutex.
    const HttpClientOptions options;
    CURLM* const multi;
    // Held just long enough to append or swap the queue and to set or read stopping, never across
    // a libcurl call.
    std::mutex mutex;
    std::vector<std::shared_ptr<RequestState>> incoming;  // guarded by mutex
    bool stopping = false;                                // guarded by mutex
};

// One request, kept alive in turn by the incoming queue, the Transfer and the posted result, and
// by the caller's handle for as long as that exists. The client's live_ list holds it weakly.
struct RequestState {
    // Fixed before the worker first sees the request.
    std::string url;
    double timeoutSeconds = 0;
    std::weak_ptr<ClientCore> core;

    // Atomic because Cancel writes it on the main thread while the worker polls it.
    std::atomic<bool> cancelled{false};

    // Main thread only: the worker never touches these, so game captures never cross threads.
    HttpClient::Callback callback;
    // Null means that delivery makes no owner check.
    std::shared_ptr<LifeToken> owner;
    // Set by whichever comes first, Cancel or the posted result; the other then finds it set and
    // does nothing.
    bool done = false;
};

}  // namespace net_detail

namespace {

using net_detail::ClientCore;
using net_detail::RequestState;

// Returns a view into the caller's text. CR and LF are stripped at the back, since libcurl passes
// header lines with their line ending; text that is all blanks becomes empty.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // std::tolower is undefined for negative values, which a plain char above 127 can be, hence
    // the cast through unsigned char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Rounds up to whole milliseconds within 1..86,400,000: 1.5 gives 1500, 0.0004 gives 1 rather than
// 0. The negated test below also sends NaN to 1.
long TimeoutMilliseconds(double seconds) {
    // Zero means "no limit" to libcurl, which a game must never get by accident.
    if (!(seconds > 0)) return 1;
    // Capped at a day before the conversion, so a huge or infinite value never reaches the cast to
    // long, which could not hold it.
    if (seconds > 86400) return 86'400'000;
    return std::max(1L, static_cast<long>(std::ceil(seconds * 1000.0)));
}

// Folds libcurl's codes into the few kinds game code can act on. Codes not listed, such as
// CURLE_FAILED_INIT or a write error, become Other.
HttpError Classify(CURLcode code) {
    switch (code) {
        case CURLE_OK: return HttpError::None;
        case CURLE_OPERATION_TIMEDOUT: return HttpError::Timeout;
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR: return HttpError::Connection;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_USE_SSL_FAILED: return HttpError::Tls;
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_GOT_NOTHING:
        case CURLE_TOO_MANY_REDIRECTS:
        case CURLE_PARTIAL_FILE:
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM:
        case CURLE_HTTP3: return HttpError::Protocol;
        default: return HttpError::Other;
    }
}

// The URL without its query, so tokens in it stay out of the log.
std::string_view LoggableUrl(std::string_view url) { return url.substr(0, url.find_first_of("?#")); }

// Hands the result to the main thread. The request travels inside the posted action, so the
// worker never holds the last reference once a result exists.
void PostResult(std::shared_ptr<RequestState> request, HttpResponse response) {
    MainThread::Post([request = std::move(request), response = std::move(response)] {
        if (request->done) return;  // cancelled meanwhile
        // Set before the callback runs, so inside it IsDone is already true and a call to Cancel
        // has no effect.
        request->done = true;
        // Moved into a local, so the captures are released when this action ends, even if the
        // owner turns out dead and the callback never runs.
        HttpClient::Callback callback = std::move(request->callback);
        request->callback = nullptr;
        if (request->owner && !request->owner->alive) return;
        if (!response.completed)
            Log::Debug("HTTP GET " + std::string(LoggableUrl(request->url)) + " failed: " + response.errorText);
        if (callback) callback(response);
    });
}

// One transfer as the worker sees it.
class Transfer {
public:
    Transfer(std::shared_ptr<RequestState> request, std::size_t maxBody)
        : request_(std::move(request)), maxBody_(maxBody) {}
    ~Transfer() {
        if (easy_) Curl().easy_cleanup(easy_);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    CURL* Easy() const { return easy_; }
    bool Cancelled() const { return request_->cancelled.load(); }

    // False with a reason in the response when libcurl refused the options.
    bool Setup(long maxRedirects) {
        easy_ = Curl().easy_init();
        if (!easy_) return Fail(CURLE_FAILED_INIT);
        const long timeout = TimeoutMilliseconds(request_->timeoutSeconds);
        const CURLcode codes[] = {
            Curl().easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_),
            Curl().easy_setopt(easy_, CURLOPT_URL, request_->url.c_str()),
            Curl().easy_setopt(easy_, CURLOPT_HTTPGET, 1L),
            Curl().easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https"),
            Curl().easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"),
            Curl().easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, maxRedirects > 0 ? 1L : 0L),
            Curl().easy_setopt(easy_, CURLOPT_MAXREDIRS, maxRedirects),
            Curl().easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L),
            Curl().easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L),
            Curl().easy_setopt(easy_, CURLOPT_TIMEOUT_MS, timeout),
            Curl().easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, timeout),
            // Signals cannot interrupt a worker thread; the threaded resolver honours the timeout.
            Curl().easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L),
            // Teardown must not wait for a name lookup that hangs.
            Curl().easy_setopt(easy_, CURLOPT_QUICK_EXIT, 1L),
            Curl().easy_setopt(easy_, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L),
            Curl().easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Transfer::OnBody),
            Curl().easy_setopt(easy_, CURLOPT_WRITEDATA, this),
            Curl().easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader),
            Curl().easy_setopt(easy_, CURLOPT_HEADERDATA, this),
        };
        for (CURLcode c : codes)
            if (c != CURLE_OK) return Fail(c);
        return true;
    }

    void Complete(CURLcode result) {
        long status = 0;
        if (easy_ && Curl().easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK) response_.status = status;
        // Stopping at the body cap is our own doing, not a failed request.
        if (result == CURLE_OK || (result == CURLE_WRITE_ERROR && response_.bodyTruncated)) {
            response_.completed = true;
            response_.error = HttpError::None;
        } else {
            Fail(result);
        }
    }

    // Moves the request and response out, so this must be the last call on a Transfer: Cancelled
    // would dereference a null request_ afterwards. RunWorker destroys the object right after it.
    void Deliver() { PostResult(std::move(request_), std::move(response_)); }

private:
    bool Fail(CURLcode code) {
        response_.completed = false;
        response_.error = Classify(code);
        response_.errorText = errorBuffer_[0] ? std::string(errorBuffer_) : std::string(Curl().easy_strerror(code));
        return false;
    }

    // Appends a chunk up to the cap. With a cap of 1000 and 900 bytes stored, a 300-byte chunk
    // leaves room for 100: those are kept, bodyTruncated is set, and the short count makes libcurl
    // end with CURLE_WRITE_ERROR, which Complete treats as success. A chunk that fits exactly is
    // not a truncation.
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const std::size_t n = size * count;
        std::string& body = self->response_.body;
        // The min keeps the unsigned subtraction from wrapping below zero.
        const std::size_t room = self->maxBody_ - std::min(self->maxBody_, body.size());
        if (n > room) {
            body.append(data, room);
            self->response_.bodyTruncated = true;
            return 0;  // stops the transfer
        }
        body.append(data, n);
        return n;
    }

    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const std::size_t n = size * count;
        // The data has no terminating zero, so the length has to travel with it.
        self->AddHeaderLine(std::string_view(data, n));
        return n;
    }

    // Files one raw header line into the response. Status lines reset the map, folded lines extend
    // the last value, and lines without a colon, such as the blank one that ends the headers, are
    // ignored.
    void AddHeaderLine(std::string_view line) {
        auto& headers = response_.headers;
        // Every status line opens a new response (redirects, 100 Continue): keep only the last.
        if (line.starts_with("HTTP/")) {
            headers.clear();
            lastHeader_.clear();
            return;
        }
        if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            // Obsolete folding continues the previous header.
            std::string_view more = Trim(line);
            // After a status line lastHeader_ is empty and finds nothing, because empty names are
            // never stored. Otherwise "X-Note: a" followed by "  b" becomes "a b".
            auto it = headers.find(lastHeader_);
            if (!more.empty() && it != headers.end()) it->second.append(" ").append(more);
            return;
        }
        // Splitting at the first colon keeps later ones in the value: "X-Time: 10:30" gives
        // "10:30".
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) return;
        std::string name = Lower(Trim(line.substr(0, colon)));
        if (name.empty()) return;
        headers[name] = std::string(Trim(line.substr(colon + 1)));
        lastHeader_ = std::move(name);
    }

    std::shared_ptr<RequestState> request_;
    std::size_t maxBody_;
    CURL* easy_ = nullptr;
    HttpResponse response_;
    std::string lastHeader_;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
};

void RunWorker(const std::shared_ptr<ClientCore>& core) {
    std::vector<std::unique_ptr<Transfer>> active;
    auto detach = [&](Transfer& t) { Curl().multi_remove_handle(core->multi, t.Easy()); };
    for (;;) {
        std::vector<std::shared_ptr<RequestState>> fresh;
        {
            std::lock_guard lock(core->mutex);
            if (core->stopping) break;
            fresh.swap(core->incoming);
        }
        for (auto& request : fresh) {
            if (request->cancelled) continue;
            auto t = std::make_unique<Transfer>(std::move(request), core->options.maxBodyBytes);
            if (!t->Setup(core->options.maxRedirects)) {
                t->Deliver();
                continue;
            }
            if (CURLMcode rc = Curl().multi_add_handle(core->multi, t->Easy()); rc != CURLM_OK) {
                Log::Error(std::string("HTTP transfer not started: ") + Curl().multi_strerror(rc));
                t->Complete(CURLE_FAILED_INIT);
                t->Deliver();
                continue;
            }
            active.push_back(std::move(t));
        }
        std::erase_if(active, [&](const std::unique_ptr<Transfer>& t) {
            if (!t->Cancelled()) return false;
            detach(*t);
            return true;
        });

        int running = 0;
        Curl().multi_perform(core->multi, &running);
        int left = 0;
        while (CURLMsg* msg = Curl().multi_info_read(core->multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            const CURLcode result = msg->data.result;
            auto it = std::find_if(active.begin(), active.end(), [&](const auto& t) { return t->Easy() == easy; });
            if (it == active.end()) continue;
            detach(**it);
            (*it)->Complete(result);
            (*it)->Deliver();
            active.erase(it);
        }
        // Sleeps until a socket is ready, a libcurl timer is due, or Get/Cancel/stop wakes us.
        Curl().multi_poll(core->multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& t : active) detach(*t);
}

}  // namespace

// Lowers the name just as AddHeaderLine did when storing it. A header sent without a value returns
// an empty string, not nullopt.
std::optional<std::string> HttpResponse::Header(std::string_view name) const {
    auto it = headers.find(Lower(name));
    if (it == headers.end()) return std::nullopt;
    return it->second;
}

// Does nothing on an empty handle or a finished request, so a request that completed first keeps
// IsCancelled false. The wake makes the worker drop the transfer at once instead of at its next
// timeout.
void HttpRequest::Cancel() {
    if (!state_ || state_->done) return;
    state_->done = true;
    state_->cancelled = true;
    state_->callback = nullptr;  // lets go of the game's captures now, on this thread
    if (auto core = state_->core.lock()) core->Wake();
}

bool HttpRequest::IsCancelled() const { return state_ && state_->cancelled; }

// An empty handle counts as done, so callers need no separate check for one.
bool HttpRequest::IsDone() const { return !state_ || state_->done; }

void HttpClient::LoadLibraryEarly() {
    CurlLoader& loader = Loader();
    std::lock_guard lock(loader.mutex);
    if (loader.thread.joinable()) return;
    loader.thread = std::thread([] { std::call_once(gCurlOnce, [] { LoadCurl(gCurl); }); });
}

HttpClient::HttpClient(HttpClientOptions options) {
    core_ = std::make_shared<ClientCore>(options);
    worker_ = std::thread([core = core_] { RunWorker(core); });
}

HttpClient::~HttpClient() {
    // Cancelling first marks each request done, so results already posted to the main thread will
    // not call back after the client is gone.
    for (auto& weak : live_)
        if (auto state = weak.lock()) HttpRequest(state).Cancel();
    {
        std::lock_guard lock(core_->mutex);
        core_->stopping = true;
    }
    core_->Wake();
    // Quick: the worker never blocks outside curl_multi_poll, which the wake interrupts.
    if (worker_.joinable()) worker_.join();
}

// Fills the state completely before queueing it; the mutex then publishes those writes to the
// worker. Pruning on each call keeps live_ from growing with finished requests.
HttpRequest HttpClient::Get(std::string url, double timeoutSeconds, Callback callback,
                            std::shared_ptr<LifeToken> owner) {
    Prune();
    auto state = std::make_shared<RequestState>();
    state->url = std::move(url);
    state->timeoutSeconds = timeoutSeconds;
    state->core = core_;
    state->callback = std::move(callback);
    state->owner = std::move(owner);
    live_.push_back(state);
    {
        std::lock_guard lock(core_->mutex);
        core_->incoming.push_back(state);
    }
    core_->Wake();
    return HttpRequest(std::move(state));
}

std::size_t HttpClient::Outstanding() {
    Prune();
    return live_.size();
}

void HttpClient::Prune() {
    std::erase_if(live_, [](const std::weak_ptr<RequestState>& weak) {
        auto state = weak.lock();
        return !state || state->done;
    });
}

}  // namespace engine
