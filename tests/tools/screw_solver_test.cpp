#include "tools/level_checker/screw_solver.hpp"

#include <algorithm>

#include <gtest/gtest.h>

#include "tests/tools/level_builder.hpp"

namespace glasspin {
namespace {

using testing::FiveHoleBoard;
using testing::LevelBuilder;
constexpr ScrewColor A = ScrewColor::a;
constexpr ScrewColor B = ScrewColor::b;
constexpr ScrewColor C = ScrewColor::c;

SolverOptions Spare(int holes) {
    SolverOptions options;
    options.spareHoles = holes;
    return options;
}

// Box a then box b. a2 lies under the top plate, which holds a1 and b1: b1 must wait in a
// spare hole until box b comes.
LevelData Tiny() {
    LevelBuilder b;
    const int top = b.Plate(0, {0, 0}, 2.4f, 1.2f);
    const int under = b.Plate(1, {0, -1}, 3, 3.2f);
    b.Screw(top, "a1", {-0.6f, 0}, A).Screw(top, "b1", {0.6f, 0}, B);
    b.Screw(under, "a2", {0, -0.3f}, A).Screw(under, "b2", {0, -2.2f}, B);
    b.Box(A, 2).Box(B, 2);
    return b.level;
}

// Five screws of the later boxes lie on a plate over the two screws of the first box.
LevelData FiveOnTop(int bombOnA = 0) {
    LevelBuilder b;
    const int top = b.Plate(0, {0, 0}, 4, 2.4f);
    const int under = b.Plate(1, {0, 0}, 3, 1.2f);
    b.Screw(top, "b1", {-1.4f, 0.7f}, B).Screw(top, "b2", {0, 0.7f}, B).Screw(top, "b3", {1.4f, 0.7f}, B);
    b.Screw(top, "c1", {-0.7f, -0.7f}, C).Screw(top, "c2", {0.7f, -0.7f}, C);
    b.Screw(under, "a1", {-0.8f, 0}, A, ScrewType::Normal, bombOnA).Screw(under, "a2", {0.8f, 0}, A);
    b.Box(A, 2).Box(B, 3).Box(C, 2);
    return b.level;
}

// A bar on layer 0 held by q1 and q2 swings down on whichever is left. r2 (box b) and s1
// (box a) lie just below the bar, each under one of the two hanging places.
LevelData Swing() {
    LevelBuilder b;
    const int bar = b.Plate(0, {0, 1}, 3, 0.8f);
    const int low = b.Plate(1, {0, -2}, 3.6f, 1.6f);
    b.Screw(bar, "q1", {-1, 1}, A).Screw(bar, "q2", {1, 1}, B);
    b.Screw(low, "r2", {-1, -1.4f}, B).Screw(low, "s1", {1, -1.4f}, A);
    b.Box(B, 2).Box(A, 2);
    return b.level;
}

// Four screws of box c cover the screws of box a; the bomb (box b) lies in the open and can
// only go once box b has come: six moves after the start.
LevelData LateBomb(int countdown, int bombOnA = 0) {
    LevelBuilder b;
    const int top = b.Plate(0, {0, 0}, 3.2f, 2);
    const int under = b.Plate(1, {0, 0}, 2.4f, 0.8f);
    const int side = b.Plate(0, {0, -3}, 2.4f, 1);
    for (auto [id, at] : {std::pair{"c1", engine::Vector2{-0.8f, 0.5f}}, {"c2", {0.8f, 0.5f}}, {"c3", {-0.8f, -0.5f}},
                          {"c4", {0.8f, -0.5f}}})
        b.Screw(top, id, at, C);
    b.Screw(under, "a1", {-0.4f, 0}, A, ScrewType::Normal, bombOnA).Screw(under, "a2", {0.4f, 0}, A);
    b.Screw(side, "bomb", {-0.6f, -3}, B, ScrewType::Normal, countdown).Screw(side, "b2", {0.6f, -3}, B);
    b.Box(A, 2).Box(B, 2).Box(C, 4);
    return b.level;
}

std::vector<TapOutcome> Replay(const LevelData& level, const std::vector<std::string>& taps, int spare,
                               SolverState* end = nullptr) {
    const ScrewBoard board(level);
    SolverState state = InitialState(board, spare);
    std::vector<TapOutcome> outcomes;
    for (const std::string& id : taps) {
        const TapResult r = ApplyTap(board, state, board.IndexOf(id));
        EXPECT_FALSE(r.lost) << id;
        outcomes.push_back(r.outcome);
    }
    EXPECT_TRUE(IsWon(board, state));
    if (end) *end = state;
    return outcomes;
}

TEST(ScrewSolverTest, SolvesATinyLevelInTheExpectedOrder) {
    const LevelData level = Tiny();
    const Solution s = SolveLevel(level, Spare(5));
    ASSERT_TRUE(s.solved);
    EXPECT_EQ(s.taps, (std::vector<std::string>{"a1", "b1", "a2", "b2"}));
    EXPECT_GT(s.nodes, 0);
    using T = TapOutcome;
    EXPECT_EQ(Replay(level, s.taps, 5), (std::vector<T>{T::IntoBox, T::IntoSpare, T::IntoBox, T::IntoBox}));
    // b1 has to wait somewhere: without a usable spare hole there is no way.
    const Solution none = SolveLevel(level, Spare(1));
    EXPECT_FALSE(none.solved);
    EXPECT_FALSE(none.outOfBudget);
}

TEST(ScrewSolverTest, ArrivingBoxPullsItsColourFromTheSpareHoles) {
    const LevelData level = Tiny();
    const ScrewBoard board(level);
    SolverState state = InitialState(board, 5);
    ApplyTap(board, state, board.IndexOf("a1"));
    ApplyTap(board, state, board.IndexOf("b1"));
    ASSERT_TRUE(state.spare[0].has_value());
    EXPECT_EQ(state.spare[0]->color, B);
    EXPECT_EQ(state.boxIndex, 0);
    EXPECT_EQ(state.boxNormal, 1);
    ApplyTap(board, state, board.IndexOf("a2"));  // fills box a; box b takes b1 at once
    EXPECT_EQ(state.boxIndex, 1);
    EXPECT_EQ(state.boxNormal, 1);
    EXPECT_FALSE(state.spare[0].has_value());
}

TEST(ScrewSolverTest, SolvesFromAStateBuiltByHand) {
    const LevelData level = Tiny();
    const ScrewBoard board(level);
    SolverState state = InitialState(board, 5);
    state.onPlate.Remove(board.IndexOf("a1"));
    state.onPlate.Remove(board.IndexOf("b1"));
    state.spare[3] = ScrewKind{B, ScrewType::Normal};
    state.boxNormal = 1;
    const Solution s = SolveFrom(board, state, Spare(5));
    ASSERT_TRUE(s.solved);
    EXPECT_EQ(s.taps, (std::vector<std::string>{"a2", "b2"}));
}

TEST(ScrewSolverTest, ALevelThatNeedsSixSpareHolesIsUnsolvable) {
    const LevelData level = FiveOnTop();
    const Solution five = SolveLevel(level, Spare(5));
    EXPECT_FALSE(five.solved);
    EXPECT_FALSE(five.outOfBudget);
    EXPECT_TRUE(five.taps.empty());
    const Solution six = SolveLevel(level, Spare(6));
    ASSERT_TRUE(six.solved);
    std::vector<std::string> first(six.taps.begin(), six.taps.begin() + 5);
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (std::vector<std::string>{"b1", "b2", "b3", "c1", "c2"}));
    Replay(level, six.taps, 6);
    const auto faults = CheckLevel(level, FiveHoleBoard());
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("no winning tap order with 5 spare holes"), std::string::npos) << faults[0];
}

TEST(ScrewSolverTest, TakingTheLastSpareHoleLoses) {
    const LevelData level = FiveOnTop();
    const ScrewBoard board(level);
    SolverState state = InitialState(board, 5);
    const char* order[] = {"b1", "b2", "b3", "c1", "c2"};
    for (int i = 0; i < 5; ++i) {
        const TapResult r = ApplyTap(board, state, board.IndexOf(order[i]));
        EXPECT_EQ(r.outcome, TapOutcome::IntoSpare) << order[i];
        EXPECT_EQ(r.lost, i == 4) << order[i];
    }
    // With no spare hole at all, a screw the box cannot take has nowhere to go.
    const LevelData tiny = Tiny();
    const ScrewBoard small(tiny);
    SolverState full = InitialState(small, 1);
    EXPECT_TRUE(ApplyTap(small, full, small.IndexOf("b2")).lost);
    const SolverState before = full;
    EXPECT_EQ(ApplyTap(small, full, small.IndexOf("b1")).outcome, TapOutcome::NoHole);
    EXPECT_EQ(full.onPlate, before.onPlate);
}

TEST(ScrewSolverTest, CoveredScrewCannotBeTapped) {
    const LevelData level = Tiny();
    const ScrewBoard board(level);
    SolverState state = InitialState(board, 5);
    const SolverState before = state;
    EXPECT_EQ(ApplyTap(board, state, board.IndexOf("a2")).outcome, TapOutcome::Blocked);
    EXPECT_EQ(state.onPlate, before.onPlate);
    EXPECT_EQ(state.boxNormal, 0);
    EXPECT_EQ(ApplyTap(board, state, -1).outcome, TapOutcome::NotOnPlate);
}

TEST(ScrewSolverTest, APlateOnItsLastScrewAlsoCoversWhereItHangs) {
    const LevelData level = Swing();
    const ScrewBoard board(level);
    const int q1 = board.IndexOf("q1"), q2 = board.IndexOf("q2"), r2 = board.IndexOf("r2"), s1 = board.IndexOf("s1");
    ScrewSet on = InitialState(board, 5).onPlate;
    EXPECT_FALSE(board.IsBlocked(r2, on));
    EXPECT_FALSE(board.IsBlocked(s1, on));
    on.Remove(q2);  // the bar hangs on q1, over r2
    EXPECT_TRUE(board.IsBlocked(r2, on));
    EXPECT_FALSE(board.IsBlocked(s1, on));
    on.Add(q2);
    on.Remove(q1);  // now on q2, over s1
    EXPECT_FALSE(board.IsBlocked(r2, on));
    EXPECT_TRUE(board.IsBlocked(s1, on));
    on.Remove(q2);  // fallen
    EXPECT_FALSE(board.IsBlocked(s1, on));

    // Box b first, no spare room: taking q2 first would hang the bar over r2 for good, so
    // the only way is r2, q2, q1, s1.
    const Solution s = SolveLevel(level, Spare(1));
    ASSERT_TRUE(s.solved);
    EXPECT_EQ(s.taps, (std::vector<std::string>{"r2", "q2", "q1", "s1"}));
    SolverState after = InitialState(board, 1);
    ASSERT_EQ(ApplyTap(board, after, q2).outcome, TapOutcome::IntoBox);
    EXPECT_EQ(ApplyTap(board, after, r2).outcome, TapOutcome::Blocked);
    EXPECT_FALSE(SolveFrom(board, after, Spare(1)).solved);
}

TEST(ScrewSolverTest, BombCountsOnlyWhileNotSurelyCovered) {
    // a1 lies under the four c screws' plate: it counts once that plate is down to one screw.
    const LevelData level = LateBomb(50, 3);
    const ScrewBoard board(level);
    const int a1 = board.IndexOf("a1");
    SolverState state = InitialState(board, 5);
    struct Step {
        const char* tap;
        int a1Count;
        bool lost;
    };
    // c1, c2: still held by two or more, no count; c3: swinging; c4: gone. The open bomb
    // counts on every tap.
    const Step steps[] = {{"c1", 3, false}, {"c2", 3, false}, {"c3", 2, false}, {"c4", 1, false}};
    int bombLeft = 50;
    for (const Step& step : steps) {
        const TapResult r = ApplyTap(board, state, board.IndexOf(step.tap));
        EXPECT_EQ(r.lost, step.lost) << step.tap;
        EXPECT_EQ(state.bombCounts[static_cast<std::size_t>(a1)], step.a1Count) << step.tap;
        EXPECT_EQ(state.bombCounts[static_cast<std::size_t>(board.IndexOf("bomb"))], --bombLeft) << step.tap;
    }
    const TapResult taken = ApplyTap(board, state, a1);  // taking it disarms it
    EXPECT_EQ(taken.outcome, TapOutcome::IntoBox);
    EXPECT_FALSE(taken.lost);

    // With a count of 2 the bomb goes off on c4.
    const LevelData tight = LateBomb(50, 2);
    const ScrewBoard tightBoard(tight);
    SolverState t = InitialState(tightBoard, 5);
    for (const char* id : {"c1", "c2", "c3"}) EXPECT_FALSE(ApplyTap(tightBoard, t, tightBoard.IndexOf(id)).lost) << id;
    EXPECT_TRUE(ApplyTap(tightBoard, t, tightBoard.IndexOf("c4")).lost);
    // Ignoring bombs, nothing goes off.
    SolverState calm = InitialState(tightBoard, 5);
    for (const char* id : {"c1", "c2", "c3", "c4"}) EXPECT_FALSE(ApplyTap(tightBoard, calm, tightBoard.IndexOf(id), false).lost);
}

TEST(ScrewSolverTest, BombNearAPlateEdgeCountsUnlessSurelyUnderIt) {
    // The game's probe around a screw is 0.2 wide: a bomb just past a plate's edge still
    // counts there, while a tap that close is refused to be safe.
    struct Case {
        float gap;  // from the top plate's lower edge down to the bomb
        bool covered;
        bool blocked;
    };
    for (const Case c : {Case{0.1f, true, true}, Case{0.18f, false, true}, Case{0.3f, false, false}}) {
        LevelBuilder b;
        const int top = b.Plate(0, {0, 0}, 2, 1);
        const int under = b.Plate(1, {0, -1.5f}, 3, 2.4f);
        b.Screw(top, "t1", {-0.5f, 0}, A).Screw(top, "t2", {0.5f, 0}, A);
        b.Screw(under, "bomb", {0, -0.5f - c.gap}, B, ScrewType::Normal, 9).Screw(under, "b2", {0, -2}, B);
        b.Box(A, 2).Box(B, 2);
        const ScrewBoard board(b.level);
        const int bomb = board.IndexOf("bomb");
        SolverState state = InitialState(board, 5);
        EXPECT_EQ(board.IsBombCovered(bomb, state.onPlate), c.covered) << c.gap;
        EXPECT_EQ(board.IsBlocked(bomb, state.onPlate), c.blocked) << c.gap;
        ASSERT_EQ(ApplyTap(board, state, board.IndexOf("b2")).outcome, TapOutcome::IntoSpare);
        EXPECT_EQ(state.bombCounts[static_cast<std::size_t>(bomb)], c.covered ? 9 : 8) << c.gap;
        // On one screw the top plate swings: nothing holds the count any more.
        ASSERT_EQ(ApplyTap(board, state, board.IndexOf("t1")).outcome, TapOutcome::IntoBox);
        EXPECT_EQ(state.bombCounts[static_cast<std::size_t>(bomb)], c.covered ? 8 : 7) << c.gap;
    }
}

// A bar on layer 0 swinging down on q1 runs into plate d of its own layer and leans on it,
// over s1 (layer 1), which neither its old place nor its hanging place covers. On q2, its
// centre, it stays where it is.
LevelData Lean() {
    LevelBuilder b;
    const int bar = b.Plate(0, {0, 1}, 3, 0.8f);
    const int d = b.Plate(0, {-1, -1}, 2, 1);
    const int low = b.Plate(1, {1, -0.6f}, 2.6f, 1.6f);
    b.Screw(bar, "q1", {-1, 1}, B).Screw(bar, "q2", {0, 1}, A);
    b.Screw(d, "d1", {-1.6f, -1}, A).Screw(d, "d2", {-0.4f, -1}, B);
    b.Screw(low, "s1", {0.3f, -0.2f}, C).Screw(low, "s2", {1.6f, -0.8f}, C);
    b.Box(A, 2).Box(B, 2).Box(C, 2);
    return b.level;
}

TEST(ScrewSolverTest, APlateLeaningOnAnotherCoversItsWholeSwing) {
    const LevelData level = Lean();
    const ScrewBoard board(level);
    const int q1 = board.IndexOf("q1"), q2 = board.IndexOf("q2"), d1 = board.IndexOf("d1"), d2 = board.IndexOf("d2");
    const int s1 = board.IndexOf("s1");
    ScrewSet on = InitialState(board, 5).onPlate;
    EXPECT_FALSE(board.IsBlocked(s1, on));
    on.Remove(q1);  // balanced on q2
    EXPECT_FALSE(board.IsBlocked(s1, on));
    on.Add(q1);
    on.Remove(q2);  // on q1, leaning on d
    EXPECT_TRUE(board.IsBlocked(s1, on));
    on.Remove(d1);
    on.Remove(d2);  // d has fallen: the bar hangs straight down, clear of s1
    EXPECT_FALSE(board.IsBlocked(s1, on));
}

TEST(ScrewSolverTest, PlatesOfALayerThatCouldTouchNeverSwingAtOnce) {
    const LevelData level = Lean();
    const ScrewBoard board(level);
    const int q1 = board.IndexOf("q1"), q2 = board.IndexOf("q2"), d1 = board.IndexOf("d1");
    ScrewSet on = InitialState(board, 5).onPlate;
    EXPECT_TRUE(board.KeepsSwingsApart(q2, on));  // d still stands
    on.Remove(d1);  // d swings on d2
    EXPECT_FALSE(board.KeepsSwingsApart(q2, on));  // the bar would swing into it
    EXPECT_TRUE(board.KeepsSwingsApart(q1, on));   // balanced on q2 the bar stays clear

    // Box a wants q2 and d1, which would leave both swinging: q1 or d2 has to wait in a spare
    // hole first, and with a single one that loses.
    EXPECT_FALSE(SolveLevel(level, Spare(1)).solved);
    const Solution s = SolveLevel(level, Spare(2));
    ASSERT_TRUE(s.solved);
    SolverState state = InitialState(board, 2);
    for (const std::string& id : s.taps) {
        EXPECT_TRUE(board.KeepsSwingsApart(board.IndexOf(id), state.onPlate)) << id;
        ApplyTap(board, state, board.IndexOf(id));
    }
    Replay(level, s.taps, 2);
}

TEST(ScrewSolverTest, APlateOnASingleScrewFromTheStartStaysPut) {
    // The game hinges a plate only when a screw leaves it, so this one never swings.
    LevelBuilder b;
    const int bar = b.Plate(0, {0, 1}, 3, 0.8f);
    const int low = b.Plate(1, {0, 0}, 3.6f, 3.4f);
    b.Screw(bar, "u", {-1, 1}, A);
    b.Screw(low, "w", {-1, -1}, A).Screw(low, "bomb", {1, 1}, A, ScrewType::Normal, 5);
    b.Box(A, 3);
    const ScrewBoard board(b.level);
    const ScrewSet on = InitialState(board, 5).onPlate;
    EXPECT_FALSE(board.IsBlocked(board.IndexOf("w"), on));  // where it would hang
    EXPECT_TRUE(board.IsBlocked(board.IndexOf("bomb"), on));
    EXPECT_TRUE(board.IsBombCovered(board.IndexOf("bomb"), on));
}

TEST(ScrewSolverTest, ABombThatCannotBeReachedInTimeIsAFault) {
    struct Case {
        int countdown;
        bool ok;
    };
    for (const Case c : {Case{6, false}, Case{7, true}, Case{12, true}}) {
        const LevelData level = LateBomb(c.countdown);
        const auto faults = CheckLevel(level, FiveHoleBoard());
        if (c.ok) {
            EXPECT_TRUE(faults.empty()) << c.countdown << ": " << (faults.empty() ? "" : faults[0]);
            const Solution s = SolveLevel(level, Spare(5));
            ASSERT_TRUE(s.solved);
            const auto at = std::find(s.taps.begin(), s.taps.end(), "bomb") - s.taps.begin();
            EXPECT_LT(at, c.countdown);
            Replay(level, s.taps, 5);
        } else {
            ASSERT_EQ(faults.size(), 1u) << c.countdown;
            EXPECT_NE(faults[0].find("bomb bomb (countdown 6)"), std::string::npos) << faults[0];
            SolverOptions noBombs = Spare(5);
            noBombs.ignoreBombs = true;
            EXPECT_TRUE(SolveLevel(level, noBombs).solved);
        }
    }
}

TEST(ScrewSolverTest, MismatchedCountsAreNotSearched) {
    LevelData level = Tiny();
    level.boxes[1].holeAmount = 3;
    level.boxes[1].holes.push_back(ScrewType::Heart);
    const Solution s = SolveLevel(level, Spare(5));
    EXPECT_FALSE(s.solved);
    EXPECT_EQ(s.nodes, 0);
    EXPECT_EQ(CountFaults(level), std::vector<std::string>{"colour b Heart: 0 screws for 1 box holes"});
}

TEST(ScrewSolverTest, NodeBudgetIsReported) {
    SolverOptions tiny = Spare(5);
    tiny.maxNodes = 2;
    const Solution s = SolveLevel(FiveOnTop(), tiny);
    EXPECT_FALSE(s.solved);
    EXPECT_TRUE(s.outOfBudget);
    EXPECT_EQ(s.nodes, 2);
}

struct CheckCase {
    const char* label;
    void (*spoil)(LevelData&);
    const char* fault;
};

class CheckLevelFaultTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckLevelFaultTest, NamesTheFault) {
    ASSERT_TRUE(CheckLevel(Tiny(), FiveHoleBoard()).empty());
    LevelData level = Tiny();
    GetParam().spoil(level);
    const auto faults = CheckLevel(level, FiveHoleBoard());
    ASSERT_FALSE(faults.empty());
    const bool found = std::any_of(faults.begin(), faults.end(),
                                   [](const std::string& f) { return f.find(GetParam().fault) != std::string::npos; });
    EXPECT_TRUE(found) << faults[0];
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CheckLevelFaultTest,
    ::testing::Values(
        CheckCase{"counts", [](LevelData& l) { l.boxes[0].holes = {ScrewType::Normal, ScrewType::Heart}; },
                  "colour a Heart: 0 screws for 1 box holes"},
        CheckCase{"unpinned",
                  [](LevelData& l) {
                      l.plates.push_back(l.plates[0]);
                      l.plates.back().layer = 3;
                      for (auto& h : l.plates.back().holes) h.screw.reset(), h.id += "x";
                  },
                  "plates[2] has no screw to hold it"},
        CheckCase{"off_screen", [](LevelData& l) { l.plates[1].position = {3.5f, -1}; }, "outside the play area"},
        CheckCase{"same_layer", [](LevelData& l) { l.plates[1].layer = 0; }, "overlap on layer 0"},
        CheckCase{"close_holes", [](LevelData& l) { l.plates[1].holes[1].position = {0.5f, 0.2f}; }, "closer than 0.75"},
        CheckCase{"near_edge", [](LevelData& l) { l.plates[1].holes[1].position = {1.4f, -1.2f}; }, "too near the edge"},
        CheckCase{"stacked", [](LevelData& l) { l.plates[1].holes[0].position = {0.6f, 1.1f}; }, "lie on top of each other"},
        CheckCase{"malformed", [](LevelData& l) { l.plates[0].layer = 12; }, "layer must lie in 0..9"}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace glasspin
