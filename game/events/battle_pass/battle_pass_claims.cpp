/*
 * Pays battle pass rewards through an owed list that outlives a killed run. A claim marks its tier
 * or the bank in the pass record, then GrantPassRewards adds the amounts to owedRewards, saves and
 * starts a show. As the show reports each credit, StrikeOff removes it from the list and saves
 * again; whatever a kill leaves there is paid by ResumeOwedRewards. CollectFreeTrack and
 * CollectVipTrack only gather unclaimed tiers into buckets, which ClaimTrack checks against the
 * record again before paying.
 */
#include "game/events/battle_pass/battle_pass_claims.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/storage/player_prefs.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/services/analytics_manager.hpp"
#include "game/events/battle_pass/battle_pass_manager.hpp"
#include "game/home/form_home.hpp"
#include "game/home/reward_cinematic.hpp"
#include "game/home/reward_show_base.hpp"

namespace glasspin {
namespace {

// The order in which summed rewards are listed; a type missing here sorts after all of these.
constexpr std::array<RewardType, 6> kBucketOrder = {RewardType::Gold,   RewardType::Life,       RewardType::ExtraHole,
                                                    RewardType::DualBox, RewardType::BreakGlass, RewardType::FreezeTime};

// The pass's own show for grants made outside the home scene; it goes with its scene.
engine::Handle<RewardCinematic> ownShow;
// The show that is paying the owed list left by a killed run, so it is not started twice.
engine::Handle<RewardCinematic> resumingShow;

// Used as the test of whether a show can pay a type. FreezeTime gives nothing here because
// GrantPassRewards credits it directly. This switch, its inverse below and the one in Show must
// cover the same types, or a reward would be owed but not shown or not struck off.
std::optional<RewardKind> ShowKindOf(RewardType type) {
    switch (type) {
        case RewardType::Gold: return RewardKind::Coin;
        case RewardType::Life: return RewardKind::InfiniteLife;
        case RewardType::ExtraHole: return RewardKind::ExtraHole;
        case RewardType::BreakGlass: return RewardKind::Hammer;
        case RewardType::DualBox: return RewardKind::DoubleToolbox;
        default: return std::nullopt;
    }
}

RewardType TypeOfShowKind(RewardKind kind) {
    switch (kind) {
        case RewardKind::Coin: return RewardType::Gold;
        case RewardKind::InfiniteLife: return RewardType::Life;
        case RewardKind::ExtraHole: return RewardType::ExtraHole;
        case RewardKind::Hammer: return RewardType::BreakGlass;
        case RewardKind::DoubleToolbox: return RewardType::DualBox;
        default: return RewardType::NONE;
    }
}

// The pass record and the player record in one store write: a credit and the strike-off of
// what it paid can never be split by a kill.
void SaveBoth(BattlePassManager& pass) {
    // The pass record is only put into the preferences here; the player record's save is expected
    // to write both out. When there is no loaded player record, or its save fails, the background
    // save still writes the pass record.
    pass.dataBackup = pass.battlePassSaveModel;
    engine::PlayerPrefs::SetString(BattlePassManager::DATA_BATTLE_PASS_SAVED, pass.battlePassSaveModel.ToJson());
    const bool saved = DataManager::HasInstance() && DataManager::Ins()->IsLoaded() && DataManager::Ins()->SaveData();
    if (!saved) engine::PlayerPrefs::SaveInBackground();
}

// Called by the show for each credit. An entry of exactly that type and amount goes first, so with
// Gold 100, 50 and 150 owed, a credit of 150 removes only the last one.
void StrikeOff(RewardKind kind, int amount) {
    BattlePassManager* pass = BattlePassManager::Instance();
    if (!pass) return;
    auto& owed = pass->battlePassSaveModel.owedRewards;
    const RewardType type = TypeOfShowKind(kind);
    auto same = std::find_if(owed.begin(), owed.end(),
                             [&](const BonusItems& b) { return b.bonusItemTypes == type && b.itemValue1 == amount; });
    if (same != owed.end()) {
        owed.erase(same);
    } else {
        // A show that summed several owed rewards of one kind (the pay-out of a killed run)
        // credits them in one go: strike off as many as the credit covers.
        int left = amount;
        // With Gold 100 and 50 owed, a credit of 150 removes the 100, leaving 50 to cover, then
        // the 50. An entry larger than what is left stays owed.
        for (auto it = owed.begin(); it != owed.end();) {
            if (it->bonusItemTypes == type && it->itemValue1 <= left) {
                left -= it->itemValue1;
                it = owed.erase(it);
            } else {
                ++it;
            }
        }
    }
    SaveBoth(*pass);
}

// Starts the show of `rewards` (all of show kinds) with the strike-off as its credit listener.
RewardCinematic* Show(const std::vector<BonusItems>& rewards, std::string_view placement, bool autoClaim) {
    RewardCinematic* show = PassRewardShow();
    if (!show) return nullptr;
    show->SetupCinematic(placement, autoClaim);
    // The listener is in place before any reward is added, so that each credit reaches the
    // strike-off.
    show->SetCreditListener(&StrikeOff);
    for (const BonusItems& item : rewards) {
        switch (item.bonusItemTypes) {
            case RewardType::Gold: show->AddCoin(item.itemValue1); break;
            case RewardType::Life: show->AddInfiniteLife(item.itemValue1); break;
            case RewardType::ExtraHole: show->AddExtraHole(item.itemValue1); break;
            case RewardType::BreakGlass: show->AddHammer(item.itemValue1); break;
            case RewardType::DualBox: show->AddDoubleToolbox(item.itemValue1); break;
            default: break;
        }
    }
    show->ArrangeCircle();
    return show;
}

// The stored level index counts from 0, while the reported level counts from 1.
std::string LevelText() {
    return DataManager::HasInstance() ? std::to_string(DataManager::Ins()->gameData.levelIndex + 1) : "1";
}

void Report(std::string_view name, int value, std::string_view cash, std::string_view type, int season) {
    if (!AnalyticsManager::HasInstance()) return;
    AnalyticsManager::Ins()->masterpass(name, value, cash, type, LevelText(), std::to_string(season));
}

}  // namespace

// Keeps one bucket per type: adding Gold 50 and then Gold 30 leaves a single Gold 80. Empty types
// and amounts of zero or less are dropped, and the second value of a new bucket is always 0.
// Sorting is needed only when a type is new, since a larger sum does not change the order.
void AddToBuckets(std::vector<BonusItems>& buckets, const BonusItems& item) {
    if (item.bonusItemTypes == RewardType::NONE || item.itemValue1 <= 0) return;
    for (BonusItems& b : buckets) {
        if (b.bonusItemTypes == item.bonusItemTypes) {
            b.itemValue1 += item.itemValue1;
            return;
        }
    }
    buckets.push_back({item.itemValue1, 0, item.bonusItemTypes});
    std::stable_sort(buckets.begin(), buckets.end(), [](const BonusItems& a, const BonusItems& b) {
        auto rank = [](RewardType t) { return std::find(kBucketOrder.begin(), kBucketOrder.end(), t) - kBucketOrder.begin(); };
        return rank(a.bonusItemTypes) < rank(b.bonusItemTypes);
    });
}

// Reads the record without changing it. passID is an exclusive bound: at 3, tiers 0, 1 and 2 are
// looked at. Only the first free item of a tier counts.
PassBuckets CollectFreeTrack(const BattlePassManager& pass) {
    PassBuckets out;
    const BattlePassSaveModel& r = pass.battlePassSaveModel;
    for (int id = 0; id < r.passID; ++id) {
        if (r.HasClaimedFree(id)) continue;
        const BattlePassModel* tier = pass.Season().Tier(id);
        if (!tier) continue;
        out.tierIds.push_back(id);
        if (!tier->listFreeItem.empty()) AddToBuckets(out.items, tier->listFreeItem.front());
    }
    return out;
}

// Unlike the free track, every item of a tier is added. Whether the buckets also carry the bank is
// not set here.
PassBuckets CollectVipTrack(const BattlePassManager& pass) {
    PassBuckets out;
    const BattlePassSaveModel& r = pass.battlePassSaveModel;
    for (int id = 0; id < r.passID; ++id) {
        if (r.HasClaimedVip(id)) continue;
        const BattlePassModel* tier = pass.Season().Tier(id);
        if (!tier) continue;
        out.tierIds.push_back(id);
        for (const BonusItems& item : tier->listVipItem) AddToBuckets(out.items, item);
    }
    return out;
}

// Prefers the home scene's show, then the pass's own one while it still exists, and builds a new
// one only when neither is there. Callers must accept null.
RewardCinematic* PassRewardShow() {
    if (FormHome::HasInstance())
        if (RewardCinematic* home = FormHome::Ins()->RewardCinematic()) return home;
    if (RewardCinematic* own = ownShow.Get()) return own;
    RewardCinematic* made = RewardCinematic::Build(nullptr, {});
    ownShow = engine::HandleOf(made);
    return made;
}

void GrantPassRewards(const std::vector<BonusItems>& rewards, std::string_view placement, bool autoClaim) {
    BattlePassManager* pass = BattlePassManager::Instance();
    if (!pass) return;
    std::vector<BonusItems> shown;
    for (const BonusItems& item : rewards) {
        if (item.itemValue1 <= 0) continue;
        if (item.bonusItemTypes == RewardType::FreezeTime) {
            // Freeze time has no show, so it is credited at once and never enters the owed list;
            // the save below follows it.
            if (DataManager::HasInstance()) DataManager::Ins()->ChangeFreezeTimeAmount(item.itemValue1, "masterpass");
        } else if (ShowKindOf(item.bonusItemTypes)) {
            shown.push_back(item);
        } else if (item.bonusItemTypes != RewardType::NONE) {
            engine::Log::Error("Invalid type");
        }
    }
    // One show sums a kind into one credit: owe it the same way.
    std::vector<BonusItems> sums;
    // Gold 100 and Gold 50 become one owed entry of 150, which the show's single credit of 150
    // then matches exactly.
    for (const BonusItems& item : shown) AddToBuckets(sums, item);
    auto& owed = pass->battlePassSaveModel.owedRewards;
    owed.insert(owed.end(), sums.begin(), sums.end());
    // Saved before the show starts, and even when nothing is to be shown, because this save also
    // stores the claim marks set by the callers. If no show can be made, the entries stay owed for
    // ResumeOwedRewards.
    SaveBoth(*pass);
    if (!sums.empty()) Show(sums, placement, autoClaim);
}

bool ResumeOwedRewards() {
    BattlePassManager* pass = BattlePassManager::Instance();
    if (!pass || !pass->isLoaded || pass->battlePassSaveModel.owedRewards.empty()) return false;
    // Entries leave the owed list only as they are credited, so a second show started during the
    // first would pay the remaining ones twice.
    if (RewardCinematic* running = resumingShow.Get(); running && !running->IsComplete()) return false;
    // The entries are passed as they stand, without summing or adding them to the list again;
    // going through GrantPassRewards would owe them a second time.
    RewardCinematic* show = Show(pass->battlePassSaveModel.owedRewards, "masterpass", true);
    resumingShow = engine::HandleOf(show);
    return show != nullptr;
}

namespace {

// Shared by both tracks. The tier is marked as claimed in memory first, and GrantPassRewards then
// saves that mark together with the owed rewards, so the record never shows the tier as claimed
// with its show rewards forgotten.
bool ClaimTier(int tierId, bool vip) {
    BattlePassManager* pass = BattlePassManager::Instance();
    if (!pass || !pass->isLoaded) return false;
    const bool can = vip ? pass->CheckCanClaimVipPassID(tierId) : pass->CheckCanClaimFreePassID(tierId);
    if (!can) return false;
    const BattlePassModel* tier = pass->Season().Tier(tierId);
    BattlePassSaveModel& r = pass->battlePassSaveModel;
    (vip ? r.vipBonusClaimed : r.freeBonusClaimed).push_back(tierId);
    std::vector<BonusItems> rewards;
    // The VIP track pays the tier's whole list, the free track only its first item.
    if (vip) rewards = tier->listVipItem;
    else rewards.push_back(tier->listFreeItem.front());
    GrantPassRewards(rewards, "masterpass", true);
    return true;
}

}  // namespace

bool ClaimFreeTier(int tierId) { return ClaimTier(tierId, false); }

bool ClaimVipTier(int tierId) { return ClaimTier(tierId, true); }

bool ClaimBonusBank() {
    BattlePassManager* pass = BattlePassManager::Instance();
    if (!pass || !pass->isLoaded) return false;
    BattlePassSaveModel& r = pass->battlePassSaveModel;
    // Besides the manager's own check, the bank needs the VIP pass bought and a status above 0.
    if (!pass->CanClaimBonusBank() || r.buyVipPass != 1 || r.status <= 0) return false;
    const int amount = pass->BankAmount();
    // Must be set before the grant, whose save stores it along with the owed gold.
    r.claimBonusBank = 1;
    GrantPassRewards({{amount, 0, RewardType::Gold}}, "master_pass", false);
    Report("bonusbank", amount, "Gold", "bonusbank", r.season);
    return true;
}

// Pays a whole track in one show. The amounts are rebuilt from the tier ids, not taken from
// buckets.items, which may be out of date.
bool ClaimTrack(PassBuckets& buckets, bool vip, std::string_view placement) {
    BattlePassManager* pass = BattlePassManager::Instance();
    if (!pass || !pass->isLoaded) return false;
    BattlePassSaveModel& r = pass->battlePassSaveModel;
    // Read again from the record: a tier claimed since the buckets were made is not paid twice.
    std::vector<BonusItems> items;
    std::vector<int> taken;
    for (int id : buckets.tierIds) {
        const BattlePassModel* tier = pass->Season().Tier(id);
        // With ids 0, 1 and 2 in the buckets and tier 1 claimed meanwhile, only 0 and 2 are taken.
        // Ids at or beyond passID are not reached yet and are skipped.
        if (!tier || (vip ? r.HasClaimedVip(id) : r.HasClaimedFree(id)) || id >= r.passID) continue;
        taken.push_back(id);
        if (vip) for (const BonusItems& item : tier->listVipItem) AddToBuckets(items, item);
        else AddToBuckets(items, tier->listFreeItem.front());
    }
    // The bank joins only a VIP claim whose buckets carry it, and its gold is summed with the
    // tiers' gold into one bucket.
    const bool bank = vip && buckets.carriesBank && r.claimBonusBank == 0 && pass->CanClaimBonusBank();
    if (bank) AddToBuckets(items, {pass->BankAmount(), 0, RewardType::Gold});
    // Emptied even when nothing turns out to be payable, so the caller's buckets no longer show
    // amounts after this call.
    buckets.items.clear();
    if (taken.empty() && !bank) return false;
    // Marking waits until all amounts are summed, and comes before the grant that saves it. The
    // report names only the first item of each tier, even when a VIP tier pays several.
    for (int id : taken) {
        (vip ? r.vipBonusClaimed : r.freeBonusClaimed).push_back(id);
        const BattlePassModel* tier = pass->Season().Tier(id);
        const BonusItems& first = vip ? tier->listVipItem.front() : tier->listFreeItem.front();
        Report(std::to_string(id), first.itemValue1, RewardTypeName(first.bonusItemTypes), vip ? "master" : "free", r.season);
    }
    if (bank) {
        r.claimBonusBank = 1;
        Report("bonusbank", pass->BankAmount(), "Gold", "bonusbank", r.season);
    }
    GrantPassRewards(items, placement, true);
    return true;
}

// A life reward's value is a length of time and is written as a duration; others are counts, so 3
// becomes "X3".
std::string RewardAmountText(const BonusItems& item) {
    if (item.bonusItemTypes == RewardType::Life) return RewardShowBase::GetDurationString(item.itemValue1);
    return "X" + std::to_string(item.itemValue1);
}

// Types without a picture of their own fall back to the star, so the result is never null.
const char* RewardSprite(RewardType type) {
    switch (type) {
        case RewardType::ExtraHole: return "booster_extra_hole";
        case RewardType::BreakGlass: return "booster_hammer";
        case RewardType::DualBox: return "booster_double_toolbox";
        case RewardType::FreezeTime: return "booster_freeze_time";
        case RewardType::Gold: return "coin";
        case RewardType::Life: return "heart";
        default: return "star";
    }
}

std::string_view RewardName(RewardType type) {
    switch (type) {
        case RewardType::ExtraHole: return "Extra hole";
        case RewardType::BreakGlass: return "Hammer";
        case RewardType::DualBox: return "Double box";
        case RewardType::FreezeTime: return "Freeze time";
        case RewardType::Gold: return "Coins";
        case RewardType::Life: return "Unlimited lives";
        default: return "Reward";
    }
}

std::string_view RewardDescription(RewardType type) {
    switch (type) {
        case RewardType::ExtraHole: return "Adds one more spare hole for the level.";
        case RewardType::BreakGlass: return "Breaks one glass plate of your choice.";
        case RewardType::DualBox: return "Brings two colour boxes in at once.";
        case RewardType::FreezeTime: return "Stops the countdown for a while.";
        case RewardType::Gold: return "Coins to spend on boosters and revives.";
        case RewardType::Life: return "Play as much as you like while it lasts.";
        default: return "";
    }
}

}  // namespace glasspin
