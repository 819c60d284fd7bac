/*
 * Boots the whole game on a temporary data folder and checks what start-up leaves behind: a loaded
 * record, analytics lines, a drawn loading screen and a saved database. Both tests poll until the
 * loader reports that it is done before they look at anything. What outlives a run is checked only
 * after its harness is destroyed, by opening the store or by booting again on the same folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/storage/key_value_store.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_loader.hpp"
#include "game/core/services/analytics_manager.hpp"
#include "tests/harness/game_harness.hpp"
#include "tests/harness/png_frame.hpp"

using glasspin::harness::GameHarness;

namespace {

// No loader in the world yet counts as not finished, so this can be polled from the first frame.
bool StartUpFinished(GameHarness& game) {
    auto* loader = game.World().FindObjectOfType<glasspin::GameLoader>();
    return loader && loader->IsDone();
}

// Matches plain text, so the key and value must be written without a space around the colon. A
// line counts once at most, and a missing file gives 0.
int LinesOfType(const std::filesystem::path& file, const std::string& type) {
    std::ifstream in(file);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find("\"type\":\"" + type + "\"") != std::string::npos) ++n;
    return n;
}

// The loading screen is drawn, not a blank frame.
void ScreenIsDrawn(GameHarness& game) {
    const std::filesystem::path shot = "startup_loading.png";
    ASSERT_TRUE(game.Screenshot(shot));
    const glasspin::harness::PngFrame frame(shot);
    ASSERT_NE(frame.rgba, nullptr);
    // Samples every seventh pixel in both directions; a flat frame would give a single colour.
    EXPECT_GT(frame.DistinctColours(7), 50u);
}

}  // namespace

TEST(StartupTest, BootsThroughTheLoadingSceneAndKeepsTheRecord) {
    test_support::TempFolder data("glasspin_boot");
    {
        // The inner scope ends the game before the database is opened below.
        GameHarness game({data.path});
        game.Boot();
        ASSERT_TRUE(game.RunUntil([&] { return StartUpFinished(game); }, 120 * 8));
        EXPECT_TRUE(glasspin::DataManager::Ins()->IsLoaded());
        ASSERT_TRUE(game.RunUntilReal([] { return glasspin::AnalyticsManager::Ins()->IsReady(); }, 3000));
        game.RunFrames(2);
        EXPECT_EQ(LinesOfType(data.path / "analytics.jsonl", "user_property"), 4);
        ScreenIsDrawn(game);
    }
    // Quitting wrote the record into the database file.
    auto reopened = engine::KeyValueStore::Open(data.path / "glasspin.db");
    ASSERT_TRUE(reopened.store);
    EXPECT_TRUE(reopened.store->HasKey("GameData"));
}

TEST(StartupTest, ASecondRunOnTheSameDayCountsTheDayOnce) {
    test_support::TempFolder data("glasspin_days");
    // The harness dies when the lambda returns, so each run starts from what the last one saved;
    // the day count is returned by value and outlives it.
    auto run = [&](engine::DateTime start) {
        GameHarness game({data.path, start});
        game.Boot();
        EXPECT_TRUE(game.RunUntil([&] { return StartUpFinished(game); }, 120 * 8));
        return glasspin::DataManager::Ins()->gameData.daysPlayedAmount;
    };
    EXPECT_EQ(run({2026, 1, 5, 10, 0, 0}), 1);
    EXPECT_EQ(run({2026, 1, 5, 18, 30, 0}), 1);
    // A new date raises the count from 1 to 2, though less than 24 hours have passed since the
    // last run.
    EXPECT_EQ(run({2026, 1, 6, 8, 0, 0}), 2);
}
