// The lose flow through the real game: its popups on screen at the two phone sizes, tapped as a
// player taps them, and the autoplay bot losing on purpose until Play at home asks for lives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/autoplay.hpp"
#include "engine/core/random.hpp"
#include "engine/ui/text.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_data.hpp"
#include "game/core/popup_id.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/scene_transition.hpp"
#include "game/core/services/analytics_manager.hpp"
#include "game/core/ui_manager.hpp"
#include "game/home/home_bootstrapper.hpp"
#include "game/screw/form_game.hpp"
#include "game/screw/game_bootstrapper.hpp"
#include "game/screw/game_screen.hpp"
#include "game/screw/popup_lose.hpp"
#include "game/screw/popup_lose_life.hpp"
#include "tests/harness/flow_support.hpp"
#include "tests/harness/game_harness.hpp"
#include "tests/support/temp_folder.hpp"

namespace glasspin {
namespace {

using flow::StoreText;
using harness::GameHarness;

const engine::DateTime kStart{2026, 1, 5, 10, 0, 0};

// Must run before the harness boots, since the game picks the record up from this folder. Level
// indexes are zero-based here: an index of 12 is reported as level "13" in the analytics events
// checked below.
void StoreRecord(const std::filesystem::path& dataDir, int levelIndex, int coins, int lives, int streak) {
    GameData record;
    record.levelIndex = levelIndex;
    record.coinAmount = coins;
    record.lifeAmount = lives;
    record.wslWinAmount = streak;
    record.wslCollectedWinAmount = streak;  // any chest of this streak already taken
    // The regeneration time lies one hour after the clock both tests start with, so it is still
    // ahead when the game boots.
    record.LifeRegenTime(kStart + engine::TimeSpan::FromHours(1));
    record.isFeaturesIntroduceFinished.assign(8, true);
    // Back at home before: no level chest or path step plays over Play.
    record.isNewLevelAnimation = false;
    StoreText(dataDir, record.ToJson());
}

// True once the named scene is active, no load is running and the curtain object is hidden.
// Written to be polled from the first frame: a missing loader, curtain or home bootstrapper counts
// as not shown yet rather than as an error.
bool SceneShown(GameHarness& game, const char* name) {
    if (game.World().ActiveScene().Name() != name || !SceneLoader::HasInstance() || SceneLoader::Ins()->IsLoading())
        return false;
    const SceneTransition* curtain = SceneLoader::Ins()->transition;
    if (!curtain || curtain->animatedObject->ActiveSelf()) return false;
    // The home's start sequence holds taps back, and plays its shows, after the curtain opens.
    if (std::string_view(name) != "Home") return true;
    const auto* entry = game.World().FindObjectOfType<glasspin::HomeBootstrapper>();
    return entry && entry->IsDone() && UIManager::HasInstance() && !UIManager::Ins()->IsBlocking();
}

// The instance check comes first so that the test loops can poll this before the UI manager
// exists.
bool PopupOpen(PopupId id) { return UIManager::HasInstance() && UIManager::Ins()->IsPopupOpen(id); }

// The "level_fail" events of analytics.jsonl: level and cause.
std::vector<std::pair<std::string, std::string>> LevelFails(const std::filesystem::path& file) {
    // Returns the events in file order, one pair per failed level; a file that cannot be opened
    // gives an empty list. It is called while the game is still running.
    std::vector<std::pair<std::string, std::string>> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        // With exceptions turned off, a line that is not valid JSON comes back as discarded and is
        // skipped by the next check.
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || j.value("name", "") != "level_fail") continue;
        out.emplace_back(j["params"].value("level", ""), j["params"].value("lose_type", ""));
    }
    return out;
}

// Where the pictures go: GLASSPIN_SHOT_DIR to keep them, else the test's own folder.
std::filesystem::path ShotDir(const test_support::TempFolder& temp) {
    // An empty variable counts as unset, so the pictures then go to the temporary folder.
    if (const char* dir = std::getenv("GLASSPIN_SHOT_DIR"); dir && *dir) return dir;
    return temp.path;
}

// Each size gets its own data folder and its own game, so coins, lives and logged events start
// afresh and the same figures hold in both rounds. Within a round the steps depend on each other:
// every popup has to be closed before the next one opens, and the coins left by one revive are the
// starting sum for the next.
TEST(LoseFlowHarnessTest, EveryLosePopupOnScreenAtBothPhoneSizesTappedAsAPlayerWould) {
    for (const auto& [width, height] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        test_support::TempFolder data("glasspin_lose_flow");
        test_support::TempFolder shots("glasspin_lose_shots");
        const std::filesystem::path dir = ShotDir(shots);
        const std::string size = "_" + std::to_string(width) + ".png";
        // Three lives and 600 coins are the base of the sums below, and the streak of 3 is what
        // the streak warnings are about.
        StoreRecord(data.path, 12, 600, 3, 3);
        harness::HarnessOptions options{data.path, kStart};
        options.width = width;
        options.height = height;
        GameHarness game(options);
        game.Boot();
        ASSERT_TRUE(game.RunUntil([&] { return SceneShown(game, "Home"); }, 120 * 10));
        ASSERT_TRUE(game.TapObject("ButtonPlay"));
        ASSERT_TRUE(game.RunUntil([&] { return SceneShown(game, "Game"); }, 120 * 10));
        auto* entry = game.World().FindObjectOfType<GameBootstrapper>();
        // The scene being shown is not enough: the board's own entry sequence has to end before
        // the pause button is tapped.
        ASSERT_TRUE(game.RunUntil([&] { return entry->IsEntryDone(); }, 120 * 10));
        FormGame* form = game.World().FindObjectOfType<FormGame>();
        ASSERT_NE(form, nullptr);
        // Runs the game for 0.8 seconds before the capture, so it also serves as the wait between
        // opening a popup and tapping a button on it. The size suffix keeps the two rounds'
        // pictures apart when they share a folder.
        const auto shot = [&](const std::string& name) {
            game.RunSeconds(0.8);
            const std::filesystem::path file = dir / (name + size);
            ASSERT_TRUE(game.Screenshot(file));
            EXPECT_GT(std::filesystem::file_size(file), 0u);
        };

        // Pause, before any move: home is offered from this level on.
        ASSERT_TRUE(game.TapObject("ButtonPause"));
        shot("pause");
        ASSERT_TRUE(PopupOpen(PopupId::Pause));
        ASSERT_TRUE(game.TapObject("ButtonResume"));
        game.RunSeconds(0.5);
        EXPECT_FALSE(PopupOpen(PopupId::Pause));

        // The popup is opened directly with each leave type, so both variants are seen without
        // leaving the level.
        UIManager::Ins()->OpenPopup(PopupId::LoseLife, LeaveType::Replay);
        shot("lose_life_replay");
        ASSERT_TRUE(game.TapObject("ButtonClose"));
        game.RunSeconds(0.5);
        UIManager::Ins()->OpenPopup(PopupId::LoseLife, LeaveType::BackHome);
        shot("lose_life_leave");
        ASSERT_TRUE(game.TapObject("ButtonLeave"));  // the streak is warned about first
        shot("lose_life_streak");
        // The warning is a second state of the same popup, so the popup still counts as open after
        // the tap on leave.
        EXPECT_TRUE(PopupOpen(PopupId::LoseLife));
        ASSERT_TRUE(game.TapObject("ButtonClose"));
        game.RunSeconds(0.5);
        UIManager::Ins()->OpenPopup(PopupId::MoreLife);
        shot("more_life");
        ASSERT_TRUE(game.TapObject("ButtonClose"));
        game.RunSeconds(0.5);
        EXPECT_FALSE(UIManager::Ins()->HasOpenPopup());

        // A bomb: the streak warning, then the lose-a-life popup, then a revive for coins.
        GameScreen::Current().Open_PopupLose(LoseType::bomb);
        shot("lose_bomb");
        PopupLose* lose = form->popupLose.Get();
        ASSERT_TRUE(lose->IsOpen());
        // The first give-up only switches to the streak warning; the second one opens the
        // lose-a-life popup on top. Closing that leads back to the lose popup, where the coin
        // revive can still be tapped.
        ASSERT_TRUE(game.TapObject("ButtonGiveUp"));
        shot("lose_streak");
        ASSERT_TRUE(game.TapObject("ButtonGiveUp"));
        shot("lose_life_lose");
        ASSERT_TRUE(PopupOpen(PopupId::LoseLife));
        ASSERT_TRUE(game.TapObject("ButtonClose"));
        game.RunSeconds(0.5);
        ASSERT_TRUE(game.TapObject("ButtonKeepPlayingCoin"));
        game.RunSeconds(0.5);
        EXPECT_FALSE(lose->IsOpen());
        // The revive cost 250 coins: 600 - 250 = 350.
        EXPECT_EQ(DataManager::Ins()->gameData.coinAmount, 350);

        GameScreen::Current().Open_PopupLose(LoseType::out_of_time);
        shot("lose_time");
        ASSERT_TRUE(game.TapObject("ButtonKeepPlayingCoin"));
        game.RunSeconds(0.5);
        // The second revive costs the same again: 350 - 250 = 100.
        EXPECT_EQ(DataManager::Ins()->gameData.coinAmount, 100);

        // No revive left: "Quit" takes the life at once and goes home.
        GameScreen::Current().Open_PopupLose(LoseType::out_of_move);
        shot("lose_moves");
        EXPECT_EQ(lose->giveUpText->text, "Quit");
        EXPECT_FALSE(lose->keepPlayingGroup->ActiveSelf());
        ASSERT_TRUE(game.TapObject("ButtonGiveUp"));
        ASSERT_TRUE(game.RunUntil([&] { return SceneShown(game, "Home"); }, 120 * 10));
        // Only the final quit took a life, 3 - 1 = 2; the two losses that were revived took none.
        EXPECT_EQ(DataManager::Ins()->gameData.lifeAmount, 2);
        const auto fails = LevelFails(data.path / "analytics.jsonl");
        // A fail is logged for each loss, in order, even when a revive followed it, so three
        // losses give three events although one life is gone.
        const std::vector<std::pair<std::string, std::string>> expected = {
            {"13", "bomb"}, {"13", "out_of_time"}, {"13", "out_of_move"}};
        EXPECT_EQ(fails, expected);
    }
}

TEST(LoseFlowHarnessTest, TheBotLosingOnPurposeSpendsEveryLifeAndPlayThenAsksForLives) {
    test_support::TempFolder data("glasspin_autoplay_lose");
    // Five lives allow exactly five losses, and with no coins the bot has nothing to pay for a
    // revive with.
    StoreRecord(data.path, 10, 0, 5, 0);
    // Seeded before the game is built, so that draws from the shared generator start from the same
    // state on each run.
    engine::Random::Shared().Seed(7);
    GameHarness game({data.path, kStart});
    game.Boot();
    // Analytics has to be ready before the bot starts, because the test later counts the events of
    // its losses.
    ASSERT_TRUE(game.RunUntilReal([] { return AnalyticsManager::HasInstance() && AnalyticsManager::Ins()->IsReady(); },
                                  120 * 10));
    AutoplayBot* bot = AutoplayBot::Create({.loseOnPurpose = true});
    // The bot is watched through a handle, which is tested before use, as the game goes through
    // many scene changes before the wait ends.
    const engine::Handle<AutoplayBot> watched = engine::HandleOf(bot);
    // Both conditions are needed: the popup must be up while home is fully shown, not during a
    // transition.
    ASSERT_TRUE(game.RunUntil([&] { return SceneShown(game, "Home") && PopupOpen(PopupId::MoreLife); },
                              120 * 60 * 6));
    ASSERT_TRUE(watched);
    EXPECT_EQ(watched->LevelsLost(), 5);
    EXPECT_EQ(watched->LevelsWon(), 0);
    const GameData& record = DataManager::Ins()->gameData;
    EXPECT_EQ(record.lifeAmount, 0);
    // Without a win the level index stays where it was, so every loss is on the same level.
    EXPECT_EQ(record.levelIndex, 10);
    const auto fails = LevelFails(data.path / "analytics.jsonl");
    // The count is asserted before the loop, since an empty list would pass the loop without
    // checking anything.
    ASSERT_EQ(fails.size(), 5u);
    for (const auto& [level, cause] : fails) {
        EXPECT_EQ(level, "11");
        EXPECT_EQ(cause, "out_of_space");
    }
    // It stays at home with the popup up: nothing starts without a life.
    game.RunSeconds(3.0);
    EXPECT_TRUE(PopupOpen(PopupId::MoreLife));
    EXPECT_TRUE(SceneShown(game, "Home"));
}

}  // namespace
}  // namespace glasspin
