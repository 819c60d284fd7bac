#pragma once
// The home scene's entry routine. Every home start brings the screen up in a fixed order and
// then plays, each to its end, what the last level left behind: the level chest, the path's
// step, the win streak's count and reward, the screw collection's introduction and count, and
// last the climb's check. The live events take part through their hooks (HomeHooks).
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace glasspin {

class GiftBoxRewardCinematic;
class LevelProgress;

class HomeBootstrapper : public engine::Component {
public:
    static constexpr const char* kLevelChestPlacement = "level_chest";

    engine::Handle<LevelProgress> levelProgress;
    engine::Handle<GiftBoxRewardCinematic> rewardCinematic;

    // The routine has come past its last step.
    bool IsDone() const { return done; }

    // Takes the chest of the level just won into the record (marked before any credit) and
    // starts the show of whatever of it is still owed. False when nothing is owed.
    static bool StartLevelChest(GiftBoxRewardCinematic* show);

protected:
    void Start() override;

private:
    static engine::Routine Run(HomeBootstrapper* self);
    bool done = false;
};

}  // namespace glasspin
