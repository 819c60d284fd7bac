/*
 * Applies the ladder's rules directly to the player record. A win raises wslWinAmount, a loss
 * zeroes it, and TakeReward turns a reached chest into owed rewards and saves. CheckPeriod closes
 * an expired period; the counting and period methods leave saving to their caller.
 */
#include "game/events/win_streak/wsl_manager.hpp"

#include "game/core/data_manager.hpp"
#include "game/core/game_manager.hpp"

namespace glasspin {
namespace {

GameData& Record() { return DataManager::Ins()->gameData; }
const GameConfig& Config() { return GameManager::Ins()->Config(); }

}  // namespace

engine::DateTime WSLManager::PeriodEnd(engine::DateTime now, int hours) {
    // Counted from midnight: at 15:00 with 24 hours the end is 00:00 tomorrow. With 12 hours that
    // would be noon today, already past, so it becomes 03:00 tomorrow.
    const engine::DateTime end = now.Date().AddHours(hours);
    // A period shorter than what is left of the day would be over before it began.
    return end > now ? end : now.AddHours(hours);
}

void WSLManager::NewWSL() {
    GameData& d = Record();
    d.WSLResetTime(PeriodEnd(GameManager::Ins()->Now(), Config().wslHours));
    d.isPopupScrollAnimation = true;
    if (!d.isFirstTimeOpenWSL) d.isDelayNewWS = true;
    d.wslWinAmount = 0;
    d.wslWinAmountHome = 0;
    d.wslWinAmountPopup = 0;
    // -1 lies below any count, so no step of the new period reads as claimed.
    d.wslCollectedWinAmount = -1;
}

bool WSLManager::CheckPeriod(engine::DateTime now) {
    if (now < Record().WSLResetTime()) return false;
    // Must precede NewWSL, which zeroes the count that CanClaimReward reads.
    TakeReward();
    NewWSL();
    return true;
}

bool WSLManager::IsCompleted() { return Record().wslWinAmount >= Config().wslReward.StepAmount(); }

bool WSLManager::CountWin(int levelIndex) {
    if (levelIndex < Config().wslEnableLevel - 1 || IsCompleted() || Record().isDelayNewWS) return false;
    OnWin();
    return true;
}

void WSLManager::OnWin() {
    GameData& d = Record();
    d.wslWinAmount += 1;
    d.isPopupScrollAnimation = false;
}

void WSLManager::OnLose() {
    GameData& d = Record();
    d.wslWinAmount = 0;
    d.wslWinAmountHome = 0;
    d.wslWinAmountPopup = 0;
}

// With 3 collected, a count of 3 gives false; a later chest at 5 gives true. OnLose keeps the
// collected mark.
bool WSLManager::CanClaimReward() {
    const GameData& d = Record();
    return Config().wslReward[d.wslWinAmount] != nullptr && d.wslCollectedWinAmount < d.wslWinAmount;
}

bool WSLManager::TakeReward() {
    if (!CanClaimReward()) return false;
    DataManager* data = DataManager::Ins();
    GameData& d = data->gameData;
    const WSLRewardSetConfig* set = Config().wslReward[d.wslWinAmount];
    d.wslCollectedWinAmount = d.wslWinAmount;
    // A chest still owed from before keeps its rewards: the new one's come after them.
    d.wslChestOwed.insert(d.wslChestOwed.end(), set->rewards.begin(), set->rewards.end());
    d.wslChestOwedTier = set->tier;
    data->SaveData();
    return true;
}

bool WSLManager::HasOwedReward() { return !Record().wslChestOwed.empty(); }

}  // namespace glasspin
