// Steady frames of the real game make no heap allocation, counted at malloc (the libraries'
// allocations too): a level in play with taps on its screws, the frames that make new objects
// included (a box arriving on the conveyor, a plate starting to swing on its last screw), and the
// home scene at rest, with the simulated ads on; and the board alone on levels with traps
// (ice, doors, bombs, chains, keys and locks, ropes) played in the solver's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/screw/form_game.hpp"
#include "game/screw/glass.hpp"
#include "game/screw/level.hpp"
#include "game/screw/level_controller.hpp"
#include "game/screw/popup_lose.hpp"
#include "game/screw/popup_win.hpp"
#include "tests/harness/board_harness.hpp"
#include "tests/harness/steady_play.hpp"
#include "tests/support/allocation_counter.hpp"
#include "tests/support/temp_folder.hpp"
#include "tools/level_checker/screw_solver.hpp"

namespace glasspin {
namespace {

using harness::GameHarness;

// Frames of play, a tap every half second, counted apart: frames that make no new object or
// component, and frames that do (a full box leaving and the next one made, a plate starting to
// swing on its last screw).
struct PlayCount {
    long steady = 0;      // allocations in frames that made nothing
    long making = 0;      // allocations in frames that made objects
    int steadyFrames = 0;
    int makingFrames = 0;
    int taps = 0;
    int boxesMade = 0;   // boxes that arrived on the conveyor
    int hingesMade = 0;  // plates that started to swing
};

std::size_t BoxesMade() {
    const Level* level = CurrentLevel();
    return level ? level->list_boxes.size() : 0;
}

// Between frames: the search allocates.
int SwingingPlates(GameHarness& game) {
    int n = 0;
    for (const Glass* g : game.World().FindObjectsOfType<Glass>())
        if (g->IsSwinging()) ++n;
    return n;
}

PlayCount PlayFrames(GameHarness& game, int frames) {
    PlayCount count;
    for (int i = 0; i < frames; ++i) {
        if (i % 60 == 0)
            if (const auto point = harness::NextScrewTap(game)) {
                engine::ScriptedInput::Tap(*point);
                ++count.taps;
            }
        const std::uint64_t made = game.World().ObjectsMade();
        const std::size_t boxes = BoxesMade();
        const int swinging = SwingingPlates(game);
        test_support::gAllocations = 0;
        test_support::gCounting = true;
        game.RunFrames(1);
        test_support::gCounting = false;
        count.boxesMade += static_cast<int>(BoxesMade() - boxes);
        count.hingesMade += std::max(0, SwingingPlates(game) - swinging);
        if (game.World().ObjectsMade() == made) {
            count.steady += test_support::gAllocations.load();
            ++count.steadyFrames;
        } else {
            count.making += test_support::gAllocations.load();
            ++count.makingFrames;
        }
    }
    return count;
}

bool LevelDecided(GameHarness& game) {
    const FormGame* form = game.World().FindObjectOfType<FormGame>(true);
    if (!form) return true;
    const PopupWin* win = form->popupWin.Get();
    const PopupLose* lose = form->popupLose.Get();
    return (win && win->WasOpened()) || (lose && lose->IsOpen());
}

TEST(SteadyFrames, ALevelInPlayWithTapsOnItsScrewsMakesNoHeapAllocation) {
    test_support::TempFolder data("glasspin_steady_play");
    ASSERT_TRUE(harness::SeedSteadyRecord(data.path, harness::kSteadyPlayLevelIndex));
    GameHarness game({data.path});
    ASSERT_TRUE(harness::BootInto(game, SceneId::Game));
    PlayFrames(game, 120 * 4);  // the block pool grows here to what the taps need
    if (const char* stacks = std::getenv("GLASSPIN_ALLOC_STACKS")) test_support::PrintNextStacks(std::atol(stacks));
    const PlayCount count = PlayFrames(game, 120 * 3);
    EXPECT_EQ(count.steady, 0) << test_support::FirstSizes(count.steady);
    EXPECT_EQ(count.making, 0) << test_support::FirstSizes(count.making);
    EXPECT_GE(count.taps, 5) << "the counted frames had taps on screws";
    EXPECT_GT(count.steadyFrames, 300);
    EXPECT_GE(count.boxesMade, 1) << "a box arrived in the counted frames";
    EXPECT_GE(count.hingesMade, 1) << "a plate started to swing in the counted frames";
    EXPECT_FALSE(LevelDecided(game)) << "the counted frames were frames of play";
    std::printf("frames of play: %d steady, %d making objects (%d boxes, %d hinges), %d taps\n", count.steadyFrames,
                count.makingFrames, count.boxesMade, count.hingesMade, count.taps);
}

TEST(SteadyFrames, TheHomeSceneAtRestMakesNoHeapAllocation) {
    test_support::TempFolder data("glasspin_steady_home");
    ASSERT_TRUE(harness::SeedSteadyRecord(data.path, harness::kSteadyHomeLevelIndex));
    GameHarness game({data.path});
    ASSERT_TRUE(harness::BootInto(game, SceneId::Home));
    game.RunSeconds(2.0);
    long allocations = 0;
    for (int i = 0; i < 120 * 3; ++i) allocations += test_support::CountAllocations(game.Driver(), 1);
    EXPECT_EQ(allocations, 0) << test_support::FirstSizes(allocations);
}

// ---- the board alone, on levels with traps ----

struct BoardPlay {
    long allocations = 0;  // in the frames before the level was decided
    int frames = 0;
    int taps = 0;
};

// Plays `name` on a new board in the solver's order, a tap every quarter of a second, until the
// level is decided or the order runs out. The frame that decides it (its result logged) is not
// counted.
BoardPlay PlayBoard(const std::string& name, const Solution& solution) {
    BoardPlay play;
    harness::BoardHarness board(harness::BoardOptions::Shipped(name));
    if (!board.Settle()) return play;
    std::size_t next = 0;
    for (int frame = 1; frame < 120 * 60; ++frame) {
        if (frame % 30 == 0) {
            while (next < solution.taps.size()) {
                const Screw* s = board.ScrewAt(solution.taps[next]);
                if (s && !s->IsPulled()) break;
                ++next;
            }
            if (next == solution.taps.size()) break;
            engine::ScriptedInput::Press(board.ScreenPointOf(board.ScrewAt(solution.taps[next])->transform().Position()));
            ++play.taps;
        } else if (frame % 30 == 2) {
            engine::ScriptedInput::Release({0, 0});
        }
        test_support::gAllocations = 0;
        test_support::gCounting = true;
        board.Step();
        test_support::gCounting = false;
        const long n = test_support::gAllocations.load();
        if (board.Result().kind != GameScreen::Result::Kind::None) break;
        play.allocations += n;
        ++play.frames;
    }
    return play;
}

class SteadyBoardFrames : public ::testing::TestWithParam<const char*> {};

TEST_P(SteadyBoardFrames, PlayingALevelWithTrapsMakesNoHeapAllocation) {
    const std::string name = GetParam();
    const auto data = LoadLevel(harness::BoardHarness::ContentDir(), name);
    ASSERT_TRUE(data.has_value()) << name;
    SolverOptions options;
    const Solution solution = SolveLevel(*data, options);
    ASSERT_TRUE(solution.solved) << name;
    PlayBoard(name, solution);  // the block pool grows here to what the level needs
    const BoardPlay play = PlayBoard(name, solution);
    EXPECT_EQ(play.allocations, 0) << name << ": " << test_support::FirstSizes(play.allocations);
    EXPECT_GE(play.taps, 8) << name;
    EXPECT_GT(play.frames, 240) << name;
}

// Ice and doors; chains and bombs; doors, keys, locks and bombs; a rope, chains and bombs.
INSTANTIATE_TEST_SUITE_P(Shipped, SteadyBoardFrames,
                         ::testing::Values("main/level_011", "main/level_016", "main/level_022", "main/level_026"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string n = info.param;
                             return n.substr(n.find('/') + 1);
                         });

}  // namespace
}  // namespace glasspin
