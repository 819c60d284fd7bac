#pragma once
// The play core of the screw puzzle, one per game scene: it reads the taps on the board, decides
// where a screw may go, advances the traps once per move, pulls board screws into an arriving
// box, decides win, loss and the out-of-move warning, applies a revive and carries out the board
// effects of the boosters.
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/routine.hpp"
#include "game/core/singleton.hpp"
#include "game/screw/screw_types.hpp"

namespace glasspin {

class BackGround;
class BoxScrew;
class Glass;
class GameConfig;
class Hammer;
class Hole;
class Level;
class Screw;

class CoreManager : public Singleton<CoreManager> {
public:
    // Physics layer mask the taps are cast against.
    int screwLayer = 0;
    engine::Handle<BackGround> background;
    engine::Handle<Hammer> hammer;
    // The box being filled (the first of a double-toolbox pair) and the waiting or second box.
    engine::Handle<BoxScrew> currentScrewBox;
    engine::Handle<BoxScrew> nextScrewBox;
    // The board holes screws may use, in the order they are taken.
    std::vector<engine::Handle<Hole>> holes_on_board;
    // World height of the box conveyor.
    float boxPosY = 5.3f;
    bool IsBlockInput = false;
    bool IsDualBoxes = false;
    int moreBoosterByAdsLeft = 0;
    int reviveCountLeft = 2;
    bool isMoved = false;
    bool isEndGame = false;
    float startTime = 0;
    bool boosterAdsOffer_Shown = false;
    // The last out-of-move classification of the screws on the plates.
    std::vector<engine::Handle<Screw>> blockedByGlassScrew;
    std::vector<engine::Handle<Screw>> blockedByTrapScrew;
    std::vector<engine::Handle<Screw>> unblockedScrew;
    // Storage the out-of-move check reuses on every move.
    std::vector<Screw*> screwsScratch;
    std::vector<engine::Handle<Hole>> holesScratch;
    bool holesScratchInUse = false;

    // The scene's play core, found without making one (a screen shown without a board has none).
    static CoreManager* Find();

    int ReviveCountLeft() const { return reviveCountLeft; }
    bool IsMoved() const { return isMoved; }
    bool IsEndGame() const { return isEndGame; }
    bool IsDualBoxAvailable() const;

    // ---- queries of screws, boxes and the conveyor ----
    BoxScrew* FindBoxOfColor(ScrewColor color) const;
    // Where a screw of this colour and type goes in a box: the first box standing at its filling
    // place (the current box, then the second box of a pair) with a free hole of the type.
    Hole* FindHoleInBoxes(ScrewColor color, ScrewType type, BoxScrew*& box) const;
    Hole* FindHoleOnBoard() const;
    bool IsBoardFull() const;
    bool IsBoardHole(const Hole* hole) const;
    bool IsAllScrewStable() const;
    void CheckForScrewOnBoard(BoxScrew* box);
    engine::Routine CheckWin(BoxScrew* checkFromBox);
    engine::Routine CheckLose();
    void CheckOutOfMove();
    void SetEnableDoubleBoxes();
    void SetEndGame(bool value) { isEndGame = value; }

    // ---- boosters and revive ----
    // Each opening reports whether a hole opened.
    bool ExtraHoleBooster();
    bool UnlockAdsHole();
    // An extra board hole is still closed, so the ad-hole offer can still pay out.
    bool CanUnlockAdsHole() const;
    // True when the hammer was sent to the plate.
    bool BreakGlass(Glass* glass);
    bool DualBoxBooster();
    void MagnetBooster();
    // True when the revive changed something the player can use (a hole opened, bombs restarted,
    // time added, a trap freed), so a caller never charges for one that did nothing.
    bool KeepPlaying(LoseType loseType, bool force);

    // The tap road's refusal: every board hole taken and no box at its filling place with room.
    bool IsTapRefused() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    static GameConfig& config();
    void HandleTap(engine::Vector2 screenPoint);
    bool OpenRevivePair();
    // The last board screw of the box's colour decides whether the box can still take one.
    bool IsLostAgainst(const BoxScrew* box, bool log) const;
};

}  // namespace glasspin
