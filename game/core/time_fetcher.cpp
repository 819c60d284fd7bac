#include "game/core/time_fetcher.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/steady_clock.hpp"
#include "engine/net/http_client.hpp"
#include "engine/net/http_date.hpp"
#include "game/core/date_time_utils.hpp"

namespace glasspin {
namespace {

std::string& ConfiguredUrl() {
    static std::string url = TimeFetcher::DefaultTimeUrl;
    return url;
}

double RealTime() { return engine::Engine::Current().realtimeSinceStartup(); }

}  // namespace

void TimeFetcher::SetTimeUrl(std::string url) { ConfiguredUrl() = std::move(url); }
const std::string& TimeFetcher::TimeUrl() { return ConfiguredUrl(); }

TimeFetcher::TimeFetcher() : timeUrl(TimeUrl()) {}
TimeFetcher::~TimeFetcher() = default;

void TimeFetcher::FetchTimeFromServer(double timeoutSeconds, Callback callback) {
    if (isLocalTime) {
        if (callback) callback(StartMoment(engine::WallClock::Current().LocalNow()));
        return;
    }
    StartRoutine(FetchRoutine(timeUrl, std::max(0.0, timeoutSeconds), std::move(callback)));
}

std::optional<engine::DateTime> TimeFetcher::ReadServerTime(const engine::HttpResponse& response) {
    // An error status counts as a failed request even when a date came with it.
    if (!response.completed || response.error != engine::HttpError::None || !response.errorText.empty() ||
        response.status >= 400)
        return std::nullopt;
    std::optional<std::string> header = response.Header("date");
    if (!header) return std::nullopt;
    std::optional<engine::DateTime> utc = engine::ParseHttpDate(*header);
    // A date outside the window is no time of this world, and some would wrap the system clock.
    if (!utc || !DateTimeUtils::IsWithinDateWindow(*utc)) return std::nullopt;
    return engine::DateTime::UtcToLocal(*utc);
}

engine::DateTime TimeFetcher::StartMoment(engine::DateTime now) {
    return now - engine::TimeSpan::FromSeconds(RealTime());
}

engine::Routine TimeFetcher::FetchRoutine(std::string url, double timeoutSeconds, Callback callback) {
    if (!client_) client_ = std::make_unique<engine::HttpClient>();
    // The request's own timeout runs on real time; the routine's guard does too, a little later,
    // so a reply the network gave within the timeout is never lost to a slow frame. Game time
    // would be wrong here: headless it runs far ahead of the network.
    const double deadline = engine::SteadyClock::Seconds() + timeoutSeconds + kDeliveryGraceSeconds;
    auto reply = std::make_shared<std::optional<engine::HttpResponse>>();
    engine::HttpRequest request = client_->Get(
        std::move(url), timeoutSeconds, [reply](const engine::HttpResponse& response) { *reply = response; },
        Token());

    // Read once per frame until the reply or the deadline.
    while (!reply->has_value() && engine::SteadyClock::Seconds() < deadline) co_await engine::NextFrame();
    request.Cancel();

    std::optional<engine::DateTime> fetched;
    if (reply->has_value()) fetched = ReadServerTime(**reply);
    if (!fetched) {
        engine::Log::Warning("Using local time");
        fetched = engine::WallClock::Current().LocalNow();
    }
    // The elapsed run time is the game's own, the one Now adds back.
    if (callback) callback(StartMoment(*fetched));
}

}  // namespace glasspin
