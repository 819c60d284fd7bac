/*
 * Runs the simulated dependency check on a worker thread and turns events and user properties into
 * JSON lines. A check parks its continuation in pending_ under an id; the worker sleeps, posts
 * that id with a status, and Deliver looks the continuation up on the main thread. Workers hold
 * their own references to the stop signal and the session token, so both can be replaced while old
 * work drains. Stopping has to come before joining, or the join waits out the simulated latency.
 */
#include "engine/platform/analytics_service.hpp"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "engine/core/datetime.hpp"
#include "engine/core/main_thread.hpp"

namespace engine {

// Wakes sleeping workers early so a reset or shutdown never waits out a simulated latency.
struct AnalyticsService::StopSignal {
    std::mutex mutex;
    std::condition_variable wake;
    bool stopped = false;

    // False when stopped before the time was up.
    bool Sleep(double seconds) {
        std::unique_lock lock(mutex);
        // wait_for returns the predicate's value, so a timeout gives false and the negation true.
        // The predicate also covers spurious wakeups and a Stop that came before the wait began.
        return !wake.wait_for(lock, std::chrono::duration<double>(std::max(0.0, seconds)), [this] { return stopped; });
    }
    void Stop() {
        {
            // Setting the flag under the mutex keeps Stop from slipping between a worker's test of
            // the flag and its wait, where the notification would be lost.
            std::lock_guard lock(mutex);
            stopped = true;
        }
        wake.notify_all();
    }
};

namespace {

std::string LocalTimeText() { return WallClock::Current().LocalNow().ToIsoString(); }

}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

AnalyticsService& AnalyticsService::Instance() {
    static AnalyticsService instance;
    return instance;
}

AnalyticsService::AnalyticsService()
    : session_(std::make_shared<LifeToken>()), stop_(std::make_shared<StopSignal>()) {}

AnalyticsService::~AnalyticsService() { StopWorkers(); }

void AnalyticsService::Configure(const PlatformFolders& folders) {
    // Joining an empty folder with the file name would give a relative path in the working
    // directory, so an empty folder is passed on as an empty path.
    file_.SetPath(folders.dataFolder.empty() ? std::filesystem::path() : folders.dataFolder / "analytics.jsonl");
}

void AnalyticsService::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> completed) {
    const std::uint64_t id = nextCheck_++;
    pending_[id] = {std::move(completed), EngineBinding::Current()};
    // The script is copied, so changing it later neither affects nor races with a check already
    // running.
    workers_.emplace_back([stop = stop_, session = session_, id, script = script_] {
        if (!stop->Sleep(script.latencySeconds)) return;
        if (script.outcome == StepOutcome::Hang) return;
        const DependencyStatus status =
            script.outcome == StepOutcome::Succeed ? DependencyStatus::Available : script.failureStatus;
        // Only the id and the status cross threads; the continuation itself never leaves the main thread.
        MainThread::Post([session, id, status] {
            if (!session->alive) return;
            Instance().Deliver(id, status);
        });
    });
}

void AnalyticsService::Deliver(std::uint64_t id, DependencyStatus status) {
    auto it = pending_.find(id);
    if (it == pending_.end()) return;
    PendingCheck check = std::move(it->second);
    // Erased before the continuation runs, because that may start another check and insert into
    // pending_, which can invalidate the iterator.
    pending_.erase(it);
    if (!check.engine.Alive()) return;
    // Status and app are set before the continuation, which can therefore read both. A later
    // failed check changes the status but leaves the app in place.
    lastStatus_ = status;
    if (status == DependencyStatus::Available && !app_) app_.emplace();
    if (check.completed) check.completed(status);
}

void AnalyticsService::LogEvent(std::string_view name) { LogEvent(name, std::span<const AnalyticsParameter>()); }

void AnalyticsService::LogEvent(std::string_view name, std::initializer_list<AnalyticsParameter> parameters) {
    LogEvent(name, std::span<const AnalyticsParameter>(parameters.begin(), parameters.size()));
}

void AnalyticsService::LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // A repeated name overwrites the earlier value but keeps its position: a=1, b=2, a=3 is
    // written as a=3, b=2.
    for (const AnalyticsParameter& p : parameters)
        std::visit([&](const auto& v) { params[p.Name()] = v; }, p.GetValue());
    nlohmann::ordered_json line;
    line["type"] = "event";
    line["name"] = std::string(name);
    line["params"] = std::move(params);
    line["time"] = LocalTimeText();
    file_.Append(line);
}

void AnalyticsService::SetUserProperty(std::string_view name, std::string_view value) {
    nlohmann::ordered_json line;
    line["type"] = "user_property";
    line["name"] = std::string(name);
    line["value"] = std::string(value);
    line["time"] = LocalTimeText();
    file_.Append(line);
}

void AnalyticsService::WaitForWorkersForTests() { JoinWorkers(); }

void AnalyticsService::JoinWorkers() {
    for (std::thread& t : workers_)
        if (t.joinable()) t.join();
    workers_.clear();
}

void AnalyticsService::StopWorkers() {
    stop_->Stop();
    JoinWorkers();
    // A stopped signal stays stopped, so later checks need a new one or their sleep would end at
    // once.
    stop_ = std::make_shared<StopSignal>();
}

void AnalyticsService::ResetForTests() {
    StopWorkers();
    pending_.clear();
    session_->alive = false;
    session_ = std::make_shared<LifeToken>();
    script_ = {};
    lastStatus_.reset();
    app_.reset();
    file_.Reset();
}

}  // namespace engine
