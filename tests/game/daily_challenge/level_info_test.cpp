/*
 * Feeds small JSON level files to ParseLevelWrapper and checks both outcomes: a filled wrapper of
 * levels, stages and layers, or an empty result with a logged reason. Accepted files are then used
 * to check the sizes, counts and bounds that stages and layers work out, and to check that
 * WriteLevelWrapper's text parses back alike. The rest needs no parsing: colour rounding, the
 * choice of a level by date, and helpers that run on layers built by hand. The parser reports
 * through the engine log, so the refusal test has to listen there to see which fault was found.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.hpp"
#include "game/daily_challenge/level_info.hpp"

namespace {

using namespace glasspin;

// One layer with three positions, each described by the same index in nuts, bolts and coordinates.
// Position 1 has an empty bolt (-1) and position 2 has no nut (-2). The second colour has only
// three channels and the stage has no duration, so both defaults come into play.
const char* kOneLevel = R"({"levels": [{"stages": [{"layers": [
  {"colors": [[1, 0, 0, 1], [0, 0, 1]], "nuts": [0, 1, -2], "bolts": [1, -1, 0],
   "coordinates": [[-2, -3], [2, 3], [0, 0]]}]}]}]})";

TEST(LevelInfoTest, ReadsTheRecordsWithDefaults) {
    const auto wrapper = ParseLevelWrapper(kOneLevel, "one");
    ASSERT_TRUE(wrapper);
    const StageInfo& stage = wrapper->levels.at(0).stages.at(0);
    // The JSON gives no duration, so this is the parser's default.
    EXPECT_EQ(stage.duration, 300);
    ASSERT_EQ(stage.layers.size(), 1u);
    // The colour [0, 0, 1] names no alpha, and a missing alpha becomes fully opaque.
    EXPECT_EQ(stage.layers[0].colors[1].a, 1.0f);
    // The size counts both end cells: x runs from -2 to 2, which is 2 - (-2) + 1 = 5, and y from
    // -3 to 3, which is 7.
    EXPECT_EQ(stage.GetSize(), (engine::Vector2{5, 7}));
    EXPECT_EQ(stage.GetNutAmount(), 3);  // the -2 position counts too
    EXPECT_EQ(stage.layers[0].GetMinCoordinates(), (engine::Vector2{-2, -3}));
    EXPECT_EQ(stage.layers[0].GetMaxCoordinates(), (engine::Vector2{2, 3}));
}

TEST(LevelInfoTest, StageSizeCoversEveryLayer) {
    StageInfo stage;
    stage.layers.resize(2);
    stage.layers[0].coordinates = {{0, 0}, {1, 1}};
    stage.layers[1].coordinates = {{-3, 0.5f}};
    // The bounds are joined over both layers before measuring: x spans -3..1, so 5, and y spans
    // 0..1, so 2. Neither layer alone is 5 wide.
    EXPECT_EQ(stage.GetSize(), (engine::Vector2{5, 2}));
    // The offset is added to the stored positions: (-3, 0.5) + (1, -1) gives (-2, -0.5).
    stage.ModifyNutPosition({1, -1});
    EXPECT_EQ(stage.layers[1].coordinates[0], (engine::Vector2{-2, -0.5f}));
}

struct Refused {
    const char* name;
    // Owns its text because many rows are built by joining strings at run time; the other two
    // members point at literals.
    std::string json;
    const char* fault;  // a part of the one log line
};

// The parser must stop at the first fault and log exactly one error for it. A second line, or
// none, fails the row even when the file was refused.
TEST(LevelInfoTest, RefusesBadFilesWithOneLineNamingTheFirstFault) {
    // Wraps a layer body in one level and one stage, so that a row spells out just the layer that
    // carries the fault.
    const auto layer = [](const std::string& body) {
        return R"({"levels": [{"stages": [{"layers": [)" + body + "]}]}]}";
    };
    // A bolt of -1 means empty and is allowed, while a nut of -1 is refused: the only nut value
    // outside the palette that passes is -2.
    const std::vector<Refused> cases{
        {"no levels", R"({"levels": []})", "levels: at least one level"},
        {"no stages", R"({"levels": [{"stages": []}]})", "levels[0].stages: at least one stage"},
        {"no layers", R"({"levels": [{"stages": [{"layers": []}]}]})", "layers: at least one layer"},
        {"no coordinates", layer(R"({"colors": [], "nuts": [], "bolts": [], "coordinates": []})"),
         "coordinates: at least one position"},
        {"lengths", layer(R"({"colors": [[1,1,1]], "nuts": [0, 0], "bolts": [0], "coordinates": [[0,0],[1,0]]})"),
         "equally long"},
        {"nut outside the palette", layer(R"({"colors": [[1,1,1]], "nuts": [1], "bolts": [-1], "coordinates": [[0,0]]})"),
         "nuts[0]: 1 is neither -2 nor a palette index"},
        {"bolt outside the palette", layer(R"({"colors": [[1,1,1]], "nuts": [0], "bolts": [3], "coordinates": [[0,0]]})"),
         "bolts[0]: 3 is not a palette index"},
        {"nut -1", layer(R"({"colors": [[1,1,1]], "nuts": [-1], "bolts": [-1], "coordinates": [[0,0]]})"),
         "nuts[0]: -1"},
        {"channel", layer(R"({"colors": [[2,1,1]], "nuts": [0], "bolts": [0], "coordinates": [[0,0]]})"),
         "channels must lie in 0..1"},
        {"text id", layer(R"({"colors": [[1,1,1]], "nuts": ["a"], "bolts": [0], "coordinates": [[0,0]]})"),
         "nuts[0]: must be a whole number"},
        {"missing bolts", layer(R"({"colors": [[1,1,1]], "nuts": [0], "coordinates": [[0,0]]})"),
         "missing field \"bolts\""},
        {"broken", "{\"levels\": [", "not valid JSON"},
        {"nested too deep", "{\"levels\": " + std::string(300, '[') + std::string(300, ']') + "}", "nests deeper"},
        // Past 2^63 a number is held unsigned: 2^64 - 2 must not read as -2 (no nut), nor 2^64 - 1 as -1.
        {"nut 2^64 - 2", layer(R"({"colors": [[1,1,1]], "nuts": [0, 18446744073709551614], "bolts": [0, 0], "coordinates": [[0,0],[1,0]]})"),
         "nuts[1]: is out of range"},
        {"bolt 2^64 - 1", layer(R"({"colors": [[1,1,1]], "nuts": [0], "bolts": [18446744073709551615], "coordinates": [[0,0]]})"),
         "bolts[0]: is out of range"},
        {"zero duration", R"({"levels": [{"stages": [{"duration": 0, "layers": [{"colors": [[1,1,1]], "nuts": [0], "bolts": [0], "coordinates": [[0,0]]}]}]}]})",
         "duration: must be above 0"},
    };
    // Joins n copies with commas and puts none after the last, since JSON refuses a trailing
    // comma: repeat("0", 3) gives "0,0,0".
    const auto repeat = [](const std::string& item, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += (i ? "," : "") + item;
        return out;
    };
    const std::string oneLayer = R"({"colors": [[1,1,1]], "nuts": [0], "bolts": [0], "coordinates": [[0,0]]})";
    // The counts and the duration sit one past their limit, such as 129 positions for 128. That
    // row makes nuts, bolts and coordinates 129 long together; otherwise the unequal lengths could
    // be reported instead of the limit.
    const std::vector<Refused> limits{
        {"too many positions",
         layer(R"({"colors": [[1,1,1]], "nuts": [)" + repeat("0", 129) + R"(], "bolts": [)" + repeat("0", 129) +
               R"(], "coordinates": [)" + repeat("[0,0]", 129) + "]}"),
         "coordinates: 129 positions (at most 128)"},
        {"too many colours", layer(R"({"colors": [)" + repeat("[1,1,1]", 65) + R"(], "nuts": [0], "bolts": [0], "coordinates": [[0,0]]})"),
         "colors: 65 colours (at most 64)"},
        {"far position", layer(R"({"colors": [[1,1,1]], "nuts": [0], "bolts": [0], "coordinates": [[0,1000]]})"),
         "coordinates[0]: must lie within -100..100"},
        {"too many layers", layer(repeat(oneLayer, 17)), "layers: 17 layers (at most 16)"},
        {"long duration", R"({"levels": [{"stages": [{"duration": 3601, "layers": [)" + oneLayer + "]}]}]}",
         "duration: at most 3600 seconds"},
        {"too many levels", R"({"levels": [)" + repeat(R"({"stages": [{"layers": [)" + oneLayer + "]}]}", 1001) + "]}",
         "levels: 1001 levels (at most 1000)"},
    };
    std::vector<Refused> all = cases;
    all.insert(all.end(), limits.begin(), limits.end());
    for (const Refused& c : all) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop, so no row sees the lines of the row before it.
        std::vector<std::string> lines;
        // The listener holds a reference to lines and copies the text out of the view. Lines below
        // Error level are ignored and don't count towards the one allowed.
        const int id = engine::Log::AddListener([&lines](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error) lines.emplace_back(text);
        });
        EXPECT_FALSE(ParseLevelWrapper(c.json, "daily.json"));
        // Must come before the ASSERT below: a failed ASSERT returns from the test, and a listener
        // still registered would then refer to a vector that is gone.
        engine::Log::RemoveListener(id);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("daily.json"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.fault), std::string::npos) << lines[0];
    }
}

// The palette has one colour, so bolt 9 would normally be refused. It passes because its nut is -2
// and the bolt there is not checked.
TEST(LevelInfoTest, BoltOnAMissingPositionIsIgnored) {
    const auto wrapper = ParseLevelWrapper(
        R"({"levels": [{"stages": [{"layers": [{"colors": [[1,1,1]], "nuts": [-2, 0], "bolts": [9, 0], "coordinates": [[0,0],[1,0]]}]}]}]})",
        "ok");
    EXPECT_TRUE(wrapper);
}

TEST(LevelInfoTest, WrittenFilesReadBackTheSame) {
    const auto wrapper = ParseLevelWrapper(kOneLevel, "one");
    ASSERT_TRUE(wrapper);
    const auto again = ParseLevelWrapper(WriteLevelWrapper(*wrapper), "again");
    ASSERT_TRUE(again);
    const LayerInfo& a = wrapper->levels[0].stages[0].layers[0];
    const LayerInfo& b = again->levels[0].stages[0].layers[0];
    EXPECT_EQ(a.nuts, b.nuts);
    EXPECT_EQ(a.bolts, b.bolts);
    EXPECT_EQ(a.coordinates, b.coordinates);
    // The channel is compared as an 8-bit step, not as a raw float, so tiny differences from
    // writing and reading decimals don't matter.
    EXPECT_EQ(ReduceTo8Bit(a.colors[1]).b, ReduceTo8Bit(b.colors[1]).b);
}

TEST(LevelInfoTest, ColoursReduceTo8BitsWithHalvesToEven) {
    // 0.5 * 255 = 127.5 rounds to 128 (even); 1.5/255 * 255 = 1.5 rounds to 2; 2.5 rounds to 2.
    EXPECT_FLOAT_EQ(ReduceTo8Bit({0.5f, 1.5f / 255.0f, 2.5f / 255.0f, 2.0f}).r, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(ReduceTo8Bit({0.5f, 1.5f / 255.0f, 2.5f / 255.0f, 2.0f}).g, 2.0f / 255.0f);
    EXPECT_FLOAT_EQ(ReduceTo8Bit({0.5f, 1.5f / 255.0f, 2.5f / 255.0f, 2.0f}).b, 2.0f / 255.0f);
    // An alpha of 2 is cut to 1 and does not run past the top of the range.
    EXPECT_FLOAT_EQ(ReduceTo8Bit({-1, 0, 0, 2.0f}).a, 1.0f);
}

TEST(LevelInfoTest, TheDayPicksByDayOfYear) {
    EXPECT_EQ(DayOfYear(2027, 1, 1), 1);
    EXPECT_EQ(DayOfYear(2027, 3, 1), 60);
    EXPECT_EQ(DayOfYear(2028, 3, 1), 61);
    // The index is the day of the year modulo the number of levels, without subtracting one first:
    // 31 % 31 = 0, 60 % 31 = 29 and 61 % 31 = 30. With a single level it is 0 on any day.
    EXPECT_EQ(DailyLevelIndex(2027, 1, 31, 31), 0);
    EXPECT_EQ(DailyLevelIndex(2027, 3, 1, 31), 29);
    EXPECT_EQ(DailyLevelIndex(2028, 3, 1, 31), 30);  // leap years shift March on
    EXPECT_EQ(DailyLevelIndex(2027, 5, 5, 1), 0);
}

TEST(LevelInfoTest, AuthoringHelpersCountAndOpen) {
    LayerInfo layer;
    layer.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}};
    layer.nuts = {0, 1, 1, 0, 1};
    layer.bolts = {0, 1, -1, 1, 0};
    layer.coordinates = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
    // The pair is the palette index and its count, taken from the nuts: index 1 stands at
    // positions 1, 2 and 4.
    EXPECT_EQ(layer.MostAmountColor(), (std::pair{1, 3}));
    EXPECT_EQ(layer.GetSize(), (engine::Vector2{5, 1}));
    // Position 2 was already empty and stays so. Position 3 loses both its nut and its bolt, which
    // the three checks below confirm.
    layer.AddCenterRainbow();  // e = 2 (first empty), i = 3
    EXPECT_EQ(layer.nuts[3], -2);
    EXPECT_EQ(layer.bolts[2], -1);
    EXPECT_EQ(layer.bolts[3], -1);
    StageInfo stage;
    stage.layers = {layer};
    EXPECT_TRUE(stage.CheckStageValid());
    // With nuts of index 0 only, the single bolt of index 1 has nowhere to go, so the stage is
    // refused.
    stage.layers[0].nuts = {0, 0, 0, 0, 0};
    stage.layers[0].bolts = {1, -1, -1, -1, -1};
    EXPECT_FALSE(stage.CheckStageValid());
}

}  // namespace
