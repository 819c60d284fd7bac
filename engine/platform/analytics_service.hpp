#pragma once
// Stand-in for the analytics SDK: a dependency check that completes on a worker thread, then
// events with typed parameters and user properties, each appended as one JSON line to
// analytics.jsonl in the data folder.
//
// Everything is called on the main thread. The check's result is handed to the main thread and
// its continuation runs at the start of a later frame, never inside the call. The service writes
// whatever it is given; holding events back until the check has succeeded is the caller's job.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/platform/analytics_parameter.hpp"
#include "engine/platform/frame_timers.hpp"
#include "engine/platform/json_lines_file.hpp"
#include "engine/platform/platform_folders.hpp"
#include "engine/platform/platform_script.hpp"

namespace engine {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdateRequired,
    UnavailableOther,
};

// The enumerator's own name, e.g. "UnavailableMissing".
std::string_view DependencyStatusName(DependencyStatus status);

struct DependencyCheckScript {
    // Succeed reports Available, Fail reports `failureStatus`, Hang never reports.
    StepOutcome outcome = StepOutcome::Succeed;
    DependencyStatus failureStatus = DependencyStatus::UnavailableOther;
    // Real time spent on the worker thread before the result is handed over.
    double latencySeconds = 0.2;
};

// The default app instance, handed out once the dependencies are available.
struct AnalyticsApp {
    std::string name = "[DEFAULT]";
};

class AnalyticsService {
public:
    static AnalyticsService& Instance();

    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;
    ~AnalyticsService();

    // Where analytics.jsonl is written; only the data folder is used.
    void Configure(const PlatformFolders& folders);

    // Checks (and, on a phone, repairs) the SDK's dependencies off the main thread; `completed`
    // gets the status on the main thread in a later frame. A result that arrives after the engine
    // that asked was destroyed, or after ResetForTests, is dropped.
    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> completed);
    // The status of the last check that reported; none before.
    std::optional<DependencyStatus> LastDependencyStatus() const { return lastStatus_; }
    // Present once a check has reported Available.
    const AnalyticsApp* DefaultApp() const { return app_ ? &*app_ : nullptr; }

    void LogEvent(std::string_view name);
    void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters);
    void LogEvent(std::string_view name, std::initializer_list<AnalyticsParameter> parameters);
    void SetUserProperty(std::string_view name, std::string_view value);

    // ---- tests ----
    void SetDependencyCheckScript(const DependencyCheckScript& script) { script_ = script; }
    // Every line sent since the last reset, as written to the file.
    std::vector<std::string> SentLines() const { return file_.Lines(); }
    // Blocks until every check's worker has finished, that is posted its result or given up.
    void WaitForWorkersForTests();
    // Back to a fresh process: workers stopped, pending results dropped, script, status, folders
    // and lines cleared.
    void ResetForTests();

private:
    struct StopSignal;
    struct PendingCheck {
        std::function<void(DependencyStatus)> completed;
        EngineBinding engine;
    };

    AnalyticsService();
    void Deliver(std::uint64_t id, DependencyStatus status);
    void JoinWorkers();
    void StopWorkers();

    std::shared_ptr<LifeToken> session_;
    std::shared_ptr<StopSignal> stop_;
    std::vector<std::thread> workers_;
    std::unordered_map<std::uint64_t, PendingCheck> pending_;
    std::uint64_t nextCheck_ = 1;
    DependencyCheckScript script_;
    std::optional<DependencyStatus> lastStatus_;
    std::optional<AnalyticsApp> app_;
    JsonLinesFile file_{"Analytics"};
};

}  // namespace engine
