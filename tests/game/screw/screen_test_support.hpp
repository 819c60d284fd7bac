#pragma once
// A game scene without a board, for the screen, its popups and the level rules: an engine on a
// fixed step with a fake clock, the services of a run kept across scene switches (record on an
// in-memory store unless a test opens a database, ads on the scripted network, analytics ready),
// "Game" and "Home" scenes that only count their loads, and a stand-in board the test sets.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_device.hpp"
#include "engine/core/engine.hpp"
#include "engine/platform/ad_network.hpp"
#include "engine/storage/key_value_store.hpp"
#include "engine/storage/player_prefs.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/persistent_object.hpp"
#include "game/core/popup_base.hpp"
#include "game/core/popup_templates.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/services/ads_manager.hpp"
#include "game/core/services/analytics_manager.hpp"
#include "game/core/ui_manager.hpp"
#include "game/screw/board_link.hpp"
#include "game/screw/game_screen.hpp"
#include "tests/game/core/services/ads_test_support.hpp"

namespace glasspin::testing {

// The board as a test wants it.
class FakeBoard : public BoardLink {
public:
    bool endGame = false;
    bool moved = false;
    bool dualBoxAvailable = true;
    int newHoles = 0;
    int screws = 0;
    int adHolesUnlocked = 0;
    ScrewCensus census;

    bool IsEndGame() override { return endGame; }
    void SetEndGame() override { endGame = true; }
    bool IsMoved() override { return moved; }
    int revivesLeft = 2;
    // What a revive does on this board: true when it helps.
    bool reviveHelps = true;
    std::vector<LoseType> revives;
    int ReviveCountLeft() override { return revivesLeft; }
    bool KeepPlaying(LoseType loseType, bool force) override {
        if (revivesLeft <= 0 && !force) return false;
        --revivesLeft;
        endGame = false;
        revives.push_back(loseType);
        return reviveHelps;
    }
    bool IsDualBoxAvailable() override { return dualBoxAvailable; }
    int adHolesLeft = 2;
    bool UnlockAdsHole() override {
        if (adHolesLeft <= 0) return false;
        --adHolesLeft;
        ++adHolesUnlocked;
        return true;
    }
    bool CanUnlockAdsHole() override { return adHolesLeft > 0; }
    int NewHoleOpenedAmount() override { return newHoles; }
    int ScrewCount() override { return screws; }
    ScrewCensus CountScrews() override { return census; }
};

// Records what the board asked of the screen.
class CountingScreen : public GameScreen {
public:
    std::vector<LoseType> loses;
    std::vector<int> wins;
    void Open_PopupWin(int duration) override { wins.push_back(duration); }
    void Open_PopupLose(LoseType loseType) override { loses.push_back(loseType); }
    void ShowOutOfMoveWarning() override {}
    void ShowAlert(std::string_view) override {}
    void SetupBooster() override {}
    void SetDualBoxButtonEnabled(bool) override {}
    void ShowAdsHoleOffer() override {}
    void ReviveTimer() override {}
};

// A popup of the popup service that does nothing but count as open.
class PlainPopup : public PopupBase {};

class ScreenTest : public ServicesTest {
protected:
    static constexpr double kStep = 1.0 / 120.0;

    void SetUp() override {
        ServicesTest::SetUp();
        ResetAdStandIns();
        engine::AudioDevice& device = engine::AudioDevice::Instance();
        if (!device.IsOpen() || device.DriverName() != "dummy") device.Open("dummy");
        engine::Ui::SetScreenSize({1080, 1920});
        board = std::make_shared<FakeBoard>();
        BoardLink::Install(board);
        StartRun();
    }

    void TearDown() override {
        BoardLink::Install(nullptr);
        for (const std::string& name : templates) PopupTemplates::Unregister(name);
        templates.clear();
        ResetAdStandIns();
        ServicesTest::TearDown();
        if (store) {
            engine::PlayerPrefs::Install(nullptr);
            store.reset();
        }
    }

    // The services of a run, kept across scene switches as the loading scene keeps them.
    void StartRun() {
        driver->SetStepSize(kStep);
        MakeKeptService<GameManager>("GameManager");
        MakeKeptService<DataManager>("DataManager");
        MakeKeptService<AudioManager>("AudioManager");
        MakeKeptService<AdsManager>("AdsManager");
        MakeKeptService<AnalyticsManager>("AnalyticsManager");
        MakeKeptService<SceneLoader>("SceneLoader");
        loads.clear();
        for (const char* scene : {"Game", "Home"})
            engine->RegisterScene(scene, [this, scene] { ++loads[scene]; });
        DataManager::Ins()->LoadData();
        StartAnalytics();
    }

    // Ads on, both full-screen ads loaded.
    void StartAds() {
        AdsManager::Ins()->Initialize();
        ASSERT_TRUE(driver->RunUntil(
            [] {
                AdsManager& ads = *AdsManager::Ins();
                return ads.IsInitialized() && engine::AdNetwork::Instance().IsRewardedAdReady(ads.rewardedAdUnitId) &&
                       engine::AdNetwork::Instance().IsInterstitialReady(ads.interstitialAdUnitId);
            },
            2000));
    }

    // The record lives in a database file from here on, as in the game.
    void OpenDatabase(const std::filesystem::path& file) {
        auto opened = engine::KeyValueStore::Open(file);
        ASSERT_TRUE(opened.store) << opened.error;
        store = opened.store;
        engine::PlayerPrefs::Install(store);
    }

    // The record as a later start would find it in that file.
    static GameData RecordInFile(const std::filesystem::path& file) {
        auto opened = engine::KeyValueStore::Open(file);
        EXPECT_TRUE(opened.store) << opened.error;
        GameData record;
        if (!opened.store) return record;
        std::string error;
        EXPECT_TRUE(record.FromJson(opened.store->GetString(DataManager::Key), error)) << error;
        return record;
    }

    // The app is killed: no quit reaches the game and nothing more is written.
    void Kill() {
        driver.reset();
        engine.reset();
        if (store) {
            engine::PlayerPrefs::Install(nullptr);
            store.reset();
        }
    }

    void ScriptRewarded(std::vector<engine::AdShowStep> steps, double stepSeconds = 0.1) {
        engine::AdShowScript script;
        script.steps = std::move(steps);
        script.stepSeconds = stepSeconds;
        engine::AdNetwork::Instance().SetShowScript(engine::AdKind::Rewarded, script);
    }

    void RegisterPlainPopup(PopupId id) {
        const std::string name = PopupTemplateName(id);
        templates.push_back(name);
        PopupTemplates::Register(name, [name](engine::GameObject* parent) -> PopupBase* {
            return PopupBase::Create<PlainPopup>(parent, name);
        });
    }

    static GameData& Record() { return DataManager::Ins()->gameData; }
    static GameConfig& Cfg() { return GameManager::Ins()->Config(); }

    // Analytics events of one name, in order.
    static std::vector<nlohmann::ordered_json> Events(const std::string& name) {
        std::vector<nlohmann::ordered_json> out;
        for (auto& event : SentEvents())
            if (event.value("name", "") == name) out.push_back(event);
        return out;
    }

    void Frames(int n) { driver->RunFrames(n); }
    void Seconds(double s) { driver->RunSeconds(s); }

    std::shared_ptr<FakeBoard> board;
    std::shared_ptr<engine::KeyValueStore> store;
    std::map<std::string, int> loads;
    std::vector<std::string> templates;
};

}  // namespace glasspin::testing
