// The daily-challenge layer solver and level checker, and every shipped daily level through them.
#include <cstdlib>

#include <gtest/gtest.h>

#include "tests/support/content_folder.hpp"
#include "tools/daily_level_checker/daily_check.hpp"
#include "tools/daily_level_generator/daily_generator.hpp"

namespace glasspin {
namespace {

using daily_solver::LayerMove;
using daily_solver::Slot;

// Shared by the two tests that read the shipped levels; the other tests build their data in code.
std::filesystem::path Content() { return test_support::ContentFolder(); }

// Each slot is {nut id, bolt id}, with -1 for no bolt, and each move is {from slot, to slot}.
TEST(DailySolverTest, FindsTheOneOrderThatAvoidsTheDeadEnd) {
    // One empty nut of id 0. Moving X (bolt 0 on nut 1) first strands everything; Y, P, X works.
    const std::vector<Slot> slots{{1, 0}, {2, 0}, {0, 2}, {0, -1}};
    const auto solution = daily_solver::SolveLayer(slots);
    ASSERT_TRUE(solution);
    // Traced: bolt 0 leaves slot 1 for the empty slot 3, which opens nut 2 for the bolt in slot 2;
    // that opens slot 2, a nut of id 0, for the bolt from slot 0.
    EXPECT_EQ(solution->moves, (std::vector<LayerMove>{{1, 3}, {2, 1}, {0, 2}}));
    EXPECT_GE(solution->deadEnds, 1);
    EXPECT_TRUE(daily_solver::Replays(slots, solution->moves));
    // After {0, 3} the one empty nut has id 1 and no bolt has that id, so {1, 0} puts bolt 0 on a
    // nut it does not match.
    EXPECT_FALSE(daily_solver::Replays(slots, std::vector<LayerMove>{{0, 3}, {1, 0}}));
}

TEST(DailySolverTest, RefusesLayersNoOrderSolves) {
    EXPECT_FALSE(daily_solver::SolveLayer(std::vector<Slot>{{1, 2}, {2, 1}}));           // no empty nut
    EXPECT_FALSE(daily_solver::SolveLayer(std::vector<Slot>{{1, 2}, {1, -1}}));          // no nut of id 2 opens
    // The check is on the optional, not on the move list: a layer that is already solved must
    // still give a solution.
    EXPECT_TRUE(daily_solver::SolveLayer(std::vector<Slot>{{1, 1}, {2, -1}}));           // nothing to do
    EXPECT_TRUE(daily_solver::SolveLayer(std::vector<Slot>{{1, 2}, {2, 1}, {2, -1}}));   // 0 -> 2, 1 -> 0
}

// The smallest good stage: a bolt of colour 1 sits on nut 0 while nut 1 stands empty, so the
// single move 0 -> 1 solves it. The nuts mirror each other about x = 0. The fault cases below each
// start from this stage, so it has to pass the checker unchanged.
StageInfo TwoByOne() {
    LayerInfo layer;
    layer.colors = {{0.9f, 0.2f, 0.2f, 1}, {0.2f, 0.4f, 0.9f, 1}};
    layer.nuts = {0, 1};
    layer.bolts = {1, -1};
    layer.coordinates = {{-0.5f, 0}, {0.5f, 0}};
    StageInfo stage;
    stage.layers = {layer};
    return stage;
}

TEST(DailyCheckTest, ProvesAGoodStageAndGivesItsMoves) {
    const auto check = daily_check::CheckStage(TwoByOne());
    EXPECT_TRUE(check.ok()) << check.faults.front();
    ASSERT_EQ(check.solutions.size(), 1u);
    EXPECT_EQ(check.solutions[0], (std::vector<LayerMove>{{0, 1}}));
}

TEST(DailyCheckTest, NamesEachFault) {
    // `spoil` damages a good stage in place, and `fault` is a piece of the message that the
    // checker must then give.
    struct Case {
        const char* name;
        std::function<void(StageInfo&)> spoil;
        const char* fault;
    };
    const std::vector<Case> cases{
        {"asymmetric", [](StageInfo& s) { s.layers[0].coordinates[1] = {1.5f, 0}; }, "not symmetric"},
        {"overlap", [](StageInfo& s) { s.layers[0].coordinates = {{-0.2f, 0}, {0.2f, 0}}; }, "overlaps"},
        {"too wide", [](StageInfo& s) { s.layers[0].coordinates = {{-9, 0}, {9, 0}}; }, "leaves the 540x960"},
        {"too tall", [](StageInfo& s) { s.layers[0].coordinates = {{0, -5}, {0, 5}}; }, "leaves the 540x960"},
        {"starts solved", [](StageInfo& s) { s.layers[0].bolts = {0, -1}; }, "starts with no wrong bolt"},
        {"unsolvable", [](StageInfo& s) { s.layers[0].nuts = {0, 0}; }, "cannot be solved"},
        {"same colours", [](StageInfo& s) { s.layers[0].colors[1] = s.layers[0].colors[0]; }, "look the same"},
        {"two palettes",
         [](StageInfo& s) {
             // The copy lies at x = -1.5 and 1.5, clear of the nuts at -0.5 and 0.5, and keeps a
             // solvable bolt layout, so the changed first colour is what sets the two layers
             // apart.
             LayerInfo below = s.layers[0];
             below.coordinates = {{-1.5f, 0}, {1.5f, 0}};
             below.colors[0] = {0.1f, 0.9f, 0.1f, 1};
             s.layers.insert(s.layers.begin(), below);
         },
         "one palette"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so that one case's damage does not carry over into the next.
        StageInfo stage = TwoByOne();
        c.spoil(stage);
        const auto check = daily_check::CheckStage(stage);
        ASSERT_FALSE(check.ok());
        bool named = false;
        // One edit may raise several faults, so the expected text may stand in any of them, not
        // just the first.
        for (const auto& f : check.faults) named = named || f.find(c.fault) != std::string::npos;
        EXPECT_TRUE(named) << check.faults.front();
    }
}

// A lower layer becomes current once the one above clears, and is solved from there.
TEST(DailyCheckTest, SolvesEveryLayerTopFirst) {
    StageInfo stage = TwoByOne();
    LayerInfo below = stage.layers[0];
    below.coordinates = {{-1.5f, 0}, {1.5f, 0}};
    // The ids are swapped against the upper layer: bolt 0 sits on nut 1 and the empty nut has id
    // 0. The layer is therefore unsolved at the start and again needs the move 0 -> 1.
    below.nuts = {1, 0};
    below.bolts = {0, -1};
    // Layers are stored from the bottom up, so the lower one goes in at the front and the original
    // becomes index 1.
    stage.layers.insert(stage.layers.begin(), below);
    const auto check = daily_check::CheckStage(stage);
    ASSERT_TRUE(check.ok()) << check.faults.front();
    EXPECT_EQ(check.solutions[1], (std::vector<LayerMove>{{0, 1}}));
    EXPECT_EQ(check.solutions[0], (std::vector<LayerMove>{{0, 1}}));
}

TEST(DailyShippedLevelsTest, EveryLevelIsProvenAndTheMonthGetsHarder) {
    const auto wrapper = LoadLevelWrapperFile(DailyLevelsPath(Content()).string());
    ASSERT_TRUE(wrapper);
    const auto check = daily_check::CheckShipped(*wrapper);
    EXPECT_TRUE(check.faults.empty()) << check.faults.front();
    // Must come before the loop and the last check, as front() and back() need a list that is not
    // empty.
    ASSERT_GE(check.difficulty.size(), 31u);
    for (std::size_t i = 1; i < check.difficulty.size(); ++i)
        EXPECT_GE(check.difficulty[i], check.difficulty[i - 1]) << "level " << i;
    // The loop lets neighbours be equal, so a flat month would pass it. This asks for a real
    // climb: if the first level scores 10, the last must score above 40.
    EXPECT_GT(check.difficulty.back(), 4 * check.difficulty.front());
}

TEST(DailyGeneratorTest, MakesTheShippedMonthAgain) {
    const auto shipped = LoadLevelWrapperFile(DailyLevelsPath(Content()).string());
    ASSERT_TRUE(shipped);
    // Both sides go through the same writer, so the levels are compared as data and the layout of
    // the shipped file does not matter. The generator must give the same month on each run for
    // 2027; a change to its output needs the shipped file made again.
    EXPECT_EQ(WriteLevelWrapper(daily_generator::MakeMonth(2027)), WriteLevelWrapper(*shipped));
}

}  // namespace
}  // namespace glasspin
