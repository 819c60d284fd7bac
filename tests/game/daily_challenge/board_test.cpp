// The nut-and-bolt rules through the real board: taps, moves, layers, the rainbow nut, swaps,
// automatic moves and the input gate.
#include <gtest/gtest.h>

#include "engine/physics2d/physics2d.hpp"
#include "game/daily_challenge/click_effect.hpp"
#include "game/daily_challenge/normal_nut.hpp"
#include "tests/game/daily_challenge/daily_test_support.hpp"
#include "tests/harness/daily_board_harness.hpp"

namespace glasspin {
namespace {

using daily_test::Stage;
using harness::DailyBoardHarness;

Bolt* BoltOf(NutBase& nut) { return nut.GetBolt(); }

TEST(BoardTapTest, LiftDropAndSwitchTheLiftedBolt) {
    DailyBoardHarness h(Stage({{{0, 1}, {1, 0}, {2, -1}}}));
    NutBase& a = h.Nut(0, 0);
    NutBase& b = h.Nut(0, 1);
    h.TapNut(a);
    h.Settle();
    EXPECT_EQ(h.CurrentLayer().ActiveNut(), &a);
    EXPECT_FALSE(BoltOf(a)->IsScrewedIn());
    h.TapNut(a);  // the same nut again drops it
    h.Settle();
    EXPECT_EQ(h.CurrentLayer().ActiveNut(), nullptr);
    EXPECT_TRUE(BoltOf(a)->IsScrewedIn());
    h.TapNut(a);
    h.Settle();
    h.TapNut(b);  // another nut with a bolt: a's drops, b's lifts
    h.Settle();
    EXPECT_EQ(h.CurrentLayer().ActiveNut(), &b);
    EXPECT_TRUE(BoltOf(a)->IsScrewedIn());
    EXPECT_FALSE(BoltOf(b)->IsScrewedIn());
}

TEST(BoardTapTest, LiftedBoltGoesOnlyToAnEmptyNutOfItsId) {
    DailyBoardHarness h(Stage({{{0, 1}, {2, -1}, {1, -1}, {1, 0}}}));
    NutBase& wrong = h.Nut(0, 0);
    Bolt* bolt = BoltOf(wrong);
    h.TapNut(wrong);
    h.Settle();
    h.TapNut(h.Nut(0, 1));  // id 2: dropped back, no move
    h.Settle();
    EXPECT_EQ(h.TheBoard().MoveCount(), 0);
    EXPECT_EQ(BoltOf(wrong), bolt);
    EXPECT_TRUE(bolt->IsScrewedIn());
    h.TapNut(wrong);
    h.Settle();
    h.TapNut(h.Nut(0, 2));  // id 1: the move
    h.Settle();
    EXPECT_EQ(h.TheBoard().MoveCount(), 1);
    EXPECT_EQ(BoltOf(h.Nut(0, 2)), bolt);
    EXPECT_EQ(bolt->Nut(), &h.Nut(0, 2));
    EXPECT_EQ(BoltOf(wrong), nullptr);
    EXPECT_TRUE(bolt->IsScrewedIn());
    EXPECT_EQ(h.Outcome().haveMoves, 1);  // 1's bolt 0 can go to nut 0 now
}

TEST(BoardTapTest, TappingNothingDropsTheLiftedBolt) {
    DailyBoardHarness h(Stage({{{0, 1}, {1, -1}}}));
    h.TapNut(h.Nut(0, 0));
    h.Settle();
    h.TapPoint({20, 20});
    h.Settle();
    EXPECT_EQ(h.CurrentLayer().ActiveNut(), nullptr);
    EXPECT_TRUE(BoltOf(h.Nut(0, 0))->IsScrewedIn());
}

TEST(BoardTapTest, ScrewingRunsTheTapRoutineAtThePoint) {
    DailyBoardHarness h(Stage({{{0, 1}, {1, -1}}}));
    h.TheBoard().Screwing(h.ScreenPointOf(h.Nut(0, 0).MyTransform().Position()));
    h.Step();
    EXPECT_EQ(h.CurrentLayer().ActiveNut(), &h.Nut(0, 0));
    EXPECT_EQ(h.Objects().click->Plays(), 1);
}

TEST(BoardLayerTest, SolvingALayerMovesDownAndTheBottomWins) {
    // Layer 1 (top): one move solves it. Layer 0: one move too.
    DailyBoardHarness h(Stage({{{0, 1}, {1, -1}}, {{2, 3}, {3, -1}}}));
    EXPECT_EQ(h.TheBoard().CurrentLayerIndex(), 1);
    EXPECT_FALSE(h.Nut(0, 0).Collider()->Enabled());  // below: darkened, no collider
    h.TapNut(h.Nut(1, 0));
    h.Settle();
    h.TapNut(h.Nut(1, 1));
    h.Settle();
    EXPECT_TRUE(h.LayerAt(1).IsCleared());
    EXPECT_EQ(h.TheBoard().CurrentLayerIndex(), 0);
    h.AdvanceSeconds(1.1);  // the new layer brightens, then its colliders come on
    EXPECT_TRUE(h.Nut(0, 0).Collider()->Enabled());
    EXPECT_TRUE(h.Nut(1, 0).Collider()->Enabled());  // the solved layer keeps its colliders
    h.TapNut(h.Nut(0, 0));
    h.Settle();
    h.TapNut(h.Nut(0, 1));
    h.Settle();
    EXPECT_EQ(h.Outcome().wins, 1);
    EXPECT_EQ(h.TheBoard().MoveCount(), 2);
}

TEST(BoardLayerTest, TapsReachOnlyTheCurrentLayersNuts) {
    DailyBoardHarness h(Stage({{{2, 3}, {3, -1}}, {{0, 1}, {1, -1}}}));
    h.TapNut(h.Nut(1, 0));
    h.Settle();
    h.TapNut(h.Nut(1, 1));
    h.Settle();
    h.AdvanceSeconds(1.1);
    ASSERT_EQ(h.TheBoard().CurrentLayerIndex(), 0);
    // The solved layer's bolt cannot be lifted any more; a tap there is a tap on nothing.
    h.TapNut(h.Nut(0, 0));
    h.Settle();
    h.TapNut(h.Nut(1, 1));
    h.Settle();
    EXPECT_EQ(h.CurrentLayer().ActiveNut(), nullptr);
    EXPECT_TRUE(BoltOf(h.Nut(0, 0))->IsScrewedIn());
    EXPECT_TRUE(BoltOf(h.Nut(1, 1))->IsScrewedIn());
    EXPECT_EQ(h.TheBoard().MoveCount(), 1);
}

TEST(BoardRainbowTest, UnlockTakeABoltAndFlingItWhenTheLayerClears) {
    DailyBoardHarness h(Stage({{{3, 4}, {4, -1}}, {{0, 1}, {1, 0}, {2, -1}}}));
    RainbowNut& rainbow = h.Rainbow();
    EXPECT_TRUE(rainbow.IsLock());
    h.TapNut(rainbow);  // ads off: granted at once
    h.Settle();
    EXPECT_FALSE(rainbow.IsLock());
    EXPECT_FALSE(rainbow.BadgeShown());
    Bolt* parked = BoltOf(h.Nut(1, 0));
    h.TapNut(h.Nut(1, 0));
    h.Settle();
    h.TapNut(rainbow);
    h.Settle();
    EXPECT_EQ(rainbow.GetBolt(), parked);
    // Nut 1's bolt (id 0) now goes to nut 0: the layer has no wrong bolt left, one is on the
    // rainbow nut. It flies off and the rainbow nut relocks.
    h.TapNut(h.Nut(1, 1));
    h.Settle();
    h.TapNut(h.Nut(1, 0));
    h.Settle();
    EXPECT_EQ(h.TheBoard().CurrentLayerIndex(), 0);
    EXPECT_TRUE(parked->IsFlying());
    EXPECT_EQ(rainbow.GetBolt(), nullptr);
    EXPECT_TRUE(rainbow.IsLock());
    EXPECT_EQ(rainbow.Uses(), 1);
    EXPECT_EQ(rainbow.NutSortingOrder(), -3);
}

TEST(BoardRainbowTest, ARelockingRainbowNutTakesNoBolt) {
    DailyBoardHarness h(Stage({{{3, 4}, {4, -1}}, {{0, 1}, {1, -1}}}));
    RainbowNut& rainbow = h.Rainbow();
    h.TapNut(rainbow);
    h.Settle();
    h.TapNut(h.Nut(1, 0));
    h.Settle();
    h.TapNut(h.Nut(1, 1));  // the top layer clears, the rainbow nut starts to shrink
    h.RunUntil([&] { return rainbow.IsLocking(); }, 240);
    ASSERT_TRUE(rainbow.IsLocking());
    // The lower layer's colliders are not on yet, but the rainbow nut's is: try to park there.
    rainbow.Screw(h.TheBoard());
    h.Settle();
    EXPECT_EQ(rainbow.GetBolt(), nullptr);
    EXPECT_TRUE(rainbow.IsLock());
}

TEST(BoardRainbowTest, UsedUpAfterUseTimeRelocksAndBroughtBackByARevive) {
    DailyBoardHarness h(Stage({{{0, 1}, {1, -1}}, {{2, 3}, {3, -1}}, {{0, 1}, {1, -1}}, {{2, 3}, {3, -1}}}));
    RainbowNut& rainbow = h.Rainbow();
    for (int layer = 3; layer >= 1; --layer) {
        h.TapNut(rainbow);  // unlock for this layer
        h.Settle();
        ASSERT_FALSE(rainbow.IsLock()) << layer;
        h.TapNut(h.Nut(static_cast<std::size_t>(layer), 0));
        h.Settle();
        h.TapNut(h.Nut(static_cast<std::size_t>(layer), 1));
        h.Settle();
        h.AdvanceSeconds(1.1);
        EXPECT_EQ(rainbow.Uses(), 4 - layer);
        EXPECT_EQ(rainbow.IsUsedUp(), layer == 1) << layer;
    }
    EXPECT_NEAR(rainbow.MyTransform().LocalScale().x, 0.0f, 1e-4f);
    EXPECT_EQ(engine::Physics2D::OverlapPoint({rainbow.MyTransform().Position().x, rainbow.MyTransform().Position().y}, h.TheBoard().nutLayer),
              nullptr);  // too small to tap
    h.TheBoard().HelpOnRevive();
    h.Settle();
    EXPECT_FALSE(rainbow.IsLock());
    EXPECT_TRUE(rainbow.IsUsable());
    EXPECT_NEAR(rainbow.MyTransform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_TRUE(h.Objects().board->reviveGuide->ActiveSelf());
    h.AdvanceSeconds(5.1);
    EXPECT_FALSE(h.Objects().board->reviveGuide->ActiveSelf());
}

TEST(BoardMovesTest, SolvingTheBottomLayerWinsAndLeavesTheRainbowNutAlone) {
    // Bolt 2 parks on the rainbow nut, then the layer has no wrong bolt left.
    DailyBoardHarness h(Stage({{{0, 1}, {1, 2}, {3, -1}}}));
    h.TapNut(h.Rainbow());
    h.Settle();
    h.TapNut(h.Nut(0, 1));
    h.Settle();
    h.TapNut(h.Rainbow());
    h.Settle();
    ASSERT_EQ(h.Rainbow().GetBolt()->Id(), 2);
    EXPECT_EQ(h.Outcome().noMoreMoves, 0);
    // Nut 1 is empty now: nut 0's bolt 1 goes there and no wrong bolt is left.
    h.TapNut(h.Nut(0, 0));
    h.Settle();
    h.TapNut(h.Nut(0, 1));
    h.Settle();
    EXPECT_TRUE(h.CurrentLayer().IsClearing());
    EXPECT_EQ(h.Outcome().wins, 1);
    ASSERT_NE(h.Rainbow().GetBolt(), nullptr);  // the bottom layer's win flings nothing
    EXPECT_FALSE(h.Rainbow().GetBolt()->IsFlying());
    EXPECT_FALSE(h.Rainbow().IsLock());
}

TEST(BoardMovesTest, OutOfMovesIgnoresAFullRainbowNut) {
    // After the move, the layer keeps wrong bolt 1 on nut 4 with no empty nut 1, no swap, and the
    // rainbow nut holds bolt 2 with no empty nut 2.
    DailyBoardHarness h(Stage({{{4, 1}, {2, 2}, {3, 2}, {0, -1}, {0, 3}}}));
    h.TapNut(h.Rainbow());
    h.Settle();
    h.TapNut(h.Nut(0, 2));  // bolt 2 on nut 3: wrong, to the rainbow nut
    h.Settle();
    h.TapNut(h.Rainbow());
    h.Settle();
    ASSERT_EQ(h.Rainbow().GetBolt()->Id(), 2);
    EXPECT_TRUE(h.Outcome().outOfMoves == false);
    h.TapNut(h.Nut(0, 4));  // bolt 3 to nut 3
    h.Settle();
    h.TapNut(h.Nut(0, 2));
    h.Settle();
    EXPECT_EQ(h.Outcome().noMoreMoves, 1);
    EXPECT_TRUE(h.Outcome().outOfMoves);
}

TEST(BoardMovesTest, FindMoveTakesEmptyNutsFirst) {
    DailyBoardHarness h(Stage({{{2, -1}, {1, -1}, {3, 1}, {4, 2}}}));
    const auto move = h.CurrentLayer().FindMove();
    ASSERT_TRUE(move);
    EXPECT_EQ(move->N1(), &h.Nut(0, 3));
    EXPECT_EQ(move->N2(), &h.Nut(0, 0));
}

TEST(BoardSwapTest, TheSmallestSetIsSwappedAndMatches) {
    // A (1,2), B (2,1), C (3,1), D (1,3): the pair {A, B}.
    DailyBoardHarness h(Stage({{{1, 2}, {2, 1}, {3, 1}, {1, 3}}}));
    ASSERT_TRUE(h.TheBoard().CanRandomSwap());
    const auto set = h.CurrentLayer().FindSwapSet();
    ASSERT_TRUE(set);
    EXPECT_EQ(*set, (std::vector<NutBase*>{&h.Nut(0, 0), &h.Nut(0, 1)}));
    EXPECT_EQ(h.CurrentLayer().FindNutsToSwap(h.CurrentLayer().Nuts(), 2), set);
    EXPECT_TRUE(h.TheBoard().TryRandomSwap());
    h.Settle();
    EXPECT_TRUE(h.Nut(0, 0).IsMatched());
    EXPECT_TRUE(h.Nut(0, 1).IsMatched());
    EXPECT_EQ(h.TheBoard().MoveCount(), 1);
    EXPECT_EQ(UIManager::Ins()->BlockCount(), 0);
}

TEST(BoardSwapTest, ACycleOfThreeIsSwappedWhenNoPairIs) {
    DailyBoardHarness h(Stage({{{1, 2}, {2, 3}, {3, 1}}}));
    EXPECT_TRUE(h.TheBoard().TryRandomSwap());
    h.Settle();
    EXPECT_EQ(h.Outcome().wins, 1);
}

TEST(BoardSwapTest, NoSetNoSwap) {
    DailyBoardHarness h(Stage({{{1, 2}, {2, -1}}}));
    EXPECT_FALSE(h.TheBoard().CanRandomSwap());
    EXPECT_FALSE(h.TheBoard().TryRandomSwap());
    EXPECT_EQ(h.TheBoard().MoveCount(), 0);
    EXPECT_TRUE(h.TheBoard().InputHandlingOn());
}

TEST(BoardAutoMoveTest, AutoMoveAfterAPlayerMoveAndNothingWhenNoWrongBoltIsLeft) {
    DailyBoardHarness h(Stage({{{0, 1}, {1, 0}, {2, -1}, {2, 3}, {3, 2}}}));
    h.TheBoard().ActivateAutoMove();
    EXPECT_EQ(h.TheBoard().MoveCount(), 0);  // nothing at once
    h.TapNut(h.Nut(0, 0));
    h.Settle();
    h.TapNut(h.Nut(0, 2));  // bolt 1? no: nut 2 takes id 2 only, so this drops it back
    h.Settle();
    h.TapNut(h.Nut(0, 3));
    h.Settle();
    h.TapNut(h.Nut(0, 2));  // bolt 3 to nut 2? id 2 != 3: dropped
    h.Settle();
    EXPECT_EQ(h.TheBoard().MoveCount(), 0);
    h.TapNut(h.Nut(0, 4));
    h.Settle();
    h.TapNut(h.Nut(0, 2));  // bolt 2 to nut 2: a move, and one automatic move follows
    h.Settle();
    h.Settle();
    EXPECT_EQ(h.TheBoard().MoveCount(), 2);
    EXPECT_TRUE(h.Nut(0, 4).IsMatched());  // bolt 3 went to the freed nut 3 ...
    EXPECT_FALSE(h.Nut(0, 0).IsMatched());  // ... and that move did not chain another
    EXPECT_EQ(h.Outcome().wins, 0);
    ASSERT_TRUE(h.TheBoard().TryRandomSwap());  // the pair 0 <-> 1 is left
    h.Settle();
    EXPECT_EQ(h.Outcome().wins, 1);
    const int moves = h.TheBoard().MoveCount();
    h.TapNut(h.Rainbow());  // open, empty: still nothing to park with no wrong bolt left
    h.Settle();
    h.CurrentLayer().AutoMove();
    h.Settle();
    EXPECT_EQ(h.TheBoard().MoveCount(), moves);
    EXPECT_EQ(h.Rainbow().GetBolt(), nullptr);
}

TEST(BoardGateTest, EnableMoreOftenThanDisableLeavesItOpen) {
    DailyBoardHarness h(Stage({{{0, 1}, {1, -1}}}));
    Board& board = h.TheBoard();
    EXPECT_EQ(board.DisableInputTimes(), 0);
    board.Enable();
    board.Enable();
    EXPECT_EQ(board.DisableInputTimes(), 0);
    EXPECT_TRUE(board.InputHandlingOn());
    board.Disable();
    board.Disable();
    board.Enable();
    EXPECT_FALSE(board.InputHandlingOn());
    h.TapNut(h.Nut(0, 0));
    h.Settle(60);
    EXPECT_EQ(h.CurrentLayer().ActiveNut(), nullptr);  // closed: the tap is ignored
    board.Enable();
    EXPECT_TRUE(board.InputHandlingOn());
}

TEST(BoltTest, SortingOrdersFollowTheLevelAndLiftOneLevel) {
    DailyBoardHarness h(Stage({{{3, 4}, {4, -1}}, {{0, 1}, {1, -1}}, {{2, 3}, {3, -1}}}));
    NutBase& nut = h.Nut(2, 0);
    Bolt* bolt = BoltOf(nut);
    EXPECT_EQ(nut.NutSortingOrder(), 9);
    EXPECT_EQ(nut.BaseSortingOrder(), 8);
    EXPECT_EQ(nut.ShadowSortingOrder(), 7);
    EXPECT_EQ(bolt->HeadSortingOrder(), 12);
    EXPECT_EQ(bolt->ThreadSortingOrder(), 11);
    h.TapNut(nut);
    EXPECT_EQ(bolt->HeadSortingOrder(), 18);
    EXPECT_EQ(bolt->ThreadSortingOrder(), 17);
    EXPECT_EQ(h.Rainbow().BadgeSortingOrder(), h.Rainbow().NutSortingOrder() + 1);
    h.TapNut(nut);  // twice quickly: ends screwed in at its level
    h.Settle();
    EXPECT_TRUE(bolt->IsScrewedIn());
    EXPECT_EQ(bolt->HeadSortingOrder(), 12);
    EXPECT_NEAR(bolt->ThreadTransform().LocalPosition().y, 0.0f, 1e-4f);
    EXPECT_NEAR(bolt->VisualTransform().LocalPosition().y, 0.0f, 1e-4f);
}

TEST(BoltTest, FlyOffIsAFreeBodyGoneAfterFiveSeconds) {
    DailyBoardHarness h(Stage({{{0, 1}, {1, -1}}}));
    Bolt* bolt = BoltOf(h.Nut(0, 0));
    const engine::Vector3 start = bolt->transform().Position();
    bolt->Despawn();
    EXPECT_EQ(bolt->HeadSortingOrder(), 12);  // level + 2
    auto* body = bolt->GetComponent<engine::Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_GT(body->Velocity().y, 3.0f);  // flung up and away from the explosion point below
    EXPECT_TRUE(bolt->Collider()->Enabled());
    h.AdvanceSeconds(2.5);
    EXPECT_LT(bolt->transform().Position().y, start.y - 3.0f);  // then falls
    h.AdvanceSeconds(2.7);
    EXPECT_EQ(engine::Engine::Current().FindObjectOfType<Bolt>(), nullptr);
}

}  // namespace
}  // namespace glasspin
