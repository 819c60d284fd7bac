/*
 * Steps the app's start-up frame by frame and checks where it ends. Boot enters the loading scene
 * and hands back its GameLoader, and the tests run the driver until the data, life and analytics
 * services are up or the first scene has replaced the loading one. What the loader decides depends
 * on the stored record, so a test that needs a certain level writes it before Boot.
 */
#include <gtest/gtest.h>

#include "game/core/game_loader.hpp"
#include "game/core/life_manager.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/time_fetcher.hpp"
#include "records_test_support.hpp"

namespace glasspin::testing {
namespace {

class GameLoaderTest : public RecordsTest {
protected:
    // Loads the loading scene the way the app does, without asking the network for the time.
    GameLoader* Boot() {
        world->RegisterScene("Load", BuildLoadScene);
        world->RegisterScene("Home", [] { engine::GameObject::Create("HomeMarker"); });
        world->RegisterScene("Game", [] { engine::GameObject::Create("GameMarker"); });
        world->LoadScene("Load");
        // Has to be set before the first frame runs. LoadScene has already built the scene by now,
        // so the fetcher can be found without a step of the driver.
        world->FindObjectOfType<TimeFetcher>()->isLocalTime = true;
        return world->FindObjectOfType<GameLoader>();
    }
};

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
