// The loss by lack of space: with every spare hole taken the level is lost unless a spare-hole
// screw can still go into a box. And the rewarded ad-hole offer on the way there.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/core/captured_log.hpp"
#include "tests/game/screw/board_test_support.hpp"

namespace glasspin::testing {
namespace {

using C = ScrewColor;
using T = ScrewType;

int Lines(const CapturedLog& log, const std::string& text) { return log.Count(engine::LogLevel::Info, text); }

// Three grey screws fill the spare holes up to two; then two red ones, a normal and a heart, in
// the order given, take the last two. The red box has a normal hole free.
struct LastScrewCase {
    const char* name;
    const char* fourth;
    const char* fifth;
    bool lost;
    std::vector<std::string> verdicts;  // the console's "Is Lose: " lines, in order
};

class LastScrewDecidesTest : public ::testing::TestWithParam<LastScrewCase> {};

TEST_P(LastScrewDecidesTest, TheLastRedScrewOnTheBoardDecides) {
    const LastScrewCase& c = GetParam();
    RecordingScreen screen;
    CapturedLog log;
    BoardHarness board(BoardOptions::Of(MakeLevel(
        "last", {Box(C::a, 2)},
        {Row(1, -1, {S("j1", -3, 0, C::j), S("j2", -1.5f, 0, C::j), S("j3", 0, 0, C::j), S("n", 1.5f, 0, C::a),
                     S("h", 3, 0, C::a, T::Heart)})})));
    ASSERT_TRUE(board.Settle());
    for (const char* id : {"j1", "j2", "j3"}) {
        ASSERT_TRUE(board.TapScrew(id));
        ASSERT_TRUE(board.Settle());
    }
    log.lines.clear();
    PlaceOnBoard(board, {c.fourth});
    ASSERT_TRUE(board.Settle());
    PlaceOnBoard(board, {c.fifth});
    ASSERT_TRUE(board.Settle());
    EXPECT_EQ(board.FreeBoardHoles(), 0);
    EXPECT_EQ(!screen.loses.empty(), c.lost);
    std::vector<std::string> verdicts;
    for (const auto& [level, text] : log.lines)
        if (text.rfind("Is Lose: ", 0) == 0) verdicts.push_back(text);
    EXPECT_EQ(verdicts, c.verdicts);
}

INSTANTIATE_TEST_SUITE_P(Cases, LastScrewDecidesTest,
                         ::testing::Values(LastScrewCase{"heart_last", "n", "h", true,
                                                         {"Is Lose: False", "Is Lose: True"}},
                                           LastScrewCase{"normal_last", "h", "n", false,
                                                         {"Is Lose: True", "Is Lose: False"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The current box is full and about to leave; the waiting box takes the blue screw on the board.
TEST(LoseCheck, AFullCurrentBoxHandsTheDecisionToTheNextBox) {
    RecordingScreen screen;
    CapturedLog log;
    BoardHarness board(BoardOptions::Of(MakeLevel(
        "next", {Box(C::a, 2), Box(C::b, 2)},
        {Row(1, -1, {S("j1", -3, 0, C::j), S("j2", -1.5f, 0, C::j), S("j3", 0, 0, C::j), S("j4", 1.5f, 0, C::j)}),
         Row(0, -3, {S("a1", -3, 0), S("a2", -1, 0), S("b1", 1, 0, C::b), S("b2", 3, 0, C::b)})})));
    ASSERT_TRUE(board.Settle());
    for (const char* id : {"j1", "j2", "j3", "j4", "a1"}) {
        ASSERT_TRUE(board.TapScrew(id));
        ASSERT_TRUE(board.Settle());
    }
    ASSERT_TRUE(board.TapScrew("a2"));  // fills the red box
    ASSERT_TRUE(board.TapScrew("b1"));  // takes the last spare hole while the red box is still there
    ASSERT_TRUE(board.RunUntil([&] { return Lines(log, "CHECK LOSE") > 0; }, 240));
    ASSERT_TRUE(board.Settle());
    EXPECT_TRUE(screen.loses.empty());
    // The blue box has come in and pulled the blue screw off the board.
    EXPECT_EQ(board.FreeBoardHoles(), 1);
}

TEST(LoseCheck, WithNoScrewForAnyBoxTheLevelIsLostBySpace) {
    RecordingScreen screen;
    BoardHarness board(BoardOptions::Of(MakeLevel(
        "lost", {Box(C::a, 2)},
        {Row(1, -1, {S("j1", -3, 0, C::j), S("j2", -1.5f, 0, C::j), S("j3", 0, 0, C::j), S("j4", 1.5f, 0, C::j),
                     S("j5", 3, 0, C::j)}),
         Row(0, -3, {S("a1", -1, 0), S("a2", 1, 0)})})));
    ASSERT_TRUE(board.Settle());
    for (const char* id : {"j1", "j2", "j3", "j4", "j5"}) {
        ASSERT_TRUE(board.TapScrew(id));
        ASSERT_TRUE(board.Settle());
    }
    ASSERT_EQ(screen.loses.size(), 1u);
    EXPECT_EQ(screen.loses[0], LoseType::out_of_space);
    EXPECT_TRUE(board.Core().IsEndGame());
}

// A pair of boxes: the lose check must ask both of them.
LevelData PairLevel() {
    return MakeLevel(
        "pair", {Box(C::a, 2), Box(C::b, 2), Box(C::j, 3), Box(C::j, 2)},
        {Row(1, -1, {S("j1", -3, 0, C::j), S("j2", -1.5f, 0, C::j), S("j3", 0, 0, C::j), S("j4", 1.5f, 0, C::j),
                     S("j5", 3, 0, C::j)}),
         Row(0, -3, {S("a1", -3, 0), S("a2", -1, 0), S("b1", 1, 0, C::b), S("b2", 3, 0, C::b)})});
}

void MakePair(BoardHarness& board) {
    ASSERT_TRUE(board.Settle());
    ASSERT_TRUE(board.Core().DualBoxBooster());
    ASSERT_TRUE(board.Settle());
    ASSERT_TRUE(board.Boxes()[1]->IsSecondBox_DualBox);
}

TEST(LoseCheck, UnderTheDoubleToolboxTheSecondBoxCanStillTakeABoardScrew) {
    RecordingScreen screen;
    BoardHarness board(BoardOptions::Of(PairLevel()));
    MakePair(board);
    for (const char* id : {"j1", "j2", "j3", "j4"}) {
        ASSERT_TRUE(board.TapScrew(id));
        ASSERT_TRUE(board.Settle());
    }
    // The blue screw lands on the last spare hole: the red box cannot take it, the blue one can.
    PlaceOnBoard(board, {"b1"});
    ASSERT_TRUE(board.Settle());
    EXPECT_EQ(board.FreeBoardHoles(), 0);
    EXPECT_TRUE(screen.loses.empty());
}

TEST(LoseCheck, APairOfFullBoxesIsWaitedForAndLookedAtAgainEveryHalfSecond) {
    RecordingScreen screen;
    CapturedLog log;
    BoardHarness board(BoardOptions::Of(PairLevel()));
    MakePair(board);
    for (const char* id : {"j1", "j2", "j3", "j4", "a1", "a2", "b1"}) {
        ASSERT_TRUE(board.TapScrew(id));
        ASSERT_TRUE(board.Settle());
    }
    log.lines.clear();
    ASSERT_TRUE(board.TapScrew("b2"));  // fills the pair
    ASSERT_TRUE(board.TapScrew("j5"));  // and the board, while the pair is still there
    const int frame0 = static_cast<int>(board.World().frameCount());
    std::vector<int> checks;
    board.RunUntil([&] {
        const int n = Lines(log, "CHECK LOSE");
        if (n > static_cast<int>(checks.size())) checks.push_back(static_cast<int>(board.World().frameCount()) - frame0);
        return checks.size() >= 2;
    }, 120 * 3);
    ASSERT_TRUE(board.Settle());
    EXPECT_TRUE(screen.loses.empty());
    ASSERT_GE(checks.size(), 2u);
    // Each look again comes half a second after the first one finished its quarter-second wait.
    EXPECT_NEAR(checks[1] - checks[0], 120 * 0.75, 4);
    // The grey box that came in next pulled the grey screws off the board.
    EXPECT_GT(board.FreeBoardHoles(), 0);
}

// The offer of a rewarded hole when one spare hole is left: once per attempt, from its level on.
struct OfferCase {
    const char* name;
    bool enabled;
    int fromLevel;  // 1-based
    int levelIndex;
    int offers;
};

class AdsHoleOfferTest : public ::testing::TestWithParam<OfferCase> {};

TEST_P(AdsHoleOfferTest, IsShownOncePerAttemptWhenOneSpareHoleIsLeft) {
    const OfferCase& c = GetParam();
    RecordingScreen screen;
    BoardOptions options = BoardOptions::Of(MakeLevel(
        "offer", {Box(C::a, 2)},
        {Row(1, -1, {S("j1", -3, 0, C::j), S("j2", -1.5f, 0, C::j), S("j3", 0, 0, C::j), S("j4", 1.5f, 0, C::j),
                     S("j5", 3, 0, C::j)}),
         Row(0, -3, {S("a1", -1, 0), S("a2", 1, 0)})}));
    options.levelIndex = c.levelIndex;
    options.setup = [c](GameData&, GameConfig& config) {
        config.enableAdsBooster = c.enabled;
        config.levelAdsBooster = c.fromLevel;
    };
    BoardHarness board(options);
    ASSERT_TRUE(board.Settle());
    for (const char* id : {"j1", "j2", "j3", "j4"}) {
        ASSERT_TRUE(board.TapScrew(id));
        ASSERT_TRUE(board.Settle());
    }
    ASSERT_EQ(board.FreeBoardHoles(), 1);
    EXPECT_EQ(screen.adsHoleOffers, c.offers);
    // An extra hole, then a landing that leaves one free hole again: no second offer.
    ASSERT_TRUE(board.Core().ExtraHoleBooster());
    ASSERT_TRUE(board.TapScrew("j5"));
    ASSERT_TRUE(board.Settle());
    ASSERT_EQ(board.FreeBoardHoles(), 1);
    EXPECT_EQ(screen.adsHoleOffers, c.offers);
    EXPECT_EQ(board.Core().boosterAdsOffer_Shown, c.offers > 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdsHoleOfferTest,
                         ::testing::Values(OfferCase{"on_at_its_level", true, 5, 4, 1},
                                           OfferCase{"on_past_its_level", true, 5, 9, 1},
                                           OfferCase{"on_before_its_level", true, 5, 3, 0},
                                           OfferCase{"off", false, 1, 9, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace glasspin::testing
