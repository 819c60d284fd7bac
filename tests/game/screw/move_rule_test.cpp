// Where a tapped screw goes: the box of its colour while it stands at its filling place, else the
// first free spare hole, else nowhere (the trap step runs all the same).
#include <gtest/gtest.h>

#include <functional>

#include "tests/game/screw/board_test_support.hpp"

namespace glasspin::testing {
namespace {

using C = ScrewColor;
using T = ScrewType;

// Box means the front box only and Board the row of spare holes; Plate means the screw has not
// left its place.
enum class Place { Box, Board, Plate };

// One tap and two expectations. The place right after the tap shows where the screw was sent, and
// the settled one shows where it ends up. They differ only when the board moves the screw on
// later, as with a box that was still arriving: spare hole 0 first, box hole 0 afterwards. The
// indexes count holes from 0 and are ignored for Place::Plate.
struct MoveCase {
    std::string name;
    std::function<LevelData()> level;
    // Each of these is tapped and given time to land before the next, so their order decides which
    // holes they occupy.
    std::vector<std::string> before;  // tapped and settled first
    bool tapWhileBoxArrives = false;
    std::string tap;
    Place place = Place::Box;  // right after the tap
    int index = 0;
    Place settled = Place::Box;  // once the board is quiet again
    int settledIndex = 0;
};

LevelData Mixed() {
    return MakeLevel("mixed", {Box(C::a, 3)},
                     {Row(0, -1, {S("a1", -3, 0), S("a2", -1.5f, 0), S("b1", 0, 0, C::b), S("b2", 1.5f, 0, C::b), S("b3", 3, 0, C::b)})});
}

// Both "h" and "n" have the box's colour, so the hole types alone decide whether they fit. With
// {Normal, Heart} the heart screw has to pass hole 0 and land in hole 1.
LevelData HeartAgainst(std::initializer_list<T> holes) {
    return MakeLevel("heart", {Box(C::a, holes)},
                     {Row(0, -1, {S("h", -2, 0, C::a, T::Heart), S("n", 0, 0, C::a, T::Normal), S("x", 2, 0, C::b)})});
}

// The only box wants another colour, so the five b screws fill the five spare holes. After them
// "c1" matches no box and finds no free hole, while "a1" and "a2" stay untapped and keep the box
// open.
LevelData FullBoard() {
    return MakeLevel("full", {Box(C::a, 2)},
                     {Row(2, -1, {S("b1", -3, 0, C::b), S("b2", -1.5f, 0, C::b), S("b3", 0, 0, C::b),
                                  S("b4", 1.5f, 0, C::b), S("b5", 3, 0, C::b)}),
                      Row(1, -3, {S("c1", -2, 0, C::c), S("a1", 0, 0), S("a2", 2, 0)})});
}

class MoveRuleTest : public ::testing::TestWithParam<MoveCase> {};

// A failed ASSERT in here leaves only this helper, not the calling test. The trace label tells the
// two calls of one case apart.
void ExpectAt(BoardHarness& board, const Screw* screw, Place place, int index, const char* when) {
    SCOPED_TRACE(when);
    switch (place) {
        case Place::Box:
            ASSERT_FALSE(board.Boxes().empty());
            EXPECT_EQ(BoxIndexOf(board.Boxes().front(), screw), index);
            break;
        case Place::Board:
            EXPECT_EQ(BoardIndexOf(board, screw), index);
            break;
        case Place::Plate:
            EXPECT_TRUE(OnItsPlate(screw));
            break;
    }
}

TEST_P(MoveRuleTest, TheScrewGoesWhereTheRuleSends) {
    const MoveCase& c = GetParam();
    RecordingScreen screen;
    screen.endsLevel = false;
    BoardHarness board(BoardOptions::Of(c.level()));
    if (c.tapWhileBoxArrives) {
        board.Step(2);  // the plates have made their screws; the box is still sliding in
    } else {
        ASSERT_TRUE(board.Settle());
    }
    for (const std::string& id : c.before) {
        ASSERT_TRUE(board.TapScrew(id)) << id;
        ASSERT_TRUE(board.Settle());
    }
    Screw* screw = board.ScrewAt(c.tap);
    ASSERT_NE(screw, nullptr);
    if (c.tapWhileBoxArrives) {
        // Guards the case itself: with the box already in place the tap would follow the ordinary
        // rule and prove nothing about an arriving box.
        ASSERT_FALSE(board.Boxes().front()->IsCentered());
    }
    board.TapPoint(board.ScreenPointOf(screw->transform().Position()));
    // No frame has run since the tap, so this sees the hole reserved by the tap itself, before the
    // screw has had time to fly there.
    ExpectAt(board, screw, c.place, c.index, "right after the tap");
    ASSERT_TRUE(board.Settle());
    ExpectAt(board, screw, c.settled, c.settledIndex, "settled");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MoveRuleTest,
    ::testing::Values(
        MoveCase{"own_colour_box_in_place", Mixed, {}, false, "a1", Place::Box, 0, Place::Box, 0},
        MoveCase{"second_of_the_colour_takes_the_next_box_hole", Mixed, {"a1"}, false, "a2", Place::Box, 1,
                 Place::Box, 1},
        // Sent to a spare hole, then pulled into the box when it has arrived.
        MoveCase{"own_colour_box_still_sliding_in", Mixed, {}, true, "a1", Place::Board, 0, Place::Box, 0},
        MoveCase{"other_colour_to_the_first_spare_hole", Mixed, {}, false, "b1", Place::Board, 0, Place::Board, 0},
        MoveCase{"spare_holes_in_order", Mixed, {"b1"}, false, "b2", Place::Board, 1, Place::Board, 1},
        MoveCase{"heart_screw_and_only_normal_holes", [] { return HeartAgainst({T::Normal, T::Normal}); }, {},
                 false, "h", Place::Board, 0, Place::Board, 0},
        MoveCase{"heart_screw_into_the_heart_hole", [] { return HeartAgainst({T::Normal, T::Heart}); }, {}, false,
                 "h", Place::Box, 1, Place::Box, 1},
        MoveCase{"normal_screw_past_a_heart_hole", [] { return HeartAgainst({T::Heart, T::Normal}); }, {}, false,
                 "n", Place::Box, 1, Place::Box, 1},
        MoveCase{"no_hole_anywhere", FullBoard, {"b1", "b2", "b3", "b4", "b5"}, false, "c1", Place::Plate, 0,
                 Place::Plate, 0}),
    [](const ::testing::TestParamInfo<MoveCase>& info) { return info.param.name; });

// The trap step belongs to the tap, not to the move: a tap that finds no hole still counts bombs.
TEST(MoveRule, ATapWithoutAHoleStillStepsTheTraps) {
    RecordingScreen screen;
    screen.endsLevel = false;
    LevelData level = FullBoard();
    // The bomb is added to a board whose other screws stay as they were, so the same five taps
    // still use up the spare holes.
    level.plates.push_back(Plate(0, 0, -5.2f, 2, 0.9f, {Bomb("bomb", 0, 0, 10, C::d)}));
    BoardHarness board(BoardOptions::Of(level));
    ASSERT_TRUE(board.Settle());
    for (const char* id : {"b1", "b2", "b3", "b4", "b5"}) {
        ASSERT_TRUE(board.TapScrew(id));
        ASSERT_TRUE(board.Settle());
    }
    Screw* bomb = board.ScrewAt("bomb");
    // The bomb starts at 10 and each of the five taps took one step: 10 - 5 = 5. The sixth tap
    // moves nothing and still brings it to 4.
    ASSERT_EQ(bomb->stepCountExplode, 5);
    ASSERT_EQ(board.FreeBoardHoles(), 0);
    ASSERT_TRUE(board.TapScrew("c1"));
    EXPECT_TRUE(OnItsPlate(board.ScrewAt("c1")));
    EXPECT_EQ(bomb->stepCountExplode, 4);
}

// Two moves in one frame: the first reservation makes its hole taken for the second.
TEST(MoveRule, TwoScrewsInOneFrameTakeTwoHoles) {
    BoardHarness board(BoardOptions::Of(MakeLevel(
        "pair", {Box(C::a, 3)},
        {Row(0, -1, {S("a1", -3, 0), S("a2", -1, 0), S("b1", 1, 0, C::b), S("b2", 3, 0, C::b)})})));
    ASSERT_TRUE(board.Settle());
    Screw* a1 = board.ScrewAt("a1");
    Screw* a2 = board.ScrewAt("a2");
    Screw* b1 = board.ScrewAt("b1");
    Screw* b2 = board.ScrewAt("b2");
    // The four pulls run with no step between them, so the second of each colour can be kept off
    // the first one's hole only by the reservation, not by a screw that has landed.
    a1->PullUp();
    a2->PullUp();
    b1->PullUp();
    b2->PullUp();
    BoxScrew* box = board.Boxes().front();
    EXPECT_EQ(BoxIndexOf(box, a1), 0);
    EXPECT_EQ(BoxIndexOf(box, a2), 1);
    // The box has a hole left, but not for this colour, so the b screws count through the spare
    // holes from 0 on their own.
    EXPECT_EQ(BoardIndexOf(board, b1), 0);
    EXPECT_EQ(BoardIndexOf(board, b2), 1);
    // Landing must keep the reserved holes: the second screw of each colour is still at index 1.
    ASSERT_TRUE(board.Settle());
    EXPECT_EQ(BoxIndexOf(box, a2), 1);
    EXPECT_EQ(BoardIndexOf(board, b2), 1);
}

}  // namespace
}  // namespace glasspin::testing
