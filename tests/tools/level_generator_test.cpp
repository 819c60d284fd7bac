/*
 * Checks the level generator together with the code that takes its levels: the checker, the
 * solver, the writer and the parser. Small supplies the settings for all the tests, which vary the
 * seed or, in the last one, ask for too much. Whole levels are compared as JSON text, which works
 * because the same seed must give the same level.
 */
#include "tools/level_generator/level_generator.hpp"

#include <gtest/gtest.h>

#include "tests/tools/level_builder.hpp"
#include "tools/level_checker/screw_solver.hpp"
#include "tools/level_generator/level_writer.hpp"

namespace glasspin {
namespace {

// The two hearts and the bomb are among the fifteen screws, not added to them. The need of 3 to 4
// is counted in spare holes.
GeneratorParams Small(std::uint64_t seed) {
    GeneratorParams p;
    p.seed = seed;
    p.screws = 15;
    p.colors = 3;
    p.layers = 3;
    p.plates = 5;
    p.hearts = 2;
    p.bombs = 1;
    p.minNeed = 3;
    p.maxNeed = 4;
    return p;
}

TEST(LevelGeneratorTest, MakesAWinnableLevelThatMeetsTheSettings) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        const auto made = LevelGenerator(Small(seed)).Generate();
        ASSERT_TRUE(made.has_value()) << seed;
        const LevelData& level = made->level;
        EXPECT_TRUE(CheckLevel(level, testing::FiveHoleBoard()).empty()) << seed;
        EXPECT_EQ(level.plates.size(), 5u);
        int screws = 0, hearts = 0, bombs = 0;
        for (const PlateData& plate : level.plates)
            for (const PlateHoleData& hole : plate.holes) {
                // The generator must leave no hole empty, so counting holes here is counting
                // screws.
                ASSERT_TRUE(hole.screw.has_value());
                ++screws;
                // A comparison adds 0 or 1. The heart is a property of the hole and the bomb one
                // of its screw, so a single place can count for both.
                hearts += hole.type == ScrewType::Heart;
                bombs += hole.screw->trap == TrapType::Bomb;
            }
        EXPECT_EQ(screws, 15);
        EXPECT_EQ(hearts, 2);
        EXPECT_EQ(bombs, 1);
        // Needs at least three spare holes: with two it cannot be won.
        EXPECT_GE(made->need, 3);
        EXPECT_LE(made->need, 4);
        SolverOptions two;
        two.spareHoles = 2;
        EXPECT_FALSE(SolveLevel(level, two).solved) << seed;
    }
}

TEST(LevelGeneratorTest, SameSeedSameLevel) {
    const auto first = LevelGenerator(Small(9)).Generate();
    const auto again = LevelGenerator(Small(9)).Generate();
    // The control: without a second seed, a generator that ignored its seed would pass as well.
    const auto other = LevelGenerator(Small(10)).Generate();
    ASSERT_TRUE(first && again && other);
    EXPECT_EQ(LevelToJson(first->level), LevelToJson(again->level));
    EXPECT_NE(LevelToJson(first->level), LevelToJson(other->level));
}

TEST(LevelGeneratorTest, WrittenLevelReadsBackTheSame) {
    const auto made = LevelGenerator(Small(4)).Generate();
    ASSERT_TRUE(made.has_value());
    const std::string json = LevelToJson(made->level);
    const auto read = ParseLevel(json, "generated");
    ASSERT_TRUE(read.has_value());
    // Writing the parsed level again must give the identical text, so the reader loses nothing
    // that the writer put out.
    EXPECT_EQ(LevelToJson(*read), json);
    // Equal text cannot show what the writer itself left out, so the parsed level is also held
    // against the generated one. The sizes are asserted first because the loop uses one index for
    // both.
    ASSERT_EQ(read->boxes.size(), made->level.boxes.size());
    ASSERT_EQ(read->plates.size(), made->level.plates.size());
    for (std::size_t p = 0; p < read->plates.size(); ++p) {
        EXPECT_EQ(read->plates[p].layer, made->level.plates[p].layer);
        EXPECT_EQ(read->plates[p].shape, made->level.plates[p].shape);  // already rounded as written
        EXPECT_EQ(read->plates[p].holes.size(), made->level.plates[p].holes.size());
    }
}

TEST(LevelGeneratorTest, ImpossibleSettingsGiveNothing) {
    GeneratorParams p = Small(5);
    p.screws = 60;
    p.plates = 2;  // two plates cannot carry sixty screws
    p.attempts = 5;
    // Settings that cannot be met end in an empty optional, so callers must test the result before
    // using it.
    EXPECT_FALSE(LevelGenerator(p).Generate().has_value());
}

}  // namespace
}  // namespace glasspin
