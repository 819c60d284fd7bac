/*
 * Turns stored and remote JSON into the battle pass's record, switch and season, and refuses
 * seasons the level-up could not work with. A season text is parsed, checked by ValidateSeason and
 * then patched for zero requirements, so a definition reaches the caller whole or not at all. The
 * saved record is more lenient: counts out of range are corrected instead of refused. A built-in
 * season is also made here, to the same tier numbering rule.
 */
#include "game/events/battle_pass/battle_pass_models.hpp"

#include <algorithm>
#include <cmath>

#include "engine/storage/json_record.hpp"

namespace glasspin {

std::string_view RewardTypeName(RewardType type) {
    switch (type) {
        case RewardType::NONE: return "NONE";
        case RewardType::ExtraHole: return "ExtraHole";
        case RewardType::BreakGlass: return "BreakGlass";
        case RewardType::DualBox: return "DualBox";
        case RewardType::FreezeTime: return "FreezeTime";
        case RewardType::Gold: return "Gold";
        case RewardType::Life: return "Life";
    }
    // The enum is read from JSON as a number, so it can hold a value without a name, such as 9;
    // that gets an empty text.
    return "";
}

// Searches by id and returns null when none matches, which is how the level-up loops stop once
// passID passes the last tier. The pointer leads into the season's own list and is void once that
// list is replaced.
const BattlePassModel* BattlePassSeasonModel::Tier(int tierId) const {
    for (const BattlePassModel& t : listBattlePassModel)
        if (t.id == tierId) return &t;
    return nullptr;
}

bool BattlePassSaveModel::HasClaimedFree(int tierId) const {
    return std::find(freeBonusClaimed.begin(), freeBonusClaimed.end(), tierId) != freeBonusClaimed.end();
}

bool BattlePassSaveModel::HasClaimedVip(int tierId) const {
    return std::find(vipBonusClaimed.begin(), vipBonusClaimed.end(), tierId) != vipBonusClaimed.end();
}

std::string BattlePassSaveModel::ToJson() const { return engine::ToJsonText(*this); }

bool BattlePassSaveModel::FromJson(const std::string& text, std::string& error) {
    engine::OrderedJson json;
    if (!engine::detail::ParseStoredObject(text, json, error)) return false;
    // Read into a separate record first, so a text that fails to parse leaves the current one
    // untouched.
    BattlePassSaveModel read;
    engine::FromJson(read, json);
    // Counts a hand-edited file could push below zero.
    read.waitingPoint = std::max(read.waitingPoint, 0);
    read.numbPoint = std::max(read.numbPoint, 0);
    // A negative passID would match no tier, and the level-up could never move on from it.
    read.passID = std::max(read.passID, 0);
    read.levelPass = std::max(read.levelPass, 0);
    // An unknown status is read as running; the next call to GetRemainEventTime sets it by the
    // dates.
    if (read.status < 0 || read.status > 2) read.status = 0;
    *this = std::move(read);
    return true;
}

std::optional<BattlePassConfigModel> ParseBattlePassConfig(std::string_view text) {
    if (text.empty()) return std::nullopt;
    engine::OrderedJson json;
    if (!engine::detail::ParseJson(text, json) || !json.is_object()) return std::nullopt;
    ListBattlePassConfigData list;
    engine::FromJson(list, json);
    // Only the first element of the list is used. No value here ends up as a switch that is off,
    // since ReadRemote puts in a default config.
    if (list.battlePassConfig.empty()) return std::nullopt;
    return list.battlePassConfig.front();
}

namespace {

// Longer than any season a live game runs, short enough that dates never leave the calendar.
constexpr float kMaxDays = 3650;

bool ItemValid(const BonusItems& item) {
    const int kind = static_cast<int>(item.bonusItemTypes);
    // Life is the highest kind, so one added after it must become the new bound or its rewards are
    // refused. NONE passes, and itemValue2 is not checked.
    return kind >= 0 && kind <= static_cast<int>(RewardType::Life) && item.itemValue1 >= 0;
}

}  // namespace

// Stops at the first problem and returns it as text, so an empty result means the season can be
// used.
std::string ValidateSeason(const BattlePassSeasonModel& s) {
    if (s.listBattlePassModel.empty()) return "the season has no tiers";
    // isfinite is needed besides the range test: NaN compares false with both bounds and would
    // slip through into the date arithmetic.
    if (!std::isfinite(s.duartion) || s.duartion < 0 || s.duartion > kMaxDays) return "duartion is out of range";
    if (!std::isfinite(s.timeBreak) || s.timeBreak < 0 || s.timeBreak > kMaxDays) return "timeBreak is out of range";
    if (!std::isfinite(s.goldExchange)) return "goldExchange is not a number";
    if (s.battlePassBankModel.requestVaue < 0 || s.battlePassBankModel.maxValue < 0) return "the bank is negative";
    for (std::size_t i = 0; i < s.listBattlePassModel.size(); ++i) {
        const BattlePassModel& t = s.listBattlePassModel[i];
        const std::string where = "tier " + std::to_string(t.id);
        // passID is both the number of completed tiers and the id of the current one, so ids must
        // match positions. With ids 0, 1, 3 a player at passID 2 would find no tier, yet 2 is
        // below the count of 3, and the pass could never be completed.
        if (t.id != static_cast<int>(i)) return where + " is out of order: ids run 0, 1, 2 in list order";
        if (t.requestValue < 0) return where + " has a negative requestValue";
        if (t.listFreeItem.empty()) return where + " has no free reward";
        if (t.listVipItem.empty()) return where + " has no VIP reward";
        for (const auto* list : {&t.listFreeItem, &t.listVipItem})
            for (const BonusItems& item : *list)
                if (!ItemValid(item)) return where + " has a reward of unknown kind or negative amount";
    }
    return {};
}

std::optional<BattlePassSeasonModel> ParseBattlePassSeason(std::string_view text, std::string& error) {
    engine::OrderedJson json;
    std::string why;
    if (!engine::detail::ParseJson(text, json, &why) || !json.is_object()) {
        // The fallback covers a text that parses but is not an object, such as an array, where the
        // parser has no error to give.
        error = why.empty() ? "not a JSON object" : why;
        return std::nullopt;
    }
    BattlePassSeasonModel season;
    engine::FromJson(season, json);
    if (std::string bad = ValidateSeason(season); !bad.empty()) {
        error = bad;
        return std::nullopt;
    }
    PatchZeroRequirements(season);
    return season;
}

void PatchZeroRequirements(BattlePassSeasonModel& season) {
    // Requirements 0, 0, 5 become 0, 30, 5. The first tier may stay at 0 and is then completed
    // without a point.
    for (BattlePassModel& t : season.listBattlePassModel)
        if (t.id > 0 && t.requestValue == 0) t.requestValue = kZeroRequirementPatch;
}

BattlePassSeasonModel DefaultBattlePassSeason() {
    using T = RewardType;
    BattlePassSeasonModel s;
    s.id = 0;
    s.name = "Glass Garden";
    s.des = "Win levels to climb the pass";
    s.duartion = 30;
    s.timeBreak = 2;
    s.goldExchange = 5;
    // 20 coins per point up to 500, so 25 points after the last tier fill the bank.
    s.battlePassBankModel = {20, 500};
    // Requirements grow slowly: a player winning a few levels a day finishes within the month.
    const struct {
        // Each row gives the requirement, one free reward and the VIP rewards. The ten
        // requirements add up to 42 points, so 42 won levels at one point each. Life amounts are
        // seconds: 1800 is half an hour.
        int request;
        BonusItems free;
        std::vector<BonusItems> vip;
    } tiers[] = {
        {3, {50, 0, T::Gold}, {{100, 0, T::Gold}, {1, 0, T::ExtraHole}}},
        {3, {1, 0, T::ExtraHole}, {{150, 0, T::Gold}, {1, 0, T::BreakGlass}}},
        {3, {75, 0, T::Gold}, {{1800, 0, T::Life}, {1, 0, T::DualBox}}},
        {4, {1, 0, T::BreakGlass}, {{200, 0, T::Gold}, {1, 0, T::FreezeTime}, {1, 0, T::ExtraHole}}},
        {4, {900, 0, T::Life}, {{250, 0, T::Gold}, {3600, 0, T::Life}}},
        {4, {100, 0, T::Gold}, {{100, 0, T::Gold}, {1, 0, T::ExtraHole}}},
        {5, {1, 0, T::DualBox}, {{150, 0, T::Gold}, {1, 0, T::BreakGlass}}},
        {5, {1, 0, T::FreezeTime}, {{1800, 0, T::Life}, {1, 0, T::DualBox}}},
        {5, {50, 0, T::Gold}, {{200, 0, T::Gold}, {1, 0, T::FreezeTime}, {1, 0, T::ExtraHole}}},
        {6, {1, 0, T::ExtraHole}, {{300, 0, T::Gold}, {3600, 0, T::Life}}},
    };
    int id = 0;
    // Ids come from the row order, so rows can be added or moved without breaking the numbering
    // that ValidateSeason demands.
    for (const auto& t : tiers) s.listBattlePassModel.push_back({id++, t.request, {t.free}, t.vip});
    return s;
}

}  // namespace glasspin
