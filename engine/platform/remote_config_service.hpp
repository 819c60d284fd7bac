#pragma once
// Stand-in for the remote-configuration SDK. A fetch reads the "server" values: the flat JSON
// object in content/remote_config.json, overridden key by key by remote_config.json in the data
// folder when present. Fetched values become readable only once activated.
//
// Values are text: JSON strings are taken as they stand, numbers and booleans become their JSON
// text (90, 0.5, true), objects and arrays their compact JSON text with members in file order,
// and a null removes the key (so the override file can take a key away). A file that is not a
// valid JSON object, or is over the limits of outside text (engine/storage/json_text.hpp), is
// refused with one log line and the fetch fails. A missing content file delivers no values from
// content.
//
// Main thread only. Fetch and activation latencies run on unscaled frame time; completions arrive
// at the start of a later frame, never inside the call. A completion whose engine was destroyed,
// or that was started before ResetForTests, is never delivered.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/datetime.hpp"
#include "engine/core/handle.hpp"
#include "engine/platform/platform_folders.hpp"
#include "engine/platform/platform_script.hpp"
#include "engine/platform/remote_config_value.hpp"

namespace engine {

enum class FetchStatus { NoFetchYet, Success, Failure, Pending };

// The enumerator's own name, e.g. "Failure".
std::string_view FetchStatusName(FetchStatus status);

enum class TaskStatus { Running, Succeeded, Failed };

// What a completion reports. A delivered result has always finished; Running exists so callers can
// test for completion the way phone SDK tasks are tested.
struct TaskResult {
    TaskStatus status = TaskStatus::Running;
    std::string error;
    // Activation only: true when fetched values not yet active were made active.
    bool changed = false;

    bool IsCompleted() const { return status != TaskStatus::Running; }
    bool Succeeded() const { return status == TaskStatus::Succeeded; }
};

class RemoteConfigService {
public:
    static RemoteConfigService& Instance();

    RemoteConfigService(const RemoteConfigService&) = delete;
    RemoteConfigService& operator=(const RemoteConfigService&) = delete;

    void Configure(const PlatformFolders& folders);

    // Fetches the server values. With a cache expiration of zero the files are always read; a
    // longer one reuses the last successful fetch while it is younger than that (wall-clock time).
    // The status reads Pending until the completion.
    void FetchAsync(TimeSpan cacheExpiration, std::function<void(const TaskResult&)> completed);
    FetchStatus LastFetchStatus() const { return status_; }
    // Local wall-clock time of the last successful fetch; DateTime() before one.
    DateTime LastFetchTime() const { return fetchTime_; }

    // Makes the fetched values the active ones. Succeeds (with `changed` false) when there is
    // nothing new to activate.
    void ActivateAsync(std::function<void(const TaskResult&)> completed);

    // The activated value of `key`; the empty text, source Static, when it was not delivered.
    RemoteConfigValue GetValue(std::string_view key) const;
    // Activated keys, sorted.
    std::vector<std::string> Keys() const;

    // ---- tests ----
    void SetFetchScript(const StepScript& script) { fetchScript_ = script; }
    void SetActivateScript(const StepScript& script) { activateScript_ = script; }
    // Back to a fresh process: folders, scripts, values and status cleared; pending completions dropped.
    void ResetForTests();

    static constexpr double kDefaultFetchLatency = 0.4;
    static constexpr double kDefaultActivateLatency = 0.05;

private:
    using Values = std::map<std::string, std::string, std::less<>>;

    RemoteConfigService();
    void CompleteFetch(TimeSpan cacheExpiration, StepOutcome outcome,
                       const std::function<void(const TaskResult&)>& completed);
    void CompleteActivate(StepOutcome outcome, const std::function<void(const TaskResult&)>& completed);
    // Reads content then override; false (after one log line) when a file is refused.
    bool ReadServerValues(Values& out, std::string& error) const;

    std::shared_ptr<LifeToken> session_;
    PlatformFolders folders_;
    bool configured_ = false;
    StepScript fetchScript_;
    StepScript activateScript_;
    FetchStatus status_ = FetchStatus::NoFetchYet;
    DateTime fetchTime_;
    std::optional<Values> fetched_;  // waiting for activation
    Values active_;
    bool hasFetched_ = false;  // a successful fetch happened; cache expiration counts from fetchTime_
};

}  // namespace engine
