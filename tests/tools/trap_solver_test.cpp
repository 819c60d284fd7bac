// The solver's trap rules: doors by parity, ice by pieces, chain roots, locks behind their keys,
// tied pairs moving together.
#include <algorithm>

#include <gtest/gtest.h>

#include "tests/tools/level_builder.hpp"
#include "tools/level_checker/screw_solver.hpp"

namespace glasspin {
namespace {

using testing::LevelBuilder;
constexpr ScrewColor A = ScrewColor::a;
constexpr ScrewColor B = ScrewColor::b;

// The reference points into the level itself, so setting a trap through it changes that level.
// Resizing or adding plates can leave it dangling, so fetch it again for each use. An unknown id
// throws, which fails the test instead of changing the wrong screw.
ScrewData& ScrewOf(LevelData& level, const std::string& id) {
    for (PlateData& p : level.plates)
        for (PlateHoleData& h : p.holes)
            if (h.id == id) return *h.screw;
    throw std::runtime_error(id);
}

// One plate per screw, side by side, so no glass is in the way.
LevelData Row(std::initializer_list<std::pair<const char*, ScrewColor>> screws) {
    // The step of 1.1 is wider than the 0.9 given as plate size. The longest row here has six
    // screws and runs from x = -3 to 2.5. Plates come out in the order of the list, which the ice
    // test relies on.
    LevelBuilder b;
    float x = -3;
    for (const auto& [id, colour] : screws) {
        const int p = b.Plate(0, {x, 0}, 0.9f, 0.9f);
        b.Screw(p, id, {x, 0}, colour);
        x += 1.1f;
    }
    return b.level;
}

// Sets the spare holes alone; the other options keep their defaults.
SolverOptions Spare(int holes) {
    SolverOptions o;
    o.spareHoles = holes;
    return o;
}

// The state is changed in place, so successive calls play one game and their order matters.
TapOutcome Tap(const ScrewBoard& board, SolverState& state, const char* id) {
    return ApplyTap(board, state, board.IndexOf(id)).outcome;
}

// Four a screws and a box of four keep colours and spare holes out of the question, leaving the
// door's parity as the one thing that can block.
TEST(TrapSolver, ADoorOpensOnEveryOtherMove) {
    LevelData level = Row({{"door", A}, {"a2", A}, {"a3", A}, {"a4", A}});
    ScrewOf(level, "door").trap = TrapType::DoorTrap;
    LevelBuilder boxes;
    // Row fills in plates alone, so the boxes come from a second builder and are copied over.
    level.boxes = boxes.Box(A, 4).level.boxes;
    const ScrewBoard board(level);
    SolverState state = InitialState(board, 5);
    EXPECT_EQ(Tap(board, state, "door"), TapOutcome::Blocked);
    EXPECT_EQ(Tap(board, state, "a2"), TapOutcome::IntoBox);
    // The blocked tap on the door did not count as a move: had it done so, the parity would be
    // back at 0 here.
    EXPECT_EQ(state.doorParity, 1);
    EXPECT_EQ(Tap(board, state, "a3"), TapOutcome::IntoBox);
    EXPECT_EQ(Tap(board, state, "door"), TapOutcome::Blocked) << "shut again after two moves";
    EXPECT_EQ(Tap(board, state, "a4"), TapOutcome::IntoBox);
    EXPECT_EQ(Tap(board, state, "door"), TapOutcome::IntoBox);
    EXPECT_TRUE(IsWon(board, state));
    // Opened first, it goes at once or after two moves; never after one.
    ScrewOf(level, "door").isOpenFirst = true;
    // The level was changed after the board was built, so the solver is given the level again. No
    // spare hole is needed, since each screw fits the one box.
    const Solution s = SolveLevel(level, Spare(0));
    // Stops the test before an unsolved result is indexed below.
    ASSERT_TRUE(s.solved);
    // The second tap comes after exactly one move, when a door that started open is shut.
    EXPECT_NE(s.taps[1], "door");
}

// The ice can be preceded by the b screws kept plus a2, so others = 0, 1 and 2 give one, two and
// three moves.
struct IceCase {
    const char* name;
    int others;
    bool solvable;
};

class IceSolverTest : public ::testing::TestWithParam<IceCase> {};

TEST_P(IceSolverTest, IceNeedsThreeMovesFirst) {
    const IceCase& c = GetParam();
    LevelData level = Row({{"ice", A}, {"b1", B}, {"b2", B}, {"b3", B}});
    ScrewOf(level, "ice").trap = TrapType::IceTrap;
    // Plate 0 holds the ice and the b screws follow in order, so this keeps the ice and the first
    // few of them: with others = 2 the ice, b1 and b2 remain.
    level.plates.resize(static_cast<std::size_t>(1 + c.others));
    LevelBuilder boxes;
    // A box is added only when there are b screws to fill it, and its size matches their number,
    // so the boxes can be completed exactly.
    if (c.others > 0) boxes.Box(B, c.others);
    boxes.Box(A, 2);
    level.boxes = boxes.level.boxes;
    // Box a needs two: a second red screw far from the rest, itself one of the moves.
    LevelBuilder extra;
    const int p = extra.Plate(0, {3, -3}, 0.9f, 0.9f);
    extra.Screw(p, "a2", {3, -3}, A);
    level.plates.push_back(extra.level.plates[0]);
    // Five spare holes are more than the four screws of the largest case, so running out of holes
    // cannot be what makes a case fail.
    const Solution s = SolveLevel(level, Spare(5));
    EXPECT_EQ(s.solved, c.solvable);
}

INSTANTIATE_TEST_SUITE_P(Cases, IceSolverTest,
                         ::testing::Values(IceCase{"one_move_is_too_few", 0, false},
                                           IceCase{"two_moves_are_too_few", 1, false},
                                           IceCase{"three_moves_free_it", 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// One game covers both rules: each held screw is tapped too early, then again once the screws it
// waits for are gone.
TEST(TrapSolver, AChainRootWaitsForItsThreeScrewsAndALockForItsKey) {
    LevelData level = Row({{"root", B}, {"a1", A}, {"a2", A}, {"a3", A}, {"lock", B}, {"key", A}});
    ScrewOf(level, "root").trap = TrapType::Chain;
    ScrewOf(level, "root").chain = {"a1", "a2", "a3"};
    ScrewOf(level, "lock").trap = TrapType::Lock;
    ScrewOf(level, "key").trap = TrapType::Key;
    LevelBuilder boxes;
    // The order of the boxes matters: box b comes up once box a has its four screws, and a1, a2
    // and a3 supply only three of them.
    boxes.Box(A, 4).Box(B, 2);
    level.boxes = boxes.level.boxes;
    const ScrewBoard board(level);
    SolverState state = InitialState(board, 5);
    EXPECT_EQ(Tap(board, state, "root"), TapOutcome::Blocked);
    EXPECT_EQ(Tap(board, state, "lock"), TapOutcome::Blocked);
    EXPECT_EQ(Tap(board, state, "a1"), TapOutcome::IntoBox);
    EXPECT_EQ(Tap(board, state, "a2"), TapOutcome::IntoBox);
    EXPECT_EQ(Tap(board, state, "root"), TapOutcome::Blocked);
    EXPECT_EQ(Tap(board, state, "a3"), TapOutcome::IntoBox);
    // The chain is gone and the root is free, but box a still lacks a screw, so the b root has to
    // wait in a spare hole.
    EXPECT_EQ(Tap(board, state, "root"), TapOutcome::IntoSpare);
    // The key is the fourth a screw: it completes box a, brings up box b and releases the lock in
    // one tap.
    EXPECT_EQ(Tap(board, state, "key"), TapOutcome::IntoBox);
    EXPECT_EQ(Tap(board, state, "lock"), TapOutcome::IntoBox);
    // Winning also shows that the root left its spare hole for box b, which needs both b screws.
    EXPECT_TRUE(IsWon(board, state));
}

TEST(TrapSolver, ATiedPairMovesTogetherOnlyWhenBothAreFree) {
    LevelData level = Row({{"t1", A}, {"a2", A}, {"t2", A}, {"door", B}, {"b2", B}});
    // The level holds the number of ropes, while each tied screw holds the index of its rope, so
    // the two screws share index 0.
    level.ropes = 1;
    ScrewOf(level, "t1").rope = 0;
    ScrewOf(level, "t2").rope = 0;
    LevelBuilder boxes;
    boxes.Box(A, 3).Box(B, 2);
    level.boxes = boxes.level.boxes;
    const ScrewBoard board(level);
    SolverState state = InitialState(board, 5);
    EXPECT_EQ(Tap(board, state, "t2"), TapOutcome::IntoBox);
    EXPECT_FALSE(state.onPlate.Has(board.IndexOf("t1"))) << "the partner went along";
    // One tap put two screws into the box.
    EXPECT_EQ(state.boxNormal, 2);
    // A held partner (behind a lock whose key is still on the board) keeps both in place.
    LevelData held = level;
    ScrewOf(held, "t2").trap = TrapType::Lock;
    ScrewOf(held, "b2").trap = TrapType::Key;
    const ScrewBoard heldBoard(held);
    // A state belongs to the board it was made from, so the changed level gets its own.
    SolverState s2 = InitialState(heldBoard, 5);
    EXPECT_EQ(Tap(heldBoard, s2, "t1"), TapOutcome::Blocked);
    // Box a needs t1, a2 and t2, and the pair waits for the key b2, so b2 must go to a spare hole
    // before box a can fill.
    const Solution solved = SolveLevel(held, Spare(5));
    ASSERT_TRUE(solved.solved);
}

// The level is made by a plain function pointer, so the lambdas below cannot capture anything. The
// fault is a piece of the expected message, not the whole of it.
struct TrapFaultCase {
    const char* name;
    LevelData (*make)();
    const char* fault;
};

class TrapCheckTest : public ::testing::TestWithParam<TrapFaultCase> {};

TEST_P(TrapCheckTest, TheCheckerNamesTheTrapInTheWay) {
    const auto faults = CheckLevel(GetParam().make(), testing::FiveHoleBoard());
    // Other faults may be reported beside the expected one, in any position.
    const bool found = std::any_of(faults.begin(), faults.end(),
                                   [](const std::string& f) { return f.find(GetParam().fault) != std::string::npos; });
    EXPECT_TRUE(found) << (faults.empty() ? "no fault" : faults[0]);
}

// The box holds exactly the two screws of the row, so the trap is what stands in the way and not
// the count of screws.
LevelData BoxOfTwo(LevelData level) {
    LevelBuilder boxes;
    level.boxes = boxes.Box(A, 2).level.boxes;
    return level;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrapCheckTest,
    ::testing::Values(
        TrapFaultCase{"doors_both_shut",
                      [] {
                          // Each door needs an odd number of moves before it, and with both shut
                          // no first move exists to change the parity.
                          LevelData l = BoxOfTwo(Row({{"d1", A}, {"d2", A}}));
                          ScrewOf(l, "d1").trap = TrapType::DoorTrap;
                          ScrewOf(l, "d2").trap = TrapType::DoorTrap;
                          return l;
                      },
                      "doors are never open"},
        TrapFaultCase{"ice_without_moves",
                      [] {
                          // Only a2 can go before the ice, which is one move where three are
                          // needed.
                          LevelData l = BoxOfTwo(Row({{"ice", A}, {"a2", A}}));
                          ScrewOf(l, "ice").trap = TrapType::IceTrap;
                          return l;
                      },
                      "ice cannot break in time"},
        TrapFaultCase{"rope_never_free_together",
                      [] {
                          LevelData l = Row({{"t1", A}, {"a2", A}, {"a3", A}, {"t2", A}});
                          LevelBuilder boxes;
                          l.boxes = boxes.Box(A, 4).level.boxes;
                          l.ropes = 1;
                          ScrewOf(l, "t1").rope = 0;
                          ScrewOf(l, "t2").rope = 0;
                          ScrewOf(l, "t2").trap = TrapType::Chain;
                          // The chain names the partner t1, so t1 would have to leave before t2 is
                          // free, while the rope lets t1 leave only together with t2.
                          ScrewOf(l, "t2").chain = {"t1", "a2", "a3"};
                          return l;
                      },
                      "both screws of a rope free"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace glasspin
