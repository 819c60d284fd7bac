// Bombs count down once per move while they can be seen, warn at 1, lose the level at 0; pulling
// the bomb screw disarms it, and a revive re-arms only the bombs that went off.
#include <gtest/gtest.h>

#include "tests/game/screw/board_test_support.hpp"

namespace glasspin::testing {
namespace {

using C = ScrewColor;

// Four red screws to move with, and a bomb, under a bare plate when `covered`.
LevelData BombLevel(int count, bool covered) {
    // Screws and box holes agree by colour: four red ones for the first box, and the bomb with d2
    // for the second. The red row can be tapped freely without touching the bomb.
    LevelData level = MakeLevel("bomb", {Box(C::a, 4), Box(C::d, 2)},
                                {Row(1, -1, {S("a1", -3, 0), S("a2", -1, 0), S("a3", 1, 0), S("a4", 3, 0)}),
                                 Row(1, -4, {Bomb("bomb", -2, 0, count, C::d), S("d2", 2, 0, C::d)})});
    // A small plate with no holes, centred on the bomb at (-2, -4) in the nearer layer 0. It hides
    // the bomb but leaves d2 in view.
    if (covered) level.plates.push_back(Plate(0, -2, -4, 1.2f, 1.2f, {}));
    return level;
}

// One row of the countdown table: the starting count, whether the bomb is hidden, the moves made,
// and then the count, animation and loss expected. Moves can't exceed four, the number of red
// screws.
struct BombCase {
    const char* name;
    int count;
    bool covered;
    int moves;
    int left;
    const char* anim;
    bool lost;
};

class BombStepTest : public ::testing::TestWithParam<BombCase> {};

TEST_P(BombStepTest, CountsDownWhileItCanBeSeen) {
    const BombCase& c = GetParam();
    RecordingScreen screen;
    BoardHarness board(BoardOptions::Of(BombLevel(c.count, c.covered)));
    ASSERT_TRUE(board.Settle());
    const char* moves[] = {"a1", "a2", "a3", "a4"};
    for (int i = 0; i < c.moves; ++i) {
        ASSERT_TRUE(board.TapScrew(moves[i]));
        // Settling after each tap makes every tap a finished move before the next one starts.
        ASSERT_TRUE(board.Settle());
    }
    const Screw* bomb = board.ScrewAt("bomb");
    // With a start of 3, one move leaves 2. The covered bomb still stands at 2 after two moves,
    // and no bomb animation has begun on it.
    EXPECT_EQ(bomb->stepCountExplode, c.left);
    EXPECT_EQ(bomb->stepCountText, std::to_string(c.left));
    EXPECT_EQ(bomb->currentAnimName, c.anim);
    // Comparing the whole list also catches a loss reported twice.
    EXPECT_EQ(screen.loses, c.lost ? std::vector<LoseType>{LoseType::bomb} : std::vector<LoseType>{});
}

INSTANTIATE_TEST_SUITE_P(Cases, BombStepTest,
                         ::testing::Values(BombCase{"one_step", 3, false, 1, 2, "bomb_pop", false},
                                           BombCase{"warning_at_one", 2, false, 1, 1, "bomb_warning", false},
                                           BombCase{"goes_off_at_zero", 2, false, 2, 0, "idle", true},
                                           BombCase{"covered_bomb_waits", 2, true, 2, 2, "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Bomb, AWarningBombBeepsUnlessAPopupIsOpen) {
    BoardHarness board(BoardOptions::Of(BombLevel(2, false)));
    ASSERT_TRUE(board.Settle());
    const int before = Plays(SoundId::Bomb_Warning);
    ASSERT_TRUE(board.TapScrew("a1"));
    // One move has taken the count from 2 to 1, and the warning repeats from then on: at least two
    // beeps fall within 1.2 s.
    board.AdvanceSeconds(1.2);
    const int beeps = Plays(SoundId::Bomb_Warning) - before;
    EXPECT_GE(beeps, 2);
    // Only raises the count of open popups; no real popup is built. The same 1.2 s must then pass
    // without a new beep.
    UIManager::Ins()->OnPopupOpened();
    const int atOpen = Plays(SoundId::Bomb_Warning);
    board.AdvanceSeconds(1.2);
    EXPECT_EQ(Plays(SoundId::Bomb_Warning), atOpen);
}

TEST(Bomb, APulledBombIsDisarmed) {
    RecordingScreen screen;
    BoardHarness board(BoardOptions::Of(BombLevel(2, false)));
    ASSERT_TRUE(board.Settle());
    Screw* bomb = board.ScrewAt("bomb");
    ASSERT_TRUE(board.TapScrew("bomb"));  // its own move: it leaves the bomb list before the step
    ASSERT_TRUE(board.Settle());
    // The count stays where it was when the screw was pulled, and the bomb's object is hidden.
    EXPECT_EQ(bomb->stepCountExplode, 2);
    EXPECT_FALSE(bomb->bomb_Obj->ActiveSelf());
    EXPECT_TRUE(board.CurrentLevel()->bomb_list.empty());
    // Three more moves would take a live bomb of 2 past zero, so no loss here shows that it no
    // longer counts.
    for (const char* id : {"a1", "a2", "a3"}) {
        ASSERT_TRUE(board.TapScrew(id));
        ASSERT_TRUE(board.Settle());
    }
    EXPECT_TRUE(screen.loses.empty());
}

TEST(Bomb, ARevivedBombLossReArmsOnlyTheBombsThatWentOff) {
    RecordingScreen screen;
    LevelData level = BombLevel(2, false);
    // A second bomb in plain view: after two moves it has gone from 5 to 3 while the first has
    // reached 0.
    level.plates.push_back(Row(0, -6, {Bomb("slow", 0, 0, 5, C::d)}));
    BoardHarness board(BoardOptions::Of(level));
    ASSERT_TRUE(board.Settle());
    for (const char* id : {"a1", "a2"}) {
        ASSERT_TRUE(board.TapScrew(id));
        ASSERT_TRUE(board.Settle());
    }
    ASSERT_EQ(screen.loses, std::vector<LoseType>{LoseType::bomb});
    Screw* bomb = board.ScrewAt("bomb");
    Screw* slow = board.ScrewAt("slow");
    ASSERT_EQ(bomb->stepCountExplode, 0);
    ASSERT_EQ(slow->stepCountExplode, 3);
    EXPECT_TRUE(board.Core().KeepPlaying(LoseType::bomb, false)) << "the bomb that went off restarts";
    EXPECT_FALSE(board.Core().IsEndGame());
    // The bomb that went off returns to its starting count of 2. The slow one keeps 3 and is not
    // set back to 5.
    EXPECT_EQ(bomb->stepCountExplode, 2);
    EXPECT_EQ(bomb->stepCountText, "2");
    EXPECT_EQ(slow->stepCountExplode, 3);
    // The board had room: no revive holes.
    EXPECT_EQ(board.BoardHoles().size(), 5u);
}

}  // namespace
}  // namespace glasspin::testing
