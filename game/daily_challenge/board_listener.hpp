#pragma once
// What the board tells the play flow: the stage is won, no useful move is left, or one is again.
// The play flow implements it; until one is set the board keeps its own record of the three.
namespace glasspin {

class BoardListener {
public:
    virtual ~BoardListener() = default;
    virtual void WinStage() = 0;
    virtual void NoMoreMovesAvailable() = 0;
    virtual void HaveMoveAvailable() = 0;
};

// The board's own listener: counts the calls and keeps whether the player is out of moves.
class BoardOutcome final : public BoardListener {
public:
    int wins = 0;
    int noMoreMoves = 0;
    int haveMoves = 0;
    bool outOfMoves = false;
    void WinStage() override { ++wins; }
    void NoMoreMovesAvailable() override {
        ++noMoreMoves;
        outOfMoves = true;
    }
    void HaveMoveAvailable() override {
        ++haveMoves;
        outOfMoves = false;
    }
};

}  // namespace glasspin
