#pragma once
// What the daily bonus, the spin wheel and the card pick share: a reward is written into the
// record as owed (and saved) before anything of it is credited, and leaves the list in the frame
// of its credit, with a save. A run killed in between finds the reward still owed, and the next
// home start credits it: never lost, never paid twice.
#include <string_view>

#include "game/core/reward_configs.hpp"
#include "game/home/reward_show_base.hpp"

namespace glasspin {

class RewardCinematic;

namespace BonusRewards {

// The show's kind of a reward type; false for a type that is no reward.
bool KindOf(LCRewardType type, RewardKind& kind);
// Marks the reward as taken and owed; the caller saves (so the mark and its own bookkeeping
// go out in one save).
void Owe(std::string_view placement, LCRewardType type, int amount);
// The reward was credited: its owed entry leaves the list and the record is saved.
void Credited(std::string_view placement, RewardKind kind, int amount);
// Credits through the change methods now, with the placement as the analytics place.
void CreditNow(std::string_view placement, LCRewardType type, int amount);
// Hands the owed reward to the show, which credits it (and clears it from the owed list) as it
// arrives. Without a show it is credited at once. An unknown type adds nothing.
void Present(RewardCinematic* show, std::string_view placement, LCRewardType type, int amount);
// The home screen's reward show, or none outside the home scene.
RewardCinematic* HomeShow();
// Credits, at once, what a killed run left owed; returns how many rewards that was.
int PayLeftovers();

}  // namespace BonusRewards
}  // namespace glasspin
