// The autoplay bot in the real game: a new player's first two levels are played by taps alone,
// won, and claimed through the win popup's plain claim; the record and analytics show both.
#include <gtest/gtest.h>


#include <fstream>
#include <ostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/autoplay.hpp"
#include "engine/storage/key_value_store.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_config.hpp"
#include "game/core/game_data.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/services/analytics_manager.hpp"
#include "game/core/popup_id.hpp"
#include "game/core/ui_manager.hpp"
#include "game/home/daily_bonus.hpp"
#include "tests/harness/flow_support.hpp"
#include "tests/harness/game_harness.hpp"
#include "tests/support/temp_folder.hpp"

namespace glasspin {
namespace {

using flow::InGameScene;
using flow::StoreText;
using harness::GameHarness;

struct LevelEvent {
    std::string name;
    std::string level;
    bool operator==(const LevelEvent&) const = default;
};

void PrintTo(const LevelEvent& e, std::ostream* os) { *os << e.name << " " << e.level; }

// The level events of analytics.jsonl, in the order they were sent.
std::vector<LevelEvent> LevelEvents(const std::filesystem::path& file) {
    std::vector<LevelEvent> events;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || j.value("type", "") != "event") continue;
        const std::string name = j.value("name", "");
        if (name != "level_start" && name != "level_complete") continue;
        events.push_back({name, j.contains("params") ? j["params"].value("level", "") : ""});
    }
    return events;
}

TEST(AutoplayTest, TheBotWinsANewPlayersFirstTwoLevelsAndClaimsThem) {
    test_support::TempFolder data("glasspin_autoplay");
    int coinsAtStart = 0;
    int reward = 0;
    {
        GameHarness game({data.path});
        game.Boot();
        // Analytics comes up during the start-up, before the first level starts and is reported.
        const auto analyticsUp = [] { return AnalyticsManager::HasInstance() && AnalyticsManager::Ins()->IsReady(); };
        ASSERT_TRUE(game.RunUntilReal(analyticsUp, 120 * 10));
        ASSERT_FALSE(InGameScene()) << "the first level started before analytics was up";
        coinsAtStart = DataManager::Ins()->gameData.coinAmount;
        reward = GameManager::Ins()->Config().winCoinRewardAmount;
        ASSERT_GT(reward, 0);

        AutoplayBot* bot = AutoplayBot::Create();
        const engine::Handle<AutoplayBot> watched = engine::HandleOf(bot);
        // Two levels of a few dozen taps each, their popups and scene switches: well inside this bound.
        ASSERT_TRUE(game.RunUntil([] { return DataManager::Ins()->gameData.levelIndex == 2 && InGameScene(); },
                                  120 * 60 * 4));
        ASSERT_TRUE(watched) << "the bot lives across scene switches";
        EXPECT_EQ(watched->LevelsWon(), 2);
        EXPECT_GT(watched->ScrewTaps(), 0);
        EXPECT_EQ(DataManager::Ins()->gameData.coinAmount, coinsAtStart + 2 * reward);
        // The third level starts too, so its start is in the log when the game closes.
        game.RunSeconds(2.0);
    }

    // The record the game wrote.
    auto opened = engine::KeyValueStore::Open(data.path / "glasspin.db");
    ASSERT_TRUE(opened.store);
    GameData saved;
    std::string error;
    ASSERT_TRUE(saved.FromJson(opened.store->GetString(DataManager::Key), error)) << error;
    EXPECT_EQ(saved.levelIndex, 2);
    EXPECT_EQ(saved.coinAmount, coinsAtStart + 2 * reward);

    const std::vector<LevelEvent> expected = {
        {"level_start", "1"}, {"level_complete", "1"}, {"level_start", "2"}, {"level_complete", "2"},
        {"level_start", "3"},
    };
    EXPECT_EQ(LevelEvents(data.path / "analytics.jsonl"), expected);
}

bool HomeIdle() {
    return SceneLoader::HasInstance() && SceneLoader::Ins()->CurrentSceneId() == SceneId::Home &&
           !SceneLoader::Ins()->IsLoading();
}

// From the back-home level on a win leads home: the bot claims the level chest there, waits out
// the path's step and presses Play, and the next level starts.
TEST(AutoplayTest, TheBotGoesThroughTheHomeAndItsChestBackIntoTheGame) {
    test_support::TempFolder data("glasspin_autoplay_home");
    {
        GameData record;
        record.levelIndex = 11;  // level 12, a hard level with a chest
        record.coinAmount = 500;
        record.extraHoleAmount = 3;
        record.isFirstAppOpen = false;
        ASSERT_NO_FATAL_FAILURE(StoreText(data.path, record.ToJson()));
    }
    GameHarness game({data.path});
    game.Boot();
    AutoplayBot* bot = AutoplayBot::Create();
    const engine::Handle<AutoplayBot> watched = engine::HandleOf(bot);
    ASSERT_TRUE(game.RunUntil([] { return HomeIdle(); }, 120 * 30));
    ASSERT_TRUE(game.RunUntil([] { return InGameScene(); }, 120 * 60));
    ASSERT_TRUE(game.RunUntil([] { return DataManager::Ins()->gameData.levelIndex == 12; }, 120 * 60 * 4));
    ASSERT_TRUE(game.RunUntil([] { return HomeIdle(); }, 120 * 30));
    // Home: the chest is claimed, the path steps, then Play leads into level 13.
    ASSERT_TRUE(game.RunUntil([] { return InGameScene(); }, 120 * 60));
    const GameData& d = DataManager::Ins()->gameData;
    EXPECT_EQ(d.levelIndex, 12);
    EXPECT_EQ(d.levelChestPaidLevel, 11);
    EXPECT_TRUE(d.levelChestOwed.empty());
    EXPECT_EQ(d.extraHoleAmount, 4);
    EXPECT_FALSE(d.isNewLevelAnimation);
    EXPECT_GE(d.coinAmount, 500 + 50);
    ASSERT_TRUE(watched);
}

// A bonus popup open at home is used as a player would before Play: the card pick, then every
// claim of the daily bonus; with ads switched off each ad slot grants at once.
TEST(AutoplayTest, TheBotClaimsAnOpenDailyBonusThenPlays) {
    test_support::TempFolder data("glasspin_autoplay_bonus");
    {
        GameData record;
        record.levelIndex = 30;
        record.coinAmount = 100;
        record.isFirstAppOpen = false;
        // A screw-collection week already running: no introduction stands over the home.
        record.SCResetTime(engine::DateTime{2026, 1, 12});
        ASSERT_NO_FATAL_FAILURE(StoreText(data.path, record.ToJson()));
    }
    GameHarness game({data.path, {2026, 1, 5, 10, 0, 0}, "off"});
    game.Boot();
    ASSERT_TRUE(game.RunUntil([] { return HomeIdle() && !UIManager::Ins()->IsBlocking(); }, 120 * 30));
    game.RunSeconds(1.5);
    engine::GameObject* button = game.World().Find("ButtonDailyBonus");
    ASSERT_NE(button, nullptr);
    button->GetComponent<ButtonDailyBonus>()->OnClick();
    AutoplayBot::Create();
    const bool played = game.RunUntil([] { return InGameScene(); }, 120 * 120);
    if (!played) {
        UIManager* ui = UIManager::Ins();
        ADD_FAILURE() << "pick " << ui->IsPopupOpen(PopupId::DailyBonus) << " bonus " << ui->IsPopupOpen(PopupId::DailyBonus2)
                      << " free " << DataManager::Ins()->gameData.db2ClaimFreeCount << " ad "
                      << DataManager::Ins()->gameData.db2ClaimAdIndex << " coins " << DataManager::Ins()->gameData.coinAmount
                      << " blocking " << ui->IsBlocking() << " open " << ui->PopupOpenCount();
    }
    ASSERT_TRUE(played);
    const GameData& d = DataManager::Ins()->gameData;
    EXPECT_EQ(d.cardPickDay, d.daysPlayedAmount);
    EXPECT_EQ(d.db2ClaimFreeCount, 1);
    EXPECT_EQ(d.db2ClaimAdIndex, PopupDailyBonus2::kAdSlots);
    EXPECT_EQ(d.coinAmount, 100 + 20 + 50 + 150 + 200 + 250);
    EXPECT_TRUE(d.bonusRewardsOwed.empty());
}

// Nobody opens them for it: on a home visit the bot opens the day's bonus (the card pick first)
// and the spin wheel by itself, takes what they give, then plays.
TEST(AutoplayTest, TheBotOpensTheDaysBonusAndSpinsByItselfThenPlays) {
    test_support::TempFolder data("glasspin_autoplay_bonus_self");
    {
        GameData record;
        record.levelIndex = 30;
        record.isFirstAppOpen = false;
        record.SCResetTime(engine::DateTime{2026, 1, 12});
        auto opened = engine::KeyValueStore::Open(data.path / "glasspin.db");
        ASSERT_TRUE(opened.store);
        opened.store->SetString(DataManager::Key, record.ToJson());
        ASSERT_TRUE(opened.store->Save());
    }
    GameHarness game({data.path, {2026, 1, 5, 10, 0, 0}, "off"});
    game.Boot();
    ASSERT_TRUE(game.RunUntil([] { return HomeIdle(); }, 120 * 30));
    const GameData& d = DataManager::Ins()->gameData;
    ASSERT_TRUE(d.isAdSpinAvailable && d.isIAPSpinAvailable) << "a new day";
    AutoplayBot::Create({.openBonuses = true});
    ASSERT_TRUE(game.RunUntil([] { return InGameScene(); }, 120 * 180));
    EXPECT_EQ(d.cardPickDay, d.daysPlayedAmount);
    EXPECT_EQ(d.db2ClaimFreeCount, 1);
    EXPECT_FALSE(d.isAdSpinAvailable);
    EXPECT_FALSE(d.isIAPSpinAvailable);
    EXPECT_TRUE(d.bonusRewardsOwed.empty());
}

}  // namespace
}  // namespace glasspin

namespace glasspin {
namespace {

TEST(AutoplayTest, TheBotEntersAClimbFromTheHomeAndRacesItsNextLevel) {
    test_support::TempFolder data("glasspin_autoplay_climb");
    {
        GameData record;
        record.levelIndex = GameConfig::Authored().Unlock_ClimbEvent_Level;
        record.coinAmount = 500;
        record.isFirstAppOpen = false;
        ASSERT_NO_FATAL_FAILURE(StoreText(data.path, record.ToJson()));
    }
    GameHarness game({data.path});
    game.Boot();
    AutoplayBot::Create();
    // The rules panel of a first visit, the entry, the search, then the level.
    ASSERT_TRUE(game.RunUntil([] { return DataManager::Ins()->gameData.isInSession && InGameScene(); }, 120 * 60));
    const GameData& d = DataManager::Ins()->gameData;
    EXPECT_EQ(d.enterLeft, 2);
    EXPECT_FALSE(d.isFirstOpenClimbEvent);
    const int level = d.levelIndex;
    // Won and raced: back home the board replays the win and the opponents' rolls.
    ASSERT_TRUE(game.RunUntil([&] { return d.levelIndex == level + 1 && d.levelEnded_count == 0 && d.userPosition == 1; },
                              120 * 60 * 5));
    EXPECT_TRUE(d.levelResults.empty());
    EXPECT_EQ(d.opponentsData.size(), 9u);
    EXPECT_TRUE(d.isInSession);
}

// Both live events due at home: the bot goes through the ladder's chest, the collection's
// introduction and its milestone shows, then presses Play.
TEST(AutoplayTest, TheBotGoesThroughTheLiveEventShowsBackIntoTheGame) {
    test_support::TempFolder data("glasspin_autoplay_events");
    {
        GameData record;
        record.levelIndex = 45;
        record.isFirstAppOpen = false;
        record.isFirstTimeOpenWSL = false;
        record.wslWinAmount = 3;  // a chest step, in a period that has ended
        record.wslWinAmountHome = 2;
        record.wslCollectedWinAmount = -1;
        record.scScrewCollecting = 150;  // a new week starts with them
        ASSERT_NO_FATAL_FAILURE(StoreText(data.path, record.ToJson()));
    }
    GameHarness game({data.path});
    game.Boot();
    AutoplayBot::Create();
    ASSERT_TRUE(game.RunUntil([] { return InGameScene(); }, 120 * 90));
    const GameData& d = DataManager::Ins()->gameData;
    EXPECT_TRUE(d.wslChestOwed.empty());
    EXPECT_EQ(d.wslCollectedWinAmount, -1) << "paid, then the new period";
    EXPECT_FALSE(d.isShowIntroduceSC);
    EXPECT_EQ(d.scScrewCollecting, 0);
    EXPECT_GT(d.scRewardIndex, 0);
    EXPECT_TRUE(d.scRewardOwed.empty());
}

}  // namespace
}  // namespace glasspin
