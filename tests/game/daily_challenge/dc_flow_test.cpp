// The play flow's level manager on a small board: the countdown and the revive's time, the
// out-of-moves notice and the random swap that must really happen to take it down, the retries
// of a day, a day won twice, and the leave interstitial's move rule.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/text.hpp"
#include "game/daily_challenge/dc_level_manager.hpp"
#include "game/daily_challenge/dc_screen.hpp"
#include "game/daily_challenge/rainbow_nut.hpp"
#include "tests/game/daily_challenge/daily_test_support.hpp"
#include "tests/harness/daily_board_harness.hpp"

namespace glasspin {
namespace {

using daily_test::Stage;
using harness::DailyBoardHarness;

struct Flow {
    DailyBoardHarness h;
    DCLevelManager* manager = nullptr;
    std::vector<int> announced;

    explicit Flow(const StageInfo& stage) : h(stage) {
        manager = engine::GameObject::Create("DCLevelManager")->AddComponent<DCLevelManager>();
        manager->board = engine::HandleOf(&h.TheBoard());
        h.TheBoard().SetListener(manager);
        manager->OnUpdateCountdown.Add([this](int s) { announced.push_back(s); });
        manager->day = 12;
        manager->levelMonth = 2027 * 12;  // the harness's January
        manager->floatCountdown = 300;
        manager->intCountdown = 300;
        manager->StartStage();
        h.Step();
    }
    GameData& Data() { return DataManager::Ins()->gameData; }
    int Retries() {
        const int* n = Data().retryByDay.Find(12);
        return n ? *n : 0;
    }
};

// A wrong bolt with an empty nut of its id: a move, but no cycle to swap.
StageInfo NoSwap() { return Stage({{{0, 1}, {1, -1}, {0, -1}}}); }
// Two bolts on each other's nuts: a swap puts both in place.
StageInfo OneSwap() { return Stage({{{0, 1}, {1, 0}, {2, 2}}}); }

TEST(DCFlowTest, TheCountdownAnnouncesWholeSecondsAndARevivedTimeLossAddsItsSeconds) {
    Flow f(NoSwap());
    f.h.AdvanceSeconds(1.0);
    ASSERT_FALSE(f.announced.empty());
    EXPECT_EQ(f.announced.back(), 299);
    f.manager->floatCountdown = -0.02f;
    f.manager->LoseStage(CauseOfFailure::Time);
    EXPECT_FALSE(f.manager->Enabled());
    EXPECT_EQ(f.Retries(), 1);
    f.manager->Revive();
    EXPECT_NEAR(f.manager->floatCountdown, 59.98f, 1e-4);
    EXPECT_EQ(f.manager->intCountdown, 59);
    EXPECT_EQ(f.announced.back(), 59);
    EXPECT_TRUE(f.manager->Enabled());
}

TEST(DCFlowTest, AFailedSwapLeavesTheNoticeUpAndASwapThatHappensTakesItDown) {
    for (const bool swaps : {false, true}) {
        SCOPED_TRACE(swaps ? "a swap" : "no swap");
        Flow f(swaps ? OneSwap() : NoSwap());
        auto* button = engine::GameObject::Create("ButtonRandomSwap")->AddComponent<ButtonRandomSwap>();
        f.h.Step();
        f.manager->NoMoreMovesAvailable();
        f.h.Step();
        ASSERT_TRUE(f.manager->IsNoMoreMovesAvailable());
        // What the ad's grant does; the board finds no swap to make when there is none.
        button->OnSwapGranted();
        f.h.Step();
        EXPECT_EQ(f.manager->IsNoMoreMovesAvailable(), !swaps);
        EXPECT_EQ(f.h.TheBoard().MoveCount(), swaps ? 1 : 0);
        f.h.Settle();
        if (!swaps) {
            // The count goes on to the loss it announces.
            f.h.AdvanceSeconds(10.1);
            EXPECT_TRUE(f.manager->IsLost());
            EXPECT_EQ(f.manager->causeOfFailure, CauseOfFailure::Move);
        }
    }
}

TEST(DCFlowTest, ALossByTimeEndsARunningNoticeSoNoSecondLossFollows) {
    Flow f(NoSwap());
    f.manager->NoMoreMovesAvailable();
    f.h.AdvanceSeconds(4);
    f.manager->floatCountdown = 0.01f;
    f.h.Step(3);
    ASSERT_TRUE(f.manager->IsLost());
    EXPECT_FALSE(f.manager->IsNoMoreMovesAvailable());
    f.h.AdvanceSeconds(8);
    EXPECT_EQ(f.Retries(), 1) << "the notice did not run on to a loss by moves";
    EXPECT_EQ(f.manager->causeOfFailure, CauseOfFailure::Time);
    // Out of moves when the time ran out: the revive helps only while a rainbow nut can be
    // unlocked for it, and then gives it along with the time.
    EXPECT_TRUE(f.manager->CanReviveHelp());
    f.manager->Revive();
    EXPECT_FALSE(f.h.TheBoard().RainbowNuts().back()->IsLock());
    f.h.AdvanceSeconds(11);
    EXPECT_FALSE(f.manager->IsLost());
}

TEST(DCFlowTest, RetriesCountEveryLossAndAWonDayIsKeptOnce) {
    Flow f(NoSwap());
    for (int i = 0; i < 2; ++i) {
        f.manager->LoseStage(CauseOfFailure::Move);
        // A second loss while the first is open is not counted.
        f.manager->LoseStage(CauseOfFailure::Time);
        f.manager->Revive();
    }
    EXPECT_EQ(f.Retries(), 2);
    EXPECT_EQ(f.manager->ReviveCount(), 2);
    f.manager->WinStage();
    EXPECT_EQ(f.Data().dcCompletedDays, std::vector<int>{12});
    f.manager->WinLevel();  // the day won again
    EXPECT_EQ(f.Data().dcCompletedDays, std::vector<int>{12});
    EXPECT_EQ(f.manager->floatCountdown, -1.0f);
    // Once won, nothing can lose it any more.
    f.manager->LoseStage(CauseOfFailure::Time);
    EXPECT_EQ(f.Retries(), 2);
}

TEST(DCFlowTest, LeavingFromPauseIsAnInterstitialMomentAfterMoreThanFourMoves) {
    Flow f(NoSwap());
    f.Data().levelIndex = 50;
    f.h.TheBoard().moveCount = 4;
    EXPECT_FALSE(f.manager->IsBackHomeInterstitial());
    f.h.TheBoard().moveCount = 5;
    EXPECT_TRUE(f.manager->IsBackHomeInterstitial());
    f.Data().levelIndex = 0;
    EXPECT_FALSE(f.manager->IsBackHomeInterstitial()) << "below the level gate";
    EXPECT_FALSE(f.manager->IsWinInterstitial());
}

}  // namespace
}  // namespace glasspin
