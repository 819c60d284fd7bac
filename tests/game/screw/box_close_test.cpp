// A full box closes and leaves; the next slides in. Under the double toolbox the pair fills and
// leaves together, the second box to x 7, the first to x 11.
#include <gtest/gtest.h>

#include <map>

#include "tests/game/screw/board_test_support.hpp"

namespace glasspin::testing {
namespace {

using C = ScrewColor;
using T = ScrewType;

void TapAll(BoardHarness& board, std::initializer_list<const char*> ids) {
    for (const char* id : ids) {
        ASSERT_TRUE(board.TapScrew(id)) << id;
        ASSERT_TRUE(board.Settle()) << id;
    }
}

// How far right each box went before it was destroyed, and the frame it began to leave.
struct Departure {
    float maxX = -100;
    std::int64_t leftAt = -1;
};

std::map<const BoxScrew*, Departure> WatchDepartures(BoardHarness& board, std::vector<BoxScrew*> boxes, int frames) {
    std::map<const BoxScrew*, Departure> out;
    std::map<const BoxScrew*, engine::Handle<BoxScrew>> handles;
    std::map<const BoxScrew*, float> restX;
    for (BoxScrew* b : boxes) {
        handles[b] = engine::HandleOf(b);
        restX[b] = b->transform().Position().x;
    }
    for (int i = 0; i < frames; ++i) {
        for (auto& [raw, handle] : handles) {
            const BoxScrew* b = handle.Get();
            if (!b) continue;
            const float x = b->transform().Position().x;
            Departure& d = out[raw];
            d.maxX = std::max(d.maxX, x);
            if (d.leftAt < 0 && x > restX[raw] + 0.01f) d.leftAt = board.World().frameCount();
        }
        board.Step();
    }
    return out;
}

TEST(BoxClose, AFullBoxClosesLeavesAndTheNextSlidesIn) {
    RecordingScreen screen;
    BoardHarness board(BoardOptions::Of(MakeLevel(
        "two", {Box(C::a, 2), Box(C::b, 2)},
        {Row(1, -1, {S("a1", -2, 0), S("a2", 2, 0)}), Row(0, -3, {S("b1", -2, 0, C::b), S("b2", 2, 0, C::b)})})));
    ASSERT_TRUE(board.Settle());
    BoxScrew* red = board.Boxes()[0];
    BoxScrew* blue = board.Boxes()[1];
    EXPECT_NEAR(blue->transform().Position().x, board.CurrentLevel()->screenEdgePoint, 1e-3f);
    EXPECT_FALSE(blue->IsCentered());
    ASSERT_TRUE(board.TapScrew("a1"));
    ASSERT_TRUE(board.Settle());
    ASSERT_TRUE(board.TapScrew("a2"));
    ASSERT_TRUE(board.RunUntil([&] { return red->isFull; }, 240));
    const auto departures = WatchDepartures(board, {red}, 150);
    EXPECT_NEAR(departures.at(red).maxX, 11.0f, 0.05f);
    ASSERT_TRUE(board.Settle());
    EXPECT_EQ(board.Boxes().size(), 1u);
    EXPECT_EQ(Live(board.Core().currentScrewBox), blue);
    EXPECT_TRUE(blue->IsCentered());
    EXPECT_NEAR(blue->transform().Position().x, 0.0f, 1e-3f);
    EXPECT_EQ(Live(board.Core().nextScrewBox), nullptr);
    // The first box was not the last: no win yet.
    EXPECT_TRUE(screen.wins.empty());

    TapAll(board, {"b1", "b2"});
    EXPECT_EQ(screen.wins.size(), 1u);
    // Once the last box has gone, the play core's box reads as none.
    EXPECT_EQ(Live(board.Core().currentScrewBox), nullptr);
    EXPECT_TRUE(board.Boxes().empty());
}

LevelData ThreeBoxes() {
    return MakeLevel("pair", {Box(C::a, 2), Box(C::b, 2), Box(C::c, 2)},
                     {Row(2, -1, {S("a1", -2, 0), S("a2", 2, 0)}), Row(1, -3, {S("b1", -2, 0, C::b), S("b2", 2, 0, C::b)}),
                      Row(0, -5, {S("c1", -2, 0, C::c), S("c2", 2, 0, C::c)})});
}

TEST(DualBox, ThePairStandsSideBySideAndLeavesTogether) {
    RecordingScreen screen;
    BoardHarness board(BoardOptions::Of(ThreeBoxes()));
    ASSERT_TRUE(board.Settle());
    ASSERT_TRUE(board.Core().IsDualBoxAvailable());
    ASSERT_TRUE(board.Core().DualBoxBooster());
    ASSERT_TRUE(board.Settle());
    BoxScrew* first = board.Boxes()[0];
    BoxScrew* second = board.Boxes()[1];
    EXPECT_NEAR(first->transform().Position().x, 1.5f, 1e-3f);
    EXPECT_NEAR(second->transform().Position().x, -1.5f, 1e-3f);
    EXPECT_TRUE(first->IsCentered() && second->IsCentered() && second->IsSecondBox_DualBox);
    EXPECT_EQ(Live(board.Core().nextScrewBox), second);
    EXPECT_FALSE(board.Core().IsDualBoxAvailable());

    // One full box of a pair waits for the other.
    TapAll(board, {"a1", "a2"});
    EXPECT_TRUE(first->IsFull());
    EXPECT_FALSE(first->isFull);
    EXPECT_NEAR(first->transform().Position().x, 1.5f, 1e-3f);

    ASSERT_TRUE(board.TapScrew("b1"));
    ASSERT_TRUE(board.TapScrew("b2"));
    const auto departures = WatchDepartures(board, {first, second}, 240);
    EXPECT_NEAR(departures.at(second).maxX, 7.0f, 0.05f);
    EXPECT_NEAR(departures.at(first).maxX, 11.0f, 0.05f);
    EXPECT_LE(std::abs(departures.at(first).leftAt - departures.at(second).leftAt), 1);
    ASSERT_TRUE(board.Settle());
    // After the pair: one box again, the last of the queue, with nothing waiting.
    EXPECT_FALSE(board.Core().IsDualBoxes);
    ASSERT_EQ(board.Boxes().size(), 1u);
    EXPECT_EQ(board.Boxes()[0]->boxType, C::c);
    EXPECT_TRUE(board.Boxes()[0]->IsCentered());
    EXPECT_EQ(Live(board.Core().nextScrewBox), nullptr);
    EXPECT_TRUE(screen.wins.empty());
    TapAll(board, {"c1", "c2"});
    EXPECT_EQ(screen.wins.size(), 1u);
}

// The booster waits for the first box's screws to settle; a tap meanwhile may fill that box.
// The pair is made all the same and closes once the second box is full too.
TEST(DualBox, APairWhoseFirstBoxFilledWhileItWaitedStillCloses) {
    RecordingScreen screen;
    BoardHarness board(BoardOptions::Of(MakeLevel(
        "late", {Box(C::a, 3), Box(C::b, 2)},
        {Row(1, -1, {S("a1", -3, 0), S("a2", 0, 0), S("a3", 3, 0)}), Row(0, -3, {S("b1", -2, 0, C::b), S("b2", 2, 0, C::b)})})));
    ASSERT_TRUE(board.Settle());
    TapAll(board, {"a1"});
    ASSERT_TRUE(board.TapScrew("a2"));  // still flying when the booster is used
    ASSERT_TRUE(board.Core().DualBoxBooster());
    ASSERT_TRUE(board.TapScrew("a3"));  // fills the first box while the booster waits
    ASSERT_TRUE(board.Settle());
    ASSERT_EQ(board.Boxes().size(), 2u);
    EXPECT_TRUE(board.Boxes()[0]->IsFull());
    EXPECT_TRUE(board.Boxes()[1]->IsSecondBox_DualBox);
    TapAll(board, {"b1", "b2"});
    EXPECT_TRUE(board.Boxes().empty());
    EXPECT_EQ(screen.wins.size(), 1u);
}

// The current box of a pair has the colour but only normal holes left; the second has a heart hole.
TEST(DualBox, AScrewThatFitsOnlyTheSecondBoxGoesThere) {
    BoardHarness board(BoardOptions::Of(MakeLevel(
        "heart", {Box(C::a, {T::Normal, T::Normal}), Box(C::a, {T::Heart, T::Normal}), Box(C::c, 2)},
        {Row(1, -1, {S("n1", -3, 0), S("n2", -1, 0), S("h", 1, 0, C::a, T::Heart), S("n3", 3, 0)}),
         Row(0, -3, {S("c1", -2, 0, C::c), S("c2", 2, 0, C::c)})})));
    ASSERT_TRUE(board.Settle());
    ASSERT_TRUE(board.Core().DualBoxBooster());
    ASSERT_TRUE(board.Settle());
    Screw* heart = board.ScrewAt("h");
    ASSERT_TRUE(board.TapScrew("h"));
    ASSERT_TRUE(board.Settle());
    EXPECT_EQ(BoxIndexOf(board.Boxes()[1], heart), 0);
    EXPECT_EQ(BoardIndexOf(board, heart), -1);
    EXPECT_EQ(board.FreeBoardHoles(), 5);
}

// The red box of the pair is full and every spare hole taken: a blue screw still has the blue box.
TEST(DualBox, ATapIsTakenWhileTheSecondBoxHasRoom) {
    RecordingScreen screen;
    screen.endsLevel = false;  // a full board with no screw for a box is lost; the tap road is looked at past it
    BoardHarness board(BoardOptions::Of(MakeLevel(
        "room", {Box(C::a, 2), Box(C::b, 2), Box(C::j, 3), Box(C::j, 2)},
        {Row(1, -1, {S("j1", -3, 0, C::j), S("j2", -1.5f, 0, C::j), S("j3", 0, 0, C::j), S("j4", 1.5f, 0, C::j),
                     S("j5", 3, 0, C::j)}),
         Row(0, -3, {S("a1", -3, 0), S("a2", -1, 0), S("b1", 1, 0, C::b), S("b2", 3, 0, C::b)})})));
    ASSERT_TRUE(board.Settle());
    ASSERT_TRUE(board.Core().DualBoxBooster());
    ASSERT_TRUE(board.Settle());
    TapAll(board, {"a1", "a2", "j1", "j2", "j3", "j4", "j5"});
    ASSERT_EQ(board.FreeBoardHoles(), 0);
    ASSERT_TRUE(board.Boxes()[0]->IsFull());
    EXPECT_FALSE(board.Core().IsTapRefused());
    Screw* blue = board.ScrewAt("b1");
    ASSERT_TRUE(board.TapScrew("b1"));
    ASSERT_TRUE(board.Settle());
    EXPECT_EQ(BoxIndexOf(board.Boxes()[1], blue), 0);
    ASSERT_TRUE(board.TapScrew("b2"));
    // Both boxes full (until they leave): now a tap has nowhere to go and is refused before the ray.
    EXPECT_TRUE(board.Core().IsTapRefused());
}

}  // namespace
}  // namespace glasspin::testing
