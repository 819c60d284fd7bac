// The road of one tap: read on the frame of the press, cast at the screw layer; a blocked screw
// flashes (and a tap during the flash does nothing at all), a free one moves.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/screw/screw_view.hpp"
#include "tests/game/screw/board_test_support.hpp"

namespace glasspin::testing {
namespace {

using C = ScrewColor;

// "under" lies beneath a bare plate of the nearest layer; "free" can be taken.
LevelData CoveredLevel() {
    return MakeLevel("cover", {Box(C::a, 3), Box(C::d, 2)},
                     {Row(1, -1, {S("under", -2, 0), S("free", 2, 0), S("free2", 0, 0)}), Plate(0, -2, -1, 1.2f, 1.2f, {}),
                      Row(0, -4, {Bomb("bomb", -2, 0, 9, C::d), S("d2", 2, 0, C::d)})});
}

TEST(TapRoad, ABlockedScrewFlashesAndATapDuringTheFlashDoesNothing) {
    BoardHarness board(BoardOptions::Of(CoveredLevel()));
    ASSERT_TRUE(board.Settle());
    Screw* under = board.ScrewAt("under");
    ASSERT_TRUE(under->IsBlockedByGlass());
    const std::size_t pulses = BoardHarness::Pulses();
    const int blocked = Plays(SoundId::Screw_Blocked);
    ASSERT_TRUE(board.TapScrew("under"));
    EXPECT_TRUE(under->IsFlashing());
    EXPECT_TRUE(OnItsPlate(under));
    EXPECT_EQ(BoardHarness::Pulses(), pulses + 1);
    EXPECT_EQ(Plays(SoundId::Screw_Blocked), blocked + 1);
    EXPECT_EQ(board.ScrewAt("bomb")->stepCountExplode, 9);  // no move, no trap step

    ASSERT_TRUE(board.TapScrew("under"));
    EXPECT_EQ(BoardHarness::Pulses(), pulses + 1);
    EXPECT_EQ(Plays(SoundId::Screw_Blocked), blocked + 1);

    ASSERT_TRUE(board.RunUntil([&] { return !under->IsFlashing(); }, 120));
    ASSERT_TRUE(board.TapScrew("under"));
    EXPECT_EQ(BoardHarness::Pulses(), pulses + 2);
}

// A screw under glass is drawn over the glass, in its own colour (dimmed), and a tap on it
// flashes where the player can see it; a screw in the open is drawn as ever.
TEST(TapRoad, ACoveredScrewIsDrawnOverTheGlassAndItsFlashShows) {
    BoardHarness board(BoardOptions::Of(CoveredLevel()));
    ASSERT_TRUE(board.Settle());
    Screw* under = board.ScrewAt("under");
    Screw* free = board.ScrewAt("free");
    auto* underView = under->GetComponent<ScrewView>();
    auto* freeView = free->GetComponent<ScrewView>();
    ASSERT_TRUE(underView && freeView);
    EXPECT_TRUE(ScrewView::IsCovered(*under));
    EXPECT_FALSE(ScrewView::IsCovered(*free));
    EXPECT_EQ(underView->SortLayer(), ScrewView::kCoveredLayer);
    EXPECT_EQ(freeView->SortLayer(), freeView->sortingLayer);

    ASSERT_TRUE(board.TapScrew("under"));
    float brightest = 0;
    ASSERT_TRUE(board.RunUntil(
        [&] {
            brightest = std::max(brightest, underView->flash);
            return !under->IsFlashing();
        },
        120));
    EXPECT_GT(brightest, 0.5f) << "the flash is drawn on the covered screw";

    // A screw that has left its plate is never drawn as covered.
    ASSERT_TRUE(board.TapScrew("free"));
    ASSERT_TRUE(board.RunUntil([&] { return !free->IsMoving() && !ScrewView::IsCovered(*free); }, 240));
    EXPECT_NE(freeView->SortLayer(), ScrewView::kCoveredLayer) << "a screw in a box is never covered";
}

// A flash cut short by a bomb step must not leave the screw untappable for good.
TEST(TapRoad, AFlashCutShortByABombStepEndsTheFlash) {
    BoardHarness board(BoardOptions::Of(CoveredLevel()));
    ASSERT_TRUE(board.Settle());
    Screw* bomb = board.ScrewAt("bomb");
    engine::GameObject* blocker = BlockWithTrap(bomb);
    ASSERT_TRUE(bomb->IsBlockedByTrap());
    ASSERT_TRUE(board.TapScrew("bomb"));
    ASSERT_TRUE(bomb->IsFlashing());
    ASSERT_TRUE(board.TapScrew("free"));  // the move steps the bomb during its flash
    board.Step(2);
    EXPECT_EQ(bomb->stepCountExplode, 8);
    EXPECT_FALSE(bomb->IsFlashing());
    engine::Object::Destroy(blocker);
    board.Step();
    ASSERT_TRUE(board.TapScrew("bomb"));
    EXPECT_TRUE(bomb->IsPulled());
}

struct IgnoredCase {
    const char* name;
    std::function<void(BoardHarness&)> arrange;
};

class IgnoredTapTest : public ::testing::TestWithParam<IgnoredCase> {};

TEST_P(IgnoredTapTest, TheFreeScrewStaysAndNothingIsFelt) {
    BoardHarness board(BoardOptions::Of(CoveredLevel()));
    ASSERT_TRUE(board.Settle());
    GetParam().arrange(board);
    const std::size_t pulses = BoardHarness::Pulses();
    ASSERT_TRUE(board.TapScrew("free"));
    EXPECT_TRUE(OnItsPlate(board.ScrewAt("free")));
    EXPECT_EQ(BoardHarness::Pulses(), pulses);
    EXPECT_EQ(board.ScrewAt("bomb")->stepCountExplode, 9);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IgnoredTapTest,
    ::testing::Values(IgnoredCase{"input_blocked", [](BoardHarness& b) { b.Core().IsBlockInput = true; }},
                      IgnoredCase{"level_ended", [](BoardHarness& b) { b.Core().isEndGame = true; }},
                      IgnoredCase{"popup_open", [](BoardHarness&) { UIManager::Ins()->OnPopupOpened(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TapRoad, ATapBesideEveryScrewIsNotFelt) {
    BoardHarness board(BoardOptions::Of(CoveredLevel()));
    ASSERT_TRUE(board.Settle());
    const std::size_t pulses = BoardHarness::Pulses();
    board.TapPoint(board.ScreenPointOf({3.8f, -6.5f, 0}));
    board.TapPoint(board.ScreenPointOf({-2, -1, 0}) + engine::Vector2{0, 40});  // on the bare plate, off the screw
    EXPECT_EQ(BoardHarness::Pulses(), pulses);
    EXPECT_EQ(board.ScrewAt("bomb")->stepCountExplode, 9);
}

// Every spare hole and the current box full: taps are refused before the ray is cast.
TEST(TapRoad, AFullBoardWithAFullBoxRefusesTaps) {
    RecordingScreen screen;
    screen.endsLevel = false;
    BoardHarness board(BoardOptions::Of(MakeLevel(
        "refuse", {Box(C::a, 2), Box(C::b, 2)},
        {Row(1, -1, {S("j1", -3, 0, C::j), S("j2", -1.5f, 0, C::j), S("j3", 0, 0, C::j), S("j4", 1.5f, 0, C::j),
                     S("j5", 3, 0, C::j)}),
         Row(0, -3, {S("a1", -3, 0), S("a2", -1, 0), S("j6", 1, 0, C::j)})})));
    ASSERT_TRUE(board.Settle());
    for (const char* id : {"a1", "j1", "j2", "j3", "j4", "j5"}) {
        ASSERT_TRUE(board.TapScrew(id));
        ASSERT_TRUE(board.Settle());
    }
    EXPECT_FALSE(board.Core().IsTapRefused());
    ASSERT_TRUE(board.TapScrew("a2"));
    EXPECT_TRUE(board.Core().IsTapRefused());
    const std::size_t pulses = BoardHarness::Pulses();
    ASSERT_TRUE(board.TapScrew("j6"));
    EXPECT_EQ(BoardHarness::Pulses(), pulses);
}

}  // namespace
}  // namespace glasspin::testing
