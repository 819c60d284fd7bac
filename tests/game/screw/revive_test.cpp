// The revive and the boosters that open board holes: each opening reports whether a hole opened,
// never reads past the authored holes and counts only holes that opened.
#include <gtest/gtest.h>

#include "tests/game/screw/board_test_support.hpp"

namespace glasspin::testing {
namespace {

using C = ScrewColor;

LevelData FullBoardLevel() {
    return MakeLevel("full", {Box(C::a, 2), Box(C::j, 2)},
                     {Row(1, -1, {S("j1", -3, 0, C::j), S("j2", -1.5f, 0, C::j), S("j3", 0, 0, C::j),
                                  S("j4", 1.5f, 0, C::j), S("j5", 3, 0, C::j)}),
                      Row(0, -3, {S("a1", -1, 0), S("a2", 1, 0)})});
}

void FillBoard(BoardHarness& board, int screws) {
    ASSERT_TRUE(board.Settle());
    const char* ids[] = {"j1", "j2", "j3", "j4", "j5"};
    for (int i = 0; i < screws; ++i) {
        ASSERT_TRUE(board.TapScrew(ids[i]));
        ASSERT_TRUE(board.Settle());
    }
}

struct ReviveCase {
    const char* name;
    int revivesLeft;
    bool force;
    LoseType loseType;
    bool boardFull;
    bool revived;
    int revivesAfter;
    int holesOpened;
    int timerRevives;
    bool helped;  // what the revive reports, so the lose flow charges only for one that helps
};

class KeepPlayingTest : public ::testing::TestWithParam<ReviveCase> {};

TEST_P(KeepPlayingTest, RevivesByTheCauseOfTheLoss) {
    const ReviveCase& c = GetParam();
    RecordingScreen screen;
    BoardHarness board(BoardOptions::Of(FullBoardLevel()));
    FillBoard(board, c.boardFull ? 5 : 3);
    CoreManager& core = board.Core();
    // The loss, as its popup would have it.
    core.isEndGame = true;
    core.reviveCountLeft = c.revivesLeft;
    const std::size_t holes = board.BoardHoles().size();
    EXPECT_EQ(core.KeepPlaying(c.loseType, c.force), c.helped);
    EXPECT_EQ(!core.IsEndGame(), c.revived);
    EXPECT_EQ(core.ReviveCountLeft(), c.revivesAfter);
    EXPECT_EQ(board.BoardHoles().size() - holes, static_cast<std::size_t>(c.holesOpened));
    EXPECT_EQ(screen.reviveTimers, c.timerRevives);
    for (std::size_t i = holes; i < board.BoardHoles().size(); ++i)
        EXPECT_TRUE(board.BoardHoles()[i]->gameObject()->ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeepPlayingTest,
    ::testing::Values(ReviveCase{"out_of_space", 2, false, LoseType::out_of_space, true, true, 1, 2, 0, true},
                      ReviveCase{"none_left", 0, false, LoseType::out_of_space, true, false, 0, 0, 0, false},
                      ReviveCase{"none_left_but_forced", 0, true, LoseType::out_of_space, true, true, -1, 2, 0, true},
                      ReviveCase{"out_of_time", 2, false, LoseType::out_of_time, true, true, 1, 0, 1, true},
                      ReviveCase{"bomb_on_a_full_board", 1, false, LoseType::bomb, true, true, 0, 2, 0, true},
                      // No bomb on this board and room left: nothing to restart, nothing to open.
                      ReviveCase{"bomb_with_room", 1, false, LoseType::bomb, false, true, 0, 0, 0, false},
                      // Nothing is held by a trap, so nothing is freed.
                      ReviveCase{"out_of_move", 2, false, LoseType::out_of_move, true, true, 1, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Revive, RevivePairsOpenInOrderAndNeverPastTheAuthoredHoles) {
    RecordingScreen screen;
    BoardHarness board(BoardOptions::Of(MakeLevel(
        "nine", {Box(C::a, 2)},
        {Row(1, -1, {S("j1", -3, 0, C::j), S("j2", -1.5f, 0, C::j), S("j3", 0, 0, C::j), S("j4", 1.5f, 0, C::j),
                     S("j5", 3, 0, C::j)}),
         Row(0, -3, {S("j6", -3, 0, C::j), S("j7", -1, 0, C::j), S("j8", 1, 0, C::j), S("j9", 3, 0, C::j)})})));
    FillBoard(board, 5);
    ASSERT_EQ(screen.loses.size(), 1u);
    CoreManager& core = board.Core();
    BackGround& background = board.Board();
    const std::vector<Hole*> revive = background.list_keep_playing_holes;
    ASSERT_EQ(revive.size(), 4u);

    core.KeepPlaying(LoseType::out_of_space, false);
    core.KeepPlaying(LoseType::out_of_space, false);
    const auto holes = board.BoardHoles();
    ASSERT_EQ(holes.size(), 9u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(holes[5 + i], revive[i]);
    EXPECT_EQ(background.revive_unlock_count, 2);

    for (const char* id : {"j6", "j7", "j8", "j9"}) {
        ASSERT_TRUE(board.TapScrew(id));
        ASSERT_TRUE(board.Settle());
    }
    ASSERT_EQ(screen.loses.size(), 2u);
    // A forced third revive finds no pair left: nothing opens, and the full board is looked at
    // again, so the lose popup comes back instead of the board hanging full and unlosable.
    EXPECT_FALSE(core.KeepPlaying(LoseType::out_of_space, true)) << "no hole opened";
    EXPECT_FALSE(core.IsEndGame());
    EXPECT_EQ(board.BoardHoles().size(), 9u);
    EXPECT_EQ(background.revive_unlock_count, 2);
    ASSERT_TRUE(board.Settle());
    EXPECT_EQ(screen.loses.size(), 3u);
    EXPECT_TRUE(core.IsEndGame());
}

// Extra holes open one by one; the booster counts only those that opened.
TEST(Revive, ExtraHolesOpenOneByOneAndOnlyOpenedOnesCount) {
    RecordingScreen screen;
    BoardHarness board(BoardOptions::Of(FullBoardLevel()));
    ASSERT_TRUE(board.Settle());
    CoreManager& core = board.Core();
    const std::vector<Hole*> extra = board.Board().list_extra_holes;
    ASSERT_EQ(extra.size(), 2u);
    const int setups = screen.setupBoosterCalls;

    EXPECT_TRUE(core.UnlockAdsHole());
    EXPECT_TRUE(core.ExtraHoleBooster());
    EXPECT_FALSE(core.ExtraHoleBooster());
    EXPECT_FALSE(core.UnlockAdsHole());
    EXPECT_FALSE(core.ExtraHoleBooster());
    // The ad hole is not counted; of three booster uses only the one that opened a hole is.
    EXPECT_EQ(board.CurrentLevel()->newHoleOpened_amount, 1);
    const auto holes = board.BoardHoles();
    ASSERT_EQ(holes.size(), 7u);
    EXPECT_EQ(holes[5], extra[0]);
    EXPECT_EQ(holes[6], extra[1]);
    EXPECT_EQ(board.Board().extraHoleOpened_index, 2);
    // Each booster use re-evaluates the buttons, and so does an ad hole that opened: the
    // extra-hole caps count it too. The ad that opened nothing changes nothing.
    EXPECT_EQ(screen.setupBoosterCalls - setups, 4);
}

TEST(Revive, AFourthExtraHoleOnABoardOfThreeIsNone) {
    BoardOptions options = BoardOptions::Of(FullBoardLevel());
    BoardLayoutData layout = DefaultBoardLayout();
    layout.extraHoles = {{-3.6f, 3.5f}, {3.6f, 3.5f}, {0, 2.55f}};
    options.layout = layout;
    BoardHarness board(options);
    ASSERT_TRUE(board.Settle());
    BackGround& background = board.Board();
    for (int i = 0; i < 3; ++i) EXPECT_NE(background.UnlockExtraHole(), nullptr) << i;
    EXPECT_EQ(background.UnlockExtraHole(), nullptr);
    EXPECT_EQ(background.UnlockExtraHole(), nullptr);
}

// A box that fills while the lose popup is up closes only once the player revives.
TEST(Revive, ABoxFilledAfterTheEndClosesOnRevive) {
    RecordingScreen screen;
    BoardHarness board(BoardOptions::Of(FullBoardLevel()));
    ASSERT_TRUE(board.Settle());
    ASSERT_TRUE(board.TapScrew("a1"));
    ASSERT_TRUE(board.Settle());
    board.Core().isEndGame = true;
    board.ScrewAt("a2")->PullUp();
    ASSERT_TRUE(board.Settle());
    BoxScrew* box = board.Boxes()[0];
    EXPECT_TRUE(box->IsFull());
    EXPECT_FALSE(box->isFull);
    board.Core().KeepPlaying(LoseType::out_of_time, false);
    EXPECT_TRUE(box->isFull);
    ASSERT_TRUE(board.Settle());
    EXPECT_EQ(board.Boxes().size(), 1u);
    EXPECT_EQ(board.Boxes()[0]->boxType, C::j);
}

}  // namespace
}  // namespace glasspin::testing
