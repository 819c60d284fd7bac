/*
 * Tests the mountain climb: how won and lost levels move the player and nine opponents up the
 * steps, who takes a chest at the top, and how a session ends. ReplayResults handles the player's
 * results alone. ClimbRace::Run plays the whole race ahead of time and returns timed moves, final
 * positions, the order of arrival and the outcome, without changing the session it is given. The
 * last tests cover the rules around a race: the change of day, chest rewards and the creation of
 * opponents.
 */
#include "game/home/climb_race.hpp"

#include <gtest/gtest.h>

#include "game/core/game_config.hpp"

namespace glasspin {
namespace {

// The steps where a lost level makes a climber fall; on other steps a loss changes nothing.
const std::vector<int> kOneShot{3, 6, 9};
constexpr bool W = true;
constexpr bool L = false;

// Gives all opponents the same win rate in percent. 0 and 100 take chance out of a race: no level
// is won, or every one is.
std::array<int, climb::kOpponents> Rates(int all) {
    std::array<int, climb::kOpponents> r{};
    r.fill(all);
    return r;
}

// levels is separate from results because opponents play levelEnded_count levels even when the
// player has no results pending.
GameData Session(int userPosition, std::vector<bool> results, int levels) {
    GameData d;
    d.isInSession = true;
    d.enterLeft = 2;
    d.userPosition = userPosition;
    d.levelResults = std::move(results);
    d.levelEnded_count = levels;
    for (int i = 0; i < climb::kOpponents; ++i) d.opponentsData.emplace_back(i, "n");
    return d;
}

TEST(ClimbReplayTest, WinsClimbAndOnlyLossesOnOneShotStepsFall) {
    const struct {
        std::vector<bool> results;
        int from;
        int position;
        bool fell;
        bool top;
    } cases[] = {
        {{W, L, W}, 7, 9, false, false},  // a loss off the one-shot steps changes nothing
        {{L}, 3, 3, true, false},
        {{W, L, W}, 5, 6, true, false},  // reached 6, lost there: the rest is dropped
        {{W, W}, 8, 10, false, true},
        {{W, W, W}, 9, 10, false, true},
        {{L, L}, 0, 0, false, false},
        {{}, 4, 4, false, false},
    };
    // From step 5, {W, L, W} climbs to 6, loses there and falls; the last win is never used. From
    // 7 the same results give 8, a harmless loss, then 9. Step 10 is the top, so a win left over
    // after reaching it has no effect.
    for (const auto& c : cases) {
        const ClimbReplay r = ReplayResults(c.results, c.from, kOneShot);
        EXPECT_EQ(r.position, c.position) << c.from;
        EXPECT_EQ(r.fell, c.fell) << c.from;
        EXPECT_EQ(r.reachedTop, c.top) << c.from;
    }
}

TEST(ClimbRaceTest, APlayerOnStepEightWithTwoWinsTakesTheFirstFreeChest) {
    engine::Random random(7);
    GameData d = Session(8, {W, W}, 2);
    d.rewarded_participant_id = {4};  // an earlier replay's arrival ranks first
    const ClimbRace race = ClimbRace::Run(d, kOneShot, Rates(0), false, random);
    ASSERT_EQ(race.outcome, ClimbRace::Outcome::Paid);
    // Participant 0 is the player and opponents follow from 1. Participant 4 already holds rank 0,
    // so the player gets rank 1, the second chest.
    EXPECT_EQ(race.rank, 1);
    ASSERT_EQ(race.moves[0].size(), 3u);
    EXPECT_FLOAT_EQ(race.moves[0][0].time, 1.0f);
    EXPECT_FLOAT_EQ(race.moves[0][1].time, 2.5f);  // two jumps 1.5 s apart
    EXPECT_EQ(race.moves[0][2].kind, ClimbMove::Kind::TakeChest);
    // The chest is taken at 4.0 s, again 1.5 s after the last jump, and the payment follows after
    // its delay.
    EXPECT_FLOAT_EQ(race.outcomeTime, 4.0f + climb::kPayDelay);
    EXPECT_EQ(race.rewarded, (std::vector<int>{4, 0}));
}

TEST(ClimbRaceTest, ThreeOpponentsAtTheTopFirstFailTheSessionOnceAllAreDone) {
    engine::Random random(1);
    GameData d = Session(0, {W}, 1);
    // One step below the top: with a win rate of 100 and one level played, these three arrive
    // while the player only reaches step 1.
    for (int i = 0; i < 3; ++i) d.opponentsData[static_cast<std::size_t>(i)].opponentPosition = 9;
    auto rates = Rates(0);
    rates[0] = rates[1] = rates[2] = 100;
    const ClimbRace race = ClimbRace::Run(d, kOneShot, rates, false, random);
    ASSERT_EQ(race.outcome, ClimbRace::Outcome::Failed);
    EXPECT_EQ(race.failType, MountainClimbFailType::OutTop);
    // Participant ids, one above the index in opponentsData.
    EXPECT_EQ(race.rewarded, (std::vector<int>{1, 2, 3}));
    // The session fails when the last move has finished, not at the moment the third chest goes.
    EXPECT_FLOAT_EQ(race.outcomeTime, race.endTime);
    // In a chest move, step holds the rank of the chest, from 0 to 2.
    for (int t = 1; t <= 3; ++t) EXPECT_EQ(race.moves[static_cast<std::size_t>(t)].back().step, t - 1) << "chest rank";
}

TEST(ClimbRaceTest, AnOpponentThatNeverWinsFallsAtItsFirstLevelOnAOneShotStep) {
    engine::Random random(3);
    GameData d = Session(0, {}, 5);
    // Step 3 is a one-shot step and step 4 is not, so the same losses bring down the first
    // opponent and leave the second in place.
    d.opponentsData[0].opponentPosition = 3;
    d.opponentsData[1].opponentPosition = 4;
    const ClimbRace race = ClimbRace::Run(d, kOneShot, Rates(0), false, random);
    EXPECT_TRUE(race.opponents[0].isFailed);
    // moves[0] belongs to the player, so opponent 0 is found at index 1. Five levels were played,
    // but after the fall no more moves are added.
    ASSERT_EQ(race.moves[1].size(), 1u);
    EXPECT_EQ(race.moves[1][0].kind, ClimbMove::Kind::Fall);
    EXPECT_FALSE(race.opponents[1].isFailed);
    EXPECT_EQ(race.opponents[1].opponentPosition, 4);
    EXPECT_EQ(race.outcome, ClimbRace::Outcome::None);
}

TEST(ClimbRaceTest, AFallenOpponentStaysDownAndTheReplayStillEnds) {
    engine::Random random(3);
    GameData d = Session(0, {}, 3);
    d.opponentsData[2].isFailed = true;
    d.opponentsData[2].opponentPosition = 6;
    const ClimbRace race = ClimbRace::Run(d, kOneShot, Rates(100), false, random);
    // Opponent 2 had fallen before this race began, so it gets no moves and not even a second
    // fall, although its win rate is 100.
    EXPECT_TRUE(race.moves[3].empty());
    EXPECT_EQ(race.opponents[2].opponentPosition, 6);
    // Three levels won out of three, starting from step 0.
    EXPECT_EQ(race.opponents[0].opponentPosition, 3);
    EXPECT_GT(race.endTime, 0.0f);
}

TEST(ClimbRaceTest, EndsByTheRulesOnNewDayAndOneShotBoards) {
    const struct {
        const char* name;
        int from;
        std::vector<bool> results;
        bool newDay;
        ClimbRace::Outcome outcome;
        MountainClimbFailType fail;
    } cases[] = {
        {"new day, nothing decided", 2, {W}, true, ClimbRace::Outcome::Failed, MountainClimbFailType::Newday},
        {"new day, the player takes a chest", 9, {W}, true, ClimbRace::Outcome::Paid, MountainClimbFailType::None},
        {"a loss on a one-shot step", 6, {L, W}, false, ClimbRace::Outcome::Failed, MountainClimbFailType::Fail_OneShot},
        {"a fall beats the new day's notice", 3, {L}, true, ClimbRace::Outcome::Failed,
         MountainClimbFailType::Fail_OneShot},
        {"nothing pending", 2, {}, false, ClimbRace::Outcome::None, MountainClimbFailType::None},
    };
    for (const auto& c : cases) {
        engine::Random random(11);
        const GameData d = Session(c.from, c.results, static_cast<int>(c.results.size()));
        // At a win rate of 0 the opponents stay on step 0, which is not a one-shot step. The
        // outcome therefore depends only on the player's results and the new day.
        const ClimbRace race = ClimbRace::Run(d, kOneShot, Rates(0), c.newDay, random);
        EXPECT_EQ(race.outcome, c.outcome) << c.name;
        EXPECT_EQ(race.failType, c.fail) << c.name;
        if (c.fail == MountainClimbFailType::Fail_OneShot) {
            // The notice has to wait until the player's last move, the fall, has been seen.
            EXPECT_GE(race.outcomeTime, race.moves[0].back().time + climb::kFallNoticeDelay) << c.name;
        }
    }
}

TEST(ClimbRaceTest, AtTheSameMomentThePlayerArrivesBeforeTheOpponents) {
    engine::Random random(5);
    // The player starts 0.2 s before opponent 1; one more win to climb puts them level.
    GameData d = Session(9, {W}, 1);
    d.opponentsData[0].opponentPosition = 9;
    auto rates = Rates(0);
    // The opponent is certain to win its level, so both climbers go from step 9 to the top in this
    // race.
    rates[0] = 100;
    d.userPosition = 9;
    const ClimbRace race = ClimbRace::Run(d, kOneShot, rates, false, random);
    EXPECT_EQ(race.rank, 0);
    EXPECT_EQ(race.rewarded.front(), 0);
}

TEST(ClimbRaceTest, ASeededRaceOverTenLevelsIsRepeatableAndConsistent) {
    const GameData d = Session(0, {W, W, L, W, W, W, L, W, W, W}, 10);
    // Two generators with the same seed, because a run draws from the one it is given; sharing one
    // would start the second race at a different point in the sequence.
    engine::Random a(42), b(42);
    const ClimbRace one = ClimbRace::Run(d, kOneShot, climb::kOpponentWinRates, false, a);
    const ClimbRace two = ClimbRace::Run(d, kOneShot, climb::kOpponentWinRates, false, b);
    EXPECT_EQ(one.opponents, two.opponents);
    EXPECT_EQ(one.rewarded, two.rewarded);
    for (int j = 0; j < climb::kOpponents; ++j) {
        const auto& o = one.opponents[static_cast<std::size_t>(j)];
        int jumps = 0;
        for (const ClimbMove& m : one.moves[static_cast<std::size_t>(j) + 1])
            if (m.kind == ClimbMove::Kind::Jump) ++jumps;
        // Opponents start at step 0, a jump is one step, and a fall leaves opponentPosition where
        // it was, so jumps and final step must agree.
        EXPECT_EQ(jumps, o.opponentPosition) << j;
        EXPECT_LE(o.opponentPosition, climb::kTopStep);
    }
    EXPECT_EQ(one.userPosition, 8);  // the two losses were on steps 2 and 5
}

TEST(ClimbRaceTest, AHugeLevelCountEndsTheRaceAtOnce) {
    engine::Random random(9);
    // No opponent can win and none stands on a one-shot step, so two billion levels change
    // nothing. A run that stepped through them one by one would show up here as a very slow test.
    const GameData d = Session(0, {}, 2'000'000'000);
    const ClimbRace race = ClimbRace::Run(d, kOneShot, Rates(0), false, random);
    EXPECT_EQ(race.outcome, ClimbRace::Outcome::None);
}

TEST(ClimbDayTest, OnlyADayThatBeganAfterAnEntryGivesTheEntriesBack) {
    const engine::DateTime evening{2026, 3, 1, 23, 50, 0};
    const engine::DateTime afterMidnight{2026, 3, 2, 0, 5, 0};
    GameData d;
    d.LastAppOpenTime(evening);
    d.enterLeft = 3;
    // Midnight on the home screen with no entry used: only the stamp follows the day.
    EXPECT_FALSE(ApplyInAppDayChange(d, afterMidnight));
    // The stamp keeps only the date, so any later time on the same day compares equal.
    EXPECT_EQ(d.LastAppOpenTime(), afterMidnight.Date());
    EXPECT_FALSE(d.isNewDay_climbEvent);
    // An entry used after midnight is today's: later checks never refund it.
    d.enterLeft = 2;
    d.isInSession = true;
    // The call above moved the stamp to 2 March, so 00:35 is the same day and the used entry stays
    // used.
    EXPECT_FALSE(ApplyInAppDayChange(d, afterMidnight.AddMinutes(30)));
    EXPECT_EQ(d.enterLeft, 2);
    EXPECT_FALSE(d.isNewDay_climbEvent);
    // The next midnight does.
    EXPECT_TRUE(ApplyInAppDayChange(d, afterMidnight.AddDays(1)));
    // The entry spent on 2 March comes back, 2 to 3, and the flag records that the session has run
    // into a new day.
    EXPECT_EQ(d.enterLeft, 3);
    EXPECT_TRUE(d.isNewDay_climbEvent);
    EXPECT_EQ(d.LastAppOpenTime(), afterMidnight.AddDays(1).Date());
}

TEST(ClimbChestTest, FewerThanThreeRewardSetsPayNothingForTheMissingRanks) {
    GameConfig config;
    // One reward set with a single reward in it, so only rank 0 has something to pay.
    config.MountainClimb_Reward = {{{{MountainClimbRewardType::Coin, 10}}}};
    EXPECT_EQ(ChestRewards(config, 0).size(), 1u);
    EXPECT_TRUE(ChestRewards(config, 1).empty());
    EXPECT_TRUE(ChestRewards(config, 2).empty());
    // A negative rank gives an empty list and is not used as an index.
    EXPECT_TRUE(ChestRewards(config, -1).empty());
    EXPECT_TRUE(ChestRewards(GameConfig{}, 0).empty());
}

TEST(ClimbOpponentsTest, NineOpponentsAvatarsZeroToEightWithOrWithoutNames) {
    engine::Random random(2);
    // Two names for nine opponents: names may repeat, while the avatar index follows the
    // opponent's place in the list.
    const auto named = NewOpponents({"Ava", "Bo"}, random);
    ASSERT_EQ(named.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(named[static_cast<std::size_t>(i)].opponentAvatarIndex, i);
        EXPECT_EQ(named[static_cast<std::size_t>(i)].opponentPosition, 0);
        EXPECT_TRUE(named[static_cast<std::size_t>(i)].opponentName == "Ava" ||
                    named[static_cast<std::size_t>(i)].opponentName == "Bo");
    }
    // Without names the opponents are still created, with empty names.
    const auto unnamed = NewOpponents({}, random);
    ASSERT_EQ(unnamed.size(), 9u);
    EXPECT_TRUE(unnamed[0].opponentName.empty());
}

}  // namespace
}  // namespace glasspin
