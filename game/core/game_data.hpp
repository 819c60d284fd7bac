#pragma once
// The player's saved state in one record, apart from the battle pass, which keeps its own.
// It is stored as the JSON text of the key-value entry "GameData": the fields below, in this
// order, their names as keys. A stored text that lacks a field leaves it at its new-record value.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/datetime.hpp"
#include "game/core/date_time_utils.hpp"
#include "game/core/reward_configs.hpp"
#include "game/core/serialized_dictionary.hpp"

namespace glasspin {

// Day of the month -> retries of that day's daily challenge.
using RetryByDay = SerializedDictionary<int, int>;

// One simulated climb opponent.
struct OpponentClimbData {
    int opponentAvatarIndex = 0;
    int opponentPosition = 0;  // step 0 to 10
    std::string opponentName;  // stored, never shown
    bool isFailed = false;     // fell off a one-shot step

    OpponentClimbData() = default;
    OpponentClimbData(int avatarIndex, std::string name)
        : opponentAvatarIndex(avatarIndex), opponentName(std::move(name)) {}

    bool operator==(const OpponentClimbData&) const = default;

    template <class V>
    void Fields(V& v) {
        v("opponentAvatarIndex", opponentAvatarIndex);
        v("opponentPosition", opponentPosition);
        v("opponentName", opponentName);
        v("isFailed", isFailed);
    }
};

// One reward taken and not yet credited: where it comes from (the analytics place of its
// credit), its kind and its amount (Life: seconds of unlimited lives).
struct BonusRewardOwed {
    std::string placement;
    LCRewardType type = LCRewardType::None;
    int amount = 0;

    bool operator==(const BonusRewardOwed&) const = default;

    template <class V>
    void Fields(V& v) {
        v("placement", placement);
        v("type", type);
        v("amount", amount);
    }
};

struct GameData {
    // The saved text of the fallback date, the value of every date field of a new record.
    static std::string OriginalTimeText() { return DateTimeUtils::DateTimeToString(DateTimeUtils::OriginalTime()); }

    // Every count of the record lies within 0 and MaxCount (dcRewardCollectedIndex from -1), so
    // no sum the game makes with one can leave an int.
    static constexpr int MaxCount = 1'000'000'000;
    // `count` + `amount`, held within 0 and MaxCount: the one way to add to a count.
    static int AddCount(int count, std::int64_t amount);
    // Brings the counts of a record read from the store into range. Returns one text per field
    // that was changed ("levelIndex -3 reads 0").
    std::vector<std::string> BringCountsIntoRange();

    bool isFirstAppOpen = true;
    int daysPlayedAmount = 0;
    std::string lastAppOpenTime = OriginalTimeText();
    bool isNewLevelAnimation = false;
    int levelIndex = 0;  // 0-based; the level number shown is levelIndex + 1
    int coinAmount = 0;
    int ticketAmount = 0;
    bool isExtraHoleIntroduceFinished = false;
    bool isBreakGlassIntroduceFinished = false;
    bool isDualBoxIntroduceFinished = false;
    bool isFreezeTimeIntroduceFinished = false;
    bool isMagnetIntroduceFinished = false;
    int extraHoleAmount = 1;
    int breakGlassAmount = 1;
    int dualBoxAmount = 1;
    int freezeTimeAmount = 1;
    int magnetAmount = 1;
    // One flag per feature unlock level, sized when the record is made and never resized:
    // readers must not index past its end.
    std::vector<bool> isFeaturesIntroduceFinished;
    int lifeAmount = 5;
    int bonusLifeFlyPass = 0;
    std::string lifeRegenTime = OriginalTimeText();
    std::string lifeUnlimitedTime = OriginalTimeText();
    bool isFirstInterstitialAd = true;
    int rewardedAdsWatchedAmount = 0;
    int interstitialAdsWatchedAmount = 0;
    bool isRemoveAdsPurchased = false;
    bool isVibrationEnabled = true;
    bool isAudioEnabled = true;
    bool isAdSpinAvailable = true;
    bool isIAPSpinAvailable = true;
    bool isFirstTimeOpenDB = true;
    int db2ClaimFreeCount = 0;
    int db2ClaimAdIndex = 0;
    std::string db2NextFreeRewardTime = OriginalTimeText();
    bool isFirstTimeOpenDC = true;
    bool isDCPopupTut = true;
    bool isDCGameplayTut = true;
    bool isDCFreeAvailable = true;
    int dcSeason = 0;
    int dcRewardCollectedIndex = -1;
    std::vector<int> dcCompletedDays;
    RetryByDay retryByDay;
    bool isFirstOpenClimbEvent = true;
    bool isNewDay_climbEvent = false;
    int userPosition = 0;
    int enterLeft = 3;
    bool isInSession = false;
    int levelEnded_count = 0;
    std::vector<bool> levelResults;
    std::vector<OpponentClimbData> opponentsData;
    std::vector<int> rewarded_participant_id;
    int avatarIndex = 0;
    std::string userName = "User";
    bool isFirstTimeOpenWSL = true;
    bool isPopupScrollAnimation = true;
    bool isDelayNewWS = false;
    int wslWinAmount = 0;
    int wslWinAmountHome = 0;
    int wslWinAmountPopup = 0;
    int wslCollectedWinAmount = 0;
    std::string wslResetTime = OriginalTimeText();
    bool isFirstTimeOpenSC = true;
    bool isShowIntroduceSC = false;
    int scRewardIndex = 0;
    int scScrewCollecting = 0;
    int scScrewCollected = 0;
    std::string scResetTime = OriginalTimeText();
    // The level chest: the won level whose chest has been taken (marked before any of it is
    // credited), and what of it is still to be credited. A run killed during its show finds
    // the rest here; a credited reward leaves the list in the same frame.
    int levelChestPaidLevel = -1;
    std::vector<LCRewardConfig> levelChestOwed;
    // The daily challenge's month: the one its bookkeeping (completed days, retries, the
    // track's collected index) belongs to, as year * 12 + month - 1; 0 until first set (then the
    // month of the last start). And the track set being paid: marked before any of it is
    // credited, the rewards still to be credited kept here, so a kill during its show neither
    // loses nor repeats them.
    int dcMonth = 0;
    int dcRewardOwedSet = -1;
    std::vector<DCRewardConfig> dcRewardOwed;
    // Rewards of the daily bonus, the spin wheel and the card pick that were taken (saved as
    // taken before their show credits them) and are not credited yet: each leaves the list in
    // the frame of its credit, so a run killed during the show finds here what it still owes.
    std::vector<BonusRewardOwed> bonusRewardsOwed;
    // The day (daysPlayedAmount) whose card pick has been taken; 0 for never.
    int cardPickDay = 0;
    // The climb's chest taken and not yet credited: saved together with the session's reset,
    // so a run killed during its show finds the rest here, never the session again.
    std::vector<MountainClimbReward> climbChestOwed;
    int climbChestSkin = 6;
    // The ladder's chest and the collection's milestone rewards that were taken (marked in the
    // event's own fields first) but not yet credited, with the chest's look. A run killed during
    // their show pays the rest at the next home visit; a credited reward leaves in that frame.
    std::vector<WSLRewardConfig> wslChestOwed;
    int wslChestOwedTier = 1;
    std::vector<SCRewardConfig> scRewardOwed;

    // Date accessors: reading parses the saved text (an empty or unreadable one reads as
    // 2024-03-19 and is repaired to that date's text); writing stores the date's saved text.
    engine::DateTime LastAppOpenTime() { return DateTimeUtils::StringToDateTime(lastAppOpenTime); }
    void LastAppOpenTime(engine::DateTime value) { lastAppOpenTime = DateTimeUtils::DateTimeToString(value); }
    engine::DateTime LifeRegenTime() { return DateTimeUtils::StringToDateTime(lifeRegenTime); }
    void LifeRegenTime(engine::DateTime value) { lifeRegenTime = DateTimeUtils::DateTimeToString(value); }
    engine::DateTime LifeUnlimitedTime() { return DateTimeUtils::StringToDateTime(lifeUnlimitedTime); }
    void LifeUnlimitedTime(engine::DateTime value) { lifeUnlimitedTime = DateTimeUtils::DateTimeToString(value); }
    engine::DateTime Db2NextFreeRewardTime() { return DateTimeUtils::StringToDateTime(db2NextFreeRewardTime); }
    void Db2NextFreeRewardTime(engine::DateTime value) {
        db2NextFreeRewardTime = DateTimeUtils::DateTimeToString(value);
    }
    engine::DateTime WSLResetTime() { return DateTimeUtils::StringToDateTime(wslResetTime); }
    void WSLResetTime(engine::DateTime value) { wslResetTime = DateTimeUtils::DateTimeToString(value); }
    engine::DateTime SCResetTime() { return DateTimeUtils::StringToDateTime(scResetTime); }
    void SCResetTime(engine::DateTime value) { scResetTime = DateTimeUtils::DateTimeToString(value); }

    // Starts the daily challenge's new month when `now` lies in a later month (of any year) than
    // the one its bookkeeping belongs to: the season counter rises, the completed days, retries
    // and collected index start afresh. A clock that went back changes nothing. True when it did.
    bool StartDCMonthIfNew(engine::DateTime now);

    // The JSON text of the record, as stored under "GameData".
    std::string ToJson() const;
    // Reads a stored text into this record; false, the record unchanged, when the text is not
    // a JSON object. `error` then says why.
    bool FromJson(const std::string& text, std::string& error);

    template <class V>
    void Fields(V& v) {
        v("isFirstAppOpen", isFirstAppOpen);
        v("daysPlayedAmount", daysPlayedAmount);
        v("lastAppOpenTime", lastAppOpenTime);
        v("isNewLevelAnimation", isNewLevelAnimation);
        v("levelIndex", levelIndex);
        v("coinAmount", coinAmount);
        v("ticketAmount", ticketAmount);
        v("isExtraHoleIntroduceFinished", isExtraHoleIntroduceFinished);
        v("isBreakGlassIntroduceFinished", isBreakGlassIntroduceFinished);
        v("isDualBoxIntroduceFinished", isDualBoxIntroduceFinished);
        v("isFreezeTimeIntroduceFinished", isFreezeTimeIntroduceFinished);
        v("isMagnetIntroduceFinished", isMagnetIntroduceFinished);
        v("extraHoleAmount", extraHoleAmount);
        v("breakGlassAmount", breakGlassAmount);
        v("dualBoxAmount", dualBoxAmount);
        v("freezeTimeAmount", freezeTimeAmount);
        v("magnetAmount", magnetAmount);
        v("isFeaturesIntroduceFinished", isFeaturesIntroduceFinished);
        v("lifeAmount", lifeAmount);
        v("bonusLifeFlyPass", bonusLifeFlyPass);
        v("lifeRegenTime", lifeRegenTime);
        v("lifeUnlimitedTime", lifeUnlimitedTime);
        v("isFirstInterstitialAd", isFirstInterstitialAd);
        v("rewardedAdsWatchedAmount", rewardedAdsWatchedAmount);
        v("interstitialAdsWatchedAmount", interstitialAdsWatchedAmount);
        v("isRemoveAdsPurchased", isRemoveAdsPurchased);
        v("isVibrationEnabled", isVibrationEnabled);
        v("isAudioEnabled", isAudioEnabled);
        v("isAdSpinAvailable", isAdSpinAvailable);
        v("isIAPSpinAvailable", isIAPSpinAvailable);
        v("isFirstTimeOpenDB", isFirstTimeOpenDB);
        v("db2ClaimFreeCount", db2ClaimFreeCount);
        v("db2ClaimAdIndex", db2ClaimAdIndex);
        v("db2NextFreeRewardTime", db2NextFreeRewardTime);
        v("isFirstTimeOpenDC", isFirstTimeOpenDC);
        v("isDCPopupTut", isDCPopupTut);
        v("isDCGameplayTut", isDCGameplayTut);
        v("isDCFreeAvailable", isDCFreeAvailable);
        v("dcSeason", dcSeason);
        v("dcRewardCollectedIndex", dcRewardCollectedIndex);
        v("dcCompletedDays", dcCompletedDays);
        v("retryByDay", retryByDay);
        v("isFirstOpenClimbEvent", isFirstOpenClimbEvent);
        v("isNewDay_climbEvent", isNewDay_climbEvent);
        v("userPosition", userPosition);
        v("enterLeft", enterLeft);
        v("isInSession", isInSession);
        v("levelEnded_count", levelEnded_count);
        v("levelResults", levelResults);
        v("opponentsData", opponentsData);
        v("rewarded_participant_id", rewarded_participant_id);
        v("avatarIndex", avatarIndex);
        v("userName", userName);
        v("isFirstTimeOpenWSL", isFirstTimeOpenWSL);
        v("isPopupScrollAnimation", isPopupScrollAnimation);
        v("isDelayNewWS", isDelayNewWS);
        v("wslWinAmount", wslWinAmount);
        v("wslWinAmountHome", wslWinAmountHome);
        v("wslWinAmountPopup", wslWinAmountPopup);
        v("wslCollectedWinAmount", wslCollectedWinAmount);
        v("wslResetTime", wslResetTime);
        v("isFirstTimeOpenSC", isFirstTimeOpenSC);
        v("isShowIntroduceSC", isShowIntroduceSC);
        v("scRewardIndex", scRewardIndex);
        v("scScrewCollecting", scScrewCollecting);
        v("scScrewCollected", scScrewCollected);
        v("scResetTime", scResetTime);
        v("levelChestPaidLevel", levelChestPaidLevel);
        v("levelChestOwed", levelChestOwed);
        v("dcMonth", dcMonth);
        v("dcRewardOwedSet", dcRewardOwedSet);
        v("dcRewardOwed", dcRewardOwed);
        v("bonusRewardsOwed", bonusRewardsOwed);
        v("cardPickDay", cardPickDay);
        v("climbChestOwed", climbChestOwed);
        v("climbChestSkin", climbChestSkin);
        v("wslChestOwed", wslChestOwed);
        v("wslChestOwedTier", wslChestOwedTier);
        v("scRewardOwed", scRewardOwed);
    }
};

}  // namespace glasspin
