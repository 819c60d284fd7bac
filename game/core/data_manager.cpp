#include "game/core/data_manager.hpp"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <limits>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/storage/player_prefs.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/scene_transition.hpp"
#include "game/core/ui_manager.hpp"
#include "game/core/services/analytics_manager.hpp"

namespace glasspin {
namespace {

constexpr int kClimbMinutesPerLevel = 30;
constexpr int kEntriesPerDay = 3;

std::string FormatMinutes(double minutes) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", minutes);
    return text;
}

AnalyticsManager& Analytics() { return *AnalyticsManager::Ins(); }

}  // namespace

GameData DataManager::NewRecord() {
    GameData record;
    record.isFeaturesIntroduceFinished.assign(GameManager::Ins()->Config().featureUnlockLevels.size(), false);
    return record;
}

void DataManager::KeepUnreadable() {
    const std::string base = std::string(UnreadablePrefix) + DateTimeUtils::DateTimeToString(GameManager::Ins()->Now());
    std::string key = base;
    for (int n = 2; engine::PlayerPrefs::HasKey(key); ++n) key = base + "_" + std::to_string(n);
    // The value as it stands, of whatever kind, written with the next save in the same
    // transaction as the new record that replaces it.
    engine::PlayerPrefs::CopyValue(Key, key);
    engine::Log::Warning("The unreadable player record is kept as \"" + key + "\"; a new one is started");
}

void DataManager::LoadData() {
    if (isLoaded) {
        engine::Log::Warning("The player record is already loaded");
        return;
    }
    isLoaded = true;

    // A stored text that lacks a field leaves it as a new record has it.
    GameData record = NewRecord();
    if (engine::PlayerPrefs::HasKey(Key)) {
        GameData stored = record;
        std::string error;
        try {
            if (engine::PlayerPrefs::Kind(Key) != engine::KeyValueStore::ValueKind::String) {
                engine::Log::Error("Load Data Error: the stored value is not text");
                KeepUnreadable();
            } else if (!stored.FromJson(engine::PlayerPrefs::GetString(Key), error)) {
                engine::Log::Error("Load Data Error: " + error);
                KeepUnreadable();
            } else {
                // A count out of range would refuse every later change, or leave an int when added to.
                for (const std::string& change : stored.BringCountsIntoRange())
                    engine::Log::Warning("The player record's " + change + ": it was out of range");
                record = std::move(stored);
            }
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("Load Data Error: ") + e.what());
            KeepUnreadable();
        }
    }
    gameData = std::move(record);
    ApplyStartOfRun();
}

void DataManager::ApplyStartOfRun() {
    GameData& data = gameData;
    const engine::DateTime now = GameManager::Ins()->Now();
    const engine::DateTime lastOpen = data.LastAppOpenTime();
    const engine::TimeSpan offline = now - lastOpen;
    engine::Log::Info("Offline time: " + FormatMinutes(offline.TotalMinutes()));

    // Opponents climb while the player is away: one level for every whole half-hour. A clock
    // that has gone back gives no credit rather than taking levels away.
    if (data.isInSession) {
        const std::int64_t wholeMinutes = offline.Ticks() / engine::TimeSpan::TicksPerMinute;
        const std::int64_t credit = wholeMinutes / kClimbMinutesPerLevel;
        if (credit > 0) data.levelEnded_count = GameData::AddCount(data.levelEnded_count, credit);
    }

    if (lastOpen.Date() < now.Date()) {
        data.isAdSpinAvailable = true;
        data.isIAPSpinAvailable = true;
        data.isDCFreeAvailable = true;
        data.isNewDay_climbEvent = true;
        data.enterLeft = kEntriesPerDay;
        data.db2ClaimFreeCount = 0;
        data.db2ClaimAdIndex = 0;
        data.Db2NextFreeRewardTime(now);
        data.daysPlayedAmount = GameData::AddCount(data.daysPlayedAmount, 1);
    }
    // The same month of another year is a new month too; a month the daily challenge already
    // started while the last run was open is not started again.
    data.StartDCMonthIfNew(now);
    data.LastAppOpenTime(now);

    AnalyticsManager& analytics = Analytics();
    analytics.SetUserProperty(UserProperty::level, data.levelIndex + 1);
    analytics.SetUserProperty(UserProperty::day_played, data.daysPlayedAmount);
    analytics.SetUserProperty(UserProperty::watch_ads_reward, data.rewardedAdsWatchedAmount);
    analytics.SetUserProperty(UserProperty::watch_ads_inter, data.interstitialAdsWatchedAmount);
}

bool DataManager::SaveData() {
    if (!isLoaded) return false;
    try {
        // The frame only turns the record into text; the store's writer commits it, in order,
        // as durably as a save that waits.
        engine::PlayerPrefs::SetString(Key, gameData.ToJson());
        engine::PlayerPrefs::SaveInBackground();
        // A save made while the app pauses or quits (the win popup completes its claim then) must
        // be on disk before the pause returns, whichever component's pause runs first.
        if (!pausing || engine::PlayerPrefs::Flush()) return true;
        CheckBackgroundSave();
        return false;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Save Data Error: ") + e.what());
        OnSaveFailed();
        return false;
    }
}

bool DataManager::SaveDataAndWait() {
    const bool was = pausing;
    pausing = true;
    const bool saved = SaveData();
    pausing = was;
    return saved;
}

void DataManager::CheckBackgroundSave() {
    if (engine::PlayerPrefs::TakeBackgroundFailure().empty()) return;
    engine::Log::Error("Save Data Error: the store could not write to disk");
    OnSaveFailed();
}

void DataManager::OnSaveFailed() { saveFailed = true; }

void DataManager::Update() {
    CheckBackgroundSave();
    if (!saveFailed || saveNoticeShown || !UIManager::HasInstance()) return;
    // Saves fail behind the curtain of a scene switch: the notice waits until the player can see it.
    if (SceneLoader::HasInstance()) {
        const SceneLoader* loader = SceneLoader::Ins();
        if (loader->IsLoading()) return;
        const SceneTransition* curtain = loader->transition;
        if (curtain && curtain->animatedObject && curtain->animatedObject->ActiveSelf()) return;
    }
    saveNoticeShown = true;
    engine::Log::Warning("Told the player that progress cannot be saved");
    UIManager::Ins()->ShowNotice(kSaveFailedNotice);
}

// A paused app may be killed without another word: the record must be on disk before the pause
// returns, and likewise before quitting.
void DataManager::OnApplicationPause(bool paused) {
    pausing = paused;
    if (paused && isLoaded) SaveData();
}

void DataManager::OnApplicationQuit() {
    pausing = true;
    if (isLoaded) SaveData();
}

bool DataManager::ChangeAmount(int& field, int amount, const Event<>& changed) {
    const std::int64_t total = static_cast<std::int64_t>(field) + amount;
    if (total < 0) {
        engine::Log::Error("Amount need to be >= 0");
        return false;
    }
    if (total > GameData::MaxCount) {
        engine::Log::Error("Amount too large");
        return false;
    }
    field = static_cast<int>(total);
    changed.Invoke();
    return true;
}

bool DataManager::ChangeCoinAmount(int amount, std::string_view place, std::string_view item_name) {
    const bool taken = ChangeAmount(gameData.coinAmount, amount, CoinAmountChanged);
    if (!place.empty()) {
        // The sign selects the report, and 0 sends none. A spend passes its amount on still
        // negative.
        if (amount > 0) {
            Analytics().coins_earn(place, amount, gameData.levelIndex);
        } else if (amount < 0) {
            Analytics().coins_spend(place, amount, item_name);
        }
    }
    return taken;
}

bool DataManager::ChangeTicketAmount(int amount, std::string_view /*place*/) {
    return ChangeAmount(gameData.ticketAmount, amount, TicketAmountChanged);
}

// The pointer to member lets one body serve each booster. The event and the reported name are
// passed separately, so a caller must pick the three to match. A spend report carries neither the
// amount nor the place.
bool DataManager::ChangeBooster(int GameData::*field, int amount, const Event<>& changed, std::string_view booster,
                                std::string_view place) {
    const bool taken = ChangeAmount(gameData.*field, amount, changed);
    if (amount > 0) {
        Analytics().booster_earn(place, booster, gameData.levelIndex, amount);
    } else if (amount < 0) {
        Analytics().booster_spend(booster, gameData.levelIndex);
    }
    return taken;
}

bool DataManager::ChangeExtraHoleAmount(int amount, std::string_view place) {
    return ChangeBooster(&GameData::extraHoleAmount, amount, ExtraHoleAmountChanged, "extra_hole", place);
}

bool DataManager::ChangeHammerAmount(int amount, std::string_view place) {
    return ChangeBooster(&GameData::breakGlassAmount, amount, BreakGlassAmountChanged, "hammer", place);
}

bool DataManager::ChangeDoubleToolboxAmount(int amount, std::string_view place) {
    return ChangeBooster(&GameData::dualBoxAmount, amount, DualBoxAmountChanged, "double_toolbox", place);
}

bool DataManager::ChangeFreezeTimeAmount(int amount, std::string_view place) {
    return ChangeBooster(&GameData::freezeTimeAmount, amount, FreezeTimeAmountChanged, "freeze_time", place);
}

bool DataManager::ChangeMagnetAmount(int amount, std::string_view place) {
    return ChangeBooster(&GameData::magnetAmount, amount, MagnetAmountChanged, "magnet", place);
}

void DataManager::OnEndLevel(bool isWin) {
    if (!gameData.isInSession) return;
    gameData.levelResults.push_back(isWin);
    gameData.levelEnded_count = GameData::AddCount(gameData.levelEnded_count, 1);
}

void DataManager::OnRevivedWin() {
    if (!gameData.isInSession) return;
    if (!gameData.levelResults.empty() && !gameData.levelResults.back()) gameData.levelResults.pop_back();
    gameData.levelResults.push_back(true);
    gameData.levelEnded_count = GameData::AddCount(gameData.levelEnded_count, 1);
}

void DataManager::ResetClimbEventData() {
    gameData.levelResults.clear();
    gameData.opponentsData.clear();
    gameData.rewarded_participant_id.clear();
    gameData.levelEnded_count = 0;
    gameData.userPosition = 0;
    // With the session off, finished levels are no longer queued and time away earns no climb
    // credit.
    gameData.isInSession = false;
}

}  // namespace glasspin
