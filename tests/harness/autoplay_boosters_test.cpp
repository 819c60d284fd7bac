// The autoplay bot with boosters in the real game: from level 8 on, with a countdown short enough
// that a freeze helps, a seeded run introduces the two new boosters through their popups and uses
// each of the five once, spending each exactly once in the record and in "booster_spend".
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "app/autoplay.hpp"
#include "engine/core/random.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/services/analytics_manager.hpp"
#include "game/screw/level_controller.hpp"
#include "tests/harness/flow_support.hpp"
#include "tests/harness/game_harness.hpp"
#include "tests/support/temp_folder.hpp"

namespace glasspin {
namespace {

using flow::InGameScene;
using harness::GameHarness;

// "booster_spend" and "booster_earn" events of analytics.jsonl, counted by booster.
std::map<std::string, int> BoosterEvents(const std::filesystem::path& file, const std::string& name) {
    std::map<std::string, int> counts;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_discarded() || j.value("type", "") != "event" || j.value("name", "") != name) continue;
        ++counts[j.contains("params") ? j["params"].value("booster", "") : ""];
    }
    return counts;
}

TEST(AutoplayBoostersTest, ASeededRunUsesEachBoosterOnceAndSpendsEachOnce) {
    test_support::TempFolder data("glasspin_autoplay_boosters");
    // The remote values as shipped, with a countdown that the planned taps nearly fill.
    {
        std::ifstream shipped(LevelController::ContentDir() / "remote_config.json");
        nlohmann::ordered_json remote = nlohmann::ordered_json::parse(shipped, nullptr, false);
        ASSERT_FALSE(remote.is_discarded());
        remote["Level_Duration"] = 30;
        std::ofstream(data.path / "remote_config.json") << remote.dump();
    }
    GameHarness game({data.path});
    game.Boot();
    ASSERT_TRUE(game.RunUntilReal([] { return InGameScene(); }, 120 * 20));
    GameData& record = DataManager::Ins()->gameData;
    for (int count : {record.extraHoleAmount, record.breakGlassAmount, record.dualBoxAmount, record.freezeTimeAmount,
                      record.magnetAmount})
        ASSERT_EQ(count, 1) << "a new player holds one of each";
    // Level 8: every booster unlocked, the double box and the freeze introduced there.
    record.levelIndex = 7;
    engine::Random::Shared().Seed(17);
    SceneLoader::Ins()->LoadScene(SceneId::Game, SceneLoader::Mode::After);
    AutoplayBot* bot = AutoplayBot::Create({.useBoosters = true});
    const engine::Handle<AutoplayBot> watched = engine::HandleOf(bot);

    const auto allUsed = [&record] {
        return record.extraHoleAmount == 0 && record.breakGlassAmount == 0 && record.dualBoxAmount == 0 &&
               record.freezeTimeAmount == 0 && record.magnetAmount == 0;
    };
    ASSERT_TRUE(game.RunUntil(allUsed, 120 * 60 * 3)) << "levels played: " << watched->LevelsWon();
    EXPECT_TRUE(record.isDualBoxIntroduceFinished);
    EXPECT_TRUE(record.isFreezeTimeIntroduceFinished);
    // Until the level is over, so a late second spend would show.
    const int level = record.levelIndex;
    ASSERT_TRUE(game.RunUntil([&] { return record.levelIndex > level && InGameScene(); }, 120 * 60 * 2));
    ASSERT_TRUE(watched);
    EXPECT_EQ(watched->BoostersUsed(), 5);
    EXPECT_TRUE(allUsed()) << "nothing spent twice, nothing spent below 0";

    const std::map<std::string, int> expected = {
        {"double_toolbox", 1}, {"extra_hole", 1}, {"freeze_time", 1}, {"hammer", 1}, {"magnet", 1}};
    EXPECT_EQ(BoosterEvents(game.DataDir() / "analytics.jsonl", "booster_spend"), expected);
    EXPECT_TRUE(BoosterEvents(game.DataDir() / "analytics.jsonl", "booster_earn").empty());
}

}  // namespace
}  // namespace glasspin
