#pragma once
// How the pass pays: every claim (a tier's free or VIP rewards, the coin bank, the claim-all of
// the screen, the claim panel after a season) first records what it takes and the rewards still
// to be credited in the pass record, saved in the same store write as the player record, and
// only then starts the reward show. The show's credits strike the owed rewards off one by one,
// so a run killed at any frame of the show pays each reward exactly once: what was credited is
// in the player record, what was not is still owed and is shown again at the next home start.
//
//     if (ClaimFreeTier(tierId)) row->PlayClaimed();
#include <string_view>
#include <vector>

#include "game/events/battle_pass/battle_pass_models.hpp"

namespace glasspin {

class BattlePassManager;
class RewardCinematic;

// Rewards summed per kind, in the fixed bucket order Gold, Life, ExtraHole, DualBox, BreakGlass,
// FreezeTime; only sums above 0 are kept. The tiers they were collected from come with them.
struct PassBuckets {
    std::vector<BonusItems> items;
    std::vector<int> tierIds;
    bool carriesBank = false;
    bool Empty() const { return items.empty(); }
};
void AddToBuckets(std::vector<BonusItems>& buckets, const BonusItems& item);

// The completed tiers whose free reward, respectively VIP rewards, are not claimed yet.
PassBuckets CollectFreeTrack(const BattlePassManager& pass);
PassBuckets CollectVipTrack(const BattlePassManager& pass);

// Where a grant is shown: the home form's reward show, else (outside the home scene) one of the
// pass's own made over the current scene.
RewardCinematic* PassRewardShow();

// Marks nothing itself: adds `rewards` to the owed list, credits freeze-time boosters at once,
// writes both records in one go, then starts the show. `placement` names the source.
void GrantPassRewards(const std::vector<BonusItems>& rewards, std::string_view placement, bool autoClaim);
// Shows what a killed run left owed; false when nothing is owed or a show of it already runs.
bool ResumeOwedRewards();

// The row claims. Each tests the record (not a row's flag), refuses a tier already claimed,
// records the tier and saves, then grants. False: nothing was claimable.
bool ClaimFreeTier(int tierId);
bool ClaimVipTier(int tierId);
// The bank: only for a VIP holder, after the season, once. False: nothing was paid.
bool ClaimBonusBank();
// Records a track's tiers as claimed (and the bank as paid when it rides along), reports them,
// and grants the buckets. `vip` chooses the track. False when the buckets are empty.
bool ClaimTrack(PassBuckets& buckets, bool vip, std::string_view placement);

// The amount label of a reward: a duration for Life ("1h30m"), else "X" and the count.
std::string RewardAmountText(const BonusItems& item);
// The drawing of a reward kind.
const char* RewardSprite(RewardType type);
std::string_view RewardName(RewardType type);
std::string_view RewardDescription(RewardType type);

}  // namespace glasspin
