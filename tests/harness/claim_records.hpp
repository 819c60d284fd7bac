#pragma once
// Saved games that stand just before a claim, shared by the flow tests of each reward and by the
// kill-anywhere harness: what the data folder must hold for the claim to be offered or to start.
#include <filesystem>
#include <string>

#include "engine/core/datetime.hpp"
#include "game/core/game_data.hpp"
#include "game/events/battle_pass/battle_pass_models.hpp"

namespace glasspin::harness {

// Writes the record (and the pass's, when given) into the folder's database as a saved game.
void StoreRecord(const std::filesystem::path& dataDir, const GameData& record, const BattlePassSaveModel* pass = nullptr);
// Sets one more key of the database.
void StoreInt(const std::filesystem::path& dataDir, const std::string& key, int value);

// A Monday, the start time of most claim set-ups.
inline const engine::DateTime kClaimMonday{2026, 1, 5, 10, 0, 0};

// Level 12 (index 11) has just been won: the home start opens its chest, 50 coins and an extra hole.
GameData LevelChestWin();

// A player at home (level 31) on the first start of a day. With `cardPickTaken` the day's card pick
// is already done, so the daily bonus opens straight away.
GameData BonusPlayer(bool cardPickTaken, int coins = 100);

// A player past the ladder's and the collection's unlocks, both seen before, both periods running
// on `monday`.
GameData LiveEventsVeteran(engine::DateTime monday = kClaimMonday);
// A streak of 5 shown at 4 on both: the home's count, then the ladder climbs and pays the chest at 5.
GameData LadderChestDue(engine::DateTime monday = kClaimMonday);
// Screws won but not yet counted into the collection's milestones.
GameData ScrewsPending(int screws, engine::DateTime monday = kClaimMonday);

// A climb player (level 21) who has opened the climb before, last seen at `now`.
GameData ClimbPlayer(engine::DateTime now = kClaimMonday);
// On step 9 with a win waiting: the next replay of the board takes the first chest.
GameData ClimbOneWinFromTheTop(engine::DateTime now = kClaimMonday);

// The daily challenge's tests run on a Tuesday in the middle of January, a month whose reward
// track ships with sets at 3, 7, 14, 21 and 28 days.
inline const engine::DateTime kDailyStart{2027, 1, 12, 10, 0, 0};
// A player past the daily challenge's unlock who has seen both explanations.
GameData DailyPlayer();
// Seven days won and nothing collected: the track's sets at 3 and 7 are both newly reached.
GameData DailySevenDaysWon();

// The pass on from `levelRequest` with a small season: tier 0 (3 points; free 50 coins; VIP 100
// coins and an extra hole), tier 1 (3 points; free an extra hole; VIP 150 coins), tier 2
// (requirement 0, so 30 once reached; free 2 hammers; VIP 1 double box). Bank: 100 coins a
// level, cap 250.
extern const char* const kTestSeason;
// The remote values that switch the pass on with `season`, in the folder's remote_config.json.
void WritePassRemote(const std::filesystem::path& dataDir, const std::string& season = kTestSeason, int levelRequest = 1,
                     int status = 1);
// A pass record in a season that began on `start`'s day and runs `days` more days.
BattlePassSaveModel PassSeason(engine::DateTime start, double days = 30, double pause = 2);
// A player for the pass's tests, at home with a collection week already running.
GameData PassPlayer(int levelIndex, int coins = 500);

// The pass's claim roads and the pass record each stands on, on `now`.
enum class PassRoad { RowFree, RowVip, Bank, ClaimAll, Panel };
BattlePassSaveModel PassRoadRecord(PassRoad road, engine::DateTime now = kClaimMonday);

}  // namespace glasspin::harness
