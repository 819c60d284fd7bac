/*
 * Starts the analytics service, pulls remote configuration once it is ready, and turns game
 * happenings into named events and user properties. Start-up is a chain of callbacks: Initialize,
 * OnDependenciesChecked, FetchDataAsync, FetchComplete, OnActivated, ApplyRemoteConfigData, where
 * a failure at one step logs an error and ends the chain. The `ready` flag, raised in the middle
 * of that chain, divides the behaviour: before it, LogEvent drops events while SetUserProperty
 * keeps values for later. The event methods build a parameter list and hand it to LogEvent, except
 * masterpass, which calls the service itself. Development and editor builds send neither events
 * nor properties.
 */
#include "game/core/services/analytics_manager.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/handle.hpp"
#include "engine/core/log.hpp"
#include "engine/storage/json_record.hpp"
#include "engine/storage/player_prefs.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/log_utils.hpp"
#include "game/core/services/remote_config_apply.hpp"

namespace glasspin {

namespace {

constexpr engine::Color kEventLineColor{0.0f, 1.0f, 0.0f, 1.0f};
constexpr std::string_view kEventLinePrefix = "[Analytics] ";

// Level indexes count from 0 and reports count from 1, so index 0 gives "1". Widening to 64 bits
// before adding 1 keeps the largest int from overflowing.
std::string LevelText(int levelIndex) { return std::to_string(static_cast<std::int64_t>(levelIndex) + 1); }

// Tier ids bought with coins, stored as "3_7".
bool PassBoughtWithCoins(std::string_view tierId) {
    // An empty id must be refused here: splitting an empty stored string yields one empty piece,
    // which would match it.
    if (tierId.empty() || !engine::PlayerPrefs::HasKey("pass_buy_ids")) return false;
    const std::string ids = engine::PlayerPrefs::GetString("pass_buy_ids");
    std::size_t start = 0;
    // Compares whole pieces, so "1" does not match inside "13". With "3_7" (size 3) the pieces are
    // [0,1) = "3" and [2,3) = "7"; start then becomes 4, which is past the size, and the loop
    // ends.
    while (start <= ids.size()) {
        // After the last separator find returns npos. Clamping it to the size makes the last piece
        // end at the string's end, and keeps `end + 1` from wrapping to 0 and starting the scan
        // over for ever.
        const std::size_t end = std::min(ids.find('_', start), ids.size());
        if (std::string_view(ids).substr(start, end - start) == tierId) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

// The names are literals, so the returned view stays valid for the whole run. A value outside the
// enum falls through the switch and gives an empty name.
std::string_view UserPropertyName(UserProperty property) {
    switch (property) {
        case UserProperty::level: return "level";
        case UserProperty::day_played: return "day_played";
        case UserProperty::watch_ads_reward: return "watch_ads_reward";
        case UserProperty::watch_ads_inter: return "watch_ads_inter";
    }
    return {};
}

// One record for the whole process, made on first use. It is handed out by reference and read
// again at each check, so a changed flag takes effect from the next call.
AnalyticsBuild& AnalyticsManager::Build() {
    static AnalyticsBuild build;
    return build;
}

// A false answer can mean a barred build or merely a service that is not up yet. SetUserProperty
// has to tell these two apart, so it tests the parts itself.
bool AnalyticsManager::CanSend() const {
    const AnalyticsBuild& build = Build();
    return !build.isDevelopmentBuild && !build.isEditor && ready.load();
}

// ---- start-up and remote configuration ----

void AnalyticsManager::Initialize() {
    if (initializeStarted) return;
    // Set before the request goes out, so a second call made while the check is still pending does
    // not start another one.
    initializeStarted = true;
    engine::Log::Info("Analytics: starting, checking the service's dependencies");
    // The answer may arrive after this component is destroyed. The callback therefore holds a
    // handle instead of `this`, and does nothing when the handle comes back null. The fetch and
    // activate callbacks below follow the same rule.
    engine::Handle<AnalyticsManager> self = engine::HandleOf(this);
    engine::AnalyticsService::Instance().CheckAndFixDependenciesAsync([self](engine::DependencyStatus status) {
        if (AnalyticsManager* manager = self.Get()) manager->OnDependenciesChecked(status);
    });
}

void AnalyticsManager::OnDependenciesChecked(engine::DependencyStatus status) {
    // On this path `ready` stays false: events go on being dropped, user properties stay in the
    // pending list, and the fetch below is not reached.
    if (status != engine::DependencyStatus::Available) {
        engine::Log::Error("Analytics: could not resolve all dependencies: " +
                           std::string(engine::DependencyStatusName(status)));
        return;
    }
    engine::AnalyticsService& service = engine::AnalyticsService::Instance();
    if (const engine::AnalyticsApp* app = service.DefaultApp()) {
        engine::Log::Info("Analytics: ready with app " + app->name);
    }
    // Must come before the pending properties are sent. SetUserProperty checks this flag, and with
    // it still false every value would go straight back into the pending list.
    ready.store(true);
    SendPendingUserProperties();
    FetchDataAsync();
}

void AnalyticsManager::SendPendingUserProperties() {
    // The list is moved into a local before the loop because SetUserProperty can append to the
    // member, which would invalidate an iteration over it. The clear() afterwards is needed since
    // a moved-from vector has no guaranteed content.
    std::vector<std::pair<std::string, std::string>> pending = std::move(pendingUserProperties);
    pendingUserProperties.clear();
    for (const auto& [name, value] : pending) SetUserProperty(name, value);
}

void AnalyticsManager::FetchDataAsync() {
    if (fetchStarted) return;
    fetchStarted = true;
    engine::Log::Info("Fetch remote config data");
    engine::Handle<AnalyticsManager> self = engine::HandleOf(this);
    engine::RemoteConfigService::Instance().FetchAsync(engine::TimeSpan::Zero(),
                                                       [self](const engine::TaskResult& task) {
                                                           if (AnalyticsManager* manager = self.Get())
                                                               manager->FetchComplete(task);
                                                       });
}

void AnalyticsManager::FetchComplete(const engine::TaskResult& task) {
    if (!task.IsCompleted()) {
        engine::Log::Error("Retrieval hasn't finished.");
        return;
    }
    engine::RemoteConfigService& remote = engine::RemoteConfigService::Instance();
    const engine::FetchStatus status = remote.LastFetchStatus();
    // Both the service's own status and the task must report success. The message names only the
    // status, so it can read as a success when it was the task that failed.
    if (status != engine::FetchStatus::Success || !task.Succeeded()) {
        engine::Log::Error(std::string("FetchComplete was unsuccessful\nLastFetchStatus: ") +
                           std::string(engine::FetchStatusName(status)));
        return;
    }
    engine::Handle<AnalyticsManager> self = engine::HandleOf(this);
    // Fetched values are not applied yet; that waits until activation has succeeded as well.
    remote.ActivateAsync([self](const engine::TaskResult& activation) {
        if (AnalyticsManager* manager = self.Get()) manager->OnActivated(activation);
    });
}

void AnalyticsManager::OnActivated(const engine::TaskResult& task) {
    // Values that were never activated are not the service's values: keep the defaults.
    if (!task.Succeeded()) {
        engine::Log::Error("ActivateAsync was unsuccessful\n" + task.error);
        return;
    }
    engine::Log::Info("Remote data loaded and ready for use. Last fetch time " +
                      engine::RemoteConfigService::Instance().LastFetchTime().ToIsoString() + ".");
    // Raised only after a successful activation, and before the values are applied, so code run by
    // the apply step already sees it as true.
    is_remote_config_success = true;
    ApplyRemoteConfigData();
}

bool AnalyticsManager::GetInt(std::string_view key, int& out) { return RemoteConfigApply::GetInt(key, out); }

std::string AnalyticsManager::GetInt(std::string_view key, int& out, std::int64_t min, std::int64_t max) {
    return RemoteConfigApply::GetInt(key, out, min, max);
}

bool AnalyticsManager::GetBool(std::string_view key, bool& out) { return RemoteConfigApply::GetBool(key, out); }

// An empty result from GetTable counts as success. This and the two table readers below reduce it
// to a bool, so what a non-empty result says is lost to the caller.
bool AnalyticsManager::GetLCReward(std::string_view key, LCRewardContainer& out) {
    return RemoteConfigApply::GetTable(key, out).empty();
}

bool AnalyticsManager::GetWSLReward(std::string_view key, WSLRewardContainer& out) {
    return RemoteConfigApply::GetTable(key, out).empty();
}

bool AnalyticsManager::GetSCConfig(std::string_view key, SCConfig& out) {
    return RemoteConfigApply::GetTable(key, out).empty();
}

void AnalyticsManager::ApplyRemoteConfigData() {
    RemoteConfigApply::Apply(GameManager::Ins()->Config(), Build().isEditor);
}

// ---- events ----

void AnalyticsManager::LogEvent(std::string_view name, std::span<const Parameter> parameters) {
    // Written before the check, so the event name shows up in the log even when nothing is sent.
    // The parameters are not printed.
    LogUtils::Log(kEventLineColor, std::string(kEventLinePrefix) + std::string(name));
    if (!CanSend()) return;
    engine::AnalyticsService::Instance().LogEvent(name, parameters);
}

void AnalyticsManager::LogEvent(std::string_view name) {
    // Unlike the overload with parameters, this one leaves no line in the log.
    if (!CanSend()) return;
    engine::AnalyticsService::Instance().LogEvent(name);
}

void AnalyticsManager::SetUserProperty(UserProperty property, int value) {
    SetUserProperty(UserPropertyName(property), std::to_string(value));
}

void AnalyticsManager::SetUserProperty(std::string_view property, std::string_view value) {
    const AnalyticsBuild& build = Build();
    // Barred builds leave before the queue is touched, so the pending list does not fill up with
    // values that would not be sent.
    if (build.isDevelopmentBuild || build.isEditor) return;
    if (!ready.load()) {
        // The record sets every property while it loads, before the service is up: keep the
        // latest value of each and send it once the service is ready.
        auto it = std::find_if(pendingUserProperties.begin(), pendingUserProperties.end(),
                               [&](const auto& entry) { return entry.first == property; });
        // Setting "level" to 4 and then 5 before start-up leaves one entry, "5", at its first
        // position. Name and value are stored as own strings because the caller's views may be
        // gone by the time they are sent.
        if (it != pendingUserProperties.end()) it->second = std::string(value);
        else pendingUserProperties.emplace_back(std::string(property), std::string(value));
        return;
    }
    engine::AnalyticsService::Instance().SetUserProperty(property, value);
}

void AnalyticsManager::level_start(int levelIndex, int day) {
    // Level and day go out as text, whereas durations and coin amounts in the events below go out
    // as numbers.
    LogEvent("level_start", {{"level", LevelText(levelIndex)}, {"day", std::to_string(day)}});
}

void AnalyticsManager::level_complete(int levelIndex, int duration) {
    LogEvent("level_complete", {{"level", LevelText(levelIndex)}, {"duration", duration}});
}

void AnalyticsManager::level_fail(int levelIndex, std::string_view lose_type) {
    LogEvent("level_fail", {{"level", LevelText(levelIndex)}, {"lose_type", lose_type}});
}

void AnalyticsManager::coins_earn(std::string_view source, int value, int levelIndex) {
    LogEvent("coins_earn", {{"source", source}, {"value", value}, {"level", LevelText(levelIndex)}});
}

void AnalyticsManager::coins_spend(std::string_view place, int value, std::string_view item_name) {
    LogEvent("coins_spend", {{"place", place}, {"value", value}, {"item_name", item_name}});
}

void AnalyticsManager::booster_earn(std::string_view source, std::string_view booster, int levelIndex, int value) {
    LogEvent("booster_earn",
             {{"source", source}, {"booster", booster}, {"level", LevelText(levelIndex)}, {"value", value}});
}

void AnalyticsManager::booster_spend(std::string_view booster, int levelIndex) {
    LogEvent("booster_spend", {{"booster", booster}, {"level", LevelText(levelIndex)}});
}

void AnalyticsManager::ads_reward_offer(std::string_view placement, std::string_view button_name) {
    LogEvent("ads_reward_offer", {{"placement", placement}, {"button_name", button_name}});
}

void AnalyticsManager::ads_reward_click(std::string_view placement, std::string_view button_name) {
    LogEvent("ads_reward_click", {{"placement", placement}, {"button_name", button_name}});
}

void AnalyticsManager::ads_reward_show(std::string_view placement, std::string_view button_name) {
    LogEvent("ads_reward_show", {{"placement", placement}, {"button_name", button_name}});
}

void AnalyticsManager::ads_reward_fail(std::string_view placement, std::string_view button_name,
                                       std::string_view errormsg) {
    LogEvent("ads_reward_fail", {{"placement", placement}, {"button_name", button_name}, {"errormsg", errormsg}});
}

void AnalyticsManager::ads_reward_complete(std::string_view place, int levelIndex) {
    // The key here is "place", while the offer, click, show and fail events above use "placement".
    LogEvent("ads_reward_complete", {{"place", place}, {"level", LevelText(levelIndex)}});
}

void AnalyticsManager::ad_inter_load(std::string_view placement) {
    LogEvent("ad_inter_load", {{"placement", placement}});
}

void AnalyticsManager::ad_inter_show(std::string_view placement, int levelIndex) {
    LogEvent("ad_inter_show", {{"placement", placement}, {"level", LevelText(levelIndex)}});
}

void AnalyticsManager::ad_inter_fail(std::string_view placement) {
    LogEvent("ad_inter_fail", {{"placement", placement}});
}

void AnalyticsManager::ad_inter_click(std::string_view placement) {
    LogEvent("ad_inter_click", {{"placement", placement}});
}

void AnalyticsManager::ad_inter_complete(std::string_view placement) {
    LogEvent("ad_inter_complete", {{"placement", placement}});
}

void AnalyticsManager::LogAdRevenuePaid(ImpressionData data) {
    // Built once so that both events carry identical parameters. The vector needs a name because
    // LogEvent takes a span, which does not own what it points to.
    const std::vector<Parameter> parameters = data.ToParameters();
    LogEvent("ad_impression", parameters);
    LogEvent("ad_impression_vorn", parameters);
}

void AnalyticsManager::daily_challenge_start(int level_date) {
    const std::string day = std::to_string(level_date);
    LogEvent("daily_challenge_start", {{"level_date", day}});
    // LogEvent prints just the event name, so this second line adds the values. It is written
    // whether or not the event was sent.
    LogUtils::Log(kEventLineColor, "[daily_challenge_start] [level_date - " + day + "]");
}

void AnalyticsManager::daily_challenge_complete(int level_date, int duration, int retry, int season) {
    const std::string day = std::to_string(level_date);
    const engine::DateTime now = GameManager::Ins()->Now();
    // The month is not padded: month 3 gives "3/" followed by the year. The time comes from
    // GameManager at the moment of reporting, not from `level_date`.
    const std::string monthOfYear = std::to_string(now.Month()) + "/" + std::to_string(now.Year());
    LogEvent("daily_challenge_complete", {{"level_date", day},
                                          {"duration", duration},
                                          {"retry", retry},
                                          {"season", season},
                                          {"month_of_year", monthOfYear}});
    LogUtils::Log(kEventLineColor, "[daily_challenge_complete] [level_date - " + day + "] [duration - " +
                                       std::to_string(duration) + "] [retry - " + std::to_string(retry) +
                                       "] [season - " + std::to_string(season) + "] [month_of_year - " +
                                       monthOfYear + "]");
}

void AnalyticsManager::daily_challenge_fail(int level_date) {
    const std::string day = std::to_string(level_date);
    LogEvent("daily_challenge_fail", {{"level_date", day}});
    LogUtils::Log(kEventLineColor, "[daily_challenge_fail] [level_date - " + day + "]");
}

// `name` doubles as the tier id for the payment method: with "3_7" stored, "7" reports "gold" and
// "5" reports "pass_level". The stored list is read during this call, so a tier bought with coins
// must already be in it.
void AnalyticsManager::masterpass(std::string_view name, int value, std::string_view cash, std::string_view type,
                                  std::string_view level, std::string_view season) {
    const AnalyticsBuild& build = Build();
    if (build.isDevelopmentBuild || build.isEditor) return;
    // Without a DataManager the day is reported as 0.
    const int daysPlayed = DataManager::HasInstance() ? DataManager::Ins()->gameData.daysPlayedAmount : 0;
    const Parameter parameters[] = {
        {"name", name},
        {"value", value},
        {"cash", cash},
        {"type", type},
        {"level", level},
        {"season", season},
        {"day", std::to_string(daysPlayed)},
        {"payment_method", PassBoughtWithCoins(name) ? "gold" : "pass_level"},
    };
    engine::AnalyticsService::Instance().LogEvent("masterpass", parameters);
}

}  // namespace glasspin
