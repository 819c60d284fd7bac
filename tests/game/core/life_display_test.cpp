/*
 * Checks what the life display shows for each state of the lives: full, regenerating or unlimited.
 * The tests write the record, let LifeManager::Initialize read it, create a display on the canvas
 * and compare a snapshot of its objects and texts with the expected one. Later changes reach the
 * display through the manager's four events, to which it listens only while enabled. The last test
 * covers the order of destruction, where the manager goes before the display.
 */
#include "game/core/life_display.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/text.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_data.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/life_manager.hpp"
#include "tests/game/core/popup_test_support.hpp"

namespace {

using engine::DateTime;
using engine::TimeSpan;
using glasspin::LifeDisplay;
using glasspin::LifeManager;

// Half a second more than the whole seconds: a few frames later the text still reads the same.
TimeSpan Left(int days, int hours, int minutes, int seconds) {
    return TimeSpan(days, hours, minutes, seconds) + TimeSpan::FromSeconds(0.5);
}

class LifeDisplayTest : public glasspin::testing::PopupSceneTest {
protected:
    void SetUp() override {
        PopupSceneTest::SetUp();
        canvas = engine::UiFactory::CreateCanvas("Home", 0);
    }

    static glasspin::GameData& Data() { return glasspin::DataManager::Ins()->gameData; }
    static LifeManager& Lives() { return *LifeManager::Ins(); }
    static DateTime Now() { return glasspin::GameManager::Ins()->Now(); }

    // A snapshot of which of the four objects are active, with both texts, taken in one go so that
    // a case can be written as a single row.
    struct Shown {
        bool max, unlimited, number, countdown;
        std::string numberText, countdownText;
    };
    static Shown Read(const LifeDisplay* display) {
        return {display->maxObject->ActiveSelf(), display->unlimitedObject->ActiveSelf(),
                display->lifeAmountTmp->gameObject()->ActiveSelf(), display->countdownTmp->gameObject()->ActiveSelf(),
                display->lifeAmountTmp->text, display->countdownTmp->text};
    }
    static void Expect(const Shown& got, const Shown& want) {
        EXPECT_EQ(got.max, want.max);
        EXPECT_EQ(got.unlimited, want.unlimited);
        EXPECT_EQ(got.number, want.number);
        EXPECT_EQ(got.countdown, want.countdown);
        // A hidden label may still hold an old text, so a text counts only when its label should
        // be visible. That is why the rows leave the hidden ones empty.
        if (want.number) {
            EXPECT_EQ(got.numberText, want.numberText);
        }
        if (want.countdown) {
            EXPECT_EQ(got.countdownText, want.countdownText);
        }
    }

    engine::Canvas* canvas = nullptr;
};

TEST_F(LifeDisplayTest, ShowsTheStateOfTheLivesWithTheRightCountdown) {
    struct Case {
        const char* label;
        int lives;
        std::optional<TimeSpan> unlimited;  // time left of the unlimited period
        std::optional<TimeSpan> nextLife;   // time to the next life
        LifeDisplayTest::Shown want;
    };
    // Unlimited time uses the short form with unit letters, regeneration the form with colons.
    // When both run, the unlimited time wins and the number of lives is hidden. From a day up the
    // colon form starts at days and drops the seconds, so 2 d 3 h 4 min reads 02:03:04.
    const std::vector<Case> cases = {
        {"full", 5, std::nullopt, std::nullopt, {true, false, true, false, "5", ""}},
        {"unlimited, a day and more", 5, Left(1, 2, 0, 0), std::nullopt, {false, true, false, true, "", "1d 2h 0m"}},
        {"unlimited, hours", 5, Left(0, 3, 5, 9), std::nullopt, {false, true, false, true, "", "3h 5m 9s"}},
        {"unlimited, minutes", 5, Left(0, 0, 42, 7), std::nullopt, {false, true, false, true, "", "42m 7s"}},
        {"unlimited while regenerating shows the unlimited time", 2, Left(0, 3, 5, 9), Left(0, 0, 20, 0),
         {false, true, false, true, "", "3h 5m 9s"}},
        {"regenerating, minutes", 4, std::nullopt, Left(0, 0, 59, 30), {false, false, true, true, "4", "59:30"}},
        {"regenerating, an hour and more", 1, std::nullopt, Left(0, 1, 2, 5),
         {false, false, true, true, "1", "01:02:05"}},
        {"regenerating, days", 0, std::nullopt, Left(2, 3, 4, 0), {false, false, true, true, "0", "02:03:04"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Restart();
        Data().lifeAmount = c.lives;
        // The record holds moments, not durations, so the time left is added to Now(). Both
        // moments must be in place before Initialize, which works out the state from them.
        if (c.unlimited) Data().LifeUnlimitedTime(Now() + *c.unlimited);
        if (c.nextLife) Data().LifeRegenTime(Now() + *c.nextLife);
        Lives().Initialize();
        LifeDisplay* display = LifeDisplay::Create(canvas->gameObject());
        // Right when it is shown, before the manager's first notice of the time left...
        Expect(Read(display), c.want);
        // ... and after a few of them.
        Frames(3);
        Expect(Read(display), c.want);
    }
}

TEST_F(LifeDisplayTest, CountdownTextsPickTheirUnitsByTheTimeLeft) {
    struct Case {
        TimeSpan left;
        std::string colon, shortForm;
    };
    // The rows sit on the edges where the units change. 24 hours and 1 hour both read 01:00:00
    // with colons, once as days, hours and minutes and once as hours, minutes and seconds; only
    // the short form tells them apart. A time that has already passed is shown as zero.
    const std::vector<Case> cases = {
        {TimeSpan(1, 0, 0, 0), "01:00:00", "1d 0h 0m"},
        {TimeSpan(0, 23, 59, 59), "23:59:59", "23h 59m 59s"},
        {TimeSpan(0, 1, 0, 0), "01:00:00", "1h 0m 0s"},
        {TimeSpan(0, 0, 59, 59), "59:59", "59m 59s"},
        {TimeSpan(0, 0, 0, 9), "00:09", "0m 9s"},
        {TimeSpan::Zero(), "00:00", "0m 0s"},
        {TimeSpan(0, 0, 0, -5), "00:00", "0m 0s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colon);
        EXPECT_EQ(LifeDisplay::CountdownText(c.left, false), c.colon);
        EXPECT_EQ(LifeDisplay::CountdownText(c.left, true), c.shortForm);
    }
}

TEST_F(LifeDisplayTest, FollowsTheManagerWhileEnabledAndRedrawsWhenEnabledAgain) {
    Data().lifeAmount = 5;
    Lives().Initialize();
    LifeDisplay* display = LifeDisplay::Create(canvas->gameObject());
    Expect(Read(display), {true, false, true, false, "5", ""});

    Lives().RemoveLives(1);
    Frames(1);
    // The wait is 30 minutes, but one frame of it has gone and the text cuts fractions off, so it
    // reads 29:59 and not 30:00.
    Expect(Read(display), {false, false, true, true, "4", "29:59"});

    Lives().AddUnlimitedTime(TimeSpan(0, 2, 0, 0));
    Frames(1);
    Expect(Read(display), {false, true, false, true, "", "1h 59m 59s"});

    // Hidden: it hears nothing, and comes back drawn afresh.
    display->SetEnabled(false);
    EXPECT_EQ(Lives().LifeAmountChanged.Count(), 0u);
    EXPECT_EQ(Lives().RegeningDurationUpdated.Count(), 0u);
    EXPECT_EQ(Lives().UnlimitedDurationUpdated.Count(), 0u);
    EXPECT_EQ(Lives().UnlimitedStateChanged.Count(), 0u);
    // Moving the start moment moves Now() by 2 h 10 min, past both the 2 h unlimited period and
    // the 30 min wait for the missing life.
    glasspin::GameManager::Ins()->SetStartupTime(glasspin::GameManager::Ins()->startupTime + TimeSpan(0, 2, 10, 0));
    Frames(1);  // the unlimited period ends, and the missing life came back long ago
    EXPECT_FALSE(Lives().IsUnlimited());
    EXPECT_FALSE(Lives().IsRegening());
    // The manager has moved on, but the display still holds what it drew last.
    Expect(Read(display), {false, true, false, true, "", "1h 59m 59s"});
    display->SetEnabled(true);
    EXPECT_EQ(Lives().LifeAmountChanged.Count(), 1u);
    // No frame runs after enabling, so the redraw must happen in the enabling itself and not wait
    // for the next event.
    Expect(Read(display), {true, false, true, false, "5", ""});
}

TEST_F(LifeDisplayTest, TearingDownMakesNoNewLifeManager) {
    engine::Handle<LifeManager> lives = engine::HandleOf(LifeManager::Ins());
    LifeDisplay::Create(canvas->gameObject());
    EXPECT_EQ(lives->LifeAmountChanged.Count(), 1u);
    // The manager goes first on purpose. The display still has handlers to remove when the canvas
    // is destroyed, and asking Ins() for the manager at that point would make a new one.
    engine::Object::DestroyImmediate(lives->gameObject());
    ASSERT_FALSE(lives);
    engine::Object::DestroyImmediate(canvas->gameObject());
    Frames(1);
    EXPECT_FALSE(LifeManager::HasInstance());
    EXPECT_TRUE(world->FindObjectsOfType<LifeManager>(true).empty());
}

}  // namespace
