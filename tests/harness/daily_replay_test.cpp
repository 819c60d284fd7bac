// Every shipped daily-challenge level is won on the real board by the checker's moves, each
// played as two taps (lift, then put) through the real tap road: what the checker proves on
// its model holds in the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/harness/daily_board_harness.hpp"
#include "tools/daily_level_checker/daily_check.hpp"

namespace glasspin {
namespace {

using harness::DailyBoardHarness;

std::vector<int> ShippedLevels() {
    std::vector<int> out;
    const auto wrapper = LoadLevelWrapperFile(DailyLevelsPath(DailyBoardHarness::ContentDir()).string());
    for (int i = 0; wrapper && i < static_cast<int>(wrapper->levels.size()); ++i) out.push_back(i);
    return out;
}

class DailyReplayTest : public ::testing::TestWithParam<int> {};

TEST_P(DailyReplayTest, TheCheckersMovesWinThroughRealTaps) {
    const auto stage = DailyBoardHarness::ShippedStage(static_cast<std::size_t>(GetParam()));
    ASSERT_TRUE(stage);
    const auto check = daily_check::CheckStage(*stage);
    ASSERT_TRUE(check.ok()) << check.faults.front();
    DailyBoardHarness h(*stage);
    int moves = 0;
    for (int layer = static_cast<int>(stage->layers.size()) - 1; layer >= 0; --layer) {
        ASSERT_EQ(h.TheBoard().CurrentLayerIndex(), layer);
        h.AdvanceSeconds(1.1);  // a layer that has just become current takes its colliders after 1 s
        for (const auto& move : check.solutions[static_cast<std::size_t>(layer)]) {
            NutBase& from = h.Nut(static_cast<std::size_t>(layer), static_cast<std::size_t>(move.from));
            NutBase& to = h.Nut(static_cast<std::size_t>(layer), static_cast<std::size_t>(move.to));
            h.TapNut(from);
            ASSERT_EQ(h.CurrentLayer().ActiveNut(), &from) << "layer " << layer << " move " << moves;
            h.TapNut(to);
            ASSERT_TRUE(h.Settle()) << "layer " << layer << " move " << moves;
            ++moves;
            ASSERT_EQ(h.TheBoard().MoveCount(), moves);
            ASSERT_EQ(h.Outcome().noMoreMoves, 0) << "the board reported no move left, layer " << layer;
        }
    }
    EXPECT_EQ(h.Outcome().wins, 1);
    EXPECT_TRUE(h.TheBoard().IsClearing());
}

INSTANTIATE_TEST_SUITE_P(Shipped, DailyReplayTest, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace glasspin
