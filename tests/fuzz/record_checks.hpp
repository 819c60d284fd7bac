/*
 * Parses one text as a stored record and aborts the run through Check when the reader breaks its
 * rules. Both functions take the same route: the JSON of a fresh record is kept, the text is read,
 * and a refusal must give a reason and leave that JSON unchanged. An accepted record has its
 * ranges tested, is written out, read into a second record and written again, and the two texts
 * must match. The player record also goes through the climb race and the day change before it is
 * written, so its round trip covers the state after them.
 */
#pragma once
// The checks of a stored record's text, shared by the record target and the store target.
#include <cmath>
#include <string>
#include <vector>

#include "game/core/date_time_utils.hpp"
#include "game/core/game_data.hpp"
#include "game/events/battle_pass/battle_pass_models.hpp"
#include "game/home/climb_race.hpp"
#include "tests/fuzz/fuzz_support.hpp"

namespace glasspin::fuzz {

// The player record as the game loads it (DataManager::LoadData): a text that is no record
// changes nothing; a record is brought into range, its dates read inside the window, and its
// text reads back as the same record.
inline void CheckGameDataText(const std::string& text) {
    GameData record;
    const std::string before = record.ToJson();
    std::string error;
    if (!record.FromJson(text, error)) {
        Check(!error.empty(), "a refused record gives no reason");
        Check(record.ToJson() == before, "a refused record changed the record");
        return;
    }
    record.BringCountsIntoRange();
    // The first call may correct counts; an empty result from the second shows that nothing was
    // left to correct.
    Check(record.BringCountsIntoRange().empty(), "counts brought into range are out of range again");
    for (int count : {record.coinAmount, record.ticketAmount, record.levelIndex, record.lifeAmount,
                      record.extraHoleAmount, record.breakGlassAmount, record.dualBoxAmount, record.freezeTimeAmount,
                      record.magnetAmount, record.daysPlayedAmount, record.levelEnded_count})
        Check(count >= 0 && count <= GameData::MaxCount, "a count out of range after loading");
    for (engine::DateTime date : {record.LastAppOpenTime(), record.LifeRegenTime(), record.LifeUnlimitedTime(),
                                  record.Db2NextFreeRewardTime(), record.WSLResetTime(), record.SCResetTime()})
        Check(DateTimeUtils::IsWithinDateWindow(date), "a saved date outside the window after loading");
    // Fixed dates instead of the clock keep a run repeatable. The day change further down is set
    // one second past the next midnight.
    record.StartDCMonthIfNew(engine::DateTime(2026, 7, 1));

    // The climb's race replays the saved session.
    const std::vector<int> oneShot{2, 5, 8};
    engine::Random random;
    // Seeded from the record itself, after its counts were brought into range, so one input
    // replays one race.
    random.Seed(record.levelEnded_count);
    for (bool newDay : {false, true}) {
        const ClimbRace race = ClimbRace::Run(record, oneShot, climb::kOpponentWinRates, newDay, random);
        // A rank of -1 is accepted too, so a rank must be tested before it is used as an index.
        Check(race.rank >= -1 && race.rank < climb::kChests, "a climb rank without a chest");
        Check(race.userPosition >= 0 && race.userPosition <= climb::kTopStep, "a climb position off the board");
        for (const auto& moves : race.moves)
            for (const ClimbMove& move : moves)
                Check(std::isfinite(move.time) && move.step >= 0 && move.step <= climb::kTopStep,
                      "a climb move off the board");
        Check(race.opponents.size() == static_cast<std::size_t>(climb::kOpponents), "a race without nine opponents");
    }
    // The result is not looked at: the call only has to return for whatever record the text
    // produced.
    HasDecisiveResult(record, oneShot);
    ApplyInAppDayChange(record, engine::DateTime(2026, 7, 2, 0, 0, 1));

    const std::string written = record.ToJson();
    GameData again;
    Check(again.FromJson(written, error), "a written record is refused");
    Check(again.ToJson() == written, "a written record reads back as another record");
}

inline void CheckBattlePassText(const std::string& text) {
    BattlePassSaveModel record;
    const std::string before = record.ToJson();
    std::string error;
    if (!record.FromJson(text, error)) {
        Check(!error.empty(), "a refused pass record gives no reason");
        Check(record.ToJson() == before, "a refused pass record changed the record");
        return;
    }
    // There is no correcting step for this record, so its ranges must hold as soon as FromJson
    // accepts the text.
    Check(record.waitingPoint >= 0 && record.numbPoint >= 0 && record.passID >= 0 && record.levelPass >= 0,
          "a negative pass count after loading");
    Check(record.status >= 0 && record.status <= 2, "a pass status outside its states");
    const std::string written = record.ToJson();
    BattlePassSaveModel again;
    Check(again.FromJson(written, error), "a written pass record is refused");
    Check(again.ToJson() == written, "a written pass record reads back as another record");
}

}  // namespace glasspin::fuzz
