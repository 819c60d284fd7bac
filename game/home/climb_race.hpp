#pragma once
// The climb's rules, apart from any screen: the replay of the player's results, the race of the
// nine opponents over the levels the player finished, the ranks at the top, the falls, the day
// change and the chest owed. The board only plays back the script a race gives:
//
//     ClimbRace race = ClimbRace::Run(record, config, rates, isNewDay, engine::Random::Shared());
//     ... at race.outcomeTime: pay race.rank, or fail with race.failType
#include <array>
#include <vector>

#include "engine/core/datetime.hpp"
#include "engine/core/random.hpp"
#include "game/core/game_data.hpp"
#include "game/core/reward_configs.hpp"

namespace glasspin {

class GameConfig;

enum class MountainClimbFailType : int { None = -1, OutTop = 0, Fail_OneShot = 1, Newday = 2 };

namespace climb {
constexpr int kTopStep = 10;
constexpr int kOpponents = 9;
constexpr int kChests = 3;
constexpr int kEntriesPerDay = 3;
// Each opponent token's chance, in percent, to win a level; token i + 1 for opponent i.
constexpr std::array<int, kOpponents> kOpponentWinRates{62, 55, 48, 70, 40, 58, 66, 45, 52};
// The board's rhythm, seconds.
constexpr float kReplayDelay = 1.0f;
constexpr float kStartInterval = 0.2f;
constexpr float kStepTime = 1.5f;
constexpr float kJumpTime = 1.0f;
constexpr float kPayDelay = 1.5f;
constexpr float kFallNoticeDelay = 2.0f;
}  // namespace climb

// The player's pending results replayed from `from`: a win climbs a step, a loss on a one-shot
// step is a fall, any other loss changes nothing. Stops at the top or at a fall.
struct ClimbReplay {
    int position = 0;
    bool fell = false;
    bool reachedTop = false;
};
ClimbReplay ReplayResults(const std::vector<bool>& results, int from, const std::vector<int>& oneShotSteps);

// One thing a token does on the board, at a time from the board's open.
struct ClimbMove {
    enum class Kind { Jump, Fall, TakeChest };
    float time = 0;
    Kind kind = Kind::Jump;
    int step = 0;  // Jump: the step landed on; TakeChest: the rank
};

struct ClimbRace {
    enum class Outcome { None, Paid, Failed };

    // Token 0 is the player, token i + 1 opponent record i.
    std::array<std::vector<ClimbMove>, climb::kOpponents + 1> moves;
    Outcome outcome = Outcome::None;
    int rank = -1;  // Paid: the chest
    MountainClimbFailType failType = MountainClimbFailType::None;
    float outcomeTime = 0;  // when the chest is paid or the notice opens
    float endTime = 0;      // when every opponent token is done
    // The record after the race when nothing decided it.
    int userPosition = 0;
    std::vector<OpponentClimbData> opponents;
    std::vector<int> rewarded;

    // Plays the race of `record` (the pending results and levels) with `rates` for the
    // opponent tokens. `newDayBoard`: a session left from an earlier day, failed at the end
    // of the replay unless the player takes a chest.
    static ClimbRace Run(const GameData& record, const std::vector<int>& oneShotSteps,
                         const std::array<int, climb::kOpponents>& rates, bool newDayBoard, engine::Random& random);
};

// Nine new opponents, avatars 0 to 8, named by `names` (empty names allowed).
std::vector<OpponentClimbData> NewOpponents(const std::vector<std::string>& names, engine::Random& random);

// The home's check for a day that began while the app ran. Only a day that began after an
// entry was used (or during a session) gives the entries back and marks the session for its
// new-day end; an entry used after midnight belongs to the new day, so the stamp follows the
// day every time. True when the entries came back.
bool ApplyInAppDayChange(GameData& record, engine::DateTime now);

// A decisive pending result: the player's results reach the top or fall.
bool HasDecisiveResult(const GameData& record, const std::vector<int>& oneShotSteps);

// The chest of `rank`, what is paid for it; an empty set for a rank with no set.
std::vector<MountainClimbReward> ChestRewards(const GameConfig& config, int rank);

// The gift-box skin of the chest of `rank`: 6, 5, 4.
inline int ChestSkin(int rank) { return 6 - rank; }

}  // namespace glasspin
