#pragma once
// The level solver and checker. The solver plays the game's move rule on a ScrewBoard:
//   - a tapped free screw goes into a free hole of its type in the current box (the first box
//     of the queue not yet full) when that box has its colour, else into the first free spare
//     hole, else the tap does nothing (the solver never makes such a tap);
//   - a full box leaves; the next one pulls in the spare-hole screws of its colour, which may
//     fill it and bring the next one in turn;
//   - after every tap each bomb still on its plate counts one down unless surely covered;
//     a bomb at 0 loses, taking the bomb screw disarms it;
//   - traps: ice breaks a piece after every move while surely uncovered and frees its screw
//     after three; doors flip after every move (open while isOpenFirst and the door parity
//     differ); a chain root is free once its three
//     connected screws have left their plates; a lock once its key screw has; a tied screw moves
//     only with its partner free too, both in one move (the tapped one first) with one trap step;
//   - every spare hole taken counts as lost (the game loses there unless a spare screw still
//     fits the box, which the move rule has already ruled out).
// It assumes the player waits for a box to arrive, and a plate to stop swinging, before tapping
// on, and it never takes a screw that would leave two plates of one layer swinging that could
// touch (ScrewBoard::KeepsSwingsApart): where such plates end up cannot be told.
#include <optional>
#include <string>
#include <vector>

#include "game/screw/level_data.hpp"
#include "tools/level_checker/screw_board.hpp"

namespace glasspin {

struct SolverOptions {
    int spareHoles = 5;
    long maxNodes = 2'000'000;
    bool ignoreBombs = false;  // for telling a late bomb apart from a level that cannot be won
};

struct Solution {
    bool solved = false;
    std::vector<std::string> taps;  // ids of the screws' starting plate holes, in tap order
    long nodes = 0;
    bool outOfBudget = false;  // not solved because the node budget ran out
};

struct ScrewKind {
    ScrewColor color = ScrewColor::a;
    ScrewType type = ScrewType::Normal;
    bool operator==(const ScrewKind&) const = default;
};

// A moment of play, by board index. Can be built by hand from a live board.
struct SolverState {
    ScrewSet onPlate;                             // screws still on their plates
    std::vector<std::optional<ScrewKind>> spare;  // the open spare holes, in hole order
    int boxIndex = 0;                             // first box of the queue not yet full
    int boxNormal = 0;                            // its filled holes, by type
    int boxHeart = 0;
    std::vector<int> bombCounts;                  // by screw index; read for bombs still on plates
    std::vector<int> iceBroken;                   // by screw index; pieces broken, read for ice
    int doorParity = 0;                           // 1: every door is the other way from its start
};

// Every screw on its plate, `spareHoles` empty spare holes, the first box empty, bombs full.
SolverState InitialState(const ScrewBoard& board, int spareHoles);

enum class TapOutcome { IntoBox, IntoSpare, Blocked, NoHole, NotOnPlate };
struct TapResult {
    TapOutcome outcome = TapOutcome::NotOnPlate;
    bool lost = false;  // every spare hole taken, or a bomb went off
};
// One tap by the move rule. A blocked tap, or one without a hole, changes nothing (the
// game's trap step on such a tap is not modelled: the solver never makes one).
TapResult ApplyTap(const ScrewBoard& board, SolverState& state, int screw, bool countBombs = true);
bool IsWon(const ScrewBoard& board, const SolverState& state);

Solution SolveFrom(const ScrewBoard& board, const SolverState& state, const SolverOptions& options);
// Not solved at once when the screws do not match the box holes per colour and type.
Solution SolveLevel(const LevelData& level, const SolverOptions& options);

// The faults that keep a level from shipping; empty when it is fine. Uses as many spare
// holes as the board has base holes.
std::vector<std::string> CheckLevel(const LevelData& level, const BoardLayoutData& board);
// CountFaults (the screws per colour and type against the box holes) is the loader's, in
// game/screw/level_data.hpp.

}  // namespace glasspin
