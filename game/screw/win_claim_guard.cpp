/*
 * Gates one win's payout by stage, while coins credited and the level raise are recorded apart
 * from the stage, so a save can settle them before a claim.
 */
#include "game/screw/win_claim_guard.hpp"

#include <algorithm>

namespace glasspin {

bool WinClaimGuard::TryBeginAd() {
    if (stage != Stage::Offered) return false;
    stage = Stage::AdPending;
    return true;
}

void WinClaimGuard::EndAd() {
    if (stage == Stage::AdPending) stage = Stage::Offered;
}

bool WinClaimGuard::TryBeginClaim(int amount) {
    if (HasClaimStarted()) return false;
    stage = Stage::Claiming;
    fixedAmount = amount;
    return true;
}

// With 50 already credited, an amount of 150 owes 100; asking for 50 afterwards owes 0 and leaves
// the credited total at 150.
int WinClaimGuard::TakeCoinsOwed(int amount) {
    const int owed = std::max(0, amount - credited);
    credited = std::max(credited, amount);
    return owed;
}

bool WinClaimGuard::TakeLevelRaise() {
    if (levelRaised) return false;
    levelRaised = true;
    return true;
}

bool WinClaimGuard::TryFinish() {
    if (stage != Stage::Claiming) return false;
    stage = Stage::Done;
    return true;
}

}  // namespace glasspin
