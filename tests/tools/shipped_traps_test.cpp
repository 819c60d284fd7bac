// The shipped main list teaches the traps: each arrives alone in the level whose feature notice
// announces it, after which levels practise and mix them; hard levels leave a spare hole free.
#include <cstdlib>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "game/core/game_config.hpp"
#include "tests/support/content_folder.hpp"
#include "tools/level_checker/screw_solver.hpp"

namespace glasspin {
namespace {

std::filesystem::path ContentDir() { return test_support::ContentFolder(); }

// The traps a level uses; a rope counts as the feature "rope".
std::set<std::string> TrapsOf(const LevelData& level) {
    // A set, so a trap on many screws counts once. The names must match the config's
    // featureSprites, which the test below compares them with.
    std::set<std::string> out;
    if (level.ropes > 0) out.insert("feature_rope");
    for (const PlateData& p : level.plates)
        for (const PlateHoleData& h : p.holes) {
            if (!h.screw) continue;
            switch (h.screw->trap) {
                case TrapType::IceTrap: out.insert("feature_ice"); break;
                case TrapType::DoorTrap: out.insert("feature_door"); break;
                case TrapType::Bomb: out.insert("feature_bomb"); break;
                case TrapType::Chain: out.insert("feature_chain"); break;
                case TrapType::Key:
                // Key and lock share one feature, so a level with both still counts as having a
                // single trap.
                case TrapType::Lock: out.insert("feature_key_lock"); break;
                case TrapType::None: break;
            }
        }
    return out;
}

TEST(ShippedTrapsTest, EachTrapArrivesAloneOnItsUnlockLevel) {
    const GameConfig config = GameConfig::Authored();
    const auto lists = LoadLevelListsFile(LevelListsPath(ContentDir()).string());
    ASSERT_TRUE(lists.has_value());
    ASSERT_GE(lists->main.size(), 80u);
    std::map<std::string, int> firstUse;  // feature -> 1-based level
    int normalWithTraps = 0, hardWithTraps = 0;
    for (std::size_t i = 0; i < lists->main.size(); ++i) {
        const auto level = LoadLevel(ContentDir(), lists->main[i]);
        ASSERT_TRUE(level.has_value()) << lists->main[i];
        const std::set<std::string> traps = TrapsOf(*level);
        // emplace leaves an existing entry alone and levels are visited in order, so the earliest
        // use stays: a trap at indices 4 and 9 is stored as level 5.
        for (const std::string& t : traps) firstUse.emplace(t, static_cast<int>(i) + 1);
        // The conditional picks which of the two counters to raise; a level counts once however
        // many traps it has.
        if (!traps.empty()) ++(config.IsHardLevel(static_cast<int>(i)) ? hardWithTraps : normalWithTraps);
        int featureIndex = -1;
        // The config counts levels from 0, while firstUse counts from 1. featureIndex is read only
        // when this returns true.
        if (config.IsFeatureUnlockLevel(static_cast<int>(i), featureIndex)) {
            const std::string& feature = config.featureSprites[static_cast<std::size_t>(featureIndex)];
            std::set<std::string> newHere;
            // Keeps the traps whose first use is this very level. The entries exist already, since
            // the loop above has added this level's traps.
            for (const std::string& t : traps)
                if (firstUse[t] == static_cast<int>(i) + 1) newHere.insert(t);
            EXPECT_EQ(newHere, std::set<std::string>{feature}) << lists->main[i] << " announces " << feature;
            // A hard level may mix in traps taught earlier, so there only the newcomers are
            // checked. On other levels the new trap must be the only one.
            if (!config.IsHardLevel(static_cast<int>(i))) {
                EXPECT_EQ(traps, std::set<std::string>{feature}) << lists->main[i] << ": the new trap comes alone";
            }
        }
    }
    // Every trap the levels use is announced where it first appears.
    for (const auto& [feature, level] : firstUse) {
        int index = -1;
        // The index is not looked at: it is enough that the level announces something, because the
        // loop above has already matched the feature with the newcomers.
        EXPECT_TRUE(config.IsFeatureUnlockLevel(level - 1, index)) << feature << " first on level " << level;
    }
    // TrapsOf can return six names, so each of them must occur somewhere in the main list.
    EXPECT_EQ(firstUse.size(), 6u);
    EXPECT_GE(normalWithTraps, 20);
    EXPECT_GE(hardWithTraps, 10);
}

TEST(ShippedTrapsTest, EveryHardLevelLeavesASpareHoleToSpare) {
    const GameConfig config = GameConfig::Authored();
    const auto lists = LoadLevelListsFile(LevelListsPath(ContentDir()).string());
    ASSERT_TRUE(lists.has_value());
    // A copy, so that the hard levels of the main list can be added to those of the hard list.
    std::vector<std::string> hard = lists->hard;
    for (std::size_t i = 0; i < lists->main.size(); ++i)
        if (config.IsHardLevel(static_cast<int>(i))) hard.push_back(lists->main[i]);
    SolverOptions four;
    // Filling the last spare hole loses, so a win with four means that no more than three screws
    // wait at once.
    four.spareHoles = 4;
    for (const std::string& name : hard) {
        const auto level = LoadLevel(ContentDir(), name);
        ASSERT_TRUE(level.has_value()) << name;
        // The solver also reports unsolved when its node budget runs out, so a failure may mean a
        // search cut short.
        EXPECT_TRUE(SolveLevel(*level, four).solved) << name << " needs all five spare holes";
    }
}

}  // namespace
}  // namespace glasspin
