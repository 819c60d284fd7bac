// The game's authored configuration: every table and setting we choose ourselves, in one place.
// Tuning rules kept here:
//   - hard levels (and so level chests) start at level 12, after the home scene opens at
//     level 11, so every chest is shown by the home start sequence;
//   - every threshold is reachable in normal play: reward tracks fit into a month, the
//     win-streak ladder into its 48-hour period, the screw collection into its week;
//   - the climb opens at level 15 with three entries a day and three one-shot steps.
#include "game/core/game_config.hpp"

namespace glasspin {
namespace {

std::vector<int> HardLevels() {
    // Up to level 115; past it every fifth level is hard by rule, so the list ends on 115.
    return {12, 17, 23, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 85, 90, 95, 100, 105, 110, 115};
}

LCRewardContainer LevelChests() {
    using T = LCRewardType;
    LCRewardContainer chests;
    chests.sets = {
        {{{T::Coin, 50}, {T::ExtraHole, 1}}},
        {{{T::Coin, 80}, {T::Hammer, 1}}},
        {{{T::Coin, 100}, {T::Life, 1800}, {T::Magnet, 1}}},  // Life: seconds of unlimited lives
        {{{T::Coin, 150}, {T::DoubleToolbox, 1}, {T::ExtraHole, 1}}},
    };
    return chests;
}

// Features in order with the level number that introduces each and the icon drawn for it.
// Each arrives alone in a gentle level of the main list, in the order the levels teach them;
// the bomb on level 12, its first level.
struct Feature {
    int level;
    const char* sprite;
};
constexpr Feature kFeatures[] = {
    {6, "feature_ice"}, {9, "feature_door"}, {12, "feature_bomb"},
    {15, "feature_chain"}, {19, "feature_key_lock"}, {24, "feature_rope"},
};

std::vector<DCRewardSetConfig> DailyChallengeTrack() {
    using T = DCRewardType;
    return {
        {3, {{T::Coin, 100}}},
        {7, {{T::Coin, 150}, {T::ExtraHole, 1}}},
        {14, {{T::Coin, 200}, {T::Hammer, 1}, {T::Magnet, 1}}},
        {21, {{T::Coin, 300}, {T::DoubleToolbox, 2}}},
        {28, {{T::Coin, 500}, {T::ExtraHole, 2}, {T::Hammer, 2}}},  // every month has 28 days
    };
}

std::vector<DailyBonusType> DailyCardKinds() {
    using T = DailyBonusType;
    return {T::Coin, T::ExtraHole, T::Coin, T::Hammer, T::Coin, T::DualBox, T::Magnet};
}

WSLRewardContainer WinStreakLadder() {
    using T = WSLRewardType;
    WSLRewardContainer ladder;
    // Keys ascending; the last one (10 wins) is the top of the ladder.
    ladder.rewardSetByWinAmount.Set(3, {1, {{T::Coin, 50}}});
    ladder.rewardSetByWinAmount.Set(5, {2, {{T::Coin, 100}, {T::ExtraHole, 1}}});
    ladder.rewardSetByWinAmount.Set(7, {3, {{T::Coin, 150}, {T::UnlimitedLife, 1800}, {T::Hammer, 1}}});
    ladder.rewardSetByWinAmount.Set(
        10, {4, {{T::Coin, 300}, {T::UnlimitedLife, 3600}, {T::Magnet, 1}, {T::DoubleToolbox, 1}}});
    return ladder;
}

SCConfig ScrewCollection() {
    using T = SCRewardType;
    SCConfig config;  // unlocks at level 25, as built in
    // Screws per milestone, each counted from the previous one: about 1160 in a week.
    config.RewardConfigs = {
        {50, T::Coin, 50},
        {80, T::ExtraHole, 1},
        {120, T::Hammer, 1},
        {160, T::UnlimitedLife, 1800},  // seconds
        {200, T::Magnet, 1},
        {250, T::Coin, 200},
        {300, T::DoubleToolbox, 1},
    };
    return config;
}

std::vector<MountainClimbRewardSet> ClimbChests() {
    using T = MountainClimbRewardType;
    return {
        {{{T::Coin, 300}, {T::Unlimited_Live, 60}, {T::Hammer, 1}}},  // rank 0; Unlimited_Live: minutes
        {{{T::Coin, 200}, {T::Magnet, 1}}},                            // rank 1
        {{{T::Coin, 100}, {T::ExtraHole, 1}}},                         // rank 2
    };
}

}  // namespace

GameConfig GameConfig::Authored() {
    GameConfig config;
    config.hardLevels = HardLevels();
    config.lcReward = LevelChests();
    for (const Feature& feature : kFeatures) {
        config.featureUnlockLevels.push_back(feature.level);
        config.featureSprites.emplace_back(feature.sprite);
    }
    config.dcRewards = DailyChallengeTrack();
    config.dbTypes = DailyCardKinds();
    config.wslReward = WinStreakLadder();
    config.scConfig = ScrewCollection();
    config.ClimbEvent_MaxJoin_Count = 3;
    config.Unlock_ClimbEvent_Level = 14;  // 0-based: level 15, reached from the home scene
    config.ClimbEvent_oneShot_levels = {3, 6, 9};
    config.MountainClimb_Reward = ClimbChests();
    return config;
}

}  // namespace glasspin
