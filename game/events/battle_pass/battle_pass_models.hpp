#pragma once
// The battle pass's records: the remote switch, the season definition (the same shapes are the
// remote JSON, so the misspelt keys "duartion" and "requestVaue" stay as they are) and the saved
// pass record.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glasspin {

enum class RewardType : int { NONE = 0, ExtraHole = 1, BreakGlass = 2, DualBox = 3, FreezeTime = 4, Gold = 5, Life = 6 };
// "NONE", "ExtraHole", ... as the analytics events name the kinds.
std::string_view RewardTypeName(RewardType type);

enum class BattlePassSeasonStatus : int { SeasonRunning = 0, SeasonBreak = 1, NextSeasonDue = 2 };

struct BonusItems {
    int itemValue1 = 0;  // count; for Life the seconds of unlimited lives
    int itemValue2 = 0;
    RewardType bonusItemTypes = RewardType::NONE;
    template <class V>
    void Fields(V& v) {
        v("itemValue1", itemValue1);
        v("itemValue2", itemValue2);
        v("bonusItemTypes", bonusItemTypes);
    }
};

struct BattlePassModel {
    int id = 0;
    int requestValue = 0;
    std::vector<BonusItems> listFreeItem;  // element 0 is the tier's free reward
    std::vector<BonusItems> listVipItem;   // one to three VIP rewards
    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("requestValue", requestValue);
        v("listFreeItem", listFreeItem);
        v("listVipItem", listVipItem);
    }
};

struct BattlePassBankModel {
    int requestVaue = 0;  // coins per bank level
    int maxValue = 0;
    template <class V>
    void Fields(V& v) {
        v("requestVaue", requestVaue);
        v("maxValue", maxValue);
    }
};

struct BattlePassSeasonModel {
    int id = 0;
    std::string name;
    std::string des;
    float duartion = 0;   // days
    float timeBreak = 0;  // days from the end to the next start
    float goldExchange = 0;
    std::vector<BattlePassModel> listBattlePassModel;
    BattlePassBankModel battlePassBankModel;
    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("name", name);
        v("des", des);
        v("duartion", duartion);
        v("timeBreak", timeBreak);
        v("goldExchange", goldExchange);
        v("listBattlePassModel", listBattlePassModel);
        v("battlePassBankModel", battlePassBankModel);
    }

    int TierCount() const { return static_cast<int>(listBattlePassModel.size()); }
    // The tier with this id, or null.
    const BattlePassModel* Tier(int tierId) const;
    // Coins per missing point in the exchange: 0 or less counts as 0.4.
    float ExchangeRate() const { return goldExchange > 0 ? goldExchange : 0.4f; }
};

struct BattlePassAssetData {
    BattlePassSeasonModel battlePassSeasonModel;
};

struct BattlePassConfigModel {
    int status = 0;        // 1: on; any other value: off
    int levelRequest = 0;  // the 1-based level the player must have reached
    template <class V>
    void Fields(V& v) {
        v("status", status);
        v("levelRequest", levelRequest);
    }
};

struct ListBattlePassConfigData {
    std::vector<BattlePassConfigModel> battlePassConfig;
    template <class V>
    void Fields(V& v) {
        v("battlePassConfig", battlePassConfig);
    }
};

struct BattlePassSaveModel {
    int season = 0;
    int numbPoint = 0;
    int seasonPoint = 0;
    int totalPoint = 0;
    int passID = 0;
    int status = 0;
    std::vector<int> freeBonusClaimed;
    std::vector<int> vipBonusClaimed;
    int buyVipPass = 0;
    int buyUltimatePass = 0;
    int claimBonusBank = 0;
    int waitingPoint = 0;
    std::string startBattlePassDay;
    std::string endBattlePassDay;
    std::string nextBattlePassDay;
    bool finishedTut = false;
    int levelPass = 0;
    // Rewards of claims already recorded whose reward show has not credited them yet: a run
    // killed during the show pays them at the next start, and never twice.
    std::vector<BonusItems> owedRewards;

    template <class V>
    void Fields(V& v) {
        v("season", season);
        v("numbPoint", numbPoint);
        v("seasonPoint", seasonPoint);
        v("totalPoint", totalPoint);
        v("passID", passID);
        v("status", status);
        v("freeBonusClaimed", freeBonusClaimed);
        v("vipBonusClaimed", vipBonusClaimed);
        v("buyVipPass", buyVipPass);
        v("buyUltimatePass", buyUltimatePass);
        v("claimBonusBank", claimBonusBank);
        v("waitingPoint", waitingPoint);
        v("startBattlePassDay", startBattlePassDay);
        v("endBattlePassDay", endBattlePassDay);
        v("nextBattlePassDay", nextBattlePassDay);
        v("finishedTut", finishedTut);
        v("levelPass", levelPass);
        v("owedRewards", owedRewards);
    }

    BattlePassSeasonStatus Status() const { return static_cast<BattlePassSeasonStatus>(status); }
    bool HasClaimedFree(int tierId) const;
    bool HasClaimedVip(int tierId) const;
    std::string ToJson() const;
    // False, the record unchanged, when the text is not a JSON object; `error` says why.
    bool FromJson(const std::string& text, std::string& error);
};

// The requirement a later tier of requirement 0 is given when the level-up reaches it.
inline constexpr int kZeroRequirementPatch = 30;

// Reads the remote switch: element 0 of the list, or none for an empty or unreadable text.
std::optional<BattlePassConfigModel> ParseBattlePassConfig(std::string_view text);
// Reads a season definition and checks it: at least one tier, every tier with a free reward
// and at least one VIP reward (a VIP list longer than three is shown by its first reward, as
// the rows do, and taken). `error` says why a definition is refused.
std::optional<BattlePassSeasonModel> ParseBattlePassSeason(std::string_view text, std::string& error);
// The checks alone; empty when the season can be used.
std::string ValidateSeason(const BattlePassSeasonModel& season);
// A later tier (id above 0) of requirement 0 gets kZeroRequirementPatch, once, in the season
// held: every reader (level-up, rows, widget, exchange) sees the same requirement.
void PatchZeroRequirements(BattlePassSeasonModel& season);

// The built-in season, used until (and unless) the remote one arrives.
BattlePassSeasonModel DefaultBattlePassSeason();

}  // namespace glasspin
