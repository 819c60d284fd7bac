/*
 * Runs scene switches and checks what becomes of the curtain, the pending work and the stored
 * record along the way. The fixture puts the loader, its transition and the data manager on one
 * persistent object, so they outlive the scenes they switch between. Each test begins in the scene
 * Load, asks for a switch through the loader or the engine, and steps the driver until the result
 * can be read. On a successful switch the curtain closes before the new scene becomes active and
 * stays closed until OpenAnimation is called.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.hpp"
#include "engine/tween/tween.hpp"
#include "game/core/event_dispatcher.hpp"
#include "game/core/persistent_object.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/scene_transition.hpp"
#include "game/core/schedule_utils.hpp"
#include "captured_log.hpp"
#include "records_test_support.hpp"

namespace glasspin::testing {
namespace {

struct Counter : engine::Component {
    float value = 0;
};

class SceneLoaderTest : public RecordsTest {
protected:
    // The services are created after the first load, so PersistentObject has to carry them through
    // the later ones. The record is loaded last, once DataManager exists.
    void SetUp() override {
        RecordsTest::SetUp();
        world->RegisterScene("Load", [] {});
        world->RegisterScene("Home", [] { engine::GameObject::Create("HomeMarker"); });
        world->RegisterScene("Game", [] { engine::GameObject::Create("GameMarker"); });
        world->RegisterScene("Elsewhere", [] {});
        world->LoadScene("Load");
        engine::GameObject* services = engine::GameObject::Create("Services");
        services->AddComponent<PersistentObject>();
        services->AddComponent<DataManager>();
        loader = services->AddComponent<SceneLoader>();
        loader->transition = SceneTransition::Create(services);
        Data().LoadData();
    }

    bool CurtainShown() const { return loader->transition->animatedObject->ActiveSelf(); }

    SceneLoader* loader = nullptr;
};

TEST_F(SceneLoaderTest, SwitchDuringPlayCleansUpBehindTheCurtain) {
    world->LoadScene("Home");
    auto* counter = engine::GameObject::Create("Tweened")->AddComponent<Counter>();
    bool tweenCompleted = false, taskRan = false, listenerRan = false;
    // Three kinds of work are left pending in Home: a 5 s tween, a 1 s task and a listener. None
    // may reach its callback after the switch.
    engine::Tween::To([counter] { return counter->value; }, [counter](float v) { counter->value = v; }, 1.0f, 5.0f)
        .OnComplete([&] { tweenCompleted = true; });
    ScheduleUtils::DelayTask(1.0f, [&] { taskRan = true; });
    int owner = 0;
    EventDispatcher::RegisterListener(EventId::ClosePopupSpin,
                                      EventDispatcher::Listener(&owner, "spin", [&](const std::any&) { listenerRan = true; }));
    // Changed only in memory here; finding 321 in the stored record later shows that the switch
    // saved it.
    Data().gameData.coinAmount = 321;

    bool completed = false;
    loader->LoadScene(SceneId::Game, SceneLoader::Mode::After, {}, [&] { completed = true; });
    EXPECT_TRUE(loader->IsLoading());
    driver->RunFrames(1);
    EXPECT_TRUE(CurtainShown());
    EXPECT_EQ(world->ActiveScene().Name(), "Home");  // the old scene shows until the curtain is closed
    driver->RunUntil([&] { return completed; }, 240);
    ASSERT_TRUE(completed);
    EXPECT_FALSE(loader->IsLoading());
    EXPECT_EQ(loader->CurrentSceneId(), SceneId::Game);
    EXPECT_EQ(StoredRecord().coinAmount, 321);
    EventDispatcher::DispatchEvent(EventId::ClosePopupSpin);
    // Six seconds pass both the 1 s task and the 5 s tween, so either would have fired had it
    // survived.
    driver->RunSeconds(6);
    EXPECT_FALSE(tweenCompleted);
    EXPECT_FALSE(taskRan);
    EXPECT_FALSE(listenerRan);
    EXPECT_TRUE(CurtainShown());  // closed until the new scene opens it
    EXPECT_EQ(DataManager::Ins(), world->FindObjectOfType<DataManager>());

    bool opened = false;
    loader->OpenAnimation([&] { opened = true; });
    driver->RunSeconds(0.5);
    EXPECT_TRUE(opened);
    EXPECT_FALSE(CurtainShown());
}

TEST_F(SceneLoaderTest, BeforeAndWithActivateOnlyBehindAClosedCurtain) {
    for (SceneLoader::Mode mode : {SceneLoader::Mode::Before, SceneLoader::Mode::With}) {
        SCOPED_TRACE(static_cast<int>(mode));
        std::vector<float> progress;
        bool completed = false;
        // The targets differ because the first pass leaves Home active. With Home as the target
        // again, the name would match while the curtain was still open.
        const char* target = mode == SceneLoader::Mode::Before ? "Home" : "Game";
        loader->LoadScene(mode == SceneLoader::Mode::Before ? SceneId::Home : SceneId::Game, mode,
                          [&](float p) { progress.push_back(p); }, [&] { completed = true; });
        bool activatedWhileOpen = false;
        driver->RunUntil(
            [&] {
                // Tested throughout the run, because the end state alone would not show that a
                // scene became active too early.
                if (world->ActiveScene().Name() == target && loader->transition->animator->CurrentState() != "Closed")
                    activatedWhileOpen = true;
                return completed;
            },
            240);
        EXPECT_TRUE(completed);
        EXPECT_FALSE(activatedWhileOpen);
        ASSERT_FALSE(progress.empty());
        // The last value reported is 0.9, not 1, so the end of a load has to be taken from the
        // completion callback.
        EXPECT_FLOAT_EQ(progress.back(), 0.9f);
        loader->OpenAnimation();
        driver->RunSeconds(0.5);
    }
}

TEST_F(SceneLoaderTest, AMissingSceneLeavesTheCurtainOpen) {
    CapturedLog log;
    // SetUp registers no scene for this id, so the load cannot succeed.
    loader->LoadScene(SceneId::DailyChallenge, SceneLoader::Mode::After);
    driver->RunSeconds(1);
    EXPECT_FALSE(loader->IsLoading());
    EXPECT_FALSE(CurtainShown());
    EXPECT_EQ(world->ActiveScene().Name(), "Load");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(SceneLoaderTest, SceneWithoutAnIdIsReported) {
    CapturedLog log;
    // The engine knows this scene and loads it; only the lookup of an id for its name fails.
    world->LoadScene("Elsewhere");
    EXPECT_EQ(loader->CurrentSceneId(), SceneId::None);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "There is no id corresponding to this scene: Elsewhere"), 1);
}

}  // namespace
}  // namespace glasspin::testing
