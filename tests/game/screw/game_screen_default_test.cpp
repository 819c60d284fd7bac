// Without a registered game screen the board still ends: the default screen marks the level ended
// on a win or a loss, remembers the result, and ignores a second one of the same attempt.
#include <gtest/gtest.h>

#include "tests/game/screw/board_test_support.hpp"

namespace glasspin::testing {
namespace {

using C = ScrewColor;
using Kind = GameScreen::Result::Kind;

TEST(DefaultGameScreen, EndsTheLevelRemembersTheResultAndIgnoresASecond) {
    BoardHarness board(BoardOptions::Of(MakeLevel("default", {Box(C::a, 2)}, {Row(0, -1, {S("a1", -1, 0), S("a2", 1, 0)})})));
    ASSERT_TRUE(board.Settle());
    EXPECT_EQ(board.Result().kind, Kind::None);
    GameScreen::Current().Open_PopupLose(LoseType::bomb);
    EXPECT_TRUE(board.Core().IsEndGame());
    EXPECT_EQ(board.Result().kind, Kind::Lose);
    EXPECT_EQ(board.Result().loseType, LoseType::bomb);
    GameScreen::Current().Open_PopupWin(12);
    EXPECT_EQ(board.Result().kind, Kind::Lose);
    // The ended level takes no taps.
    ASSERT_TRUE(board.TapScrew("a1"));
    EXPECT_TRUE(OnItsPlate(board.ScrewAt("a1")));

    board.Core().KeepPlaying(LoseType::out_of_time, false);
    EXPECT_FALSE(board.Core().IsEndGame());
    for (const char* id : {"a1", "a2"}) {
        ASSERT_TRUE(board.TapScrew(id));
        ASSERT_TRUE(board.Settle());
    }
    EXPECT_EQ(board.Result().kind, Kind::Win);
    EXPECT_TRUE(board.Core().IsEndGame());
}

// One screen at a time: the last registered is current, and only it can unregister itself.
TEST(DefaultGameScreen, OnlyTheRegisteredScreenCanUnregister) {
    RecordingScreen first;
    GameScreen* fallback = nullptr;
    {
        RecordingScreen second;
        EXPECT_EQ(&GameScreen::Current(), &second);
        GameScreen::Unregister(&first);
        EXPECT_EQ(&GameScreen::Current(), &second);
    }
    fallback = &GameScreen::Current();
    EXPECT_NE(fallback, &first);
    GameScreen::Register(&first);
    EXPECT_EQ(&GameScreen::Current(), &first);
}

}  // namespace
}  // namespace glasspin::testing
