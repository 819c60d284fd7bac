#pragma once
// Fetches the start time once at start-up: one HTTPS GET of a well-known page, whose "date"
// header (GMT) gives the time, less the real time already run. Any failure logs
// "Using local time" and gives the device clock instead.
//
// The timeout is real time, whatever the game's clock does: the callback runs exactly once, when
// the request ends or shortly after its timeout, however far the game has gone on meanwhile.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/datetime.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace engine {
class HttpClient;
struct HttpResponse;
}  // namespace engine

namespace glasspin {

class TimeFetcher : public engine::Component {
public:
    using Callback = std::function<void(engine::DateTime startupTime)>;

    static constexpr const char* DefaultTimeUrl = "https://www.google.com";
    // How long past the request's timeout a reply is still awaited, for its hand-over.
    static constexpr double kDeliveryGraceSeconds = 0.25;
    // The page asked for the time by fetchers made from now on (the --time-url flag).
    static void SetTimeUrl(std::string url);
    static const std::string& TimeUrl();

    TimeFetcher();
    ~TimeFetcher() override;

    // Authored: when set, no request is made and the device clock is used.
    bool isLocalTime = false;
    std::string timeUrl;

    // Calls `callback` with the moment the app started, on the main thread. With `isLocalTime`
    // it is called at once; otherwise after the request, at the latest `timeoutSeconds` of real
    // time later (plus the hand-over grace).
    void FetchTimeFromServer(double timeoutSeconds, Callback callback);

    // The local time a reply tells, or none when it failed or has no readable "date" header.
    static std::optional<engine::DateTime> ReadServerTime(const engine::HttpResponse& response);

private:
    engine::Routine FetchRoutine(std::string url, double timeoutSeconds, Callback callback);
    static engine::DateTime StartMoment(engine::DateTime now);

    std::unique_ptr<engine::HttpClient> client_;
};

}  // namespace glasspin
