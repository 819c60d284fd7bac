// Steady frames of the real game make no heap allocation, counted at malloc (the libraries'
// allocations too): a level in play with taps on its screws, and the home scene at rest, with the
// simulated ads on.
#include <gtest/gtest.h>

#include "game/screw/form_game.hpp"
#include "game/screw/popup_lose.hpp"
#include "game/screw/popup_win.hpp"
#include "tests/harness/steady_play.hpp"
#include "tests/support/allocation_counter.hpp"
#include "tests/support/temp_folder.hpp"

namespace glasspin {
namespace {

using harness::GameHarness;

// Frames of play, a tap every half second; the allocations counted in them.
long PlayFrames(GameHarness& game, int frames, int& taps) {
    long allocations = 0;
    for (int i = 0; i < frames; ++i) {
        if (i % 60 == 0)
            if (const auto point = harness::NextScrewTap(game)) {
                engine::ScriptedInput::Tap(*point);
                ++taps;
            }
        test_support::gAllocations = 0;
        test_support::gCounting = true;
        game.RunFrames(1);
        test_support::gCounting = false;
        allocations += test_support::gAllocations.load();
    }
    return allocations;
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
    int taps = 0;
    PlayFrames(game, 120 * 3, taps);  // every pool and buffer the taps need grows here
    const int warmTaps = taps;
    const long allocations = PlayFrames(game, 120 * 3, taps);
    EXPECT_EQ(allocations, 0) << test_support::FirstSizes(allocations);
    EXPECT_GE(taps - warmTaps, 5) << "the counted frames had taps on screws";
    EXPECT_FALSE(LevelDecided(game)) << "the counted frames were frames of play";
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
