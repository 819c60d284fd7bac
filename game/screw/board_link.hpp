#pragma once
// What the game screen and its popups read from the board and tell it, in one place: whether
// the level has ended, whether the player has moved, the booster conditions, the ad hole, and the
// level's screws. The default speaks to the play core and the level controller; tests and tools
// install their own.
#include <memory>

#include "game/screw/screw_types.hpp"

namespace glasspin {

class BoardLink {
public:
    // The level's screws still on the plates, classified as the play core does.
    struct ScrewCensus {
        int total = 0;
        int blockedByGlass = 0;
        int blockedByTrap = 0;  // not covered by glass, held by a trap
        int free = 0;
    };

    virtual ~BoardLink() = default;

    // The win or the loss has been decided: no more checks, countdowns or warnings.
    virtual bool IsEndGame() = 0;
    virtual void SetEndGame() = 0;
    // The player has moved a screw in this attempt.
    virtual bool IsMoved() = 0;
    // Revives the attempt may still use.
    virtual int ReviveCountLeft() = 0;
    // Spends a revive and clears the end of the game; true when the revive changed something
    // the player can use (only then is it paid for).
    virtual bool KeepPlaying(LoseType loseType, bool force) = 0;
    // Two boxes of the same colour can be shown for the double toolbox.
    virtual bool IsDualBoxAvailable() = 0;
    // Opens the rewarded extra board hole; false when none was left to open.
    virtual bool UnlockAdsHole() = 0;
    // An extra board hole is still closed.
    virtual bool CanUnlockAdsHole() = 0;
    // Extra holes opened by the booster in this attempt.
    virtual int NewHoleOpenedAmount() = 0;
    // Extra holes open on the board, whoever opened them (the booster, an ad): what the
    // extra-hole caps count.
    virtual int ExtraHolesOpened() { return NewHoleOpenedAmount(); }
    // Screws of the level being played, for the screw collection.
    virtual int ScrewCount() = 0;
    virtual ScrewCensus CountScrews() = 0;

    static BoardLink& Current();
    // Null puts the default back.
    static void Install(std::shared_ptr<BoardLink> link);
};

}  // namespace glasspin
