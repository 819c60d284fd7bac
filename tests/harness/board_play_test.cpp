// A shipped level played to the win on the real board, screw by screw through the tap road, in
// the level solver's order; and the board as it is drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/palette.hpp"
#include "game/screw/board_art.hpp"
#include "tests/harness/board_harness.hpp"
#include "tests/harness/png_frame.hpp"
#include "tools/level_checker/screw_solver.hpp"

namespace glasspin {
namespace {

using harness::BoardHarness;
using harness::BoardOptions;
using harness::ColourDistance;
using harness::PngFrame;

bool OnItsPlate(const Screw* screw) { return screw && !screw->IsPulled(); }

TEST(BoardPlay, TheFirstShippedLevelIsWonByTapsInTheSolversOrder) {
    const std::string name = "main/level_001";
    const std::optional<LevelData> data = LoadLevel(BoardHarness::ContentDir(), name);
    ASSERT_TRUE(data.has_value());
    BoardHarness board(BoardOptions::Shipped(name));
    ASSERT_TRUE(board.Settle());
    SolverOptions options;
    options.spareHoles = static_cast<int>(board.BoardHoles().size());
    const Solution solution = SolveLevel(*data, options);
    ASSERT_TRUE(solution.solved);
    ASSERT_EQ(static_cast<int>(solution.taps.size()), board.CurrentLevel()->screwCount);
    for (const std::string& id : solution.taps) {
        ASSERT_TRUE(OnItsPlate(board.ScrewAt(id))) << id;
        // A plate still swinging over the screw refuses the tap: let it settle and try again.
        for (int attempt = 0; attempt < 4 && OnItsPlate(board.ScrewAt(id)); ++attempt) {
            if (attempt > 0) {
                board.AdvanceSeconds(0.6);
                ASSERT_TRUE(board.Settle());
            }
            ASSERT_TRUE(board.TapScrew(id));
        }
        ASSERT_FALSE(OnItsPlate(board.ScrewAt(id))) << id << " stayed blocked";
        ASSERT_TRUE(board.Settle()) << id;
        ASSERT_NE(board.Result().kind, GameScreen::Result::Kind::Lose) << "lost after " << id;
    }
    ASSERT_TRUE(board.RunUntil([&] { return board.Result().kind != GameScreen::Result::Kind::None; }, 240));
    EXPECT_EQ(board.Result().kind, GameScreen::Result::Kind::Win);
    EXPECT_TRUE(board.Boxes().empty());
    EXPECT_TRUE(board.Plates().empty());
    EXPECT_TRUE(board.Core().IsEndGame());
}

// The board is drawn through the world pass: a lifted screw in flight above the plates, its
// colour where it is, the plates tinted, boxes on the conveyor.
TEST(BoardPlay, TheBoardIsDrawnWithAScrewInFlight) {
    BoardHarness board(BoardOptions::Shipped("main/level_001"));
    ASSERT_TRUE(board.Settle());
    Screw* screw = board.ScrewAt("p0h1");
    ASSERT_NE(screw, nullptr);
    ASSERT_TRUE(board.TapScrew("p0h1"));
    ASSERT_TRUE(board.RunUntil([&] { return screw->movingTween.IsActive() && screw->movingTween.Elapsed() > 0.12f; }, 60));
    const std::filesystem::path file = "board_in_flight.png";
    ASSERT_TRUE(board.Screenshot(file));
    const PngFrame shot(file);
    ASSERT_NE(shot.rgba, nullptr);
    EXPECT_GT(shot.DistinctColours(5), 200u);
    // The flying screw's head shows its colour where the camera puts it.
    const engine::Vector2 at = board.ScreenPointOf(screw->transform().Position());
    const engine::Color red = board_art::ScrewColorValue(screw->screwColor);
    float nearest = 10;
    for (int dy = -6; dy <= 6; dy += 2)
        for (int dx = -6; dx <= 6; dx += 2) nearest = std::min(nearest, ColourDistance(shot.At(at + engine::Vector2{float(dx), float(dy)}), red));
    EXPECT_LT(nearest, 0.35f);
}

}  // namespace
}  // namespace glasspin
