#pragma once
// The one sender of analytics events and user properties, and the owner of the remote
// configuration: it starts the analytics service, fetches and activates the remote values once
// per run and copies them into the game configuration.
//
//     AnalyticsManager::Ins()->level_start(levelIndex, gameData->daysPlayedAmount);
//     AnalyticsManager::Ins()->SetUserProperty(UserProperty::level, levelIndex + 1);
//
// Nothing leaves the device before the service's dependency check has succeeded: events sent
// earlier are lost. User properties set earlier are kept, the latest value per property, and go
// out once the service is ready.
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/analytics_parameter.hpp"
#include "engine/platform/analytics_service.hpp"
#include "engine/platform/remote_config_service.hpp"
#include "game/core/reward_configs.hpp"
#include "game/core/services/impression_data.hpp"
#include "game/core/singleton.hpp"

namespace glasspin {

// The enumerator's name is the property name the service receives.
enum class UserProperty : int {
    level = 0,
    day_played = 1,
    watch_ads_reward = 2,
    watch_ads_inter = 3,
};

// "level", "day_played", ...; the empty text for a value outside the enumeration.
std::string_view UserPropertyName(UserProperty property);

// How this program was built. Our own builds count as release builds outside the editor, so
// events reach the service in normal play; tests switch these to check the other builds.
struct AnalyticsBuild {
    bool isDevelopmentBuild = false;
    bool isEditor = false;
};

class AnalyticsManager : public Singleton<AnalyticsManager> {
public:
    using Parameter = engine::AnalyticsParameter;

    // Set once fetched remote values have been activated, just before they are copied into the
    // configuration. The battle pass polls it before it reads its own remote keys.
    bool is_remote_config_success = false;

    static AnalyticsBuild& Build();

    // Starts the analytics service and, once it is ready, the one remote-configuration fetch of
    // the run. Later calls do nothing.
    void Initialize();
    bool IsReady() const { return ready.load(); }

    // A console line, then the event when sending is allowed.
    void LogEvent(std::string_view name, std::span<const Parameter> parameters);
    void LogEvent(std::string_view name, std::initializer_list<Parameter> parameters) {
        LogEvent(name, std::span<const Parameter>(parameters.begin(), parameters.size()));
    }
    // The bare event, without a console line.
    void LogEvent(std::string_view name);

    void SetUserProperty(UserProperty property, int value);
    void SetUserProperty(std::string_view property, std::string_view value);

    // ---- senders, one per event; levelIndex is 0-based and goes out as the level number ----
    void level_start(int levelIndex, int day);
    void level_complete(int levelIndex, int duration);
    void level_fail(int levelIndex, std::string_view lose_type);
    void coins_earn(std::string_view source, int value, int levelIndex);
    void coins_spend(std::string_view place, int value, std::string_view item_name);
    void booster_earn(std::string_view source, std::string_view booster, int levelIndex, int value);
    void booster_spend(std::string_view booster, int levelIndex);
    void ads_reward_offer(std::string_view placement, std::string_view button_name);
    void ads_reward_click(std::string_view placement, std::string_view button_name);
    void ads_reward_show(std::string_view placement, std::string_view button_name);
    void ads_reward_fail(std::string_view placement, std::string_view button_name, std::string_view errormsg);
    void ads_reward_complete(std::string_view place, int levelIndex);
    void ad_inter_load(std::string_view placement);
    void ad_inter_show(std::string_view placement, int levelIndex);
    void ad_inter_fail(std::string_view placement);
    void ad_inter_click(std::string_view placement);
    void ad_inter_complete(std::string_view placement);
    // "ad_impression" and then "ad_impression_vorn", with the same parameters.
    void LogAdRevenuePaid(ImpressionData data);
    // level_date is the day of the month.
    void daily_challenge_start(int level_date);
    void daily_challenge_complete(int level_date, int duration, int retry, int season);
    void daily_challenge_fail(int level_date);
    // Goes straight to the service: it does not wait for the dependency check and writes no
    // console line. "payment_method" comes from the tier ids bought with coins.
    void masterpass(std::string_view name, int value, std::string_view cash, std::string_view type,
                    std::string_view level, std::string_view season);

    // ---- remote values, each read from the activated configuration ----
    // False, `out` untouched, when the key's text cannot be read as its type; the tables also
    // when a number in them is outside its range (remote_config_ranges.hpp).
    static bool GetInt(std::string_view key, int& out);
    static bool GetBool(std::string_view key, bool& out);
    static bool GetLCReward(std::string_view key, LCRewardContainer& out);
    static bool GetWSLReward(std::string_view key, WSLRewardContainer& out);
    static bool GetSCConfig(std::string_view key, SCConfig& out);
    // The integer of `key` when it lies within min to max (checked on the whole 64-bit number);
    // otherwise `out` is untouched and the reason is returned.
    static std::string GetInt(std::string_view key, int& out, std::int64_t min, std::int64_t max);

private:
    bool CanSend() const;
    void OnDependenciesChecked(engine::DependencyStatus status);
    void SendPendingUserProperties();
    void FetchDataAsync();
    void FetchComplete(const engine::TaskResult& task);
    void OnActivated(const engine::TaskResult& task);
    void ApplyRemoteConfigData();

    // Atomic, so a check that completes on a worker thread can never be half seen. The
    // platform hands the check's continuation to the main thread, where the rest of this
    // state lives.
    std::atomic<bool> ready{false};
    bool initializeStarted = false;
    bool fetchStarted = false;
    // Set before the service was ready: property name and latest value, in first-set order.
    std::vector<std::pair<std::string, std::string>> pendingUserProperties;
};

}  // namespace glasspin
