/*
 * Tests the rules GameConfig derives from its tables, the JSON forms of the reward records, and
 * the tables the game ships with. Most tests build a small config by hand and ask about level
 * indexes, which count from zero while the tables hold level numbers counting from one, so
 * levelIndex 11 is level 12. Chest sets are made recognisable by their coin amount, which lets a
 * test read back the set that was picked. The last test loads GameConfig::Authored and checks that
 * its tables agree with each other and with the rules tested above.
 */
#include "game/core/game_config.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/storage/json_record.hpp"
#include "game/core/game_data.hpp"
#include "tests/game/core/captured_log.hpp"

namespace glasspin {
namespace {

using engine::LogLevel;
using testing::CapturedLog;

// A chest set told apart by its coin amount.
LCRewardSetConfig ChestWorth(int coins) { return {{{LCRewardType::Coin, coins}}}; }

// Set i pays i coins, so ChestNumber turns a returned set back into its position in the list.
GameConfig WithChestSets(int count) {
    GameConfig config;
    for (int i = 0; i < count; ++i) config.lcReward.sets.push_back(ChestWorth(i));
    return config;
}

// An empty set gives -1, which keeps it apart from set 0 with its amount of 0.
int ChestNumber(const LCRewardSetConfig& set) { return set.rewards.empty() ? -1 : set.rewards[0].amount; }

// ---- hard levels and level chests ----

TEST(GameConfigTest, HardLevelsFollowTheListUpTo115AndEveryFifthLevelAfter) {
    GameConfig config;
    // Index 114 is level 115, the last one the list decides. From there multiples of five count:
    // index 119 is level 120 and hard, index 118 is level 119 and not.
    config.hardLevels = {12, 30, 115};
    struct Case {
        int levelIndex;
        bool hard;
    } cases[] = {{11, true}, {12, false}, {29, true}, {114, true}, {115, false}, {118, false},
                 {119, true}, {120, false}, {124, true}, {0, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(config.IsHardLevel(c.levelIndex), c.hard) << "levelIndex " << c.levelIndex;
        // Hard levels and chest levels are the same levels, so both questions share one expected
        // answer.
        EXPECT_EQ(config.IsLevelChest(c.levelIndex), c.hard) << "levelIndex " << c.levelIndex;
    }
    config.hardLevels = {12, 30};  // level 115 is decided by the list
    EXPECT_FALSE(config.IsHardLevel(114));
    config.hardLevels = {120, 125};  // the list has no say past 115
    EXPECT_FALSE(config.IsHardLevel(120));
    // Level 120 is hard through the rule of five, not through its place in the list.
    EXPECT_TRUE(config.IsHardLevel(119));
}

TEST(GameConfigTest, ChestSetsContinueAfterTheListAndRepeatInACycle) {
    GameConfig config = WithChestSets(12);
    // A listed level takes the set at its list position: level 30 is fourth, so set 3. Later
    // chests count on from the ten listed ones: level 120 gets number 10, level 125 gets 11 and
    // level 130 gets 12.
    config.hardLevels = {12, 17, 23, 30, 40, 50, 60, 80, 100, 115};  // ten listed

    EXPECT_EQ(ChestNumber(config.GetLCRewardSet(11)), 0);
    EXPECT_EQ(ChestNumber(config.GetLCRewardSet(29)), 3);
    EXPECT_EQ(ChestNumber(config.GetLCRewardSet(114)), 9);
    EXPECT_EQ(ChestNumber(config.GetLCRewardSet(119)), 10);
    EXPECT_EQ(ChestNumber(config.GetLCRewardSet(124)), 11);
    EXPECT_EQ(ChestNumber(config.GetLCRewardSet(129)), 0);  // 12 mod 12

    // With fewer sets than listed levels the chest number still counts on from the ten listed
    // levels, and is reduced to the four sets only afterwards.
    GameConfig fewer = WithChestSets(4);
    fewer.hardLevels = config.hardLevels;
    EXPECT_EQ(ChestNumber(fewer.GetLCRewardSet(119)), 2);  // 10 mod 4
    EXPECT_EQ(ChestNumber(fewer.GetLCRewardSet(124)), 3);  // 11 mod 4
}

TEST(GameConfigTest, AnUnlistedLevelGetsTheFirstChestAndAnError) {
    GameConfig config = WithChestSets(3);
    config.hardLevels = {12, 17};
    CapturedLog log;
    // Level 41 is below 115 and not in the list, so it has no chest number; the caller still gets
    // a usable set.
    EXPECT_EQ(ChestNumber(config.GetLCRewardSet(40)), 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "Invalid level"), 1);
}

TEST(GameConfigTest, NoChestSetsGiveAnEmptyChest) {
    GameConfig config;
    config.hardLevels = {12};
    // Covers a listed level, a rule-of-five level and level 501, which is no chest level. Without
    // sets there is nothing to index or to divide by, so an empty chest has to come back first.
    for (int levelIndex : {11, 119, 500}) EXPECT_EQ(config.GetLCRewardSet(levelIndex).Length(), 0);
    config.hardLevels.clear();  // 115 on: a chest number of -1 before any list entry
    config.lcReward.sets = {ChestWorth(0), ChestWorth(1), ChestWorth(2)};
    // In C++ -1 % 3 is -1, so a plain remainder would index before the first set; the wrap has to
    // bring it to 2.
    EXPECT_EQ(ChestNumber(config.GetLCRewardSet(115)), 2);  // -1 wraps to the last set
}

// ---- features ----

TEST(GameConfigTest, FeatureLevelsAreFoundByLevelNumber) {
    GameConfig config;
    // "next" means strictly later: at index 5, level 6 is the current feature and 12 is the next
    // one. Past the last entry both are -1.
    config.featureUnlockLevels = {6, 12, 18};
    struct Case {
        int levelIndex;
        bool unlock;
        int current;
        int next;
    } cases[] = {{0, false, -1, 0}, {5, true, 0, 1}, {6, false, -1, 1}, {11, true, 1, 2}, {17, true, 2, -1},
                 {40, false, -1, -1}};
    for (const Case& c : cases) {
        // 99 matches no expected value, so the check below also proves that the index is written
        // when the answer is false.
        int index = 99;
        EXPECT_EQ(config.IsFeatureUnlockLevel(c.levelIndex), c.unlock) << c.levelIndex;
        EXPECT_EQ(config.IsFeatureUnlockLevel(c.levelIndex, index), c.unlock) << c.levelIndex;
        EXPECT_EQ(index, c.current) << c.levelIndex;
        EXPECT_EQ(config.GetCurrentFeatureIndex(c.levelIndex), c.current) << c.levelIndex;
        EXPECT_EQ(config.GetNextFeatureIndex(c.levelIndex), c.next) << c.levelIndex;
    }
}

// ---- climb one-shot levels ----

TEST(GameConfigTest, OneShotLevelsReplayThePendingResults) {
    GameConfig config;
    config.Unlock_ClimbEvent_Level = 14;
    GameData data;
    data.isInSession = true;
    data.userPosition = 4;

    config.ClimbEvent_oneShot_levels = {6};
    // Results not yet applied to userPosition are played forward from it: 4 plus two wins is step
    // 6.
    data.levelResults = {true, true};
    EXPECT_TRUE(config.IsOneShotlevel(20, data));

    config.ClimbEvent_oneShot_levels = {5};
    // From step 4 the first win reaches 5, the loss throws the player down, and the closing win
    // does not end on 5.
    data.levelResults = {true, false, true};  // the loss on step 5 was a fall
    EXPECT_FALSE(config.IsOneShotlevel(20, data));

    data.levelResults = {false, true};  // a loss on step 4 is no fall: the player reaches 5
    EXPECT_TRUE(config.IsOneShotlevel(20, data));
    EXPECT_FALSE(config.IsOneShotlevel(13, data));  // below the climb's level
    // The results and levels are those that just passed, so the session flag alone turns the
    // answer to false.
    data.isInSession = false;
    EXPECT_FALSE(config.IsOneShotlevel(20, data));
}

// ---- simple level gates ----

TEST(GameConfigTest, HomeAndInterstitialGates) {
    GameConfig config;
    // CanBackHome compares its argument directly with backHomeEnableLevel, 10 by default, without
    // adding one first.
    EXPECT_FALSE(config.CanBackHome(9));
    EXPECT_TRUE(config.CanBackHome(10));
    EXPECT_FALSE(config.IsInterstitialEnabled(9));  // level 10
    EXPECT_TRUE(config.IsInterstitialEnabled(10));  // level 11
}

// ---- daily card kind ----

TEST(GameConfigTest, TodaysBonusKindCyclesByDay) {
    GameConfig config;
    // Days count from one, so the kind is at (day - 1) mod 3: day 3 gives position 2, Magnet, and
    // day 4 starts over. Days below 1 get the first kind.
    config.dbTypes = {DailyBonusType::Coin, DailyBonusType::Hammer, DailyBonusType::Magnet};
    EXPECT_EQ(config.GetTodayBonusType(-3), DailyBonusType::Coin);
    EXPECT_EQ(config.GetTodayBonusType(0), DailyBonusType::Coin);
    EXPECT_EQ(config.GetTodayBonusType(1), DailyBonusType::Coin);
    EXPECT_EQ(config.GetTodayBonusType(2), DailyBonusType::Hammer);
    EXPECT_EQ(config.GetTodayBonusType(3), DailyBonusType::Magnet);
    EXPECT_EQ(config.GetTodayBonusType(4), DailyBonusType::Coin);

    config.dbTypes = {DailyBonusType::ExtraHole};
    EXPECT_EQ(config.GetTodayBonusType(57), DailyBonusType::ExtraHole);
    // An empty list has no length to divide by, so Coin stands in for it.
    config.dbTypes.clear();
    EXPECT_EQ(config.GetTodayBonusType(57), DailyBonusType::Coin);
    EXPECT_EQ(GameConfig().dbTypes, std::vector<DailyBonusType>{DailyBonusType::Coin});
}

// ---- screw collection ----

TEST(GameConfigTest, ScrewCollectionIsCompleteOnlyPastItsLastMilestone) {
    GameConfig config;
    // An empty milestone list must not count as finished, even though these indexes are at or past
    // its end.
    for (int index : {0, 1, 5}) EXPECT_FALSE(config.IsSCComplete(index)) << "no milestones, index " << index;
    config.scConfig.RewardConfigs = {
        {10, SCRewardType::Coin, 5}, {20, SCRewardType::Magnet, 1}, {30, SCRewardType::Hammer, 1}};
    EXPECT_FALSE(config.IsSCComplete(2));
    // The index names the milestone being filled. 2 is the last of three and still open; 3 means
    // that one is done too.
    EXPECT_TRUE(config.IsSCComplete(3));
    EXPECT_FALSE(config.scConfig.IsEnabled(23));
    EXPECT_TRUE(config.scConfig.IsEnabled(24));  // level 25
}

// ---- the remote JSON forms ----

TEST(GameConfigTest, RemoteRecordsReadTheirJsonForms) {
    LCRewardContainer chests;
    // Reward kinds travel as numbers and each record has its own enum, so reordering an enum
    // changes what existing JSON means.
    ASSERT_TRUE(engine::FromJsonText(chests, R"({"sets": [
        {"rewards": [{"type": 0, "amount": 40}, {"type": 4, "amount": 900}]},
        {"rewards": [{"type": 5, "amount": 1}]}]})"));
    ASSERT_EQ(chests.Length(), 2);
    EXPECT_EQ(chests[0][1].type, LCRewardType::Life);
    EXPECT_EQ(chests[0][1].amount, 900);
    EXPECT_EQ(chests[1][0].type, LCRewardType::Magnet);

    WSLRewardContainer ladder;
    // The map is sent as two parallel arrays: key 3 belongs to tier 1 and key 8 to tier 2.
    ASSERT_TRUE(engine::FromJsonText(ladder, R"({"rewardSetByWinAmount": {"keys": [3, 8],
        "values": [{"tier": 1, "rewards": [{"type": 0, "amount": 50}]},
                   {"tier": 2, "rewards": [{"type": 1, "amount": 3600}, {"type": 5, "amount": 1}]}]}})"));
    // The step amount is the top win count, 8, and not the number of steps, which is 2.
    EXPECT_EQ(ladder.StepAmount(), 8);
    ASSERT_NE(ladder[8], nullptr);
    EXPECT_EQ(ladder[8]->tier, 2);
    EXPECT_EQ((*ladder[8])[0].type, WSLRewardType::UnlimitedLife);
    // A win count between two steps gives a null pointer, not the nearest lower step, so callers
    // have to check before using it.
    EXPECT_EQ(ladder[5], nullptr);

    SCConfig collection;
    ASSERT_TRUE(engine::FromJsonText(collection, R"({"EnableLevel": 30, "DurationDays": 7,
        "RewardConfigs": [{"ScrewCount": 40, "RewardType": 2, "RewardAmount": 1}]})"));
    EXPECT_EQ(collection.EnableLevel, 30);
    EXPECT_EQ(collection.DurationDays, 7);
    ASSERT_EQ(collection.RewardConfigs.size(), 1u);
    EXPECT_EQ(collection.RewardConfigs[0].RewardType, SCRewardType::ExtraHole);
}

TEST(GameConfigTest, ScrewCollectionSettingsAreWrittenToTheLog) {
    GameConfig config;
    config.scConfig.RewardConfigs = {{40, SCRewardType::Coin, 25}};
    CapturedLog log;
    config.SCConfigToJson();
    // The two raw strings join into one. EnableLevel and DurationDays are not set above, so this
    // also pins their defaults, along with the field order and the lack of spaces.
    const std::string expected = R"({"EnableLevel":25,"DurationDays":15,)"
                                 R"("RewardConfigs":[{"ScrewCount":40,"RewardType":0,"RewardAmount":25}]})";
    EXPECT_EQ(log.Count(LogLevel::Info, expected), 1);
}

// ---- the authored configuration ----

TEST(AuthoredConfigTest, EveryFeatureOfTheTablesCanBeReached) {
    const GameConfig config = GameConfig::Authored();

    // Built-in tunables stay as they are.
    EXPECT_EQ(config.backHomeEnableLevel, 10);
    EXPECT_EQ(config.lifeRegenSeconds, 1800);

    // Level chests open at home, so every chest level is won into the home scene.
    ASSERT_FALSE(config.hardLevels.empty());
    EXPECT_TRUE(std::is_sorted(config.hardLevels.begin(), config.hardLevels.end()));
    // The list stops deciding after 115, so a later entry would be ignored and would still shift
    // the numbers of the chests that follow.
    EXPECT_EQ(config.hardLevels.back(), 115);
    // The level number goes in unchanged; it equals the levelIndex of the level after the chest
    // level.
    for (int level : config.hardLevels) EXPECT_TRUE(config.CanBackHome(level)) << "chest level " << level;
    // Without sets, or with an empty one, a chest level would open a chest holding nothing.
    EXPECT_GT(config.lcReward.Length(), 0);
    for (const LCRewardSetConfig& set : config.lcReward.sets) EXPECT_GT(set.Length(), 0);

    // One icon per feature, and features come in order.
    EXPECT_EQ(config.featureSprites.size(), config.featureUnlockLevels.size());
    EXPECT_FALSE(config.featureUnlockLevels.empty());
    EXPECT_TRUE(std::is_sorted(config.featureUnlockLevels.begin(), config.featureUnlockLevels.end()));
    EXPECT_GT(config.featureUnlockLevels.front(), 1);

    // The daily-challenge track fits into the shortest month.
    ASSERT_FALSE(config.dcRewards.empty());
    // Starts at 1 to compare with the entry before. The strict order forbids two rewards at one
    // win count and makes the last entry the largest, so a single check against 28 covers the
    // track.
    for (std::size_t i = 1; i < config.dcRewards.size(); ++i)
        EXPECT_LT(config.dcRewards[i - 1].winAmount, config.dcRewards[i].winAmount);
    EXPECT_LE(config.dcRewards.back().winAmount, 28);

    // The ladder's steps ascend and its top can be climbed within a period.
    int previous = 0;
    // previous starts at 0, so the first step must ask for at least one win.
    for (const auto& [wins, set] : config.wslReward.rewardSetByWinAmount) {
        EXPECT_GT(wins, previous);
        EXPECT_GT(set.Length(), 0);
        previous = wins;
    }
    EXPECT_GT(config.wslReward.StepAmount(), 0);
    // Wins are held against hours, so reaching the top takes at most one win per hour of the
    // period.
    EXPECT_LE(config.wslReward.StepAmount(), config.wslHours);

    // The screw collection has milestones, each with something to fill.
    ASSERT_FALSE(config.scConfig.RewardConfigs.empty());
    for (const SCRewardConfig& milestone : config.scConfig.RewardConfigs) {
        // A milestone of zero screws would be complete before anything was collected.
        EXPECT_GT(milestone.ScrewCount, 0);
        EXPECT_NE(milestone.RewardType, SCRewardType::None);
    }

    // The climb opens from home, has its three entries, a chest per rank and steps 0 to 9.
    EXPECT_TRUE(config.CanBackHome(config.Unlock_ClimbEvent_Level));
    EXPECT_EQ(config.ClimbEvent_MaxJoin_Count, 3);
    EXPECT_EQ(config.MountainClimb_Reward.size(), 3u);
    for (const MountainClimbRewardSet& set : config.MountainClimb_Reward) EXPECT_FALSE(set.listReward.empty());
    for (int step : config.ClimbEvent_oneShot_levels) {
        // The range matters because IsOneShotlevel compares these entries with the step the player
        // has reached.
        EXPECT_GE(step, 0);
        EXPECT_LE(step, 9);
    }

    // The daily card kinds are real kinds.
    ASSERT_FALSE(config.dbTypes.empty());
    // None is a value of the enum, so the compiler would accept it in the table; this check is
    // what keeps it out of the daily cycle.
    for (DailyBonusType kind : config.dbTypes) EXPECT_NE(kind, DailyBonusType::None);
}

}  // namespace
}  // namespace glasspin
