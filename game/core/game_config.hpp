#pragma once
// Every tunable of the game with its built-in default, the authored tables and the level rules.
// A default-made record holds the built-in defaults with empty tables; `Authored()` is the
// record the game runs on (the tables live in authored_game_config.cpp). Remote configuration
// overwrites some fields once after start-up; nothing else writes the record.
#include <string>
#include <vector>

#include "game/core/reward_configs.hpp"

namespace glasspin {

struct GameData;

class GameConfig {
public:
    // The built-in defaults together with the game's authored tables.
    static GameConfig Authored();

    int winCoinRewardAmount = 10;
    int reviveCoinPrice = 250;
    int refillLifePrice = 250;
    int levelDuration = 180;      // seconds
    int backHomeEnableLevel = 10;  // 0-based level index from which the home scene is used
    int lifeAmountMax = 5;
    int lifeRegenSeconds = 1800;
    int extraHoleUnlockLevel = 2;
    int magnetUnlockLevel = 4;
    int dualBoxUnlockLevel = 8;
    int breakGlassUnlockLevel = 6;
    int freezeTimeUnlockLevel = 8;
    int extraHoleCoinPrice = 225;
    int breakGlassCoinPrice = 345;
    int dualBoxCoinPrice = 285;
    int magnetPrice = 285;
    int freezeTimeCoinPrice = 405;
    int freezeDuration = 10;  // seconds
    int dcEnableLevel = 8;
    int dcReviveCoinPrice = 100;
    int dcReviveDuration = 60;    // seconds
    int dcAutoMoveDuration = 20;  // seconds
    std::vector<DCRewardSetConfig> dcRewards;  // ascending winAmount
    std::vector<DailyBonusType> dbTypes{DailyBonusType::Coin};
    DailyBonus2Config dbConfig;
    SCConfig scConfig;
    LCRewardContainer lcReward;
    int wslEnableLevel = 40;  // 1-based
    int wslHours = 48;
    WSLRewardContainer wslReward;
    std::vector<int> featureUnlockLevels;  // 1-based level numbers, in feature order
    std::vector<std::string> featureSprites;  // the icon drawn for each feature, same order
    std::vector<int> hardLevels;           // 1-based level numbers up to level 115
    int moreBoosterByAdsLimit = 0;
    bool enableAdsBooster = false;
    int levelAdsBooster = 0;
    int ClimbEvent_MaxJoin_Count = 0;
    int Unlock_ClimbEvent_Level = 0;  // compared with the 0-based level index
    std::vector<int> ClimbEvent_oneShot_levels;  // climb steps 0 to 9 on which a loss is a fall
    std::vector<MountainClimbRewardSet> MountainClimb_Reward;  // one set per rank 0 to 2
    int ClimbEvent_SessionDuration = 0;  // kept for the climb's settings; nothing reads it
    int interstitialEnableLevel = 11;  // 1-based
    int interstitialCapping = 120;     // seconds
    int interstitialRewardedCapping = 40;  // seconds
    int interstitialWinCount = 2;
    int interstitialLoseCount = 2;
    int interstitialLeaveCount = 2;
    bool isShowAOAOnSwitch = true;
    int showAOAOnOpen = 3;

    // ---- level rules (levelIndex is 0-based; the level number is levelIndex + 1) ----

    // Past level 115 every fifth level is hard (120, 125, ...); up to it the list decides.
    bool IsHardLevel(int levelIndex) const;
    // Every hard level carries a level chest.
    bool IsLevelChest(int levelIndex) const { return IsHardLevel(levelIndex); }
    // The chest sets repeat in a cycle. With no sets configured the chest is empty.
    LCRewardSetConfig GetLCRewardSet(int levelIndex) const;
    bool IsFeatureUnlockLevel(int levelIndex) const;
    bool IsFeatureUnlockLevel(int levelIndex, int& featureIndex) const;
    // The position of the first feature unlocked at this level, else -1.
    int GetCurrentFeatureIndex(int levelIndex) const;
    // The position of the first feature still to come after this level, else -1.
    int GetNextFeatureIndex(int levelIndex) const;
    // Whether the climb step this level is played on is one where a loss makes the player fall.
    bool IsOneShotlevel(int levelIndex) const;
    bool IsOneShotlevel(int levelIndex, const GameData& data) const;
    bool IsInterstitialEnabled(int levelIndex) const { return levelIndex + 1 >= interstitialEnableLevel; }
    bool CanBackHome(int levelIndex) const { return levelIndex >= backHomeEnableLevel; }
    // The kinds cycle day by day; with no kinds configured the day's kind is Coin.
    DailyBonusType GetTodayBonusType(int daysPlayedAmount) const;
    // Every screw-collection milestone has been given. Never true without milestones.
    bool IsSCComplete(int rewardIndex) const;
    // Writes the JSON form of scConfig to the log.
    void SCConfigToJson() const;
};

}  // namespace glasspin
