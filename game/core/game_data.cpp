/*
 * Holds the rules that keep the player's record usable: additions that stay in range, the turn of
 * the daily challenge's month, and the passage to and from JSON text. FromJson takes the stored
 * counts as they are, and BringCountsIntoRange is a separate step to run after it.
 */
#include "game/core/game_data.hpp"

#include <algorithm>

#include "engine/storage/json_record.hpp"

namespace glasspin {

// The sum is formed in 64 bits before it is clamped, so it cannot wrap as an int: 999,999,990 plus
// 25 gives 1,000,000,000, and 3 plus -5 gives 0.
int GameData::AddCount(int count, std::int64_t amount) {
    return static_cast<int>(std::clamp<std::int64_t>(static_cast<std::int64_t>(count) + amount, 0, MaxCount));
}

bool GameData::StartDCMonthIfNew(engine::DateTime now) {
    // One running month number makes years compare correctly: December 2024 is 24299 and January
    // 2025 is 24300.
    const int current = now.Year() * 12 + now.Month() - 1;
    int kept = dcMonth;
    if (kept <= 0) {
        // This fallback needs the previous opening, so a record without a month must come here
        // before its last opening is moved to `now`.
        const engine::DateTime last = LastAppOpenTime();
        kept = last.Year() * 12 + last.Month() - 1;
    }
    const bool later = current > kept;
    if (later) {
        dcSeason = AddCount(dcSeason, 1);
        dcRewardCollectedIndex = -1;
        dcCompletedDays.clear();
        retryByDay.Clear();
    }
    // Stored even when no month began, which fixes the fallback. The larger value wins, so a clock
    // set back and then corrected does not start the same month twice.
    dcMonth = std::max(kept, current);
    return later;
}

std::vector<std::string> GameData::BringCountsIntoRange() {
    std::vector<std::string> changed;
    const auto limit = [&changed](const char* name, int& field, int lowest) {
        const int kept = std::clamp(field, lowest, MaxCount);
        if (kept == field) return;
        changed.push_back(std::string(name) + " " + std::to_string(field) + " reads " + std::to_string(kept));
        field = kept;
    };
    limit("daysPlayedAmount", daysPlayedAmount, 0);
    limit("levelIndex", levelIndex, 0);
    limit("coinAmount", coinAmount, 0);
    limit("ticketAmount", ticketAmount, 0);
    limit("extraHoleAmount", extraHoleAmount, 0);
    limit("breakGlassAmount", breakGlassAmount, 0);
    limit("dualBoxAmount", dualBoxAmount, 0);
    limit("freezeTimeAmount", freezeTimeAmount, 0);
    limit("magnetAmount", magnetAmount, 0);
    limit("lifeAmount", lifeAmount, 0);
    limit("bonusLifeFlyPass", bonusLifeFlyPass, 0);
    limit("rewardedAdsWatchedAmount", rewardedAdsWatchedAmount, 0);
    limit("interstitialAdsWatchedAmount", interstitialAdsWatchedAmount, 0);
    limit("db2ClaimFreeCount", db2ClaimFreeCount, 0);
    limit("db2ClaimAdIndex", db2ClaimAdIndex, 0);
    limit("dcSeason", dcSeason, 0);
    // -1 is the state before anything is collected, as StartDCMonthIfNew sets it, so it must
    // survive the clamp.
    limit("dcRewardCollectedIndex", dcRewardCollectedIndex, -1);
    limit("userPosition", userPosition, 0);
    limit("enterLeft", enterLeft, 0);
    limit("levelEnded_count", levelEnded_count, 0);
    limit("avatarIndex", avatarIndex, 0);
    limit("wslWinAmount", wslWinAmount, 0);
    limit("wslWinAmountHome", wslWinAmountHome, 0);
    limit("wslWinAmountPopup", wslWinAmountPopup, 0);
    limit("wslCollectedWinAmount", wslCollectedWinAmount, 0);
    limit("scRewardIndex", scRewardIndex, 0);
    limit("scScrewCollecting", scScrewCollecting, 0);
    limit("scScrewCollected", scScrewCollected, 0);
    limit("cardPickDay", cardPickDay, 0);
    return changed;
}

std::string GameData::ToJson() const { return engine::ToJsonText(*this); }

bool GameData::FromJson(const std::string& text, std::string& error) {
    // Parsed into a separate object first, so a failure returns before any field is touched.
    engine::OrderedJson json;
    // Read under the limits of outside text: the store is a file anyone can edit.
    if (!engine::detail::ParseStoredObject(text, json, error)) return false;
    return engine::FromJson(*this, json);
}

}  // namespace glasspin
