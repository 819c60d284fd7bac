#pragma once
// The win-streak ladder's rules over the player record and the game configuration. It keeps no
// state of its own; the home button, the ladder popup and the win and lose flows call it.
#include "engine/core/datetime.hpp"
#include "game/core/reward_configs.hpp"

namespace glasspin {

class WSLManager {
public:
    // Starts a new period from 00:00 today, with every count at zero and no chest claimed.
    static void NewWSL();
    // Starts the next period when the current one is over; a chest that the last win of the
    // ended period reached is taken first, so it is still paid. True when a period was renewed.
    static bool CheckPeriod(engine::DateTime now);
    static bool IsCompleted();
    // One counted win: true when a step was made (the ladder is open, not complete and not
    // waiting for the next home visit after a renewal).
    static bool CountWin(int levelIndex);
    static void OnWin();
    static void OnLose();
    // A reached chest that is not claimed yet.
    static bool CanClaimReward();
    // Takes the reached chest: marked as claimed and its rewards kept as owed, then saved. The
    // show credits the owed rewards. False when there is nothing to take.
    static bool TakeReward();
    // A taken chest whose rewards are not all credited yet.
    static bool HasOwedReward();
    // The end of the period that starts at `now` with `hours` hours.
    static engine::DateTime PeriodEnd(engine::DateTime now, int hours);
};

}  // namespace glasspin
