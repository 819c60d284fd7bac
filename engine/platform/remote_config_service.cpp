#include "engine/platform/remote_config_service.hpp"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/platform/frame_timers.hpp"
#include "engine/storage/json_text.hpp"

namespace engine {
namespace {

constexpr const char* kFileName = "remote_config.json";

// Missing and Refused are kept apart because a missing file lets the fetch go on, while a refused
// one fails it.
enum class FileRead { Missing, Read, Refused };

std::string ValueText(const nlohmann::ordered_json& value) {
    // A string is returned without quotes; dump would turn the JSON string on into text that
    // includes its quotation marks.
    if (value.is_string()) return value.get<std::string>();
    return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Merges the flat object in `path` over `values`.
template <class Values>
FileRead MergeFile(const std::filesystem::path& path, Values& values, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return FileRead::Missing;
    // A file far over the limit is refused before it is read into memory.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > MaxJsonBytes) {
        error = path.string() + " cannot be read: it is larger than " + std::to_string(MaxJsonBytes) + " bytes";
        return FileRead::Refused;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + " cannot be read";
        return FileRead::Refused;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string why;
    std::optional<nlohmann::ordered_json> parsed = ParseJsonText<nlohmann::ordered_json>(text, why);
    if (!parsed) {
        error = path.string() + " cannot be read: " + why;
        return FileRead::Refused;
    }
    const nlohmann::ordered_json& root = *parsed;
    if (!root.is_object()) {
        error = path.string() + " is not a JSON object of keys and values";
        return FileRead::Refused;
    }
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (it.value().is_null()) values.erase(it.key());
        else values.insert_or_assign(it.key(), ValueText(it.value()));
    }
    return FileRead::Read;
}

}  // namespace

std::string_view FetchStatusName(FetchStatus status) {
    switch (status) {
        case FetchStatus::NoFetchYet: return "NoFetchYet";
        case FetchStatus::Success: return "Success";
        case FetchStatus::Failure: return "Failure";
        case FetchStatus::Pending: return "Pending";
    }
    // Reached only by a value outside the enumerators, for example one made by a cast.
    return "Failure";
}

RemoteConfigService& RemoteConfigService::Instance() {
    static RemoteConfigService instance;
    return instance;
}

// The token must exist before ResetForTests runs, because that function first marks the current
// token dead.
RemoteConfigService::RemoteConfigService() : session_(std::make_shared<LifeToken>()) { ResetForTests(); }

void RemoteConfigService::Configure(const PlatformFolders& folders) {
    folders_ = folders;
    configured_ = true;
}

void RemoteConfigService::FetchAsync(TimeSpan cacheExpiration, std::function<void(const TaskResult&)> completed) {
    status_ = FetchStatus::Pending;
    const StepScript script = fetchScript_;
    // A hang starts no timer, so the callback is never called and the status stays Pending.
    if (script.outcome == StepOutcome::Hang) return;
    const bool started = FrameTimers::After(
        script.latencySeconds, [session = session_, cacheExpiration, outcome = script.outcome, completed] {
            if (!session->alive) return;
            Instance().CompleteFetch(cacheExpiration, outcome, completed);
        });
    if (!started) Log::Error("Remote config: no engine is running, so the fetch can never complete");
}

void RemoteConfigService::CompleteFetch(TimeSpan cacheExpiration, StepOutcome outcome,
                                        const std::function<void(const TaskResult&)>& completed) {
    TaskResult result;
    if (outcome == StepOutcome::Fail) {
        result = {TaskStatus::Failed, "The remote configuration service could not be reached", false};
    } else if (hasFetched_ && cacheExpiration > TimeSpan::Zero() &&
               WallClock::Current().LocalNow() - fetchTime_ < cacheExpiration) {
        result = {TaskStatus::Succeeded, {}, false};
    } else {
        // Values are read into a local map, so a refused file leaves the earlier waiting set and
        // fetch time as they were.
        Values values;
        std::string error;
        if (ReadServerValues(values, error)) {
            fetched_ = std::move(values);
            hasFetched_ = true;
            fetchTime_ = WallClock::Current().LocalNow();
            result = {TaskStatus::Succeeded, {}, false};
        } else {
            result = {TaskStatus::Failed, error, false};
        }
    }
    // Set before the callback, so a callback that asks for LastFetchStatus sees the outcome and
    // not Pending.
    status_ = result.Succeeded() ? FetchStatus::Success : FetchStatus::Failure;
    if (completed) completed(result);
}

bool RemoteConfigService::ReadServerValues(Values& out, std::string& error) const {
    if (!configured_) {
        error = "the remote configuration service has no folders set";
        Log::Error("Remote config: " + error + "; the fetch failed");
        return false;
    }
    const std::filesystem::path content = folders_.contentFolder / kFileName;
    // The content file goes first because each merge overwrites what is already in the map; the
    // override has to come second to win.
    const FileRead base = MergeFile(content, out, error);
    if (base == FileRead::Refused) {
        Log::Error("Remote config: " + error + "; the fetch failed");
        return false;
    }
    // Only a warning: the override may still supply values, and with both files missing the fetch
    // succeeds with an empty set.
    if (base == FileRead::Missing) Log::Warning("Remote config: " + content.string() + " is missing; no values from content");
    if (!folders_.dataFolder.empty() && MergeFile(folders_.dataFolder / kFileName, out, error) == FileRead::Refused) {
        Log::Error("Remote config: " + error + "; the fetch failed");
        return false;
    }
    return true;
}

void RemoteConfigService::ActivateAsync(std::function<void(const TaskResult&)> completed) {
    const StepScript script = activateScript_;
    if (script.outcome == StepOutcome::Hang) return;
    const bool started =
        FrameTimers::After(script.latencySeconds, [session = session_, outcome = script.outcome, completed] {
            if (!session->alive) return;
            Instance().CompleteActivate(outcome, completed);
        });
    if (!started) Log::Error("Remote config: no engine is running, so the activation can never complete");
}

void RemoteConfigService::CompleteActivate(StepOutcome outcome,
                                           const std::function<void(const TaskResult&)>& completed) {
    TaskResult result{TaskStatus::Succeeded, {}, false};
    if (outcome == StepOutcome::Fail) {
        result = {TaskStatus::Failed, "The fetched values could not be activated", false};
    } else if (fetched_) {
        // The active map is replaced whole, not merged, so a key absent from the latest fetch
        // disappears. Changed becomes true even when the new values equal the old ones.
        active_ = std::move(*fetched_);
        // Emptying the waiting set makes a second activation without a new fetch succeed with
        // changed false.
        fetched_.reset();
        result.changed = true;
    }
    if (completed) completed(result);
}

RemoteConfigValue RemoteConfigService::GetValue(std::string_view key) const {
    auto it = active_.find(key);
    // The default value has empty text and source Static, which tells an undelivered key from one
    // delivered as empty text.
    if (it == active_.end()) return {};
    return RemoteConfigValue(it->second, RemoteValueSource::Remote);
}

std::vector<std::string> RemoteConfigService::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(active_.size());
    for (const auto& [key, value] : active_) keys.push_back(key);
    return keys;
}

void RemoteConfigService::ResetForTests() {
    // Kill the old token before replacing it: pending lambdas share that object, and dropping our
    // pointer alone would leave it alive for them.
    session_->alive = false;
    session_ = std::make_shared<LifeToken>();
    folders_ = {};
    configured_ = false;
    fetchScript_ = {StepOutcome::Succeed, kDefaultFetchLatency};
    activateScript_ = {StepOutcome::Succeed, kDefaultActivateLatency};
    status_ = FetchStatus::NoFetchYet;
    fetchTime_ = DateTime();
    fetched_.reset();
    active_.clear();
    hasFetched_ = false;
}

}  // namespace engine
