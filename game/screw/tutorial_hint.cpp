/*
 * Polls the board on each update and deactivates its object after a move or game end.
 */
#include "game/screw/tutorial_hint.hpp"

#include "game/screw/board_link.hpp"

namespace glasspin {

void TutorialHint::Update() {
    BoardLink& board = BoardLink::Current();
    if (board.IsMoved() || board.IsEndGame()) gameObject()->SetActive(false);
}

}  // namespace glasspin
