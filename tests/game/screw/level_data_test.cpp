/*
 * Feeds level, board and list texts to the parsers and checks the records they give or the one
 * error line they log on refusal. The refusal tests for levels and boards start from a good
 * document, break it in one place and look for part of the message, so GoodLevel and GoodBoard
 * must themselves stay valid. Records changed in code go straight to ValidateLevel, which returns
 * the first fault as text, or an empty text when there is none. Two tests read the shipped content
 * and pin some of its values.
 */
#include "game/screw/level_data.hpp"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/game/core/captured_log.hpp"
#include "tests/support/content_folder.hpp"

namespace glasspin {
namespace {

using nlohmann::json;

std::filesystem::path ContentDir() { return test_support::ContentFolder(); }

// The counts here carry many expected messages: 2 boxes, 2 plates, 6 holes and 5 screws. Screws
// and box holes also match exactly, two a Normal on one side and one b Heart with two b Normal on
// the other, so a case that upsets nothing else meets only its own fault. Hole p1h3 is the one
// without a screw. Change this level and the sums in the fault cases change with it.
json GoodLevel() {
    return json::parse(R"({
      "boxes": [
        { "color": "a", "holeAmount": 2, "holes": ["Normal", "Normal"] },
        { "color": "b", "holeAmount": 3, "holes": ["Heart", "Normal", "Normal", "Heart"] }
      ],
      "plates": [
        { "layer": 0, "position": [0, 0], "rotation": 30, "thickness": 0.2,
          "shape": [[-1, -0.5], [1, -0.5], [1, 0.5], [-1, 0.5]],
          "holes": [
            { "id": "p0h0", "position": [-0.5, 0], "type": "Normal", "screw": { "color": "a" } },
            { "id": "p0h1", "position": [0.5, 0], "type": "Normal", "screw": { "color": "a" } } ] },
        { "layer": 1, "position": [0, -1.5], "color": "#FF8800",
          "shape": [[0, -1], [1.2, 0.6], [-1.2, 0.6]],
          "holes": [
            { "id": "p1h0", "position": [0, -0.3], "type": "Heart",
              "screw": { "color": "b", "trap": "Bomb", "bombCountdown": 4 } },
            { "id": "p1h1", "position": [-0.5, 0.3], "type": "Normal", "screw": { "color": "b" } },
            { "id": "p1h2", "position": [0.5, 0.3], "type": "Normal", "screw": { "color": "b" } },
            { "id": "p1h3", "position": [0, 0.3], "type": "Normal" } ] }
      ]
    })");
}

// Also pins the defaults for fields the text leaves out: box angles, a rotation of 0 and a
// thickness of 0.2 for the second plate, no plate colour for the first, and rope -1 for a screw on
// no rope.
TEST(LevelDataTest, ReadsAGoodLevel) {
    testing::CapturedLog log;
    const auto level = ParseLevel(GoodLevel().dump(), "good");
    ASSERT_TRUE(level.has_value());
    // The second box lists four hole types for three holes, and this passes without even a
    // warning.
    EXPECT_EQ(log.lines.size(), 0u);
    EXPECT_EQ(level->name, "good");
    EXPECT_FALSE(level->setGlassColorByDefault);
    EXPECT_EQ(level->boxEuler, (engine::Vector3{90, 180, 0}));
    ASSERT_EQ(level->boxes.size(), 2u);
    EXPECT_EQ(level->boxes[1].color, ScrewColor::b);
    EXPECT_EQ(level->boxes[1].holeAmount, 3);
    EXPECT_EQ(level->boxes[1].holes.size(), 4u);  // only the first three count
    ASSERT_EQ(level->plates.size(), 2u);
    EXPECT_FLOAT_EQ(level->plates[0].rotation, 30);
    EXPECT_FALSE(level->plates[0].color.has_value());
    EXPECT_FLOAT_EQ(level->plates[1].rotation, 0);
    EXPECT_FLOAT_EQ(level->plates[1].thickness, 0.2f);
    ASSERT_TRUE(level->plates[1].color.has_value());
    EXPECT_EQ(*level->plates[1].color, engine::Color::Hex(0xFF8800));
    const PlateHoleData& bomb = level->plates[1].holes[0];
    EXPECT_EQ(bomb.type, ScrewType::Heart);
    ASSERT_TRUE(bomb.screw.has_value());
    EXPECT_EQ(bomb.screw->trap, TrapType::Bomb);
    EXPECT_EQ(bomb.screw->bombCountdown, 4);
    EXPECT_EQ(bomb.screw->rope, -1);
    EXPECT_FALSE(level->plates[1].holes[3].screw.has_value());
}

// One way to break a level. The label becomes part of the test name, so two labels must still
// differ after the name function has replaced their odd characters.
struct FaultCase {
    const char* label;
    // Edits a fresh copy of the good level in place; it may also replace the whole document, as
    // root_array does.
    std::function<void(json&)> spoil;
    const char* fault;  // part of the one error line
};

// Gives a reference into j, so writing through it changes the level. The indexes must exist: on a
// non-const json, an index past the end adds null entries instead of failing.
json& Hole(json& j, int plate, int hole) { return j["plates"][plate]["holes"][hole]; }

class LevelFaultTest : public ::testing::TestWithParam<FaultCase> {};

// Exactly one line is wanted, so the parser has to stop at the first fault it meets. Where a
// change breaks several rules, the expected text therefore also fixes which check comes first.
TEST_P(LevelFaultTest, RefusesWithOneErrorLine) {
    json j = GoodLevel();
    GetParam().spoil(j);
    testing::CapturedLog log;
    EXPECT_FALSE(ParseLevel(j.dump(), "bad_level").has_value());
    // An assert rather than an expect, as the lines below read the first entry.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].first, engine::LogLevel::Error);
    EXPECT_NE(log.lines[0].second.find("\"bad_level\""), std::string::npos) << log.lines[0].second;
    EXPECT_NE(log.lines[0].second.find(GetParam().fault), std::string::npos) << log.lines[0].second;
}

// Several cases break more than one rule and so pin the order of checks. With holeAmount 5, for
// example, the four listed types are also too few, yet the amount is what gets named.
INSTANTIATE_TEST_SUITE_P(
    Faults, LevelFaultTest,
    ::testing::Values(
        FaultCase{"root_array", [](json& j) { j = json::array(); }, "must be an object"},
        FaultCase{"no_boxes_field", [](json& j) { j.erase("boxes"); }, "missing field \"boxes\""},
        FaultCase{"boxes_object", [](json& j) { j["boxes"] = json::object(); }, "boxes: must be an array"},
        FaultCase{"hole_amount_text", [](json& j) { j["boxes"][0]["holeAmount"] = "2"; }, "whole number"},
        FaultCase{"layer_fraction", [](json& j) { j["plates"][0]["layer"] = 1.5; }, "whole number"},
        FaultCase{"no_hole_id", [](json& j) { Hole(j, 0, 0).erase("id"); }, "plates[0].holes[0]: missing field \"id\""},
        FaultCase{"position_one_number", [](json& j) { Hole(j, 0, 0)["position"] = {1}; }, "must be [x, y]"},
        FaultCase{"unknown_box_colour", [](json& j) { j["boxes"][0]["color"] = "k"; }, "unknown colour \"k\""},
        FaultCase{"unknown_screw_colour", [](json& j) { Hole(j, 0, 0)["screw"]["color"] = "A"; }, "unknown colour \"A\""},
        FaultCase{"unknown_type", [](json& j) { Hole(j, 0, 1)["type"] = "Star"; }, "unknown screw type \"Star\""},
        FaultCase{"unknown_trap", [](json& j) { Hole(j, 0, 1)["screw"]["trap"] = "Laser"; }, "unknown trap \"Laser\""},
        FaultCase{"bad_plate_colour", [](json& j) { j["plates"][1]["color"] = "#FF880"; }, "#RRGGBB"},
        FaultCase{"hole_amount_1", [](json& j) { j["boxes"][0]["holeAmount"] = 1; }, "holeAmount 1"},
        // 2^64 - 1 is held unsigned; read as a signed number it would be -1.
        FaultCase{"hole_amount_2_64", [](json& j) { j["boxes"][0]["holeAmount"] = 18446744073709551615ull; },
                  "holeAmount: is out of range"},
        FaultCase{"hole_amount_5", [](json& j) { j["boxes"][1]["holeAmount"] = 5; }, "holeAmount 5"},
        FaultCase{"holes_short", [](json& j) { j["boxes"][1]["holes"] = {"Normal", "Normal"}; },
                  "holes lists 2 types for 3 holes"},
        FaultCase{"two_points", [](json& j) { j["plates"][0]["shape"] = {{0, 0}, {1, 0}}; }, "at least 3 points"},
        FaultCase{"clockwise", [](json& j) { j["plates"][0]["shape"] = {{-1, 0.5}, {1, 0.5}, {1, -0.5}, {-1, -0.5}}; },
                  "not convex and counter-clockwise"},
        FaultCase{"dart", [](json& j) { j["plates"][0]["shape"] = {{-1, -1}, {0, 0.2}, {1, -1}, {0, 1}}; },
                  "not convex"},
        FaultCase{"star",
                  [](json& j) {
                      // five points, every turn a left turn, but the outline runs round twice
                      j["plates"][0]["shape"] = {{1, 0}, {-0.809, 0.588}, {0.309, -0.951}, {0.309, 0.951}, {-0.809, -0.588}};
                  },
                  "winds more than once"},
        FaultCase{"thickness_0.4", [](json& j) { j["plates"][0]["thickness"] = 0.4; }, "thickness"},
        FaultCase{"thickness_0", [](json& j) { j["plates"][0]["thickness"] = 0; }, "thickness"},
        FaultCase{"layer_negative", [](json& j) { j["plates"][0]["layer"] = -1; }, "layer must lie in 0..9"},
        FaultCase{"layer_10", [](json& j) { j["plates"][1]["layer"] = 10; }, "layer must lie in 0..9"},
        FaultCase{"same_id", [](json& j) { Hole(j, 1, 2)["id"] = "p0h1"; }, "\"p0h1\" is already used"},
        FaultCase{"hole_outside", [](json& j) { Hole(j, 0, 1)["position"] = {1.2, 0}; }, "outside its plate outline"},
        FaultCase{"chain_unknown",
                  [](json& j) {
                      // The chain has two names where three are needed, but the unknown name is
                      // reported, so names are looked up before they are counted.
                      Hole(j, 0, 1)["screw"]["trap"] = "Chain";
                      Hole(j, 0, 1)["screw"]["chain"] = {"p1h1", "nowhere"};
                  },
                  "names the unknown hole \"nowhere\""},
        FaultCase{"chain_without_trap", [](json& j) { Hole(j, 0, 1)["screw"]["chain"] = {"p1h1"}; },
                  "needs the trap \"Chain\""},
        FaultCase{"rope_out_of_range",
                  [](json& j) {
                      // With one rope the only valid index is 0, which makes 1 the first value out
                      // of range.
                      j["ropes"] = 1;
                      Hole(j, 0, 0)["screw"]["rope"] = 1;
                  },
                  "rope 1 is not in 0..0"},
        FaultCase{"rope_used_once",
                  [](json& j) {
                      // A rope joins exactly two screws; this case has one and the next has three.
                      j["ropes"] = 1;
                      Hole(j, 0, 0)["screw"]["rope"] = 0;
                  },
                  "rope 0 is used by 1 screws"},
        FaultCase{"rope_used_thrice",
                  [](json& j) {
                      j["ropes"] = 1;
                      // Holes 0 to 2 of the second plate are the ones with screws, so the rope
                      // index lands on three real screws.
                      for (int h = 0; h < 3; ++h) Hole(j, 1, h)["screw"]["rope"] = 0;
                  },
                  "rope 0 is used by 3 screws"},
        FaultCase{"bomb_zero", [](json& j) { Hole(j, 1, 0)["screw"]["bombCountdown"] = 0; }, "bombCountdown of at least 1"},
        FaultCase{"no_boxes", [](json& j) { j["boxes"] = json::array(); }, "at least one box"},
        FaultCase{"no_screws",
                  [](json& j) {
                      // Both loops go by reference, or only copies would lose their screws.
                      // Erasing the key from p1h3, which has none, does nothing.
                      for (auto& plate : j["plates"])
                          for (auto& hole : plate["holes"]) hole.erase("screw");
                  },
                  "at least one screw"},
        FaultCase{"lock_without_key", [](json& j) { Hole(j, 1, 1)["screw"]["trap"] = "Lock"; },
                  "layer 1 has 0 keys and 1 locks"},
        FaultCase{"key_on_another_layer",
                  [](json& j) {
                      // One key and one lock balance over the whole level but not within a layer.
                      // Layers are checked from the lowest, so layer 0 with its lone key is named.
                      Hole(j, 0, 0)["screw"]["trap"] = "Key";
                      Hole(j, 1, 1)["screw"]["trap"] = "Lock";
                  },
                  "layer 0 has 1 keys and 0 locks"},
        FaultCase{"chain_of_two",
                  [](json& j) {
                      // Both holes exist and hold screws, which leaves the number of names as the
                      // only thing wrong.
                      Hole(j, 1, 1)["screw"]["trap"] = "Chain";
                      Hole(j, 1, 1)["screw"]["chain"] = {"p0h0", "p0h1"};
                  },
                  "needs exactly 3 connected holes, not 2"},
        FaultCase{"chain_to_an_empty_hole",
                  [](json& j) {
                      // Three known names, so the count is right; p1h3 is the hole without a
                      // screw.
                      Hole(j, 1, 1)["screw"]["trap"] = "Chain";
                      Hole(j, 1, 1)["screw"]["chain"] = {"p0h0", "p0h1", "p1h3"};
                  },
                  "the connected hole \"p1h3\" holds no screw"},
        FaultCase{"hole_chained_twice",
                  [](json& j) {
                      // Each chain is valid on its own, with three holes that hold screws. Both
                      // claim p0h0 and p0h1, and a hole may belong to one chain only.
                      Hole(j, 1, 1)["screw"]["trap"] = "Chain";
                      Hole(j, 1, 1)["screw"]["chain"] = {"p0h0", "p0h1", "p1h2"};
                      Hole(j, 1, 2)["screw"]["trap"] = "Chain";
                      Hole(j, 1, 2)["screw"]["chain"] = {"p0h0", "p0h1", "p1h0"};
                  },
                  "is already chained to"},
        // Levels no tap order can win: the screws must fill the box holes exactly.
        FaultCase{"box_colour_without_screws",
                  [](json& j) { j["boxes"].push_back({{"color", "c"}, {"holeAmount", 2}, {"holes", {"Normal", "Normal"}}}); },
                  "colour c Normal: 0 screws for 2 box holes"},
        FaultCase{"five_screws_for_three_holes",
                  [](json& j) {
                      // The box grows to three holes while three more screws join the two already
                      // there: 2 + 3 = 5 screws for 3 holes.
                      j["boxes"][0] = {{"color", "a"}, {"holeAmount", 3}, {"holes", {"Normal", "Normal", "Normal"}}};
                      // The new holes sit at x -0.6, 0 and 0.6 with y 0.3, inside the 2 by 1
                      // outline, so the position check does not speak first.
                      for (int i = 0; i < 3; ++i)
                          j["plates"][0]["holes"].push_back({{"id", "extra" + std::to_string(i)},
                                                             {"position", {-0.6 + 0.6 * i, 0.3}},
                                                             {"type", "Normal"},
                                                             {"screw", {{"color", "a"}}}});
                  },
                  "colour a Normal: 5 screws for 3 box holes"},
        FaultCase{"heart_screw_for_normal_holes", [](json& j) { Hole(j, 0, 0)["type"] = "Heart"; },
                  "colour a Normal: 1 screws for 2 box holes"},
        // Far beyond anything authored: refused before the board would build it.
        FaultCase{"thirty_thousand_holes",
                  [](json& j) {
                      // The list replaces the four holes of the second plate: 2 + 30000 = 30002.
                      // This removes the b screws as well, but the size limit is reported before
                      // the mismatch with the boxes.
                      json holes = json::array();
                      for (int i = 0; i < 30000; ++i)
                          holes.push_back({{"id", "h" + std::to_string(i)}, {"position", {0, 0}}, {"type", "Normal"}});
                      j["plates"][1]["holes"] = holes;
                  },
                  "30002 holes (at most 256)"},
        FaultCase{"holes_over_many_plates",
                  [](json& j) {
                      // The limit counts holes over all plates: 6 + 60 * 5 = 306, though no plate
                      // has more than five. The other totals stay just inside their limits, with
                      // 62 plates of 64 and 5 + 120 = 125 screws of 128.
                      for (int p = 0; p < 60; ++p) {
                          // A copy, so the first plate keeps its own ids and each round starts
                          // from the same two holes.
                          json plate = j["plates"][0];
                          // The suffix keeps ids unique, p0h0 becoming p0h0_0, p0h0_1 and so on;
                          // the holes added next run from x0 to x179.
                          for (auto& hole : plate["holes"]) hole["id"] = hole["id"].get<std::string>() + "_" + std::to_string(p);
                          for (int i = 0; i < 3; ++i) plate["holes"].push_back({{"id", "x" + std::to_string(p * 3 + i)}, {"position", {0, 0}}, {"type", "Normal"}});
                          j["plates"].push_back(plate);
                      }
                  },
                  "306 holes (at most 256)"},
        FaultCase{"too_many_plates",
                  [](json& j) {
                      // 2 + 63 = 65, one above the limit. The new plates have no holes, so the
                      // hole and screw totals do not move.
                      for (int p = 0; p < 63; ++p) j["plates"].push_back({{"layer", 0}, {"position", {0, 0}}, {"shape", j["plates"][0]["shape"]}, {"holes", json::array()}});
                  },
                  "65 plates (at most 64)"},
        FaultCase{"too_many_boxes",
                  [](json& j) {
                      // 2 + 63 = 65 again. The added boxes have no screws to fill them, but the
                      // limit is named first.
                      for (int b = 0; b < 63; ++b) j["boxes"].push_back(j["boxes"][0]);
                  },
                  "65 boxes (at most 64)"},
        FaultCase{"too_many_screws",
                  [](json& j) {
                      // 5 + 125 = 130 screws, while 6 + 125 = 131 holes stay well below 256, so
                      // the screw limit alone is passed.
                      for (int i = 0; i < 125; ++i)
                          j["plates"][0]["holes"].push_back(
                              {{"id", "s" + std::to_string(i)}, {"position", {0, 0}}, {"type", "Normal"}, {"screw", {{"color", "a"}}}});
                  },
                  "130 screws (at most 128)"},
        FaultCase{"outline_of_many_points",
                  [](json& j) {
                      // A circle of radius 2 walked with rising angle: convex, counter-clockwise
                      // and around the plate's holes, so only the number of points is wrong.
                      json shape = json::array();
                      for (int i = 0; i < 100; ++i)
                          shape.push_back({2 * std::cos(i * 2 * M_PI / 100), 2 * std::sin(i * 2 * M_PI / 100)});
                      j["plates"][0]["shape"] = shape;
                  },
                  "100 outline points (at most 64)"},
        FaultCase{"long_box_hole_list",
                  [](json& j) { j["boxes"][0]["holes"] = json::array({"Normal", "Normal", "Normal", "Normal", "Normal"}); },
                  "5 hole types (at most 4)"}),
    [](const ::testing::TestParamInfo<FaultCase>& info) {
        // GoogleTest takes only letters, digits and underscores in a parameter name, so
        // thickness_0.4 becomes thickness_0_4. The cast is needed because isalnum is undefined for
        // a negative char.
        std::string name = info.param.label;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// Puts the traps side by side in one level that still keeps all the rules; the bomb is already in
// the good level. Removing one line can break the balance of another.
TEST(LevelDataTest, ReadsEveryTrapAndARope) {
    json j = GoodLevel();
    j["ropes"] = 1;
    // Key and lock both sit on the first plate, so layer 0 has one of each.
    Hole(j, 0, 0)["screw"]["trap"] = "Key";
    Hole(j, 0, 1)["screw"]["trap"] = "Lock";
    // One rope on two screws, as the rule asks. They lie on different plates and layers and also
    // carry traps of their own, which is allowed.
    Hole(j, 0, 0)["screw"]["rope"] = 0;
    Hole(j, 1, 1)["screw"]["rope"] = 0;
    Hole(j, 1, 1)["screw"]["trap"] = "DoorTrap";
    Hole(j, 1, 1)["screw"]["isOpenFirst"] = true;
    Hole(j, 1, 2)["screw"]["trap"] = "Chain";
    // Chained holes may lie on another plate and may hold trapped screws, here a key, a lock and a
    // door.
    Hole(j, 1, 2)["screw"]["chain"] = {"p0h0", "p0h1", "p1h1"};
    j["plates"][1]["holes"][3]["screw"] = {{"color", "b"}, {"trap", "IceTrap"}};
    // The iced screw needs a box hole of its own, or the level could not be won.
    j["boxes"][1] = {{"color", "b"}, {"holeAmount", 4}, {"holes", {"Heart", "Normal", "Normal", "Normal"}}};
    testing::CapturedLog log;
    const auto level = ParseLevel(j.dump(), "traps");
    // On a refusal the logged line is shown as the reason; the check for an empty log keeps the
    // message itself from reading past the end.
    ASSERT_TRUE(level.has_value()) << (log.lines.empty() ? "" : log.lines[0].second);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(level->ropes, 1);
    EXPECT_EQ(level->plates[0].holes[0].screw->trap, TrapType::Key);
    EXPECT_EQ(level->plates[1].holes[1].screw->rope, 0);
    EXPECT_TRUE(level->plates[1].holes[1].screw->isOpenFirst);
    EXPECT_EQ(level->plates[1].holes[2].screw->chain.size(), 3u);
    EXPECT_EQ(level->plates[1].holes[3].screw->trap, TrapType::IceTrap);
}

TEST(LevelDataTest, TextThatIsNotJsonIsRefused) {
    // Cut off, empty, a bare word, and a number too large for a double. The last is well-formed,
    // but the json library throws a different kind of exception for it than for bad syntax, and
    // that must end in a refusal too.
    for (const char* text : {"{ \"boxes\": [", "", "level", "{\"plates\": [1e999]}"}) {
        testing::CapturedLog log;
        EXPECT_FALSE(ParseLevel(text, "broken").has_value()) << text;
        ASSERT_EQ(log.lines.size(), 1u) << text;
        EXPECT_NE(log.lines[0].second.find("\"broken\" refused"), std::string::npos) << log.lines[0].second;
    }
}

TEST(LevelDataTest, ValidateNamesTheFirstFaultOfARecord) {
    // The result is used without a check, which relies on the good level being accepted.
    LevelData level = *ParseLevel(GoodLevel().dump(), "good");
    EXPECT_EQ(ValidateLevel(level), "");
    // Two faults are planted, a missing hole type and a layer outside 0..9. The box is named, so
    // boxes are checked before plates.
    level.boxes[0].holes.pop_back();
    level.plates[0].layer = 12;
    EXPECT_EQ(ValidateLevel(level), "boxes[0]: holes lists 1 types for 2 holes");

    // A record made in code can carry numbers no file can.
    LevelData odd = *ParseLevel(GoodLevel().dump(), "good");
    // JSON has no way to write NaN, so this check can only be reached through a record changed in
    // code.
    odd.plates[1].shape[0].x = std::nanf("");
    EXPECT_EQ(ValidateLevel(odd), "plates[1]: positions must be finite numbers");
}

TEST(LevelDataTest, ValidateHoldsRecordsMadeInCodeToTheSameLimitsAndCounts) {
    LevelData big = *ParseLevel(GoodLevel().dump(), "good");
    // Grows four holes to 30000 by copying the empty one, giving 30002 with the first plate. The
    // copies share one id, yet the limit is what gets named, so it is checked before duplicate
    // ids.
    big.plates[1].holes.resize(30000, big.plates[1].holes[3]);
    EXPECT_EQ(ValidateLevel(big), "plates: 30002 holes (at most 256)");

    LevelData unwinnable = *ParseLevel(GoodLevel().dump(), "good");
    // Recolouring the box leaves three b screws without holes and three c holes without screws.
    // ValidateLevel names only one mismatch, while CountFaults gives one entry for each pair of
    // colour and type that differs; a Normal, with 2 and 2, is not among them.
    unwinnable.boxes[1].color = ScrewColor::c;
    EXPECT_EQ(ValidateLevel(unwinnable), "screws and box holes differ: colour b Normal: 2 screws for 0 box holes");
    EXPECT_EQ(CountFaults(unwinnable).size(), 4u);  // b Heart, b Normal, c Heart, c Normal
}

// A file that cannot be read ends like a bad text: no record and one line, which carries the path
// so the file can be found.
TEST(LevelDataTest, MissingFileIsOneErrorLine) {
    testing::CapturedLog log;
    EXPECT_FALSE(LoadLevelFile("no/such/level.json").has_value());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].second.find("no/such/level.json"), std::string::npos);
}

// The name depends on the way in. LoadLevel keeps the name from the list, folder included, while
// LoadLevelFile takes just the file name without its ending, level_001.
TEST(LevelDataTest, LoadsShippedLevelsByListName) {
    const auto lists = LoadLevelListsFile(LevelListsPath(ContentDir()).string());
    ASSERT_TRUE(lists.has_value());
    ASSERT_FALSE(lists->main.empty());
    EXPECT_EQ(lists->main.front(), "main/level_001");
    const auto level = LoadLevel(ContentDir(), lists->main.front());
    ASSERT_TRUE(level.has_value());
    EXPECT_EQ(level->name, "main/level_001");
    const auto byPath = LoadLevelFile(LevelFilePath(ContentDir(), "main/level_001").string());
    ASSERT_TRUE(byPath.has_value());
    EXPECT_EQ(byPath->name, "level_001");
}

// Pins the numbers of the shipped board, so moving a hole or the camera there means changing them
// here as well. The unlock button has to lie exactly on the first extra hole.
TEST(BoardLayoutTest, ReadsTheShippedBoard) {
    testing::CapturedLog log;
    const auto board = LoadBoardLayoutFile(BoardLayoutPath(ContentDir()).string());
    ASSERT_TRUE(board.has_value());
    EXPECT_EQ(log.lines.size(), 0u);
    ASSERT_EQ(board->baseHoles.size(), 5u);
    EXPECT_EQ(board->baseHoles[0], (engine::Vector2{-2.4f, 3.5f}));
    ASSERT_EQ(board->extraHoles.size(), 2u);
    EXPECT_EQ(board->extraHoles[0], (engine::Vector2{-3.6f, 3.5f}));
    EXPECT_EQ(board->reviveHoles.size(), 4u);
    EXPECT_FLOAT_EQ(board->boxPosY, 5.3f);
    EXPECT_EQ(board->cameraPosition, (engine::Vector3{0, 0, -10}));
    EXPECT_FLOAT_EQ(board->orthographicSize, 8);
    EXPECT_EQ(board->destroyZonePosition, (engine::Vector3{0, -14, 1}));
    EXPECT_EQ(board->unlockAdsButton, board->extraHoles[0]);
}

// Six holes in all, 3 base, 1 extra and 2 revive, which the limit case below builds on. It gives
// no place for the unlock button, and a board without one is still accepted.
json GoodBoard() {
    return json::parse(R"({
      "baseHoles": [[-1, 3.5], [0, 3.5], [1, 3.5]], "extraHoles": [[2, 3.5]], "reviveHoles": [[-0.5, 2.5], [0.5, 2.5]],
      "boxPosY": 5.3, "camera": { "position": [0, 0, -10], "orthographicSize": 8 },
      "destroyZone": { "position": [0, -14, 1], "size": [40, 2, 10] } })");
}

// Each case starts from its own copy and names the one fault it plants. The overlap case puts an
// extra hole 0.2 from the base hole at x 0, while holes a full unit apart pass.
TEST(BoardLayoutTest, RefusesFaultyBoards) {
    const std::vector<std::pair<std::function<void(json&)>, std::string>> cases = {
        {[](json& j) { j["baseHoles"] = json::array(); }, "at least one base hole"},
        {[](json& j) { j["reviveHoles"].push_back({2, 2.5}); }, "the count must be even"},
        {[](json& j) { j["camera"]["orthographicSize"] = 0; }, "orthographicSize must be above 0"},
        {[](json& j) { j.erase("camera"); }, "missing field \"camera\""},
        {[](json& j) { j["destroyZone"]["size"] = {40, 0, 10}; }, "destroyZone.size"},
        {[](json& j) { j["extraHoles"] = {{0.2, 3.5}}; }, "baseHoles[1] and extraHoles[0] overlap"},
        {[](json& j) { j["boxPosY"] = "high"; }, "boxPosY: must be a number"},
        {[](json& j) {
             // 6 + 60 = 66 holes. The new ones stand one unit apart at y 20, far from the rest, so
             // they do not overlap, and the revive count stays even.
             for (int i = 0; i < 60; ++i) j["extraHoles"].push_back({10.0 + i, 20.0});
         },
         "holes: 66 base, extra and revive holes (at most 64)"},
    };
    // The untouched board must pass first; otherwise the refusals below would prove nothing about
    // their changes.
    EXPECT_TRUE(ParseBoardLayout(GoodBoard().dump(), "board").has_value());
    for (const auto& [spoil, fault] : cases) {
        json j = GoodBoard();
        spoil(j);
        testing::CapturedLog log;
        EXPECT_FALSE(ParseBoardLayout(j.dump(), "board").has_value()) << fault;
        ASSERT_EQ(log.lines.size(), 1u) << fault;
        EXPECT_NE(log.lines[0].second.find(fault), std::string::npos) << log.lines[0].second;
    }
}

// All three lists must be present and filled. Entries are names relative to the levels folder, so
// a file ending or a step out with ".." is refused. The parser gets only the text and no folder,
// so short names like "b" will do here.
TEST(LevelListsTest, ReadsAndRefusesLists) {
    const auto good = ParseLevelLists(R"({"main": ["main/level_001"], "normal": ["normal/normal_01"], "hard": ["hard/hard_01"]})", "lists");
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ(good->hard, std::vector<std::string>{"hard/hard_01"});
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"main": ["a"], "normal": ["b"]})", "missing field \"hard\""},
        {R"({"main": ["a"], "normal": [], "hard": ["c"]})", "normal: the list is empty"},
        {R"({"main": ["a.json"], "normal": ["b"], "hard": ["c"]})", "without \".json\""},
        {R"({"main": ["../a"], "normal": ["b"], "hard": ["c"]})", "not a level name inside the levels folder"},
        {R"({"main": [1], "normal": ["b"], "hard": ["c"]})", "main[0]: must be a text"},
    };
    for (const auto& [text, fault] : cases) {
        testing::CapturedLog log;
        EXPECT_FALSE(ParseLevelLists(text, "lists").has_value()) << text;
        ASSERT_EQ(log.lines.size(), 1u) << text;
        EXPECT_NE(log.lines[0].second.find(fault), std::string::npos) << log.lines[0].second;
    }
}

}  // namespace
}  // namespace glasspin
