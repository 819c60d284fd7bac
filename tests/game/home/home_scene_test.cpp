/*
 * Enters the home scene with a chosen saved record and checks what the player sees and hears
 * there: the counters, the level label, the curtain, the music and the result of a tap on Play.
 * Each test builds a record, enters with it, lets time pass through the driver and then reads
 * labels, recorded clips or the loader's state. The small readers of the fixture look objects up
 * in the running world, so they need the entry to have happened first.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_device.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/coin_display.hpp"
#include "game/core/currency_display.hpp"
#include "game/core/life_display.hpp"
#include "game/core/life_manager.hpp"
#include "game/core/notice_toast.hpp"
#include "game/core/persistent_object.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/scene_transition.hpp"
#include "game/home/home_scene.hpp"
#include "tests/game/core/captured_log.hpp"
#include "tests/game/core/records_test_support.hpp"
#include "tests/game/home/home_test_support.hpp"

namespace glasspin::testing {
namespace {

using engine::AudioEventKind;

class HomeSceneTest : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        // The recorder belongs to the audio device, which outlives a single test, so without this
        // the counts would include earlier plays.
        Recorder().Clear();
    }

    void EnterHome(const GameData& record, MusicId music = MusicId::Home, bool withGame = true) {
        HomeTest::EnterHome(record, music, withGame);
    }

    // Lives that regenerate: the next one is an hour away.
    GameData Record(int coins, int lives, int levelIndex = 10) {
        GameData record;
        record.levelIndex = levelIndex;
        record.coinAmount = coins;
        record.lifeAmount = lives;
        record.LifeRegenTime(engine::WallClock::Current().LocalNow() + engine::TimeSpan::FromHours(1));
        return record;
    }

    static engine::AudioRecorder& Recorder() { return engine::AudioDevice::Instance().Recorder(); }
    static int Plays(std::string_view clip) { return Recorder().Count(AudioEventKind::Play, clip); }
    static engine::GameObject* Curtain() { return SceneLoader::Ins()->transition->animatedObject; }

    // An empty string stands for a missing counter, so its absence fails as a text mismatch and
    // not as a null access.
    std::string CoinText() const {
        CoinDisplay* coins = world->FindObjectOfType<CoinDisplay>();
        return coins ? coins->display->Amount().amountTmp->text : "";
    }
    std::string LifeText() const {
        LifeDisplay* lives = world->FindObjectOfType<LifeDisplay>();
        return lives ? lives->lifeAmountTmp->text : "";
    }
    void TapPlay() { world->Find("ButtonPlay")->GetComponent<engine::Button>()->Click(); }
    std::string ActiveScene() const { return world->ActiveScene().Name(); }
};

TEST_F(HomeSceneTest, ShowsTheRecordAndFollowsItsChanges) {
    EnterHome(Record(120, 3));
    EXPECT_EQ(CoinText(), "120");
    EXPECT_EQ(LifeText(), "3");
    // The record holds a zero-based index: 10 is shown as level 11.
    EXPECT_EQ(world->Find("LevelText")->GetComponent<engine::Text>()->text, "Level 11");

    ASSERT_TRUE(DataManager::Ins()->ChangeCoinAmount(30));
    driver->RunSeconds(1.2);
    EXPECT_EQ(CoinText(), "150");
    // A refused change leaves the counter as it is.
    EXPECT_FALSE(DataManager::Ins()->ChangeCoinAmount(-1000));
    driver->RunSeconds(1.2);
    EXPECT_EQ(CoinText(), "150");

    // Lives are read right after the call, with no frame in between: 3 + 1 = 4, then 4 - 2 = 2.
    LifeManager::Ins()->AddLives(1);
    EXPECT_EQ(LifeText(), "4");
    LifeManager::Ins()->RemoveLives(2);
    EXPECT_EQ(LifeText(), "2");
}

TEST_F(HomeSceneTest, EntryOpensTheCurtainAndPlaysTheHomeMusicOnce) {
    struct Case {
        MusicId playing;
        int homePlays;  // of the home loop, the one before the switch included
    };
    for (Case c : {Case{MusicId::Home, 1}, Case{MusicId::Game, 1}}) {
        SCOPED_TRACE(ToString(c.playing));
        // gtest has already set up once, so each case first takes that down; the new set-up also
        // empties the recorder, and the count below covers one case.
        TearDown();
        SetUp();
        EnterHome(Record(0, 5), c.playing);
        driver->RunSeconds(1.0);
        EXPECT_FALSE(Curtain()->ActiveSelf());
        // With the home loop already playing the entry must not restart it; coming from the game
        // music it starts it once. Both give 1.
        EXPECT_EQ(Plays("loop_home"), c.homePlays);
        EXPECT_EQ(AudioManager::Ins()->musicSource.Clip()->name, "loop_home");
    }
}

TEST_F(HomeSceneTest, PlayStartsTheGameOnlyWithALife) {
    struct Case {
        int lives;
        bool unlimited;
        bool loads;
    };
    for (Case c : {Case{0, false, false}, Case{0, true, true}, Case{1, false, true}}) {
        SCOPED_TRACE(std::to_string(c.lives) + (c.unlimited ? " unlimited" : ""));
        TearDown();
        SetUp();
        GameData record = Record(50, c.lives);
        if (c.unlimited) record.LifeUnlimitedTime(engine::WallClock::Current().LocalNow() + engine::TimeSpan::FromHours(2));
        EnterHome(record);
        driver->RunSeconds(1.0);
        // Taken before the tap, so only the sound of this tap is compared.
        const int clicks = Plays("tap_tick");

        TapPlay();
        EXPECT_EQ(Plays("tap_tick"), clicks + 1);
        EXPECT_EQ(SceneLoader::Ins()->IsLoading(), c.loads);
        NoticeToast* notice = world->FindObjectOfType<NoticeToast>();
        ASSERT_EQ(notice != nullptr, !c.loads);
        if (notice) {
            EXPECT_EQ(notice->Message(), HomeScene::NoLivesText);
        }

        // A refused tap runs this to its limit, which shows that no late switch follows.
        driver->RunUntil([&] { return ActiveScene() == "Game"; }, 120 * 3);
        EXPECT_EQ(ActiveScene(), c.loads ? "Game" : "Home");
    }
}

TEST_F(HomeSceneTest, ASecondTapDuringTheSwitchStartsNoSecondLoad) {
    EnterHome(Record(0, 5));
    driver->RunSeconds(1.0);
    int loads = 0;
    world->AddSceneLoadedListener([&](const std::string& name) { loads += name == "Game"; });
    TapPlay();
    // The second tap falls inside the running switch, while the home is still there.
    driver->RunFrames(3);
    TapPlay();
    driver->RunUntil([&] { return ActiveScene() == "Game"; }, 120 * 3);
    // Leaves time for a queued second load to arrive and be counted.
    driver->RunFrames(120);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(SceneLoader::Ins()->CurrentSceneId(), SceneId::Game);
}

TEST_F(HomeSceneTest, PlayWithoutAGameSceneLogsTheRefusalAndStays) {
    EnterHome(Record(0, 5), MusicId::Home, false);
    driver->RunSeconds(1.0);
    // Capturing starts after the entry, so the count covers the tap alone.
    CapturedLog log;
    TapPlay();
    driver->RunFrames(60);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Scene 'Game' is not part of this build"), 1);
    EXPECT_FALSE(SceneLoader::Ins()->IsLoading());
    EXPECT_FALSE(Curtain()->ActiveSelf());
    EXPECT_EQ(ActiveScene(), "Home");
}

}  // namespace
}  // namespace glasspin::testing
