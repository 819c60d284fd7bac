/*
 * Copies remote values into the game configuration by walking one table that pairs each remote key
 * with the field it fills. A copy looks its key up in the service, converts the text and writes
 * the field last, so a refused value leaves no half-changed field. In Apply, integers take their
 * bounds from RemoteConfigRanges by key, tables are checked there as whole records, and booleans
 * need only parse. The outcome travels back as text: empty means done, anything else is the reason
 * Apply logs.
 */
#include "game/core/services/remote_config_apply.hpp"

#include <functional>
#include <optional>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/platform/remote_config_service.hpp"
#include "engine/storage/json_record.hpp"
#include "game/core/services/remote_config_ranges.hpp"

namespace glasspin::RemoteConfigApply {
namespace {

// The text read into a new record, so fields the text lacks take the record's defaults.
template <class Record>
bool ReadJsonRecord(std::string_view key, Record& record) {
    // Held in a local because the text below may refer into it.
    const engine::RemoteConfigValue value = Value(key);
    const std::string& text = value.StringValue();
    if (text.empty()) return false;
    Record read{};
    if (!engine::FromJsonText(read, text)) return false;
    record = std::move(read);
    return true;
}

// Parses, then checks, then moves into `out`. A table with an empty "sets" list parses but comes
// back as "sets count 0 is outside 1 to 1000", with `out` unchanged.
template <class Record>
std::string ReadCheckedRecord(std::string_view key, Record& out) {
    Record read;
    if (!ReadJsonRecord(key, read)) return "it is no JSON object of the table";
    if (std::string why = RemoteConfigRanges::Check(read); !why.empty()) return why;
    out = std::move(read);
    return {};
}

}  // namespace

engine::RemoteConfigValue Value(std::string_view key) { return engine::RemoteConfigService::Instance().GetValue(key); }

// Applies no range, unlike the overload with bounds that Apply uses.
bool GetInt(std::string_view key, int& out) {
    const std::optional<std::int64_t> value = Value(key).LongValue();
    if (!value) return false;
    // The service's numbers are 64-bit; the fields keep the low 32 bits.
    out = static_cast<std::int32_t>(*value);
    return true;
}

// Both bounds are inclusive. For "Level_Duration" with 30 to 3600, the value 30 is stored, while
// 20 returns "20 is outside 30 to 3600".
std::string GetInt(std::string_view key, int& out, std::int64_t min, std::int64_t max) {
    const engine::RemoteConfigValue value = Value(key);
    const std::optional<std::int64_t> number = value.LongValue();
    if (!number) {
        return value.StringValue().empty() ? std::string("no value was delivered")
                                           : "\"" + value.StringValue() + "\" is no whole number";
    }
    // Checked before the cut to 32 bits, so 2^32 + 5 is not taken for 5.
    if (*number < min || *number > max)
        return std::to_string(*number) + " is outside " + std::to_string(min) + " to " + std::to_string(max);
    // Loses nothing as long as the caller's bounds themselves fit in an int.
    out = static_cast<int>(*number);
    return {};
}

bool GetBool(std::string_view key, bool& out) {
    const std::optional<bool> value = Value(key).BooleanValue();
    if (!value) return false;
    out = *value;
    return true;
}

std::string GetTable(std::string_view key, LCRewardContainer& out) { return ReadCheckedRecord(key, out); }
std::string GetTable(std::string_view key, WSLRewardContainer& out) { return ReadCheckedRecord(key, out); }
std::string GetTable(std::string_view key, SCConfig& out) { return ReadCheckedRecord(key, out); }

void Apply(GameConfig& config, bool keepScrewCollection) {
    engine::Log::Info("Apply remote config data");

    // Each copy gives the reason its value is refused, or the empty text when it was copied.
    using Copy = std::function<std::string(std::string_view key)>;
    // The lambda captures the configuration field itself by reference, so the copy stays valid
    // after this helper returns, for as long as `config` lives.
    const auto integer = [](int& field) {
        return Copy([&field](std::string_view key) {
            // A key without a row in the range table gets min 1 and max 0, which refuses every
            // number. A new integer entry below therefore needs a row there too.
            const RemoteConfigRanges::IntRange range = RemoteConfigRanges::ForIntKey(key);
            return GetInt(key, field, range.min, range.max);
        });
    };
    const auto boolean = [](bool& field) {
        return Copy([&field](std::string_view key) {
            return GetBool(key, field) ? std::string() : "\"" + Value(key).StringValue() + "\" is no boolean";
        });
    };
    // The field's type picks the GetTable overload, so a new kind of table needs its own GetTable
    // and Check.
    const auto table = [](auto& field) {
        return Copy([&field](std::string_view key) { return GetTable(key, field); });
    };
    struct Entry {
        std::string_view key;
        Copy copy;
    };
    // Building the list reads nothing; the lookups happen in the loop below. A kept screw
    // collection returns the empty text without a lookup, so it passes as copied and logs no
    // warning.
    const Entry entries[] = {
        {"Interstitial_Capping", integer(config.interstitialCapping)},
        {"Interstitial_EnableLevel", integer(config.interstitialEnableLevel)},
        {"Interstitial_LeaveCount", integer(config.interstitialLeaveCount)},
        {"Interstitial_LoseCount", integer(config.interstitialLoseCount)},
        {"Interstitial_RewardedCapping", integer(config.interstitialRewardedCapping)},
        {"Interstitial_WinCount", integer(config.interstitialWinCount)},
        {"Level_Duration", integer(config.levelDuration)},
        {"ShowAppOpenAd_OnSwitch", boolean(config.isShowAOAOnSwitch)},
        {"ShowAppOpenAd_OnOpen", integer(config.showAOAOnOpen)},
        {"LevelChest_Reward", table(config.lcReward)},
        {"WinStreak_EnableLevel", integer(config.wslEnableLevel)},
        {"WinStreak_Reward", table(config.wslReward)},
        {"WinStreak_Hours", integer(config.wslHours)},
        {"BackHome_EnableLevel", integer(config.backHomeEnableLevel)},
        {"Enable_Offer_AdsBooster", boolean(config.enableAdsBooster)},
        {"Level_Offer_AdsBooster", integer(config.levelAdsBooster)},
        {"Ads_Booster_Limit", integer(config.moreBoosterByAdsLimit)},
        {"Screw_Collection_Config",
         [&](std::string_view key) { return keepScrewCollection ? std::string() : GetTable(key, config.scConfig); }},
    };
    // A refused value keeps only its own field: one bad key never holds back the keys after it.
    for (const Entry& entry : entries) {
        if (std::string why = entry.copy(entry.key); !why.empty()) {
            engine::Log::Warning("Remote config: the value of \"" + std::string(entry.key) + "\" is refused (" + why +
                                 "); its field keeps its value");
        }
    }
}

}  // namespace glasspin::RemoteConfigApply
