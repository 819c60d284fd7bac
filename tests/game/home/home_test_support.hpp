#pragma once
// The home scene entered as a run enters it: the services the loading scene keeps, a saved
// record, the curtain left closed by the switch, and a stand-in game scene for Play to open.
#include <optional>

#include "engine/audio/audio_device.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/life_manager.hpp"
#include "game/core/persistent_object.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/scene_transition.hpp"
#include "game/home/home_scene.hpp"
#include "tests/game/core/records_test_support.hpp"

namespace glasspin::testing {

class HomeTest : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        engine::AudioDevice& device = engine::AudioDevice::Instance();
        if (!device.IsOpen() || device.DriverName() != "dummy") device.Open("dummy");
    }

    // `music`: what the run was playing when it switched to the home; `withGame`: whether there
    // is a game scene to switch to.
    void EnterHome(const GameData& record, std::optional<MusicId> music, bool withGame) {
        StoreRecord(record);
        world->RegisterScene("Load", [] {
            MakeKeptService<GameManager>("GameManager");
            MakeKeptService<DataManager>("DataManager");
            MakeKeptService<AudioManager>("AudioManager");
            MakeKeptService<LifeManager>("LifeManager");
            SceneLoader* loader = MakeKeptService<SceneLoader>("SceneLoader");
            loader->transition = SceneTransition::Create(loader->gameObject());
        });
        RegisterHomeScene(*world);
        if (withGame) world->RegisterScene("Game", [] { engine::GameObject::Create("GameMarker"); });
        world->LoadScene("Load");
        DataManager::Ins()->LoadData();
        AudioManager::Ins()->Initialize();
        if (music) AudioManager::Ins()->PlayMusic(*music);
        LifeManager::Ins()->Initialize();
        // Left closed by the switch, as every switch does.
        SceneLoader::Ins()->transition->animatedObject->SetActive(true);
        world->LoadScene("Home");
        driver->RunFrames(1);
    }
};

}  // namespace glasspin::testing
