/*
 * Prepares the saved state that a game under test starts from. Builder functions return player or
 * battle pass records in which the fields that matter to a situation are set and the rest keep
 * their defaults. The store functions write such records into glasspin.db in the data folder, and
 * WritePassRemote puts a season into remote_config.json beside it. The builders share no state and
 * several start from another's result, so a change to a base record reaches those built on it. The
 * files have to be written before the game reads the folder.
 */
#include "tests/harness/claim_records.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/storage/key_value_store.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/date_time_utils.hpp"
#include "game/events/battle_pass/battle_pass_manager.hpp"
#include "game/events/screw_collection/sc_manager.hpp"

namespace glasspin::harness {

// The pass record is optional; with null, its key is not written. The keys are the managers' own
// constants, so the game finds the values where it looks for them. A failed ASSERT leaves this
// function but not the calling test, which is marked as failed and runs on.
void StoreRecord(const std::filesystem::path& dataDir, const GameData& record, const BattlePassSaveModel* pass) {
    auto opened = engine::KeyValueStore::Open(dataDir / "glasspin.db");
    ASSERT_TRUE(opened.store);
    opened.store->SetString(DataManager::Key, record.ToJson());
    if (pass) opened.store->SetString(BattlePassManager::DATA_BATTLE_PASS_SAVED, pass->ToJson());
    ASSERT_TRUE(opened.store->Save());
}

void StoreInt(const std::filesystem::path& dataDir, const std::string& key, int value) {
    auto opened = engine::KeyValueStore::Open(dataDir / "glasspin.db");
    ASSERT_TRUE(opened.store);
    opened.store->SetInt(key, value);
    ASSERT_TRUE(opened.store->Save());
}

GameData LevelChestWin() {
    GameData record;
    record.levelIndex = 12;
    record.isNewLevelAnimation = true;
    record.coinAmount = 100;
    record.extraHoleAmount = 1;
    record.lifeAmount = 5;
    return record;
}

GameData BonusPlayer(bool cardPickTaken, int coins) {
    GameData record;
    record.levelIndex = 30;
    record.coinAmount = coins;
    record.lifeAmount = 5;
    record.isFirstTimeOpenDB = false;
    // The day rollover at start-up makes daysPlayedAmount 1.
    record.cardPickDay = cardPickTaken ? 1 : 0;
    // A screw-collection week already running: no introduction stands over the home.
    record.SCResetTime(engine::DateTime{2026, 1, 12});
    return record;
}

// A player past the introductions of the live events, with both events running. The argument
// should be the Monday that starts the week: from midnight, 30 hours later is Tuesday 06:00, and
// the screw collection runs to the following Monday.
GameData LiveEventsVeteran(engine::DateTime monday) {
    GameData record;
    record.levelIndex = 45;
    record.lifeAmount = 5;
    record.coinAmount = 100;
    record.isFirstTimeOpenWSL = false;
    record.isPopupScrollAnimation = false;
    record.wslCollectedWinAmount = -1;
    record.WSLResetTime(monday.AddHours(30));
    record.isFirstTimeOpenSC = false;
    record.SCResetTime(SCManager::GetStartOfNextMonday(monday));
    return record;
}

// The win total of 5 is one ahead of the 4 kept for the home and the popup, so one win is still to
// be shown there. Rewards are collected up to 3.
GameData LadderChestDue(engine::DateTime monday) {
    GameData record = LiveEventsVeteran(monday);
    record.wslWinAmount = 5;
    record.wslWinAmountHome = 4;
    record.wslWinAmountPopup = 4;
    record.wslCollectedWinAmount = 3;
    return record;
}

GameData ScrewsPending(int screws, engine::DateTime monday) {
    GameData record = LiveEventsVeteran(monday);
    record.scScrewCollecting = screws;
    return record;
}

GameData ClimbPlayer(engine::DateTime now) {
    GameData d;
    d.levelIndex = 20;
    d.lifeAmount = 5;
    d.coinAmount = 100;
    d.isFirstOpenClimbEvent = false;
    d.LastAppOpenTime(now);
    return d;
}

// The last win is recorded but not yet applied: levelResults holds one true, levelEnded_count is 1
// to match, and the position is still 9.
GameData ClimbOneWinFromTheTop(engine::DateTime now) {
    GameData d = ClimbPlayer(now);
    d.isInSession = true;
    d.enterLeft = 2;
    d.userPosition = 9;
    d.levelResults = {true};
    d.levelEnded_count = 1;
    for (int i = 0; i < 9; ++i) d.opponentsData.emplace_back(i, "Ann");
    return d;
}

// The last opening time is kDailyStart, so a game started at that same moment sees no new day. The
// first-time flags are off to keep the tutorials away.
GameData DailyPlayer() {
    GameData record;
    record.levelIndex = 20;
    record.coinAmount = 500;
    record.lifeAmount = 5;
    record.isFirstTimeOpenDC = false;
    record.isDCPopupTut = false;
    record.isDCGameplayTut = false;
    record.LastAppOpenTime(kDailyStart);
    record.dcMonth = 2027 * 12;
    return record;
}

GameData DailySevenDaysWon() {
    GameData record = DailyPlayer();
    record.dcCompletedDays = {1, 2, 3, 4, 5, 6, 7};
    record.isDCFreeAvailable = false;
    record.extraHoleAmount = 1;
    return record;
}

// Three tiers, asking 3, 3 and 0 points, so a passID of 3 means that they are all passed.
// WritePassRemote inserts the text unquoted, so it must be a complete JSON object.
const char* const kTestSeason = R"({"id":7,"name":"Test","des":"","duartion":30,"timeBreak":2,"goldExchange":0,
 "listBattlePassModel":[
  {"id":0,"requestValue":3,"listFreeItem":[{"itemValue1":50,"itemValue2":0,"bonusItemTypes":5}],
   "listVipItem":[{"itemValue1":100,"itemValue2":0,"bonusItemTypes":5},{"itemValue1":1,"itemValue2":0,"bonusItemTypes":1}]},
  {"id":1,"requestValue":3,"listFreeItem":[{"itemValue1":1,"itemValue2":0,"bonusItemTypes":1}],
   "listVipItem":[{"itemValue1":150,"itemValue2":0,"bonusItemTypes":5}]},
  {"id":2,"requestValue":0,"listFreeItem":[{"itemValue1":2,"itemValue2":0,"bonusItemTypes":2}],
   "listVipItem":[{"itemValue1":1,"itemValue2":0,"bonusItemTypes":3}]}],
 "battlePassBankModel":{"requestVaue":100,"maxValue":250}})";

// Replaces an existing remote_config.json. The stream closes on return, so the file is complete by
// then.
void WritePassRemote(const std::filesystem::path& dataDir, const std::string& season, int levelRequest, int status) {
    std::ofstream out(dataDir / "remote_config.json");
    out << R"({"battle_pass_config_data":{"battlePassConfig":[{"status":)" << status << R"(,"levelRequest":)" << levelRequest
        << "}]},\"battle_pass_prize_data\":" << season << "}";
}

// Times of day are dropped, so the season starts, ends and is followed by the next on whole dates.
// The pause is counted from the end: 30 days and a pause of 5 put the next season 35 days after
// the start.
BattlePassSaveModel PassSeason(engine::DateTime start, double days, double pause) {
    BattlePassSaveModel r;
    r.season = 2;
    const engine::DateTime day = start.Date();
    r.startBattlePassDay = DateTimeUtils::DateTimeToString(day);
    r.endBattlePassDay = DateTimeUtils::DateTimeToString(day + engine::TimeSpan::FromDays(days));
    r.nextBattlePassDay = DateTimeUtils::DateTimeToString(day + engine::TimeSpan::FromDays(days + pause));
    r.finishedTut = true;
    return r;
}

GameData PassPlayer(int levelIndex, int coins) {
    GameData record;
    record.levelIndex = levelIndex;
    record.coinAmount = coins;
    record.lifeAmount = 5;
    // A screw-collection week already running: no introduction stands over the home.
    record.SCResetTime(engine::DateTime{2026, 1, 12});
    return record;
}

// Sets up one way of claiming pass rewards per case. passID is the number of tiers passed, and the
// claimed lists hold tier indices. RowVip marks free reward 0 as claimed, which leaves the VIP
// reward of that tier.
BattlePassSaveModel PassRoadRecord(PassRoad road, engine::DateTime now) {
    BattlePassSaveModel r = PassSeason(now);
    switch (road) {
        case PassRoad::RowFree: r.passID = 1; break;
        case PassRoad::RowVip:
            r.passID = 1;
            r.buyVipPass = 1;
            r.freeBonusClaimed = {0};
            break;
        case PassRoad::Bank:
            // The season ended yesterday with every tier claimed: the bank is what is left.
            r = PassSeason(now - engine::TimeSpan::FromDays(31), 30, 5);
            r.status = 1;
            r.passID = 3;
            r.levelPass = 4;
            r.buyVipPass = 1;
            r.freeBonusClaimed = {0, 1, 2};
            r.vipBonusClaimed = {0, 1, 2};
            break;
        case PassRoad::ClaimAll: r.passID = 2; break;
        case PassRoad::Panel:
            // Past the break with two tiers unclaimed: the claim panel stands before the next season.
            r = PassSeason(now - engine::TimeSpan::FromDays(40), 30, 2);
            r.passID = 2;
            r.buyVipPass = 1;
            break;
    }
    return r;
}

}  // namespace glasspin::harness
