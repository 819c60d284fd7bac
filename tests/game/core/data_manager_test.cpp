/*
 * Runs DataManager through loading, changing and saving one player record. A test may store a
 * record in PlayerPrefs and set the clock, then it calls LoadData and checks gameData, the
 * analytics lines sent, the log or the text written back. Record and clock have to be in place
 * before LoadData, because the day and month resets and the offline credit are worked out there,
 * and SaveData refuses to write until it has run. The change methods, the resets and the offline
 * credit are tested from tables, with one test body per table.
 */
#include "game/core/data_manager.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/storage/key_value_store.hpp"
#include "engine/storage/player_prefs.hpp"
#include "tests/game/core/captured_log.hpp"
#include "tests/game/core/records_test_support.hpp"

namespace glasspin {
namespace {

using engine::DateTime;
using engine::LogLevel;
using engine::PlayerPrefs;
using testing::CapturedLog;
using testing::RecordsTest;
using testing::TempFolder;

// ---- change methods ----

struct ChangeCase {
    const char* name;
    // A pointer to member, so that one test body can set and read a different counter in each
    // case.
    int GameData::*field;
    // The event that belongs to the same counter; it must be raised once for a change that is
    // taken and not at all for a refused one.
    Event<> DataManager::*event;
    // Calls the change method with the case's place (and item name for coins).
    bool (*change)(DataManager&, int amount);
    // Written into the counter after loading, so the values of a new record play no part in the
    // case.
    int start;
    int amount;
    // The expected return value. It also decides the expected total and how often the event is
    // raised.
    bool taken;
    // The analytics event expected, with its parameters; an empty name expects none.
    std::string eventName;
    // Compared as a whole object, so a missing or an extra parameter fails the case.
    nlohmann::json params;
};

// GoogleTest finds this by argument lookup and shows the case name in failures instead of the raw
// bytes of the struct.
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

// These wrappers give change methods with different parameters one signature, so the table can
// hold plain function pointers.
bool CoinsInShop(DataManager& d, int a) { return d.ChangeCoinAmount(a, "shop", "hammer"); }
bool CoinsWon(DataManager& d, int a) { return d.ChangeCoinAmount(a, "win"); }
bool CoinsNoPlace(DataManager& d, int a) { return d.ChangeCoinAmount(a); }
bool Tickets(DataManager& d, int a) { return d.ChangeTicketAmount(a, "shop"); }
bool ExtraHoleNoPlace(DataManager& d, int a) { return d.ChangeExtraHoleAmount(a); }
// The hammer is stored in breakGlassAmount but reported to analytics as "hammer"; the toolbox
// below is likewise stored in dualBoxAmount and reported as "double_toolbox".
bool HammerUsed(DataManager& d, int a) { return d.ChangeHammerAmount(a, "ingame"); }
bool ToolboxFromChest(DataManager& d, int a) { return d.ChangeDoubleToolboxAmount(a, "level_chest"); }
bool FreezeFromChest(DataManager& d, int a) { return d.ChangeFreezeTimeAmount(a, "masterpass"); }
bool MagnetFromShop(DataManager& d, int a) { return d.ChangeMagnetAmount(a, "shop"); }

// Level index 6 in every case, so "level" reads "7".
const ChangeCase kChangeCases[] = {
    {"refused coin spend still reports", &GameData::coinAmount, &DataManager::CoinAmountChanged, CoinsInShop, 200,
     -300, false, "coins_spend", {{"place", "shop"}, {"value", -300}, {"item_name", "hammer"}}},
    {"coin spend", &GameData::coinAmount, &DataManager::CoinAmountChanged, CoinsInShop, 200, -150, true,
     "coins_spend", {{"place", "shop"}, {"value", -150}, {"item_name", "hammer"}}},
    {"coin earn", &GameData::coinAmount, &DataManager::CoinAmountChanged, CoinsWon, 10, 25, true, "coins_earn",
     {{"source", "win"}, {"value", 25}, {"level", "7"}}},
    {"coins without a place send nothing", &GameData::coinAmount, &DataManager::CoinAmountChanged, CoinsNoPlace, 0,
     50, true, "", {}},
    {"coins past the largest total are refused", &GameData::coinAmount, &DataManager::CoinAmountChanged,
     CoinsNoPlace, INT_MAX - 1, 5, false, "", {}},
    {"tickets never report", &GameData::ticketAmount, &DataManager::TicketAmountChanged, Tickets, 0, 3, true, "", {}},
    {"refused ticket spend", &GameData::ticketAmount, &DataManager::TicketAmountChanged, Tickets, 0, -1, false, "",
     {}},
    {"booster spend without a place reports", &GameData::extraHoleAmount, &DataManager::ExtraHoleAmountChanged,
     ExtraHoleNoPlace, 1, -1, true, "booster_spend", {{"booster", "extra_hole"}, {"level", "7"}}},
    {"refused booster spend still reports", &GameData::breakGlassAmount, &DataManager::BreakGlassAmountChanged,
     HammerUsed, 0, -1, false, "booster_spend", {{"booster", "hammer"}, {"level", "7"}}},
    {"booster earn", &GameData::dualBoxAmount, &DataManager::DualBoxAmountChanged, ToolboxFromChest, 1, 2, true,
     "booster_earn", {{"source", "level_chest"}, {"booster", "double_toolbox"}, {"level", "7"}, {"value", 2}}},
    {"freeze time earn", &GameData::freezeTimeAmount, &DataManager::FreezeTimeAmountChanged, FreezeFromChest, 1, 1,
     true, "booster_earn", {{"source", "masterpass"}, {"booster", "freeze_time"}, {"level", "7"}, {"value", 1}}},
    {"a zero change raises the event and sends nothing", &GameData::magnetAmount, &DataManager::MagnetAmountChanged,
     MagnetFromShop, 1, 0, true, "", {}},
};

class ChangeMethodTest : public RecordsTest, public ::testing::WithParamInterface<ChangeCase> {};

// The change and its report are separate. Spending 300 of 200 coins returns false, leaves 200 and
// raises no event, yet coins_spend with -300 is still sent. A change of 0 is the reverse: it is
// taken and raises the event, but sends nothing.
TEST_P(ChangeMethodTest, AppliesTheChangeRuleAndReports) {
    const ChangeCase& c = GetParam();
    MakeAnalyticsReady();
    DataManager& data = Data();
    data.LoadData();
    // Set after LoadData, which fills gameData and would replace values put there earlier.
    data.gameData.levelIndex = 6;
    data.gameData.*c.field = c.start;
    // Remembers how many events had been sent before the change, so that only those sent by the
    // change itself are compared below.
    const std::size_t eventsBefore = Sent("event").size();
    int raised = 0;
    (data.*c.event).Add([&raised] { ++raised; });
    CapturedLog log;

    EXPECT_EQ(c.change(data, c.amount), c.taken);

    // The sum is worked out only for a taken change. In the refused case of INT_MAX - 1 plus 5 it
    // would overflow an int, and the conditional never evaluates it.
    EXPECT_EQ(data.gameData.*c.field, c.taken ? c.start + c.amount : c.start);
    EXPECT_EQ(raised, c.taken ? 1 : 0);
    // Only a refused spend is tied to this message. The coin total that would grow too large is
    // refused with a positive amount, and its log is not checked.
    if (c.amount < 0 && !c.taken) {
        EXPECT_EQ(log.Count(LogLevel::Error, "Amount need to be >= 0"), 1);
    }
    std::vector<nlohmann::json> events = Sent("event");
    events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(eventsBefore));
    if (c.eventName.empty()) {
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty vector.
        EXPECT_TRUE(events.empty()) << events.front().dump();
    } else {
        // An ASSERT, because the lines below index events[0] and must not run when nothing was
        // sent.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]["name"], c.eventName);
        EXPECT_EQ(events[0]["params"], c.params);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ChangeMethodTest, ::testing::ValuesIn(kChangeCases));

// ---- loading: rollovers ----

struct RolloverCase {
    const char* name;
    DateTime lastOpen;
    DateTime now;
    // True only when the clock has moved forward to a later date. Going back from 11 June to 10
    // June is a different day but not a new one.
    bool newDay;
    // Depends on the year as well as the month number; in these cases a new month also comes with
    // a new day.
    bool newMonth;
};

void PrintTo(const RolloverCase& c, std::ostream* os) { *os << c.name; }

const RolloverCase kRollovers[] = {
    {"same day", DateTime(2025, 6, 10, 8, 0, 0), DateTime(2025, 6, 10, 23, 0, 0), false, false},
    {"next day", DateTime(2025, 6, 10, 23, 0, 0), DateTime(2025, 6, 11, 1, 0, 0), true, false},
    {"next month", DateTime(2025, 6, 30, 12, 0, 0), DateTime(2025, 7, 1, 12, 0, 0), true, true},
    {"new year", DateTime(2024, 12, 31, 22, 0, 0), DateTime(2025, 1, 1, 9, 0, 0), true, true},
    // Twelve months later the month number is the same, but it is another month.
    {"same month a year later", DateTime(2024, 5, 10, 12, 0, 0), DateTime(2025, 5, 20, 12, 0, 0), true, true},
    {"clock gone back a day", DateTime(2025, 6, 11, 12, 0, 0), DateTime(2025, 6, 10, 12, 0, 0), false, false},
};

class RolloverTest : public RecordsTest, public ::testing::WithParamInterface<RolloverCase> {};

TEST_P(RolloverTest, ResetsTheDayAndTheMonthOnlyWhenTheyChanged) {
    const RolloverCase& c = GetParam();
    GameData stored;
    stored.LastAppOpenTime(c.lastOpen);
    // The stored values from here on differ from what a reset gives, so a reset that is skipped or
    // done by mistake shows up in the checks.
    stored.isAdSpinAvailable = stored.isIAPSpinAvailable = stored.isDCFreeAvailable = false;
    stored.isNewDay_climbEvent = false;
    stored.enterLeft = 1;
    stored.db2ClaimFreeCount = 4;
    stored.db2ClaimAdIndex = 2;
    stored.Db2NextFreeRewardTime(c.lastOpen);
    stored.daysPlayedAmount = 7;
    stored.dcSeason = 3;
    stored.dcRewardCollectedIndex = 1;
    stored.dcCompletedDays = {1, 2, 5};
    stored.retryByDay.Set(5, 2);
    StoreRecord(stored);
    // The clock has to be set before LoadData, which compares it with the stored last open.
    clock->SetLocal(c.now);

    DataManager& data = Data();
    data.LoadData();
    GameData& d = data.gameData;

    EXPECT_EQ(d.isAdSpinAvailable, c.newDay);
    EXPECT_EQ(d.isIAPSpinAvailable, c.newDay);
    EXPECT_EQ(d.isDCFreeAvailable, c.newDay);
    EXPECT_EQ(d.isNewDay_climbEvent, c.newDay);
    // A new day sets the entries back to 3 rather than adding to the 1 that is left.
    EXPECT_EQ(d.enterLeft, c.newDay ? 3 : 1);
    EXPECT_EQ(d.db2ClaimFreeCount, c.newDay ? 0 : 4);
    EXPECT_EQ(d.db2ClaimAdIndex, c.newDay ? 0 : 2);
    // On a new day the free reward is due at once: its time becomes the moment of loading.
    EXPECT_EQ(d.Db2NextFreeRewardTime(), c.newDay ? c.now : c.lastOpen);
    // Counts days on which the game was opened, not days gone by: the case from 10 May 2024 to 20
    // May 2025 still goes from 7 to 8.
    EXPECT_EQ(d.daysPlayedAmount, c.newDay ? 8 : 7);
    // The season likewise goes up by one per load in a new month, however many months were missed.
    EXPECT_EQ(d.dcSeason, c.newMonth ? 4 : 3);
    // -1 stands for no reward collected yet in the new season, as 0 would be a valid index.
    EXPECT_EQ(d.dcRewardCollectedIndex, c.newMonth ? -1 : 1);
    EXPECT_EQ(d.dcCompletedDays.size(), c.newMonth ? 0u : 3u);
    EXPECT_EQ(d.retryByDay.Count(), c.newMonth ? 0u : 1u);
    // Every start moves the last open, whatever else changed.
    EXPECT_EQ(d.LastAppOpenTime(), c.now);
}

INSTANTIATE_TEST_SUITE_P(Cases, RolloverTest, ::testing::ValuesIn(kRollovers));

// ---- loading: the climb's offline credit ----

struct OfflineCase {
    const char* name;
    bool inSession;
    // Minutes between the last open and now; a negative value puts the last open in the future, as
    // after the clock is turned back.
    double minutesAway;
    // Expected number of levels added: whole half hours only, so 95 minutes give 3 and the other 5
    // minutes are dropped.
    int credit;
};

void PrintTo(const OfflineCase& c, std::ostream* os) { *os << c.name; }

const OfflineCase kOffline[] = {
    {"95 minutes", true, 95, 3},
    {"29 minutes", true, 29, 0},
    {"exactly 30 minutes", true, 30, 1},
    {"two hours", true, 120, 4},
    {"clock gone back 95 minutes", true, -95, 0},
    {"outside a session", false, 95, 0},
};

class OfflineCreditTest : public RecordsTest, public ::testing::WithParamInterface<OfflineCase> {};

TEST_P(OfflineCreditTest, CreditsOneLevelPerWholeHalfHourAway) {
    const OfflineCase& c = GetParam();
    const DateTime now(2025, 6, 10, 12, 0, 0);
    GameData stored;
    stored.LastAppOpenTime(now.AddMinutes(-c.minutesAway));
    stored.isInSession = c.inSession;
    // Starts above zero to show that the credit is added to the count: 95 minutes away turn 2 into
    // 5.
    stored.levelEnded_count = 2;
    StoreRecord(stored);
    clock->SetLocal(now);
    CapturedLog log;

    Data().LoadData();

    EXPECT_EQ(Data().gameData.levelEnded_count, 2 + c.credit);
    bool logged = false;
    // The line is expected in every case, even when the credit is 0 or no session is running.
    for (const auto& [level, text] : log.lines) logged = logged || text.rfind("Offline time: ", 0) == 0;
    EXPECT_TRUE(logged);
}

INSTANTIATE_TEST_SUITE_P(Cases, OfflineCreditTest, ::testing::ValuesIn(kOffline));

// ---- loading: first start, fields, user properties ----

TEST_F(RecordsTest, FirstStartMakesANewRecordAndCountsTheFirstDay) {
    clock->SetLocal(DateTime(2025, 6, 10, 12, 0, 0));
    Data().LoadData();
    const GameData& d = Data().gameData;

    EXPECT_TRUE(Data().IsLoaded());
    EXPECT_EQ(d.daysPlayedAmount, 1);
    // The record starts at season 0, and its fallback last open lies in an earlier month, so the
    // first load already moves it to 1.
    EXPECT_EQ(d.dcSeason, 1);
    EXPECT_EQ(d.coinAmount, 0);
    EXPECT_EQ(d.lifeAmount, 5);
    EXPECT_EQ(d.extraHoleAmount, 1);
    EXPECT_EQ(d.isFeaturesIntroduceFinished,
              std::vector<bool>(Game().Config().featureUnlockLevels.size(), false));
    // Without this the comparison above would also pass for a config with no unlock levels, where
    // both lists are empty.
    EXPECT_FALSE(d.isFeaturesIntroduceFinished.empty());
}

TEST_F(RecordsTest, FirstStartInMarchOfALaterYearIsANewMonth) {
    // The new record's last open is 2024-03-19: a March of another year is still a new month.
    clock->SetLocal(DateTime(2025, 3, 25, 12, 0, 0));
    Data().LoadData();
    EXPECT_EQ(Data().gameData.dcSeason, 1);
}

TEST_F(RecordsTest, FirstStartInTheFallbackMonthItselfIsNoNewMonth) {
    clock->SetLocal(DateTime(2024, 3, 25, 12, 0, 0));
    Data().LoadData();
    EXPECT_EQ(Data().gameData.daysPlayedAmount, 1);
    // The last open of a new record is 19 March 2024, so on 25 March the day count rises but the
    // season stays at 0.
    EXPECT_EQ(Data().gameData.dcSeason, 0);
}

TEST_F(RecordsTest, AStoredRecordThatLacksFieldsKeepsNewRecordValues) {
    // The key someOldField matches no field of the record; it must be ignored and not make the
    // record unreadable.
    PlayerPrefs::SetString(DataManager::Key, R"({"coinAmount": 70, "levelIndex": 12, "someOldField": true})");
    Data().LoadData();
    const GameData& d = Data().gameData;

    EXPECT_EQ(d.coinAmount, 70);
    EXPECT_EQ(d.levelIndex, 12);
    EXPECT_EQ(d.magnetAmount, 1);
    EXPECT_EQ(d.userName, "User");
    EXPECT_EQ(d.isFeaturesIntroduceFinished.size(), Game().Config().featureUnlockLevels.size());
}

TEST_F(RecordsTest, LoadingTwiceNeitherCreditsTwiceNorDropsChanges) {
    const DateTime now(2025, 6, 10, 12, 0, 0);
    GameData stored;
    stored.LastAppOpenTime(now.AddMinutes(-95));
    stored.isInSession = true;
    StoreRecord(stored);
    clock->SetLocal(now);

    Data().LoadData();
    Data().ChangeCoinAmount(40);
    // SaveData was not called, so the 40 coins are only in memory. A second load must keep the
    // record it has: reading the stored text again would lose them.
    Data().LoadData();

    EXPECT_EQ(Data().gameData.levelEnded_count, 3);
    EXPECT_EQ(Data().gameData.coinAmount, 40);
}

TEST_F(RecordsTest, UserPropertiesSetWhileLoadingGoOutOnceAnalyticsIsReady) {
    GameData stored;
    stored.levelIndex = 41;
    stored.daysPlayedAmount = 9;
    stored.rewardedAdsWatchedAmount = 4;
    stored.interstitialAdsWatchedAmount = 11;
    stored.LastAppOpenTime(DateTime(2025, 6, 9, 12, 0, 0));
    StoreRecord(stored);

    Data().LoadData();  // at start-up the record comes before analytics
    EXPECT_TRUE(Sent("user_property").empty());
    MakeAnalyticsReady();

    // Level index 41 is sent as "42" because players count from 1. The 9 stored days go out as
    // "10" because the day rollover runs before the properties are set.
    std::map<std::string, std::string> properties;
    for (const nlohmann::json& line : Sent("user_property")) properties[line["name"]] = line["value"];
    const std::map<std::string, std::string> expected = {
        {"level", "42"}, {"day_played", "10"}, {"watch_ads_reward", "4"}, {"watch_ads_inter", "11"}};
    EXPECT_EQ(properties, expected);
}

// ---- climb bookkeeping ----

TEST_F(RecordsTest, EndOfLevelCountsOnlyDuringAClimbSession) {
    Data().LoadData();
    GameData& d = Data().gameData;

    // No session is running, so neither the result nor the count may change.
    Data().OnEndLevel(true);
    EXPECT_TRUE(d.levelResults.empty());
    EXPECT_EQ(d.levelEnded_count, 0);

    d.isInSession = true;
    Data().OnEndLevel(false);
    Data().OnEndLevel(true);
    EXPECT_EQ(d.levelResults, (std::vector<bool>{false, true}));
    EXPECT_EQ(d.levelEnded_count, 2);
}

TEST_F(RecordsTest, AWinAfterARevivedLossTakesTheLossBack) {
    Data().LoadData();
    GameData& d = Data().gameData;
    // With no result stored there is nothing to take back, and the call must not add one.
    Data().OnRevivedWin();
    EXPECT_TRUE(d.levelResults.empty());

    d.isInSession = true;
    Data().OnEndLevel(true);
    Data().OnEndLevel(false);
    // Before this call the results are {true, false} and the count is 2. The last loss becomes a
    // win in place, with no third result added, while the count still goes up to 3.
    Data().OnRevivedWin();
    // The revive is honoured: no loss stays to make a fall, both results rolled for the opponents.
    EXPECT_EQ(d.levelResults, (std::vector<bool>{true, true}));
    EXPECT_EQ(d.levelEnded_count, 3);
}

TEST_F(RecordsTest, ResettingTheClimbClearsTheSession) {
    Data().LoadData();
    GameData& d = Data().gameData;
    // Each field gets a value other than its cleared one, so that a field the reset forgets is
    // noticed.
    d.isInSession = true;
    d.userPosition = 6;
    d.levelEnded_count = 4;
    d.levelResults = {true, false};
    d.opponentsData = {OpponentClimbData(2, "Ann")};
    d.rewarded_participant_id = {3};
    d.enterLeft = 1;

    Data().ResetClimbEventData();

    EXPECT_FALSE(d.isInSession);
    EXPECT_EQ(d.userPosition, 0);
    EXPECT_EQ(d.levelEnded_count, 0);
    EXPECT_TRUE(d.levelResults.empty());
    EXPECT_TRUE(d.opponentsData.empty());
    EXPECT_TRUE(d.rewarded_participant_id.empty());
    EXPECT_EQ(d.enterLeft, 1);  // entries are the day's, not the session's
}

// ---- saving ----

TEST_F(RecordsTest, SavingBeforeALoadWritesNothing) {
    // Stored and in-memory coins differ, so a write that slips through would replace 900 with 1.
    // The pause and quit handlers must hold back just as the direct call does.
    PlayerPrefs::SetString(DataManager::Key, R"({"coinAmount": 900})");
    Data().gameData.coinAmount = 1;

    EXPECT_FALSE(Data().SaveData());
    world->SendApplicationPause(true);
    world->SendApplicationQuit();

    EXPECT_EQ(PlayerPrefs::GetString(DataManager::Key), R"({"coinAmount": 900})");
}

TEST_F(RecordsTest, SavesOnPauseAndQuitButNotOnResume) {
    Data().LoadData();
    Data().gameData.coinAmount = 10;
    world->SendApplicationPause(true);
    EXPECT_EQ(StoredRecord().coinAmount, 10);

    Data().gameData.coinAmount = 20;
    world->SendApplicationPause(false);
    // Memory holds 20 by now, so a stored 10 shows that the resume wrote nothing.
    EXPECT_EQ(StoredRecord().coinAmount, 10);

    world->SendApplicationQuit();
    EXPECT_EQ(StoredRecord().coinAmount, 20);
}

TEST_F(RecordsTest, TheRecordIsStoredAsJsonInFieldOrder) {
    Data().LoadData();
    Data().gameData.retryByDay.Set(5, 2);
    Data().gameData.retryByDay.Set(9, 1);
    ASSERT_TRUE(Data().SaveData());

    // ordered_json keeps the keys as they stand in the text; plain nlohmann::json sorts them and
    // would hide a change of order.
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(PlayerPrefs::GetString(DataManager::Key));
    std::vector<std::string> keys;
    for (const auto& item : json.items()) keys.push_back(item.key());
    // The full list in order: a field added to, removed from or moved within the stored record
    // needs the same change here.
    const std::vector<std::string> expected = {
        "isFirstAppOpen", "daysPlayedAmount", "lastAppOpenTime", "isNewLevelAnimation", "levelIndex", "coinAmount",
        "ticketAmount", "isExtraHoleIntroduceFinished", "isBreakGlassIntroduceFinished", "isDualBoxIntroduceFinished",
        "isFreezeTimeIntroduceFinished", "isMagnetIntroduceFinished", "extraHoleAmount", "breakGlassAmount",
        "dualBoxAmount", "freezeTimeAmount", "magnetAmount", "isFeaturesIntroduceFinished", "lifeAmount",
        "bonusLifeFlyPass", "lifeRegenTime", "lifeUnlimitedTime", "isFirstInterstitialAd", "rewardedAdsWatchedAmount",
        "interstitialAdsWatchedAmount", "isRemoveAdsPurchased", "isVibrationEnabled", "isAudioEnabled",
        "isAdSpinAvailable", "isIAPSpinAvailable", "isFirstTimeOpenDB", "db2ClaimFreeCount", "db2ClaimAdIndex",
        "db2NextFreeRewardTime", "isFirstTimeOpenDC", "isDCPopupTut", "isDCGameplayTut", "isDCFreeAvailable",
        "dcSeason", "dcRewardCollectedIndex", "dcCompletedDays", "retryByDay", "isFirstOpenClimbEvent",
        "isNewDay_climbEvent", "userPosition", "enterLeft", "isInSession", "levelEnded_count", "levelResults",
        "opponentsData", "rewarded_participant_id", "avatarIndex", "userName", "isFirstTimeOpenWSL",
        "isPopupScrollAnimation", "isDelayNewWS", "wslWinAmount", "wslWinAmountHome", "wslWinAmountPopup",
        "wslCollectedWinAmount", "wslResetTime", "isFirstTimeOpenSC", "isShowIntroduceSC", "scRewardIndex",
        "scScrewCollecting", "scScrewCollected", "scResetTime", "levelChestPaidLevel", "levelChestOwed", "dcMonth",
        "dcRewardOwedSet", "dcRewardOwed", "bonusRewardsOwed", "cardPickDay", "climbChestOwed", "climbChestSkin",
        "wslChestOwed", "wslChestOwedTier", "scRewardOwed"};
    EXPECT_EQ(keys, expected);
    // The map is stored as two parallel lists, so day 5 with 2 retries and day 9 with 1 share
    // positions 0 and 1.
    EXPECT_EQ(json["retryByDay"], nlohmann::ordered_json::parse(R"({"keys": [5, 9], "values": [2, 1]})"));
    EXPECT_EQ(json["lastAppOpenTime"], DateTimeUtils::DateTimeToString(Game().Now()));
}

TEST_F(RecordsTest, TheRecordSurvivesAReopenOfTheDatabaseFile) {
    TempFolder folder;
    auto opened = engine::KeyValueStore::Open(folder.path);
    ASSERT_TRUE(opened);
    PlayerPrefs::Install(opened.store);

    Data().LoadData();
    GameData& d = Data().gameData;
    Data().ChangeCoinAmount(350);
    Data().ChangeMagnetAmount(2);
    d.levelIndex = 17;
    d.userName = "Mira";
    d.retryByDay.Set(5, 2);
    d.retryByDay.Set(9, 1);
    d.opponentsData = {OpponentClimbData(4, "Bo")};
    d.levelResults = {true, false, true};
    // The added ticks check that the finest part of a time survives being written as text and read
    // back.
    d.LifeRegenTime(DateTime(2025, 6, 10, 12, 30, 15).AddTicks(1234567));
    const std::string savedText = d.ToJson();
    ASSERT_TRUE(Data().SaveData());

    // Both the installed store and the local handle are let go before the folder is opened again,
    // so that the second start reads what reached the disk.
    PlayerPrefs::Install(nullptr);
    opened.store.reset();
    auto reopened = engine::KeyValueStore::Open(folder.path);
    ASSERT_TRUE(reopened);
    PlayerPrefs::Install(reopened.store);
    // A fresh component is needed, since one that has loaded keeps its record and would not read
    // the store again.
    auto* second = engine::GameObject::Create("second start")->AddComponent<DataManager>();
    second->LoadData();

    const GameData& back = second->gameData;
    EXPECT_EQ(back.coinAmount, 350);
    // A new record starts with 1 magnet, and 2 were added.
    EXPECT_EQ(back.magnetAmount, 3);
    EXPECT_EQ(back.levelIndex, 17);
    EXPECT_EQ(back.userName, "Mira");
    EXPECT_EQ(back.retryByDay, (RetryByDay{{5, 2}, {9, 1}}));
    EXPECT_EQ(back.opponentsData, (std::vector<OpponentClimbData>{OpponentClimbData(4, "Bo")}));
    EXPECT_EQ(back.levelResults, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(GameData(back).LifeRegenTime(), DateTime(2025, 6, 10, 12, 30, 15).AddTicks(1234567));
    // Loading must leave the stored text as it was; only a save may change it.
    EXPECT_EQ(PlayerPrefs::GetString(DataManager::Key), savedText);
    PlayerPrefs::Install(nullptr);
}

// ---- an unreadable record ----

std::vector<std::string> UnreadableKeys(const std::vector<std::string>& candidates) {
    std::vector<std::string> found;
    for (const std::string& key : candidates)
        if (PlayerPrefs::HasKey(key)) found.push_back(key);
    return found;
}

TEST_F(RecordsTest, AnUnreadableRecordIsKeptAsideAndNeverOverwritten) {
    TempFolder folder;
    auto opened = engine::KeyValueStore::Open(folder.path);
    ASSERT_TRUE(opened);
    PlayerPrefs::Install(opened.store);
    const std::string broken = R"({"coinAmount": 5000, "levelIndex": 80)";  // cut short
    PlayerPrefs::SetString(DataManager::Key, broken);
    // Puts the broken text on disk as well, as an earlier run of the game would have left it.
    ASSERT_TRUE(PlayerPrefs::Save());
    CapturedLog log;

    Data().LoadData();
    // The key holds the game time of the load, so the clock must read the same here as it did
    // during LoadData.
    const std::string aside =
        std::string(DataManager::UnreadablePrefix) + DateTimeUtils::DateTimeToString(Game().Now());

    bool loggedLoadError = false;
    for (const auto& [level, text] : log.lines)
        loggedLoadError = loggedLoadError || (level == LogLevel::Error && text.rfind("Load Data Error: ", 0) == 0);
    EXPECT_TRUE(loggedLoadError);
    EXPECT_EQ(PlayerPrefs::GetString(aside), broken);
    EXPECT_EQ(Data().gameData.coinAmount, 0);
    EXPECT_EQ(Data().gameData.daysPlayedAmount, 1);  // a new player

    // The new record replaces the broken one; the kept copy stays as it was.
    ASSERT_TRUE(Data().SaveData());
    EXPECT_EQ(StoredRecord().daysPlayedAmount, 1);
    EXPECT_EQ(PlayerPrefs::GetString(aside), broken);

    // A second unreadable record found at the same moment gets a key of its own.
    PlayerPrefs::SetString(DataManager::Key, "[1, 2, 3]");
    auto* second = engine::GameObject::Create("second start")->AddComponent<DataManager>();
    second->LoadData();
    // Saving again replaces the array under the main key, so the copy under its own key is all
    // that is left of it.
    ASSERT_TRUE(second->SaveData());

    PlayerPrefs::Install(nullptr);
    opened.store.reset();
    auto reopened = engine::KeyValueStore::Open(folder.path);
    ASSERT_TRUE(reopened);
    PlayerPrefs::Install(reopened.store);
    // The time is unchanged, so the first key is already taken and the second copy gets the suffix
    // _2. Reading from the reopened store shows that both copies reached the disk.
    EXPECT_EQ(UnreadableKeys({aside, aside + "_2", aside + "_3"}), (std::vector<std::string>{aside, aside + "_2"}));
    EXPECT_EQ(PlayerPrefs::GetString(aside), broken);
    EXPECT_EQ(PlayerPrefs::GetString(aside + "_2"), "[1, 2, 3]");
    PlayerPrefs::Install(nullptr);
}

}  // namespace
}  // namespace glasspin
