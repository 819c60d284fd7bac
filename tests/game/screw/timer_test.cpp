/*
 * Drives a level countdown through simulated frames and checks when it runs, pauses, freezes, runs
 * out and starts again. Config durations are set before the timer is built, because building it
 * already runs one frame. Losses reach a counting screen registered for each test, so the length
 * of its list tells how often the time ran out. A popup, a freeze and a decided level each hold
 * the time, and the clock's hand must follow the same rules.
 */
#include "game/screw/timer.hpp"

#include <gtest/gtest.h>

#include "engine/ui/text.hpp"
#include "game/core/clock_animation.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/core/ui_manager.hpp"
#include "tests/game/screw/screen_test_support.hpp"

namespace {

using glasspin::LoseType;
using glasspin::Timer;

class TimerTest : public glasspin::testing::ScreenTest {
protected:
    // The base set-up runs first, then the screen that collects the losses is registered. The
    // plain Settings popup gives the tests something to open that pauses the time.
    void SetUp() override {
        ScreenTest::SetUp();
        glasspin::GameScreen::Register(&screen);
        RegisterPlainPopup(glasspin::PopupId::Settings);
    }
    // Reverse order of SetUp: the screen leaves the registry before the base fixture is torn down.
    void TearDown() override {
        glasspin::GameScreen::Unregister(&screen);
        ScreenTest::TearDown();
    }

    // The label is attached before the first frame, so that frame can already write to it. One
    // frame of level time is spent when the timer is returned.
    Timer* MakeTimer() {
        engine::GameObject* go = engine::GameObject::Create("Timer");
        auto* timer = go->AddComponent<Timer>();
        timer->countdownTmp = engine::HandleOf(engine::UiFactory::CreateText(go, ""));
        Frames(1);
        return timer;
    }

    glasspin::testing::CountingScreen screen;
};

TEST_F(TimerTest, RunsOutOnceAfterTheLevelDurationAtAFixedStep) {
    Cfg().levelDuration = 180;
    EXPECT_EQ(Timer::Label(180), "03:00");
    Timer* timer = MakeTimer();
    EXPECT_FLOAT_EQ(timer->totalLevelDuration, 180.0f);
    // One frame below 180 s truncates to 179 whole seconds, hence 02:59.
    EXPECT_EQ(timer->countdownTmp->text, "02:59") << "one frame has run";
    Seconds(179.5);
    EXPECT_TRUE(screen.loses.empty());
    // Less than half a second is left here, so the label shows 00:00 before the loss is reported.
    EXPECT_EQ(timer->countdownTmp->text, "00:00");
    Seconds(1.0);
    ASSERT_EQ(screen.loses, std::vector<LoseType>{LoseType::out_of_time});
    Seconds(30.0);
    EXPECT_EQ(screen.loses.size(), 1u) << "stopped once it ran out";
    // Played time stops at the level's 180 s, although 30 more seconds have passed.
    EXPECT_EQ(timer->CountPlayedTime(), 180);
}

TEST_F(TimerTest, AReviveAddsItsTimeAndThePlayedTimeCountsFromTheNewTotal) {
    Cfg().levelDuration = 180;
    Timer* timer = MakeTimer();
    Seconds(180.5);
    ASSERT_EQ(screen.loses.size(), 1u);
    timer->Revive();
    // A revive adds 60 s: 180 + 60 = 240 in total, with 60 left to run.
    EXPECT_FLOAT_EQ(timer->totalLevelDuration, 240.0f);
    EXPECT_NEAR(timer->counter, 60.0f, 0.05f);
    Seconds(10.0);
    // About 50 of the 240 s are left, so 190 count as played.
    EXPECT_EQ(timer->CountPlayedTime(), 190);
    EXPECT_EQ(timer->countdownTmp->text, "00:49") << "whole seconds left, truncated";
    Seconds(50.5);
    EXPECT_EQ(screen.loses.size(), 2u) << "the revived time runs out as well";
}

TEST_F(TimerTest, NoTimeIsCountedWhileAPopupIsOpenOrOnceTheLevelHasEnded) {
    Timer* timer = MakeTimer();
    Seconds(5.0);
    const float before = timer->counter;
    glasspin::UIManager::Ins()->OpenPopup(glasspin::PopupId::Settings);
    Seconds(30.0);
    EXPECT_FLOAT_EQ(timer->counter, before);
    glasspin::UIManager::Ins()->GetPopup(glasspin::PopupId::Settings)->Close();
    Seconds(1.0);
    EXPECT_NEAR(timer->counter, before - 1.0f, 0.02f);

    board->endGame = true;
    Seconds(500.0);
    EXPECT_TRUE(screen.loses.empty()) << "no loss over a decided level";
}

TEST_F(TimerTest, AFreezeStopsTheTimeAndEndsOnceEvenWhenItLandsExactlyOnZero) {
    // Quarter-second frames make the ten-second freeze end exactly on 0.
    driver->SetStepSize(0.25);
    Cfg().freezeDuration = 10;
    Timer* timer = MakeTimer();
    const float before = timer->counter;
    int unfrozen = 0;
    timer->FreezeTime([&] { ++unfrozen; });
    EXPECT_TRUE(timer->IsFrozen());
    // 20 frames of 0.25 s take 5 s off the freeze; the next 20 bring it to 0.
    Frames(20);
    EXPECT_FLOAT_EQ(timer->counter, before);
    EXPECT_FLOAT_EQ(timer->freezeCounter, 5.0f);
    Frames(20);
    EXPECT_FALSE(timer->IsFrozen());
    // An ended freeze rests at -1 and not at 0, even when the last frame hits 0 exactly.
    EXPECT_FLOAT_EQ(timer->freezeCounter, -1.0f);
    EXPECT_EQ(unfrozen, 1);
    Frames(8);
    EXPECT_EQ(unfrozen, 1);
    // The 8 frames since the freeze ended are 2 s of level time.
    EXPECT_FLOAT_EQ(timer->counter, before - 2.0f) << "the level time runs again";
}

TEST_F(TimerTest, PopupsPauseTheFreezeToo) {
    Cfg().freezeDuration = 10;
    Timer* timer = MakeTimer();
    timer->FreezeTime({});
    Seconds(4.0);
    glasspin::UIManager::Ins()->OpenPopup(glasspin::PopupId::Settings);
    Seconds(20.0);
    EXPECT_TRUE(timer->IsFrozen());
    // 10 s less the 4 s before the popup; the 20 s under it would otherwise have ended the freeze.
    EXPECT_NEAR(timer->freezeCounter, 6.0f, 0.02f);
}

// The clock's hands turn with the level's time and with nothing else.
TEST_F(TimerTest, TheClockHandsStandStillWhileAPopupIsOpenFrozenOrOnceTheTimeIsUp) {
    Cfg().levelDuration = 30;
    Cfg().freezeDuration = 5;
    engine::GameObject* go = engine::GameObject::Create("Timer");
    auto* timer = go->AddComponent<Timer>();
    timer->countdownTmp = engine::HandleOf(engine::UiFactory::CreateText(go, ""));
    auto* face = engine::GameObject::Create("Clock", go)->AddComponent<glasspin::ClockAnimation>();
    engine::GameObject* hand = engine::GameObject::Create("MinuteHand", face->gameObject());
    face->minuteHand = &hand->transform();
    timer->clock = engine::HandleOf(face);
    const auto angle = [&] { return hand->transform().LocalEulerAngles().z; };
    Frames(1);

    Seconds(3.0);
    const float running = angle();
    EXPECT_NE(running, 0.0f) << "the hand ticks while the time runs";

    glasspin::UIManager::Ins()->OpenPopup(glasspin::PopupId::Settings);
    Seconds(5.0);
    EXPECT_FLOAT_EQ(angle(), running) << "a popup stops the hand with the time";
    glasspin::UIManager::Ins()->GetPopup(glasspin::PopupId::Settings)->Close();
    Seconds(2.0);
    EXPECT_NE(angle(), running);

    timer->FreezeTime({});
    const float frozen = angle();
    Seconds(3.0);
    EXPECT_FLOAT_EQ(angle(), frozen) << "a freeze stops it";
    // About 2 s of freeze and 25 s of level time remain, so 40 s reach the loss with room to
    // spare.
    Seconds(40.0);
    ASSERT_EQ(screen.loses, std::vector<LoseType>{LoseType::out_of_time});
    EXPECT_EQ(timer->countdownTmp->text, "00:00");
    const float over = angle();
    Seconds(5.0);
    EXPECT_FLOAT_EQ(angle(), over) << "after 00:00 the hand stands still";
    timer->Revive();
    Seconds(2.0);
    EXPECT_NE(angle(), over) << "a revive starts it again";
}

}  // namespace
