/*
 * Answers level and reward questions from the configured tables without changing them. Callers
 * pass a 0-based level index while hardLevels and featureUnlockLevels hold 1-based numbers, so
 * lookups add one. Past the listed range hard levels follow arithmetic instead, and Wrap turns
 * growing counts into cycling table positions.
 */
#include "game/core/game_config.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/storage/json_record.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_data.hpp"

namespace glasspin {
namespace {

// Past this 0-based index the hard levels follow the every-fifth-level rule.
constexpr int kLastListedLevelIndex = 114;

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

int IndexOf(const std::vector<int>& list, int value) {
    auto it = std::find(list.begin(), list.end(), value);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// The mathematical modulo, so a negative chest number still lands inside the table.
int Wrap(long long n, int length) {
    long long r = n % length;
    return static_cast<int>(r < 0 ? r + length : r);
}

}  // namespace

bool GameConfig::IsHardLevel(int levelIndex) const {
    // Index 119 is level 120, so hard. Widening first keeps the + 1 from overflowing at the
    // largest int.
    if (levelIndex > kLastListedLevelIndex) return (static_cast<long long>(levelIndex) + 1) % 5 == 0;
    return Contains(hardLevels, levelIndex + 1);
}

LCRewardSetConfig GameConfig::GetLCRewardSet(int levelIndex) const {
    long long n = 0;
    if (levelIndex > kLastListedLevelIndex) {
        const long long past = static_cast<long long>(levelIndex) - kLastListedLevelIndex;
        // Numbering continues where the list stops: with 20 listed hard levels, index 119 gives 20
        // + 5 / 5 - 1 = 20, one after the last listed chest at 19.
        n = static_cast<long long>(hardLevels.size()) + past / 5 - 1;
    } else {
        n = IndexOf(hardLevels, levelIndex + 1);
        if (n < 0) {
            engine::Log::Error("Invalid level");
            n = 0;
        }
    }
    if (lcReward.sets.empty()) return {};
    return lcReward.sets[static_cast<std::size_t>(Wrap(n, lcReward.Length()))];
}

bool GameConfig::IsFeatureUnlockLevel(int levelIndex) const {
    int ignored = -1;
    return IsFeatureUnlockLevel(levelIndex, ignored);
}

bool GameConfig::IsFeatureUnlockLevel(int levelIndex, int& featureIndex) const {
    featureIndex = IndexOf(featureUnlockLevels, levelIndex + 1);
    return featureIndex >= 0;
}

int GameConfig::GetCurrentFeatureIndex(int levelIndex) const { return IndexOf(featureUnlockLevels, levelIndex + 1); }

int GameConfig::GetNextFeatureIndex(int levelIndex) const {
    for (std::size_t i = 0; i < featureUnlockLevels.size(); ++i) {
        // Takes the first larger number in list order, so it is the nearest one only if the list
        // ascends.
        if (featureUnlockLevels[i] > levelIndex + 1) return static_cast<int>(i);
    }
    return -1;
}

bool GameConfig::IsOneShotlevel(int levelIndex) const {
    return IsOneShotlevel(levelIndex, DataManager::Ins()->gameData);
}

bool GameConfig::IsOneShotlevel(int levelIndex, const GameData& data) const {
    if (!data.isInSession || levelIndex < Unlock_ClimbEvent_Level) return false;
    int position = data.userPosition;
    // Replays the results from userPosition: a win climbs one step, a loss on an ordinary step
    // stays put. From step 2 with win, loss, win and one-shot step 4, the walk ends on 4 and gives
    // true; one more loss there gives false.
    for (bool won : data.levelResults) {
        if (won) {
            ++position;
        } else if (Contains(ClimbEvent_oneShot_levels, position)) {
            return false;  // the player has already fallen
        }
    }
    return Contains(ClimbEvent_oneShot_levels, position);
}

DailyBonusType GameConfig::GetTodayBonusType(int daysPlayedAmount) const {
    if (dbTypes.empty()) return DailyBonusType::Coin;
    // Day 1 and anything below it take the first kind; with three kinds, day 5 gives 4 % 3 = 1,
    // the second.
    int i = daysPlayedAmount < 1 ? 0 : daysPlayedAmount - 1;
    return dbTypes[static_cast<std::size_t>(Wrap(i, static_cast<int>(dbTypes.size())))];
}

bool GameConfig::IsSCComplete(int rewardIndex) const {
    if (scConfig.RewardConfigs.empty()) return false;
    // With three milestones, index 2 is still open and 3 is complete.
    return rewardIndex > static_cast<int>(scConfig.RewardConfigs.size()) - 1;
}

void GameConfig::SCConfigToJson() const { engine::Log::Info(engine::ToJsonText(scConfig)); }

}  // namespace glasspin
