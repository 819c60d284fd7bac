// A hole's occupant is its reservation: a screw that merely lies where a hole is does not take
// the hole, and the screw that reserved it keeps it.
#include <gtest/gtest.h>

#include "tests/game/screw/board_test_support.hpp"

namespace glasspin::testing {
namespace {

using C = ScrewColor;

// A deep plate whose screw lies exactly on the first spare hole (same place, depth within reach).
LevelData LyingOnTheBoard() {
    return MakeLevel("lying", {Box(C::a, 2), Box(C::b, 2)},
                     {Plate(3, -2.4f, 3.5f, 0.9f, 0.9f, {S("lying", 0, 0, C::b), {"spare", 0.3f, 0.3f, C::a, ScrewType::Normal,
                                                                                     TrapType::None, 0, true}}),
                      Row(0, -2, {S("j1", -2, 0, C::j), S("j2", 0, 0, C::j), S("a1", 2, 0)}),
                      Row(1, -4, {S("a2", 0, 0), S("b2", 2, 0, C::b)})});
}

TEST(HoleProbe, AScrewLyingOnASpareHoleDoesNotTakeIt) {
    BoardHarness board(BoardOptions::Of(LyingOnTheBoard()));
    ASSERT_TRUE(board.Settle());
    Hole* first = board.BoardHoles()[0];
    Screw* lying = board.ScrewAt("lying");
    ASSERT_LT((lying->transform().Position() - first->transform().Position()).Magnitude(), 0.1f);
    EXPECT_FALSE(first->HasScrew());
    ASSERT_TRUE(board.TapScrew("j1"));
    ASSERT_TRUE(board.Settle());
    Screw* j1 = board.ScrewAt("j1");
    EXPECT_EQ(BoardIndexOf(board, j1), 0);
    EXPECT_EQ(first->screw.Get(), j1);
    // The lying screw still belongs to its own plate hole.
    EXPECT_TRUE(OnItsPlate(lying));
    EXPECT_EQ(lying->hole->screw.Get(), lying);
    ASSERT_TRUE(board.TapScrew("j2"));
    ASSERT_TRUE(board.Settle());
    EXPECT_EQ(BoardIndexOf(board, board.ScrewAt("j2")), 1);
    EXPECT_EQ(first->screw.Get(), j1);
}

}  // namespace
}  // namespace glasspin::testing
