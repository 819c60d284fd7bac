#include <gtest/gtest.h>

#include "game/core/game_loader.hpp"
#include "game/core/life_manager.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/time_fetcher.hpp"
#include "records_test_support.hpp"
#include "tests/game/core/time_page_server.hpp"

namespace glasspin::testing {
namespace {

using namespace std::chrono_literals;

class GameLoaderTest : public RecordsTest {
protected:
    // Loads the loading scene the way the app does, without asking the network for the time
    // unless a page is given.
    GameLoader* Boot(const std::string& timeUrl = "") {
        world->RegisterScene("Load", BuildLoadScene);
        world->RegisterScene("Home", [] { engine::GameObject::Create("HomeMarker"); });
        world->RegisterScene("Game", [] { engine::GameObject::Create("GameMarker"); });
        if (!timeUrl.empty()) TimeFetcher::SetTimeUrl(timeUrl);
        world->LoadScene("Load");
        TimeFetcher::SetTimeUrl(TimeFetcher::DefaultTimeUrl);
        world->FindObjectOfType<TimeFetcher>()->isLocalTime = timeUrl.empty();
        return world->FindObjectOfType<GameLoader>();
    }
};

// The start-up does not wait for a slow page; when its answer comes after the first scene is up,
// the clock still moves onto it, and so does this run's opening in the record.
TEST_F(GameLoaderTest, AnAnswerAfterStartUpHasMovedOnStillSetsTheClock) {
    TimePageServer page({.status = 200, .headers = {{"Date", "Tue, 15 Nov 1994 08:12:31 GMT"}}, .held = true});
    Boot(page.Url());
    driver->RunUntil([&] { return world->ActiveScene().Name() != "Load"; }, 120 * 10);
    ASSERT_EQ(world->ActiveScene().Name(), "Game");
    ASSERT_EQ(page.Answered(), 0);
    const engine::DateTime deviceOpen = DataManager::Ins()->gameData.LastAppOpenTime();
    const engine::DateTime deviceStart = GameManager::Ins()->startupTime;
    EXPECT_NEAR((GameManager::Ins()->Now() - engine::DateTime(2025, 6, 10, 12, 0, 0)).TotalSeconds(),
                world->realtimeSinceStartup(), 0.01);
    ASSERT_NE(world->Find("TimeFetcher"), nullptr);  // still waiting, past the loading scene

    page.Release();
    for (int i = 0; i < 2000 && world->Find("TimeFetcher"); ++i) {
        driver->RunFrames(1);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(world->Find("TimeFetcher"), nullptr);  // gone once answered
    const engine::DateTime page1994 = engine::DateTime::UtcToLocal(engine::DateTime(1994, 11, 15, 8, 12, 31));
    // Now runs on from the page's time by the game time since the answer: within the run so far.
    const double sincePage = (GameManager::Ins()->Now() - page1994).TotalSeconds();
    EXPECT_GE(sincePage, 0.0);
    EXPECT_LE(sincePage, world->realtimeSinceStartup());
    // The opening moved by the same step as the clock, onto the page's day.
    const engine::DateTime opened = DataManager::Ins()->gameData.LastAppOpenTime();
    const engine::TimeSpan step = GameManager::Ins()->startupTime - deviceStart;
    EXPECT_NEAR((opened - (deviceOpen + step)).TotalSeconds(), 0.0, 0.01);
    EXPECT_EQ(opened.Date(), page1994.Date());
}

TEST_F(GameLoaderTest, ALateStartTimeShiftsTheOpeningOnlyOnceTheRecordIsLoaded) {
    GameManager& game = Game();
    const engine::DateTime device = game.startupTime;
    GameLoader::TakeStartupTime(device - engine::TimeSpan::FromHours(5));
    EXPECT_EQ(game.startupTime, device - engine::TimeSpan::FromHours(5));
    EXPECT_FALSE(Data().IsLoaded());

    Data().LoadData();
    const engine::DateTime opened = Data().gameData.LastAppOpenTime();
    GameLoader::TakeStartupTime(game.startupTime + engine::TimeSpan::FromDays(1));
    EXPECT_EQ(Data().gameData.LastAppOpenTime(), opened + engine::TimeSpan::FromDays(1));
}

TEST_F(GameLoaderTest, ChoosesTheFirstSceneByTheSavedLevel) {
    struct Case {
        int levelIndex;
        const char* scene;
    };
    // The two levels sit on either side of the switch: 9 still opens Game, 10 is the first to open
    // Home.
    for (Case c : {Case{9, "Game"}, Case{10, "Home"}}) {
        SCOPED_TRACE(c.levelIndex);
        // Each case needs a fresh world, so the fixture is cycled by hand; gtest's own TearDown
        // ends the last one.
        TearDown();
        SetUp();
        GameData saved;
        saved.levelIndex = c.levelIndex;
        StoreRecord(saved);
        GameLoader* loader = Boot();
        ASSERT_NE(loader, nullptr);
        engine::Handle<GameLoader> handle = engine::HandleOf(loader);
        driver->RunUntil([&] { return world->ActiveScene().Name() != "Load"; }, 120 * 10);
        EXPECT_EQ(world->ActiveScene().Name(), c.scene);
        EXPECT_FALSE(handle);  // the loader went with its scene
        EXPECT_TRUE(DataManager::Ins()->IsLoaded());
        EXPECT_EQ(DataManager::Ins()->gameData.levelIndex, c.levelIndex);
        EXPECT_EQ(world->Find("DataManager"), DataManager::Ins()->gameObject());  // kept across the switch
    }
}

TEST_F(GameLoaderTest, BringsServicesUpInOrderAfterTheTimeFetch) {
    GameLoader* loader = Boot();
    driver->RunSeconds(1.0);
    EXPECT_NEAR(loader->Progress(), 0.6f, 1e-3f);
    EXPECT_FALSE(DataManager::Ins()->IsLoaded());  // the record waits for the fixed 1.5 s
    driver->RunSeconds(0.55);
    EXPECT_TRUE(DataManager::Ins()->IsLoaded());
    EXPECT_FALSE(AnalyticsManager::Ins()->IsReady());
    // Lives and analytics follow one frame apart each.
    for (int i = 0; i < 2000 && !AnalyticsManager::Ins()->IsReady(); ++i) {
        driver->RunFrames(1);
        // The loop is bounded, so a service that never gets ready fails the check below instead of
        // hanging the run.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(AnalyticsManager::Ins()->IsReady());
    EXPECT_EQ(LifeManager::Ins()->LifeAmount(), GameManager::Ins()->Config().lifeAmountMax);
}

TEST_F(GameLoaderTest, BarFollowsTheFirstSceneLoad) {
    struct Case {
        float load, bar;
    };
    // Loading from 0 to 0.9 fills the last 0.4 of the bar: 0.45 is half of it, so 0.6 + 0.2 = 0.8.
    // Above 0.9 the bar stays at 1.
    for (Case c : {Case{0, 0.6f}, Case{0.45f, 0.8f}, Case{0.9f, 1}, Case{1, 1}}) EXPECT_NEAR(GameLoader::BarValue(c.load), c.bar, 1e-6f);
}

TEST_F(GameLoaderTest, FirstStartClearsTheFirstOpenFlagOnce) {
    Boot();
    driver->RunUntil([&] { return world->ActiveScene().Name() == "Game"; }, 120 * 10);
    driver->RunFrames(2);
    EXPECT_FALSE(StoredRecord().isFirstAppOpen);
    EXPECT_EQ(SceneLoader::Ins()->CurrentSceneId(), SceneId::Game);
}

}  // namespace
}  // namespace glasspin::testing
