#include "game/core/services/remote_config_ranges.hpp"

#include <utility>

namespace glasspin::RemoteConfigRanges {
namespace {

constexpr IntRange kNone{1, 0};

// Level thresholds are compared with level numbers or indexes; a threshold past any level a
// player reaches switches its feature off, which stays possible.
constexpr IntRange kLevelNumber{1, 100'000};
constexpr IntRange kLevelIndex{0, 100'000};
constexpr IntRange kCappingSeconds{0, 3600};
// 0 switches that count off; a count is otherwise "every n-th".
constexpr IntRange kEveryNth{0, 100};

constexpr std::pair<std::string_view, IntRange> kIntKeys[] = {
    {"Interstitial_Capping", kCappingSeconds},
    {"Interstitial_EnableLevel", kLevelNumber},
    {"Interstitial_LeaveCount", kEveryNth},
    {"Interstitial_LoseCount", kEveryNth},
    {"Interstitial_RewardedCapping", kCappingSeconds},
    {"Interstitial_WinCount", kEveryNth},
    // Shorter than half a minute no level can be played; an hour is far past the longest one.
    {"Level_Duration", {30, 3600}},
    {"ShowAppOpenAd_OnOpen", {0, 100}},
    {"WinStreak_EnableLevel", kLevelNumber},
    {"WinStreak_Hours", {1, 24 * 30}},
    {"BackHome_EnableLevel", kLevelIndex},
    {"Level_Offer_AdsBooster", kLevelIndex},
    {"Ads_Booster_Limit", {0, 100}},
};

// Reward amounts: coins, boosters, and seconds of unlimited lives (up to a week).
constexpr IntRange kCoins{1, 100'000};
constexpr IntRange kBoosters{1, 100};
constexpr IntRange kUnlimitedSeconds{1, 7 * 24 * 3600};
constexpr IntRange kRewardsPerChest{1, 10};

std::string Outside(const std::string& where, std::int64_t value, IntRange range) {
    return where + " " + std::to_string(value) + " is outside " + std::to_string(range.min) + " to " +
           std::to_string(range.max);
}

// Empty when `value` is within `range`.
std::string Expect(const std::string& where, std::int64_t value, IntRange range) {
    return range.Contains(value) ? std::string() : Outside(where, value, range);
}

std::string At(const std::string& list, std::size_t i) { return list + "[" + std::to_string(i) + "]"; }

// The amount's range for a reward kind, or none for a kind outside the enumeration (None too).
IntRange AmountRange(LCRewardType type) {
    switch (type) {
        case LCRewardType::Coin: return kCoins;
        case LCRewardType::ExtraHole:
        case LCRewardType::Hammer:
        case LCRewardType::DoubleToolbox:
        case LCRewardType::Magnet: return kBoosters;
        case LCRewardType::Life: return kUnlimitedSeconds;
        case LCRewardType::None: break;
    }
    return kNone;
}

IntRange AmountRange(WSLRewardType type) {
    switch (type) {
        case WSLRewardType::Coin: return kCoins;
        case WSLRewardType::ExtraHole:
        case WSLRewardType::Hammer:
        case WSLRewardType::DoubleToolbox:
        case WSLRewardType::Magnet: return kBoosters;
        case WSLRewardType::UnlimitedLife: return kUnlimitedSeconds;
        case WSLRewardType::None: break;
    }
    return kNone;
}

IntRange AmountRange(SCRewardType type) {
    switch (type) {
        case SCRewardType::Coin: return kCoins;
        case SCRewardType::ExtraHole:
        case SCRewardType::Magnet:
        case SCRewardType::Hammer:
        case SCRewardType::DoubleToolbox: return kBoosters;
        case SCRewardType::UnlimitedLife: return kUnlimitedSeconds;
        case SCRewardType::None: break;
    }
    return kNone;
}

template <class Type>
std::string CheckReward(const std::string& where, Type type, std::int64_t amount) {
    const IntRange range = AmountRange(type);
    if (range.min > range.max) return where + ".type " + std::to_string(static_cast<int>(type)) + " is no reward kind";
    return Expect(where + ".amount", amount, range);
}

template <class Rewards>
std::string CheckRewards(const std::string& where, const Rewards& rewards) {
    if (std::string why = Expect(where + " count", static_cast<std::int64_t>(rewards.size()), kRewardsPerChest);
        !why.empty())
        return why;
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        if (std::string why = CheckReward(At(where, i), rewards[i].type, rewards[i].amount); !why.empty()) return why;
    }
    return {};
}

}  // namespace

IntRange ForIntKey(std::string_view key) {
    for (const auto& [name, range] : kIntKeys)
        if (name == key) return range;
    return kNone;
}

std::string Check(const LCRewardContainer& chests) {
    // The chest rule takes the chest number modulo the number of sets, so at least one is needed.
    if (std::string why = Expect("sets count", static_cast<std::int64_t>(chests.sets.size()), {1, 1000});
        !why.empty())
        return why;
    for (std::size_t i = 0; i < chests.sets.size(); ++i) {
        if (std::string why = CheckRewards(At("sets", i) + ".rewards", chests.sets[i].rewards); !why.empty())
            return why;
    }
    return {};
}

std::string Check(const WSLRewardContainer& ladder) {
    // An empty ladder counts every period as completed at once.
    if (std::string why = Expect("steps count", static_cast<std::int64_t>(ladder.rewardSetByWinAmount.Count()), {1, 100});
        !why.empty())
        return why;
    std::int64_t previous = 0;
    for (const auto& [wins, chest] : ladder.rewardSetByWinAmount) {
        const std::string where = "step " + std::to_string(wins);
        if (std::string why = Expect(where + " wins", wins, {1, 1000}); !why.empty()) return why;
        // The last key is the ladder's length, so the steps must rise.
        if (wins <= previous) return where + " does not come after step " + std::to_string(previous);
        previous = wins;
        if (std::string why = Expect(where + " tier", chest.tier, {0, 100}); !why.empty()) return why;
        if (std::string why = CheckRewards(where + " rewards", chest.rewards); !why.empty()) return why;
        // The chest is paid through one slot per kind, and a credited kind leaves what is owed.
        for (std::size_t i = 0; i < chest.rewards.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (chest.rewards[i].type == chest.rewards[j].type)
                    return where + " rewards repeat type " + std::to_string(static_cast<int>(chest.rewards[i].type));
    }
    return {};
}

std::string Check(const SCConfig& collection) {
    if (std::string why = Expect("EnableLevel", collection.EnableLevel, kLevelNumber); !why.empty()) return why;
    if (std::string why = Expect("DurationDays", collection.DurationDays, {1, 60}); !why.empty()) return why;
    // Without milestones the collection could never be completed.
    const auto& milestones = collection.RewardConfigs;
    if (std::string why = Expect("RewardConfigs count", static_cast<std::int64_t>(milestones.size()), {1, 100});
        !why.empty())
        return why;
    for (std::size_t i = 0; i < milestones.size(); ++i) {
        const std::string where = At("RewardConfigs", i);
        if (std::string why = Expect(where + ".ScrewCount", milestones[i].ScrewCount, {1, 100'000}); !why.empty())
            return why;
        const IntRange range = AmountRange(milestones[i].RewardType);
        if (range.min > range.max)
            return where + ".RewardType " + std::to_string(static_cast<int>(milestones[i].RewardType)) +
                   " is no reward kind";
        if (std::string why = Expect(where + ".RewardAmount", milestones[i].RewardAmount, range); !why.empty())
            return why;
    }
    return {};
}

}  // namespace glasspin::RemoteConfigRanges
