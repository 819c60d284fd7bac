// Every shipped screw level is listed, well formed and winnable with the board's base holes,
// and the solver's order replays to a win.
#include <cstdlib>

#include <gtest/gtest.h>

#include "tests/support/content_folder.hpp"
#include "tools/level_checker/content_scan.hpp"
#include "tools/level_checker/screw_solver.hpp"

namespace glasspin {
namespace {

std::filesystem::path ContentDir() { return test_support::ContentFolder(); }

TEST(ShippedLevelsTest, ListsAndFoldersAgree) {
    const ContentScan scan = ScanScrewLevels(ContentDir());
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(scan.faults.empty()) << scan.faults.front();
    const auto lists = LoadLevelListsFile(LevelListsPath(ContentDir()).string());
    ASSERT_TRUE(lists.has_value());
    EXPECT_GE(lists->main.size(), 30u);
    EXPECT_GE(lists->normal.size(), 10u);
    EXPECT_GE(lists->hard.size(), 10u);
    // The sizes are added up, so a name that stood in two lists would count twice on this side.
    EXPECT_EQ(scan.levels.size(), lists->main.size() + lists->normal.size() + lists->hard.size());
}

TEST(ShippedLevelsTest, EveryLevelPassesTheChecker) {
    const auto board = LoadBoardLayoutFile(BoardLayoutPath(ContentDir()).string());
    ASSERT_TRUE(board.has_value());
    const ContentScan scan = ScanScrewLevels(ContentDir());
    // With no levels the loop below would pass without checking anything.
    ASSERT_FALSE(scan.levels.empty());
    for (const std::string& name : scan.levels) {
        const auto level = LoadLevel(ContentDir(), name);
        ASSERT_TRUE(level.has_value()) << name;
        const auto faults = CheckLevel(*level, *board);
        EXPECT_TRUE(faults.empty()) << name << ": " << (faults.empty() ? "" : faults.front());

        SolverOptions options;
        // The solver gets as many spare holes as the board has base holes, so a changed board
        // layout changes what counts as winnable here.
        options.spareHoles = static_cast<int>(board->baseHoles.size());
        const Solution solution = SolveLevel(*level, options);
        ASSERT_TRUE(solution.solved) << name;
        const ScrewBoard model(*level);
        // The replay starts from a fresh state with the same number of spare holes, so the
        // solver's answer is tested tap by tap and not taken on its word.
        SolverState state = InitialState(model, options.spareHoles);
        for (const std::string& id : solution.taps) {
            const TapResult r = ApplyTap(model, state, model.IndexOf(id));
            // A blocked screw, one no longer on a plate, or one with no hole to go to would mean
            // that the order cannot be played.
            ASSERT_TRUE(r.outcome == TapOutcome::IntoBox || r.outcome == TapOutcome::IntoSpare) << name << " " << id;
            ASSERT_FALSE(r.lost) << name << " " << id;
        }
        // Legal taps alone are not enough: the order must also end in a win.
        EXPECT_TRUE(IsWon(model, state)) << name;
    }
}

}  // namespace
}  // namespace glasspin
