// The real game, headless, against a local time page: the record keeps the page's time.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

#include "engine/core/datetime.hpp"
#include "engine/storage/key_value_store.hpp"
#include "game/core/date_time_utils.hpp"
#include "game/core/game_loader.hpp"
#include "game/core/game_manager.hpp"
#include "tests/game/core/time_page_server.hpp"
#include "tests/harness/game_harness.hpp"
#include "tests/support/temp_folder.hpp"

using glasspin::harness::GameHarness;
using namespace std::chrono_literals;
using glasspin::testing::TimePageServer;

namespace {

engine::DateTime SavedOpening(const std::filesystem::path& dataDir) {
    auto reopened = engine::KeyValueStore::Open(dataDir / "glasspin.db");
    EXPECT_TRUE(reopened.store);
    if (!reopened.store) return {};
    const auto record = nlohmann::json::parse(reopened.store->GetString("GameData"));
    std::string text = record.at("lastAppOpenTime").get<std::string>();
    return glasspin::DateTimeUtils::StringToDateTime(text);
}

}  // namespace

TEST(TrustedClockTest, AHeadlessRunSavesThePageTimeAsTheOpening) {
    // The device clock (the harness's) says 2026; the page says 1994, and answers as a slow
    // network would, long after the headless start-up's first second has gone by.
    TimePageServer page({.status = 200, .headers = {{"Date", "Tue, 15 Nov 1994 08:12:31 GMT"}}, .delay = 400ms});
    const engine::DateTime pageTime = engine::DateTime::UtcToLocal(engine::DateTime(1994, 11, 15, 8, 12, 31));
    test_support::TempFolder data("glasspin_trusted_clock");
    {
        GameHarness game({data.path});
        game.SetTimeUrl(page.Url());
        game.Boot();
        // At full headless speed, as the app runs.
        ASSERT_TRUE(game.RunUntil(
            [&] {
                auto* loader = game.World().FindObjectOfType<glasspin::GameLoader>();
                return !loader || loader->IsDone();
            },
            120 * 8));
        ASSERT_TRUE(game.RunUntilReal([&] { return game.World().Find("TimeFetcher") == nullptr; }, 3000));
        EXPECT_EQ(page.Requests(), 1);
        const double sincePage = (glasspin::GameManager::Ins()->Now() - pageTime).TotalSeconds();
        EXPECT_GE(sincePage, 0.0);
        EXPECT_LE(sincePage, game.World().realtimeSinceStartup());
    }
    // The opening is the page's moment, give or take the start-up's first seconds.
    EXPECT_NEAR((SavedOpening(data.path) - pageTime).TotalSeconds(), 0.0, 5.0);
}
