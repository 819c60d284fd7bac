/*
 * Turns a saved climb record into a finished race: a script of timed moves per token plus a single
 * outcome. The player's stored results are walked step by step, the opponents' levels are rolled
 * at random, and the arrivals at the top are then put in time order to hand out ranks. Run leaves
 * the record untouched and returns the new positions, falls and ranks in the race, so keeping them
 * is up to the caller. ApplyInAppDayChange is the one function here that writes to the record.
 */
#include "game/home/climb_race.hpp"

#include <algorithm>

#include "game/core/game_config.hpp"

namespace glasspin {
namespace {

bool IsOneShot(const std::vector<int>& steps, int step) {
    return std::find(steps.begin(), steps.end(), step) != steps.end();
}

bool Holds(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// A session never outlives its day, so a day's levels and half-hours stay far below this; a
// record that says more (edited, or a clock far ahead) still ends its race at once.
constexpr int kMaxRollsPerReplay = 1000;

}  // namespace

ClimbReplay ReplayResults(const std::vector<bool>& results, int from, const std::vector<int>& oneShotSteps) {
    ClimbReplay out;
    out.position = std::clamp(from, 0, climb::kTopStep);
    for (bool won : results) {
        // A start already on the top step stops here with reachedTop still false, because the flag
        // reports a climb made by these results.
        if (out.position >= climb::kTopStep) break;
        if (won) {
            if (++out.position == climb::kTopStep) {
                out.reachedTop = true;
                break;
            }
        } else if (IsOneShot(oneShotSteps, out.position)) {
            out.fell = true;
            break;
        }
    }
    return out;
}

// The random source advances with every roll, so a second run of the same record can give a
// different race.
ClimbRace ClimbRace::Run(const GameData& record, const std::vector<int>& oneShotSteps,
                         const std::array<int, climb::kOpponents>& rates, bool newDayBoard, engine::Random& random) {
    using Kind = ClimbMove::Kind;
    ClimbRace race;
    race.opponents = record.opponentsData;
    // Forces exactly nine entries, so the indexing by j below holds even for a short or empty
    // saved list.
    race.opponents.resize(climb::kOpponents);
    race.rewarded = record.rewarded_participant_id;

    struct Arrival {
        float time;
        int token;
    };
    // Arrivals are gathered token by token, not in time order, so ranks can only be given after
    // the sort.
    std::vector<Arrival> arrivals;

    // The player's results.
    int pos = std::clamp(record.userPosition, 0, climb::kTopStep);
    // Only a win moves the clock: win, harmless loss, win puts the jumps at 1.0 and 2.5 seconds.
    float t = climb::kReplayDelay;
    float fallTime = -1;
    for (bool won : record.levelResults) {
        if (pos >= climb::kTopStep) break;
        if (won) {
            race.moves[0].push_back({t, Kind::Jump, ++pos});
            t += climb::kStepTime;
            if (pos == climb::kTopStep) {
                arrivals.push_back({t, 0});
                break;
            }
        } else if (IsOneShot(oneShotSteps, pos)) {
            race.moves[0].push_back({t, Kind::Fall, pos});
            fallTime = t;
            break;
        }
    }
    race.userPosition = pos;

    // Each opponent rolls once per level the player finished, starting one after another.
    const int rolls = std::clamp(record.levelEnded_count, 0, kMaxRollsPerReplay);
    float start = climb::kReplayDelay + climb::kStartInterval;
    float done = start;
    for (int j = 0; j < climb::kOpponents; ++j) {
        OpponentClimbData& o = race.opponents[static_cast<std::size_t>(j)];
        // A fallen opponent is skipped before start advances, so it leaves no gap in the staggered
        // starts.
        if (o.isFailed) continue;
        int p = std::clamp(o.opponentPosition, 0, climb::kTopStep);
        float tj = start;
        // An opponent already at the top rolls nothing and adds no arrival, so it isn't ranked a
        // second time.
        for (int k = 0; k < rolls && p < climb::kTopStep; ++k) {
            // With a rate of 62, rolls 0 to 61 win a step.
            if (random.Range(0, 100) < rates[static_cast<std::size_t>(j)]) {
                race.moves[static_cast<std::size_t>(j) + 1].push_back({tj, Kind::Jump, ++p});
                tj += climb::kStepTime;
                if (p == climb::kTopStep) arrivals.push_back({tj, j + 1});
            } else if (IsOneShot(oneShotSteps, p)) {
                race.moves[static_cast<std::size_t>(j) + 1].push_back({tj, Kind::Fall, p});
                o.isFailed = true;
                break;
            }
        }
        o.opponentPosition = p;
        done = std::max(done, tj);
        start += climb::kStartInterval;
    }
    race.endTime = std::max(done, start);

    // Ranks in the order of arrival; ranks taken in earlier replays count first. At the same
    // moment the token that started first arrives first.
    std::stable_sort(arrivals.begin(), arrivals.end(), [](const Arrival& a, const Arrival& b) { return a.time < b.time; });
    bool paid = false;
    bool outTop = false;
    float payTime = 0;
    for (const Arrival& a : arrivals) {
        // A paid chest ends the session: later arrivals take nothing.
        if (paid && a.time > payTime) break;
        // The list's order is the ranking: if one opponent is already in it, the player's arrival
        // makes the size 2 and the rank 1.
        race.rewarded.push_back(a.token);
        const int rank = static_cast<int>(race.rewarded.size()) - 1;
        if (rank < climb::kChests) race.moves[static_cast<std::size_t>(a.token)].push_back({a.time, Kind::TakeChest, rank});
        if (a.token == 0) {
            if (rank < climb::kChests && !paid) {
                paid = true;
                payTime = a.time + climb::kPayDelay;
                race.rank = rank;
            }
        } else if (race.rewarded.size() >= static_cast<std::size_t>(climb::kChests) && !Holds(race.rewarded, 0)) {
            // Set when an opponent's arrival finds all three chests taken and the player not in
            // the list; it can't coincide with a payment.
            outTop = true;
        }
    }

    // A chest taken in this replay is paid even on a new-day board; the first notice of a
    // session is its only one.
    if (paid) {
        race.outcome = Outcome::Paid;
        race.outcomeTime = payTime;
    } else if (outTop) {
        race.outcome = Outcome::Failed;
        race.failType = MountainClimbFailType::OutTop;
        race.outcomeTime = race.endTime;
    } else if (fallTime >= 0) {
        race.outcome = Outcome::Failed;
        race.failType = MountainClimbFailType::Fail_OneShot;
        // The notice waits for the opponents too: a fall at 2.5 gives 4.5, but an endTime of 6
        // moves it to 6.
        race.outcomeTime = std::max(fallTime + climb::kFallNoticeDelay, race.endTime);
    } else if (newDayBoard) {
        race.outcome = Outcome::Failed;
        race.failType = MountainClimbFailType::Newday;
        race.outcomeTime = race.endTime;
    }
    return race;
}

std::vector<OpponentClimbData> NewOpponents(const std::vector<std::string>& names, engine::Random& random) {
    std::vector<OpponentClimbData> out;
    for (int i = 0; i < climb::kOpponents; ++i) {
        std::string name;
        // Names are drawn independently, so two opponents may share one; an empty list skips the
        // draw, which would have no valid index.
        if (!names.empty()) name = names[static_cast<std::size_t>(random.Range(0, static_cast<int>(names.size())))];
        out.emplace_back(i, std::move(name));
    }
    return out;
}

bool ApplyInAppDayChange(GameData& record, engine::DateTime now) {
    if (!(record.LastAppOpenTime().Date() < now.Date())) return false;
    // Stamped before the entry check, so a full count still uses up the day change. With 3 entries
    // left at midnight, one spent later that day stays spent; with 1 left, the count returns to 3.
    record.LastAppOpenTime(now.Date());
    if (record.enterLeft >= climb::kEntriesPerDay) return false;
    record.enterLeft = climb::kEntriesPerDay;
    record.isNewDay_climbEvent = true;
    return true;
}

// Looks at the player's steps alone, so reaching the top counts even when no chest is left.
bool HasDecisiveResult(const GameData& record, const std::vector<int>& oneShotSteps) {
    const ClimbReplay r = ReplayResults(record.levelResults, record.userPosition, oneShotSteps);
    return r.reachedTop || r.fell;
}

std::vector<MountainClimbReward> ChestRewards(const GameConfig& config, int rank) {
    // The rank of -1 that an unpaid race carries ends here as an empty set.
    if (rank < 0 || rank >= static_cast<int>(config.MountainClimb_Reward.size())) return {};
    return config.MountainClimb_Reward[static_cast<std::size_t>(rank)].listReward;
}

}  // namespace glasspin
