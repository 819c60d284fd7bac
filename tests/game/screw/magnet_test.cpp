// The magnet pulls a screw of the box's colour and of its first empty hole's type, preferring one
// hidden under glass, never one held by a trap; it spends one magnet when it pulls.
#include <gtest/gtest.h>

#include "tests/game/screw/board_test_support.hpp"

namespace glasspin::testing {
namespace {

using C = ScrewColor;
using T = ScrewType;

// "hidden" lies under a bare plate of the nearest layer; "seen" is free. Both red and normal.
LevelData HiddenAndSeen() {
    return MakeLevel("magnet", {Box(C::a, 3), Box(C::b, 2)},
                     {Row(1, -1, {S("seen", -2, 0), S("hidden", 2, 0), S("other", 0, 0, C::b)}),
                      Plate(0, 2, -1, 1.4f, 1.4f, {}), Row(0, -4, {S("late", -2, 0), S("b2", 2, 0, C::b)})});
}

struct MagnetCase {
    const char* name;
    std::vector<std::string> trapped;
    const char* picked;  // nullptr: nothing pulled
};

class MagnetPickTest : public ::testing::TestWithParam<MagnetCase> {};

TEST_P(MagnetPickTest, PrefersGlassNeverTraps) {
    const MagnetCase& c = GetParam();
    RecordingScreen screen;
    BoardHarness board(BoardOptions::Of(HiddenAndSeen()));
    ASSERT_TRUE(board.Settle());
    ASSERT_TRUE(board.ScrewAt("hidden")->IsBlockedByGlass());
    for (const std::string& id : c.trapped) BlockWithTrap(board.ScrewAt(id));
    const int magnets = DataManager::Ins()->gameData.magnetAmount;
    board.Core().MagnetBooster();
    ASSERT_TRUE(board.Settle());
    BoxScrew* box = board.Boxes().front();
    if (c.picked) {
        EXPECT_EQ(BoxIndexOf(box, board.ScrewAt(c.picked)), 0);
        EXPECT_EQ(DataManager::Ins()->gameData.magnetAmount, magnets - 1);
        EXPECT_TRUE(screen.alerts.empty());
        EXPECT_TRUE(board.Core().IsMoved());
    } else {
        EXPECT_EQ(box->CountEmptyHole(), 3);
        EXPECT_EQ(DataManager::Ins()->gameData.magnetAmount, magnets);
        EXPECT_EQ(screen.alerts, std::vector<std::string>{"No pin can be pulled up!\nTarget pin is blocked by trap"});
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MagnetPickTest,
                         ::testing::Values(MagnetCase{"hidden_first", {}, "hidden"},
                                           MagnetCase{"trapped_hidden_skipped", {"hidden"}, "seen"},
                                           MagnetCase{"first_free_one_in_order", {"hidden", "seen"}, "late"},
                                           MagnetCase{"every_one_trapped", {"hidden", "seen", "late"}, nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Magnet, AFullBoxGetsTheAlertAndSpendsNothing) {
    RecordingScreen screen;
    BoardHarness board(BoardOptions::Of(MakeLevel(
        "full", {Box(C::a, 2), Box(C::b, 2)},
        {Row(1, -1, {S("a1", -2, 0), S("a2", 2, 0)}), Row(0, -3, {S("b1", -2, 0, C::b), S("b2", 2, 0, C::b)})})));
    ASSERT_TRUE(board.Settle());
    ASSERT_TRUE(board.TapScrew("a1"));
    ASSERT_TRUE(board.TapScrew("a2"));  // the box is full from this tap on, until it has left
    const int magnets = DataManager::Ins()->gameData.magnetAmount;
    board.Core().MagnetBooster();
    EXPECT_EQ(screen.alerts, std::vector<std::string>{"Current box is full!"});
    EXPECT_EQ(DataManager::Ins()->gameData.magnetAmount, magnets);
}

// The first empty hole decides the type; under the double toolbox the box with more room is served.
TEST(Magnet, TakesTheTypeOfTheFirstEmptyHoleAndTheRoomierBoxOfAPair) {
    RecordingScreen screen;
    BoardHarness board(BoardOptions::Of(MakeLevel(
        "types", {Box(C::a, {T::Normal, T::Heart}), Box(C::b, {T::Heart, T::Normal, T::Normal}), Box(C::c, 2)},
        {Row(1, -1, {S("an", -3, 0), S("ah", -1, 0, C::a, T::Heart), S("bn", 1, 0, C::b), S("bh", 3, 0, C::b, T::Heart)}),
         Row(0, -3, {S("bn2", -2, 0, C::b), S("c1", 0, 0, C::c), S("c2", 2, 0, C::c)})})));
    ASSERT_TRUE(board.Settle());
    ASSERT_TRUE(board.TapScrew("an"));
    ASSERT_TRUE(board.Settle());
    // The red box's first empty hole is its heart hole.
    BoxScrew* red = board.Boxes()[0];
    board.Core().MagnetBooster();
    EXPECT_EQ(BoxIndexOf(red, board.ScrewAt("ah")), 1);
    ASSERT_TRUE(board.Settle());

    ASSERT_TRUE(board.Core().DualBoxBooster());
    ASSERT_TRUE(board.Settle());
    ASSERT_TRUE(board.Core().IsDualBoxes);
    BoxScrew* blue = board.Boxes()[0];
    BoxScrew* cyan = board.Boxes()[1];
    ASSERT_EQ(blue->boxType, C::b);
    // Blue has three empty holes, cyan two: blue is served, with the heart its first hole wants.
    board.Core().MagnetBooster();
    ASSERT_TRUE(board.Settle());
    EXPECT_EQ(BoxIndexOf(blue, board.ScrewAt("bh")), 0);
    ASSERT_TRUE(board.TapScrew("c1"));
    ASSERT_TRUE(board.Settle());
    // Now blue and cyan have two and one: blue again, a normal screw.
    board.Core().MagnetBooster();
    ASSERT_TRUE(board.Settle());
    EXPECT_EQ(BoxIndexOf(blue, board.ScrewAt("bn")), 1);
    EXPECT_EQ(cyan->CountEmptyHole(), 1);
}

}  // namespace
}  // namespace glasspin::testing
