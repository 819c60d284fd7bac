// Steady frames of the real game make no heap allocation, counted at malloc (the libraries'
// allocations too): a level in play with taps on its screws, the frames that make new objects
// included (a box arriving on the conveyor, a plate starting to swing on its last screw), and the
// home scene at rest, with the simulated ads on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "game/screw/form_game.hpp"
#include "game/screw/glass.hpp"
#include "game/screw/level.hpp"
#include "game/screw/level_controller.hpp"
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

}  // namespace
}  // namespace glasspin
