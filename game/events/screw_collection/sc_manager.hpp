#pragma once
// The screw collection's rules over the player record. It is the one owner of the count: the
// home button's bar and the milestone popup's bar only show it, so two bars never pay one
// milestone.
#include "engine/core/datetime.hpp"
#include "game/core/reward_configs.hpp"

namespace glasspin {

class SCManager {
public:
    // 00:00 of the next Monday (a Monday gets the one a week later).
    static engine::DateTime GetStartOfNextMonday(engine::DateTime d);
    // The weekly reset at the home visit; false below the unlock level (nothing happens then).
    static bool Init(engine::DateTime now);
    // A won level's screws; the number to show, or none below the unlock level. A win after the
    // week's end starts the next week first, so its screws count there.
    static bool AddScrews(int levelIndex, int screwCount, engine::DateTime now);
    static bool IsComplete();
    // Screws to count into the bar, or a taken milestone whose reward is not all credited.
    static bool CanCollect();
    // The milestone being filled, or null when all are reached.
    static const SCRewardConfig* Current();

    // One count at a time: the bar that starts it owns it until it ends.
    static bool TryBeginCount(const void* owner);
    static void EndCount(const void* owner);
    static bool IsCounting();

    // Where the next counting step ends: the count it reaches, and whether that fills the
    // milestone.
    struct Step {
        int from = 0;
        int to = 0;
        bool reward = false;
    };
    static Step NextStep();
    // Applies a step that fills no milestone.
    static void ApplyPartial(int to);
    // Takes the filled milestone: the index moves on and the surplus carries over, its reward
    // is kept as owed and the record saved, all before the show credits anything.
    static void TakeMilestone();
};

}  // namespace glasspin
