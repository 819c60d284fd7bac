// Steady frames of the real game make no heap allocation, counted at malloc (the libraries'
// allocations too): a level in play with taps on its screws (the frames that make new objects
// apart), and the home scene at rest, with the simulated ads on.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "game/screw/form_game.hpp"
#include "game/screw/popup_lose.hpp"
#include "game/screw/popup_win.hpp"
#include "tests/harness/steady_play.hpp"
#include "tests/support/allocation_counter.hpp"
#include "tests/support/temp_folder.hpp"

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
};

PlayCount PlayFrames(GameHarness& game, int frames) {
    PlayCount count;
    for (int i = 0; i < frames; ++i) {
        if (i % 60 == 0)
            if (const auto point = harness::NextScrewTap(game)) {
                engine::ScriptedInput::Tap(*point);
                ++count.taps;
            }
        const std::uint64_t made = game.World().ObjectsMade();
        test_support::gAllocations = 0;
        test_support::gCounting = true;
        game.RunFrames(1);
        test_support::gCounting = false;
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
    PlayFrames(game, 120 * 4);  // every pool and buffer the taps need grows here
    if (const char* stacks = std::getenv("GLASSPIN_ALLOC_STACKS")) test_support::PrintNextStacks(std::atol(stacks));
    const PlayCount count = PlayFrames(game, 120 * 3);
    EXPECT_EQ(count.steady, 0) << test_support::FirstSizes(count.steady);
    EXPECT_GE(count.taps, 5) << "the counted frames had taps on screws";
    EXPECT_GT(count.steadyFrames, 300);
    EXPECT_FALSE(LevelDecided(game)) << "the counted frames were frames of play";
    // What the frames that made objects allocated, for the record (the frame bench reports it too).
    std::printf("frames of play: %d steady with %ld allocations, %d making objects with %ld\n", count.steadyFrames,
                count.steady, count.makingFrames, count.making);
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

}  // namespace
}  // namespace glasspin
