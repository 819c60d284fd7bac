// The move of a screw: lift (capped in depth), flight, settle; a new target during the lift or a
// hop; and the one level on which a landing raises no out-of-move warning.
#include <gtest/gtest.h>

#include "tests/game/screw/board_test_support.hpp"

namespace glasspin::testing {
namespace {

using C = ScrewColor;

struct LiftCase {
    int layer;
    float liftedZ;
};

class LiftTest : public ::testing::TestWithParam<LiftCase> {};

TEST_P(LiftTest, TheLiftIsCappedOneUnitInFrontOfTheHoleDepth) {
    const LiftCase& c = GetParam();
    BoardHarness board(BoardOptions::Of(MakeLevel("lift", {Box(C::b, 2)}, {Row(c.layer, -1, {S("a1", -1, 0), S("a2", 1, 0)})})));
    ASSERT_TRUE(board.Settle());
    Screw* screw = board.ScrewAt("a1");
    screw->PullUp();
    EXPECT_TRUE(screw->IsMoving());
    EXPECT_FLOAT_EQ(screw->transform().LocalScale().x, 1.2f);
    ASSERT_TRUE(board.RunUntil([&] { return !screw->liftTween.IsActive(); }, 30));
    const engine::Vector3 p = screw->transform().Position();
    EXPECT_NEAR(p.z, c.liftedZ, 1e-4f);
    EXPECT_NEAR(p.x, -1 + 0.15f, 1e-4f);
    ASSERT_TRUE(board.Settle());
    EXPECT_FALSE(screw->IsMoving());
    EXPECT_NEAR(screw->transform().LocalScale().x, 1.08f, 1e-5f);
    EXPECT_EQ(screw->transform().Position(), board.BoardHoles()[0]->transform().Position());
}

INSTANTIATE_TEST_SUITE_P(Cases, LiftTest,
                         ::testing::Values(LiftCase{0, -1.0f}, LiftCase{2, 0.8f - 1.0f},
                                           LiftCase{4, 1.2657f - 1.0f}));

// Sent to a spare hole and then, during its lift, into the box that has just arrived: one move,
// one flight, one landing.
TEST(ScrewMotion, ANewTargetDuringTheLiftMakesOneFlightAndReleasesOnce) {
    BoardHarness board(BoardOptions::Of(MakeLevel(
        "retarget", {Box(C::a, 2)}, {Row(0, -1, {Bomb("bomb", -1, 0, 5), S("a2", 1, 0), S("j", 3, 0, C::j)})})));
    board.Step(2);  // the screws are made; the box is still sliding in
    BoxScrew* box = board.Boxes().front();
    ASSERT_FALSE(box->IsCentered());
    Screw* screw = board.ScrewAt("bomb");
    Level* level = board.CurrentLevel();
    ASSERT_EQ(level->bomb_list.size(), 1u);
    const int landings = Plays(SoundId::Screw_PullDown);
    screw->PullUp();
    EXPECT_EQ(BoardIndexOf(board, screw), 0);
    board.Step(2);
    ASSERT_TRUE(screw->liftTween.IsActive());
    box->SetCentered(true);
    screw->PullUp();
    EXPECT_EQ(BoxIndexOf(box, screw), 0);
    EXPECT_FALSE(board.BoardHoles()[0]->HasScrew());
    EXPECT_EQ(level->ScrewsOnPlates().size(), 2u);
    EXPECT_TRUE(level->bomb_list.empty());
    ASSERT_TRUE(board.Settle());
    EXPECT_EQ(Plays(SoundId::Screw_PullDown), landings + 1);
    EXPECT_EQ(screw->transform().Position(), box->list_holes[0]->transform().Position());
}

// A hop cut short by a move: the screw stays moving until it has landed.
TEST(ScrewMotion, AHopEndingDuringAFlightDoesNotEndTheFlight) {
    BoardHarness board(BoardOptions::Of(MakeLevel("hop", {Box(C::a, 2)}, {Row(0, -1, {S("a1", -1, 0), S("a2", 1, 0)})})));
    ASSERT_TRUE(board.Settle());
    Screw* screw = board.ScrewAt("a1");
    screw->Popup();
    ASSERT_TRUE(screw->IsMoving());
    screw->Popup();  // ignored while it hops
    board.Step(12);
    screw->PullUp();
    const engine::Vector3 target = board.Boxes().front()->list_holes[0]->transform().Position();
    for (int i = 0; i < 120 && screw->transform().Position() != target; ++i) {
        EXPECT_TRUE(screw->IsMoving()) << "frame " << i;
        board.Step();
    }
    EXPECT_EQ(screw->transform().Position(), target);
    board.Step();
    EXPECT_FALSE(screw->IsMoving());
}

struct WarningCase {
    int levelIndex;
    int warnings;
};

class OutOfMoveTest : public ::testing::TestWithParam<WarningCase> {};

// After the free screw lands, the one left on the plates is covered: out of moves (not on level 56).
TEST_P(OutOfMoveTest, ALandingWithEveryPlateScrewCoveredWarns) {
    RecordingScreen screen;
    BoardOptions options = BoardOptions::Of(MakeLevel(
        "stuck", {Box(C::a, 2)}, {Row(1, -1, {S("free", -2, 0), S("under", 2, 0)}), Plate(0, 2, -1, 1.2f, 1.2f, {})}));
    options.levelIndex = GetParam().levelIndex;
    BoardHarness board(options);
    ASSERT_TRUE(board.Settle());
    EXPECT_EQ(screen.outOfMoveWarnings, 0);
    ASSERT_TRUE(board.TapScrew("free"));
    ASSERT_TRUE(board.Settle());
    EXPECT_EQ(screen.outOfMoveWarnings, GetParam().warnings);
    EXPECT_EQ(board.Core().blockedByGlassScrew.size(), GetParam().warnings ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, OutOfMoveTest,
                         ::testing::Values(WarningCase{54, 1}, WarningCase{55, 0}, WarningCase{56, 1}));

}  // namespace
}  // namespace glasspin::testing
