#pragma once
// Reward kinds and the plain reward-table records that `GameConfig` holds for the level chest,
// the daily challenge, the daily bonuses, the win-streak ladder, the screw collection and the
// climb. Field names are the JSON keys remote configuration uses, so these records read the
// remote texts as they stand.
#include <cstddef>
#include <string>
#include <vector>

#include "game/core/serialized_dictionary.hpp"

namespace glasspin {

enum class LCRewardType : int {
    None = -1,
    Coin = 0,
    ExtraHole = 1,
    Hammer = 2,
    DoubleToolbox = 3,
    Life = 4,
    Magnet = 5,
};
enum class DCRewardType : int { None = -1, Coin = 0, ExtraHole = 1, Hammer = 2, DoubleToolbox = 3, Magnet = 4 };
enum class WSLRewardType : int {
    None = -1,
    Coin = 0,
    UnlimitedLife = 1,
    ExtraHole = 2,
    Hammer = 3,
    DoubleToolbox = 4,
    Magnet = 5,
};
enum class SCRewardType : int {
    None = -1,
    Coin = 0,
    UnlimitedLife = 1,
    ExtraHole = 2,
    Magnet = 3,
    Hammer = 4,
    DoubleToolbox = 5,
};
enum class MountainClimbRewardType : int {
    None = -1,
    Coin = 0,
    ExtraHole = 1,
    DualBox = 2,
    Hammer = 3,
    Magnet = 4,
    Unlimited_Live = 5,
};
enum class DailyBonusType : int { None = -1, Coin = 0, ExtraHole = 1, DualBox = 2, Hammer = 3, Magnet = 4 };

// ---- level chest ----

struct LCRewardConfig {
    LCRewardType type = LCRewardType::None;
    int amount = 0;  // Life: seconds of unlimited lives

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("amount", amount);
    }
};

struct LCRewardSetConfig {
    std::vector<LCRewardConfig> rewards;

    int Length() const { return static_cast<int>(rewards.size()); }
    const LCRewardConfig& operator[](int i) const { return rewards.at(static_cast<std::size_t>(i)); }

    template <class V>
    void Fields(V& v) {
        v("rewards", rewards);
    }
};

struct LCRewardContainer {
    std::vector<LCRewardSetConfig> sets;

    int Length() const { return static_cast<int>(sets.size()); }
    const LCRewardSetConfig& operator[](int i) const { return sets.at(static_cast<std::size_t>(i)); }

    template <class V>
    void Fields(V& v) {
        v("sets", sets);
    }
};

// ---- win-streak ladder ----

struct WSLRewardConfig {
    WSLRewardType type = WSLRewardType::None;
    int amount = 0;  // UnlimitedLife: seconds

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("amount", amount);
    }
};

struct WSLRewardSetConfig {
    int tier = 0;
    std::vector<WSLRewardConfig> rewards;

    int Length() const { return static_cast<int>(rewards.size()); }
    const WSLRewardConfig& operator[](int i) const { return rewards.at(static_cast<std::size_t>(i)); }

    template <class V>
    void Fields(V& v) {
        v("tier", tier);
        v("rewards", rewards);
    }
};

// Number of wins -> the chest at that step; keys are written in ascending order.
using WSLRewardSetByWinAmount = SerializedDictionary<int, WSLRewardSetConfig>;

struct WSLRewardContainer {
    WSLRewardSetByWinAmount rewardSetByWinAmount;

    // The ladder's length: the last key in stored order, 0 for an empty table.
    int StepAmount() const {
        int last = 0;
        for (const auto& entry : rewardSetByWinAmount) last = entry.first;
        return last;
    }
    // The chest at `winAmount` wins, or none when that step carries no chest.
    const WSLRewardSetConfig* operator[](int winAmount) const { return rewardSetByWinAmount.Find(winAmount); }

    template <class V>
    void Fields(V& v) {
        v("rewardSetByWinAmount", rewardSetByWinAmount);
    }
};

// ---- screw collection ----

struct SCRewardConfig {
    int ScrewCount = 0;  // screws that fill this milestone, counted from the previous one
    SCRewardType RewardType = SCRewardType::None;
    int RewardAmount = 0;  // coins, boosters, or seconds of unlimited lives

    template <class V>
    void Fields(V& v) {
        v("ScrewCount", ScrewCount);
        v("RewardType", RewardType);
        v("RewardAmount", RewardAmount);
    }
};

struct SCConfig {
    int EnableLevel = 25;  // 1-based
    int DurationDays = 15;
    std::vector<SCRewardConfig> RewardConfigs;  // empty: no milestones configured

    bool IsEnabled(int currentLevelIndex) const { return currentLevelIndex >= EnableLevel - 1; }

    template <class V>
    void Fields(V& v) {
        v("EnableLevel", EnableLevel);
        v("DurationDays", DurationDays);
        v("RewardConfigs", RewardConfigs);
    }
};

// ---- daily challenge ----

struct DCRewardConfig {
    DCRewardType type = DCRewardType::None;
    int amount = 0;

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("amount", amount);
    }
};

struct DCRewardSetConfig {
    int winAmount = 0;  // days won this month needed to reach the set
    std::vector<DCRewardConfig> rewards;

    int Length() const { return static_cast<int>(rewards.size()); }
    const DCRewardConfig& operator[](int i) const { return rewards.at(static_cast<std::size_t>(i)); }

    template <class V>
    void Fields(V& v) {
        v("winAmount", winAmount);
        v("rewards", rewards);
    }
};

// ---- daily bonus ----

struct DailyBonus2Config {
    int EnableLevel = 6;
    int FreeCount = 5;
    int FreeCooldownSeconds = 3600;
    std::vector<int> RewardAmounts{50, 150, 200, 900, 250};

    template <class V>
    void Fields(V& v) {
        v("EnableLevel", EnableLevel);
        v("FreeCount", FreeCount);
        v("FreeCooldownSeconds", FreeCooldownSeconds);
        v("RewardAmounts", RewardAmounts);
    }
};

// ---- climb ----

struct MountainClimbReward {
    MountainClimbRewardType type = MountainClimbRewardType::None;
    int amount = 0;  // Unlimited_Live: minutes

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("amount", amount);
    }
};

struct MountainClimbRewardSet {
    std::vector<MountainClimbReward> listReward;

    template <class V>
    void Fields(V& v) {
        v("listReward", listReward);
    }
};

}  // namespace glasspin
