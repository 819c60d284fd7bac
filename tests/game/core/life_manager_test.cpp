/*
 * Checks how lives are taken, added, regenerated and suspended by unlimited periods, all against a
 * game clock that the tests move by hand. A test typically starts a run, sets up the record and
 * the clock, attaches a recorder to the manager's events, acts, and compares lives, due time and
 * the exact event sequence. Due times are absolute moments in the record, so a jump of the clock
 * or a restart is enough to make lives arrive. After Initialize, such changes are picked up when
 * the driver runs a frame. Unless a case changes them, the maximum is 5 lives and the period 30
 * minutes.
 */
#include "game/core/life_manager.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/datetime.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/headless_driver.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_data.hpp"
#include "game/core/game_manager.hpp"

namespace {

using engine::DateTime;
using engine::TimeSpan;
using glasspin::DataManager;
using glasspin::GameData;
using glasspin::GameManager;
using glasspin::LifeManager;

TimeSpan Minutes(double m) { return TimeSpan::FromMinutes(m); }
TimeSpan Seconds(double s) { return TimeSpan::FromSeconds(s); }

// The four events in the order they were raised, durations in whole seconds.
class LifeEvents {
public:
    // The callbacks hold a pointer to this recorder and the destructor uses the manager, so a
    // recorder must go out of scope before the run it listens to is torn down. Events raised
    // before it is built are not seen, which lets a test keep its own setup out of the list.
    explicit LifeEvents(LifeManager& lives) : lives_(lives) {
        regen_ = lives.RegeningDurationUpdated.Add([this](TimeSpan left) { Add("regen", left); });
        amount_ = lives.LifeAmountChanged.Add([this] { seen.push_back("amount"); });
        unlimited_ = lives.UnlimitedDurationUpdated.Add([this](TimeSpan left) { Add("unlimited", left); });
        state_ = lives.UnlimitedStateChanged.Add([this] { seen.push_back("state"); });
    }
    ~LifeEvents() {
        lives_.RegeningDurationUpdated.Remove(regen_);
        lives_.LifeAmountChanged.Remove(amount_);
        lives_.UnlimitedDurationUpdated.Remove(unlimited_);
        lives_.UnlimitedStateChanged.Remove(state_);
    }
    // A copy would remove the same ids a second time, and the callbacks would still write into the
    // first recorder.
    LifeEvents(const LifeEvents&) = delete;
    LifeEvents& operator=(const LifeEvents&) = delete;

    // Counts by beginning, so "regen" finds "regen 1800" and "regen 1799" alike.
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const std::string& s : seen) n += s.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }

    std::vector<std::string> seen;

private:
    void Add(const char* kind, TimeSpan left) {
        // Rounded to the nearest second, so 900.6 seconds left reads "regen 901". The rounding
        // also hides the fraction of a second by which a single frame moves the clock after a
        // jump.
        seen.push_back(std::string(kind) + " " + std::to_string(std::llround(left.TotalSeconds())));
    }

    LifeManager& lives_;
    glasspin::Event<TimeSpan>::Id regen_ = 0;
    glasspin::Event<>::Id amount_ = 0;
    glasspin::Event<TimeSpan>::Id unlimited_ = 0;
    glasspin::Event<>::Id state_ = 0;
};

class LifeManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The device clock is fixed at 10:00 and installed before the run starts, because the run
        // takes its start time from it.
        clock = std::make_shared<engine::FakeWallClock>(std::chrono::system_clock::time_point());
        clock->SetLocal(DateTime(2025, 3, 14, 10, 0, 0));
        engine::WallClock::Install(clock);
        StartRun();
    }
    void TearDown() override {
        // The driver goes before the engine it was built on. The installed clock is shared beyond
        // the fixture, so it is removed as well, last of all.
        driver.reset();
        engine.reset();
        engine::WallClock::Install(nullptr);
    }

    // A new run of the app: the trusted clock starts again from the device clock.
    void StartRun() {
        driver.reset();
        engine.reset();
        engine = std::make_unique<engine::Engine>();
        driver = std::make_unique<engine::HeadlessDriver>(*engine);
        // Called for its effect, as the result is dropped: the manager is there, with its start
        // time, before a test body asks for Now().
        GameManager::Ins();
    }

    GameData& Data() { return DataManager::Ins()->gameData; }
    LifeManager& Lives() { return *LifeManager::Ins(); }
    DateTime Now() { return GameManager::Ins()->Now(); }
    // Moves the trusted clock, as the real time of a long session would.
    void SetNow(DateTime now) {
        // Now() is the start time plus the real time since start-up, so the part already run is
        // subtracted. Two seconds into a run, asking for 11:05:00 sets a start time of 11:04:58.
        // The clock is not frozen by this; later frames move it on from there.
        GameManager::Ins()->SetStartupTime(now - Seconds(engine->realtimeSinceStartup()));
    }

    std::shared_ptr<engine::FakeWallClock> clock;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::HeadlessDriver> driver;
};

}  // namespace

// A due life arrives at once and one more for each whole period since, up to the maximum. Due at
// 10:00 and back at 11:15 is 75 minutes: one life plus two whole periods makes three, so 1 becomes
// 4. The next is due at 11:30, counted from 10:00 and not from the return, hence 900 seconds.
TEST_F(LifeManagerTest, StartUpCatchesUpEveryLiveThatFellDueOnTheSameRhythm) {
    struct Case {
        const char* label;
        int lives;
        int bonus;
        DateTime due;
        int expectedLives;
        std::optional<DateTime> expectedNext;  // none: full, not regenerating
        std::vector<std::string> events;
    };
    const DateTime now(2025, 3, 14, 11, 15, 0);
    const std::vector<Case> cases = {
        {"due at 10:00, back at 11:15", 1, 0, DateTime(2025, 3, 14, 10, 0, 0), 4, DateTime(2025, 3, 14, 11, 30, 0),
         {"regen 900", "amount"}},
        {"95 minutes away fills up", 2, 0, now - Minutes(95), 5, std::nullopt, {"amount"}},
        {"35 minutes away", 2, 0, now - Minutes(35), 4, now + Minutes(25), {"regen 1500", "amount"}},
        {"due this very moment", 2, 0, now, 3, now + Minutes(30), {"regen 1800", "amount"}},
        {"a fraction of a second does not shift the rhythm", 1, 0, DateTime(2025, 3, 14, 10, 0, 0, 600), 4,
         DateTime(2025, 3, 14, 11, 30, 0, 600), {"regen 901", "amount"}},
        {"a life still to come", 3, 0, now + Minutes(5), 3, now + Minutes(5), {}},
        {"already full", 5, 0, now - Minutes(300), 5, std::nullopt, {}},
        {"pass bonus raises the maximum", 3, 2, now - Minutes(95), 7, std::nullopt, {"amount"}},
        {"pass bonus, still regenerating", 4, 2, now - Minutes(35), 6, now + Minutes(25), {"regen 1500", "amount"}},
        {"lives above the maximum stay", 7, 0, now - Minutes(95), 7, std::nullopt, {}},
        {"a year away", 0, 0, now - TimeSpan::FromDays(365), 5, std::nullopt, {"amount"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        StartRun();
        // The clock is set first and the record is filled before Initialize, which does the
        // catching up from these fields.
        SetNow(now);
        Data().lifeAmount = c.lives;
        Data().bonusLifeFlyPass = c.bonus;
        Data().LifeRegenTime(c.due);
        // Attached before Initialize so that the events of the catching up are recorded. A case
        // that gains nothing must stay silent, even if its timer is running.
        LifeEvents events(Lives());

        Lives().Initialize();

        EXPECT_EQ(Lives().LifeAmount(), c.expectedLives);
        EXPECT_EQ(Lives().GetMaxLife(), 5 + c.bonus);
        EXPECT_EQ(Lives().IsRegening(), c.expectedNext.has_value());
        // When the lives are full no next time is expected, and the due time in the record is not
        // checked.
        if (c.expectedNext) {
            EXPECT_EQ(Data().LifeRegenTime(), *c.expectedNext);
        }
        EXPECT_FALSE(Lives().IsUnlimited());
        EXPECT_EQ(events.seen, c.events);
    }
}

// The trusted time can arrive after start-up and move Now either way, by any amount.
TEST_F(LifeManagerTest, TheClockJumpingForwardAndBackKeepsLivesAndTimersSound) {
    SetNow(DateTime(2025, 3, 14, 10, 0, 0));
    Lives().Initialize();
    Lives().RemoveLives(3);          // 2 of 5, the next life at 10:30
    Lives().AddUnlimitedTime(3600);  // until 11:00
    LifeEvents events(Lives());

    // Forward to 11:05: the lives of 10:30 and 11:00 arrive on their rhythm; the period is over.
    SetNow(DateTime(2025, 3, 14, 11, 5, 0));
    // Moving the clock changes nothing by itself; the frame makes the manager compare its times
    // with Now(). Two lives bring 2 to 4 and the next is due at 11:30, 25 minutes off. The end of
    // the unlimited period comes first in the list, and the regeneration is reported in the same
    // frame.
    driver->RunFrames(1);
    EXPECT_EQ(Lives().LifeAmount(), 4);
    EXPECT_FALSE(Lives().IsUnlimited());
    EXPECT_EQ(Data().LifeRegenTime(), DateTime(2025, 3, 14, 11, 30, 0));
    EXPECT_EQ(events.seen, (std::vector<std::string>{"state", "regen 1500", "amount"}));

    // Back to 08:05: no life is taken back, and the next one is one period away, not 3 h 25.
    events.seen.clear();
    // The stored due time of 11:30 now lies 3 h 25 min ahead. The wait is cut to one full period,
    // so the report is 1800 seconds and then counts down normally.
    SetNow(DateTime(2025, 3, 14, 8, 5, 0));
    driver->RunFrames(1);
    EXPECT_EQ(Lives().LifeAmount(), 4);
    EXPECT_TRUE(Lives().IsRegening());
    EXPECT_EQ(events.seen, (std::vector<std::string>{"regen 1800"}));
    driver->RunSeconds(1.0);
    EXPECT_EQ(events.seen.back(), "regen 1799");

    // An unlimited period runs on the clock too: forward shortens it, back lengthens it by the jump.
    SetNow(DateTime(2025, 3, 14, 8, 5, 0));
    Lives().AddUnlimitedTime(3600);  // until 09:05
    events.seen.clear();
    // Half an hour of the 3600 seconds is skipped, which leaves 1800.
    SetNow(DateTime(2025, 3, 14, 8, 35, 0));
    driver->RunFrames(1);
    EXPECT_EQ(events.seen.front(), "unlimited 1800");
    // From 07:35 to the stored end at 09:05 is 90 minutes, or 5400 seconds. The wait for a life is
    // limited to one period, but an unlimited period is not cut back to its original length.
    SetNow(DateTime(2025, 3, 14, 7, 35, 0));
    driver->RunFrames(1);
    EXPECT_TRUE(Lives().IsUnlimited());
    EXPECT_EQ(events.seen.back(), "unlimited 5400");
}

// The timer starts when a removal leaves fewer lives than the maximum and no timer is running yet.
// A running timer keeps its due time, so losing a second life does not delay the first. A removal
// never goes below zero, and one that changes nothing raises no event.
TEST_F(LifeManagerTest, RemoveLivesStartsTheTimerOnlyFromFullAndNeverDuringAnUnlimitedPeriod) {
    struct Case {
        const char* label;
        std::function<void(LifeManager&, GameData&)> setUp;
        int amount;
        int expectedLives;
        bool expectedRegening;
        std::vector<std::string> events;
    };
    // Some setups write lifeAmount directly, which bypasses the timer: with 2 lives set that way,
    // taking 3 leaves 0 and starts it. Above the maximum, 7 minus 2 is exactly 5, so there is
    // nothing to regenerate.
    const std::vector<Case> cases = {
        {"from full", [](LifeManager&, GameData&) {}, 1, 4, true, {"regen 1800", "amount"}},
        {"more than there are", [](LifeManager&, GameData& d) { d.lifeAmount = 2; }, 3, 0, true,
         {"regen 1800", "amount"}},
        {"at zero", [](LifeManager& l, GameData& d) { l.RemoveLives(5); d.lifeAmount = 0; }, 1, 0, true, {}},
        {"during an unlimited period", [](LifeManager& l, GameData&) { l.AddUnlimitedTime(600); }, 1, 5, false, {}},
        {"nothing to take", [](LifeManager&, GameData&) {}, 0, 5, false, {}},
        {"a negative amount", [](LifeManager&, GameData&) {}, -2, 5, false, {}},
        {"while regenerating the timer runs on", [](LifeManager& l, GameData&) { l.RemoveLives(1); }, 1, 3, true,
         {"amount"}},
        // What the pass does when its bonus lives end: the excess is taken, nothing regenerates.
        {"above the maximum", [](LifeManager&, GameData& d) { d.lifeAmount = 7; }, 2, 5, false, {"amount"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        StartRun();
        Lives().Initialize();
        // Runs before the snapshot and the recorder below, so the events and timer changes of the
        // setup itself do not count as results of the call under test.
        c.setUp(Lives(), Data());
        const DateTime dueBefore = Data().LifeRegenTime();
        const bool wasRegening = Lives().IsRegening();
        LifeEvents events(Lives());

        Lives().RemoveLives(c.amount);

        EXPECT_EQ(Lives().LifeAmount(), c.expectedLives);
        EXPECT_EQ(Lives().IsRegening(), c.expectedRegening);
        EXPECT_EQ(events.seen, c.events);
        // Only a timer started by this call gets a new due time, one period from Now(). In the
        // other cases the field must be untouched.
        const DateTime expectedDue = c.expectedRegening && !wasRegening ? Now() + Minutes(30) : dueBefore;
        EXPECT_EQ(Data().LifeRegenTime(), expectedDue);
    }
}

TEST_F(LifeManagerTest, AddLivesStopsAtTheMaximumAndIgnoresWhatCannotAdd) {
    struct Case {
        const char* label;
        int lives;
        int bonus;
        int amount;
        int expectedLives;
        bool expectedRegening;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"refill to full", 2, 0, 10, 5, false, {"amount"}},
        {"one more", 2, 0, 1, 3, true, {"amount"}},
        {"already full", 5, 0, 1, 5, false, {}},
        {"zero", 2, 0, 0, 2, true, {}},
        {"negative", 2, 0, -3, 2, true, {}},
        {"up to the pass maximum", 5, 2, 10, 7, false, {"amount"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        StartRun();
        // Set before Initialize, which then fills the lives up to the raised maximum of 7. The
        // removal below takes off the difference: for 5 lives with a bonus of 2 it removes 7 - 5 =
        // 2. For a full case it removes 0, so no timer starts.
        Data().bonusLifeFlyPass = c.bonus;
        Lives().Initialize();
        Lives().RemoveLives(5 + c.bonus - c.lives);
        if (c.lives == 5 + c.bonus) {
            ASSERT_FALSE(Lives().IsRegening());
        }
        const DateTime due = Data().LifeRegenTime();
        LifeEvents events(Lives());

        // Reaching the maximum stops the timer, while a partial refill leaves it running: 2 plus
        // 10 stops at 5, 2 plus 1 gives 3 and goes on regenerating.
        Lives().AddLives(c.amount);

        EXPECT_EQ(Lives().LifeAmount(), c.expectedLives);
        EXPECT_EQ(Lives().IsRegening(), c.expectedRegening);
        EXPECT_EQ(Data().LifeRegenTime(), due) << "stopping the timer leaves the due time alone";
        EXPECT_EQ(events.seen, c.events);
    }
}

TEST_F(LifeManagerTest, RegenerationRunsFrameByFrameOnItsRhythmUpToThePassMaximum) {
    // A period of two seconds lets real frames carry the clock through whole regenerations, with
    // no jumps.
    GameManager::Ins()->Config().lifeRegenSeconds = 2;
    Data().bonusLifeFlyPass = 2;
    Lives().Initialize();
    Lives().RemoveLives(3);
    ASSERT_EQ(Lives().LifeAmount(), 4);
    const DateTime firstDue = Data().LifeRegenTime();

    LifeEvents events(Lives());
    // Stops at the frame in which the fifth life arrives, or after 400 frames. The life's own
    // event must therefore be the last one recorded.
    driver->RunUntil([&] { return Lives().LifeAmount() == 5; }, 400);
    ASSERT_EQ(Lives().LifeAmount(), 5);
    EXPECT_GT(events.Count("regen"), 200) << "the time to the next life is reported every frame";
    EXPECT_EQ(events.seen.back(), "amount");
    // Counting from the arrival frame instead would push every later life back by the part of a
    // frame it came late.
    EXPECT_EQ(Data().LifeRegenTime(), firstDue + Seconds(2)) << "the next life counts from the one that arrived";

    // Two lives are still to come, from 5 to the raised maximum of 7; the timer has to stop there
    // by itself.
    driver->RunUntil([&] { return !Lives().IsRegening(); }, 1200);
    EXPECT_EQ(Lives().LifeAmount(), 7);
    events.seen.clear();
    driver->RunFrames(300);
    EXPECT_TRUE(events.seen.empty()) << "nothing is reported once full";
    EXPECT_EQ(Lives().LifeAmount(), 7);
}

TEST_F(LifeManagerTest, UnlimitedPeriodStartsExtendsAndEnds) {
    Lives().Initialize();
    // Leaves 3 lives with the next one due at 10:30, so a timer is already running when the
    // unlimited period begins.
    Lives().RemoveLives(2);
    {
        LifeEvents events(Lives());
        Lives().AddUnlimitedTime(3600);
        EXPECT_TRUE(Lives().IsUnlimited());
        EXPECT_EQ(events.seen, (std::vector<std::string>{"state", "unlimited 3600"}));
        EXPECT_EQ(Data().LifeUnlimitedTime(), Now() + Minutes(60));

        events.seen.clear();
        // Time is added to the end of the running period, not counted from now: 3600 + 3600 gives
        // 7200. The state does not change again, so only the duration is reported. This call
        // passes a TimeSpan, the one before a number of seconds.
        Lives().AddUnlimitedTime(Minutes(60));
        EXPECT_EQ(events.seen, (std::vector<std::string>{"unlimited 7200"}));
        events.seen.clear();
        Lives().AddUnlimitedTime(0);
        Lives().AddUnlimitedTime(-60);
        EXPECT_TRUE(events.seen.empty());
        EXPECT_EQ(Data().LifeUnlimitedTime(), Now() + Minutes(120));
    }

    // During the period lives are not taken, regeneration goes on unreported.
    Lives().RemoveLives(1);
    EXPECT_EQ(Lives().LifeAmount(), 3);
    {
        LifeEvents events(Lives());
        driver->RunFrames(10);
        EXPECT_EQ(events.Count("unlimited"), 10);
        EXPECT_EQ(events.Count("regen"), 0);
        // Puts the clock at 10:30:01, past the due life but well before the end of the period at
        // 12:00. The life arrives and 3 becomes 4, yet its countdown stays unreported.
        SetNow(Data().LifeRegenTime() + Seconds(1));
        driver->RunFrames(1);
        EXPECT_EQ(Lives().LifeAmount(), 4);
        EXPECT_EQ(events.Count("regen"), 0);
    }

    // The period ends on the trusted clock.
    {
        LifeEvents events(Lives());
        // One second past 12:00. The life of 11:00 fell due on the way as well, so this frame both
        // ends the period and fills the lives to 5.
        SetNow(Data().LifeUnlimitedTime() + Seconds(1));
        driver->RunFrames(1);
        EXPECT_FALSE(Lives().IsUnlimited());
        EXPECT_EQ(events.Count("state"), 1);
        // Further frames must not announce the end again.
        driver->RunFrames(3);
        EXPECT_EQ(events.Count("state"), 1);
        EXPECT_EQ(events.Count("unlimited"), 0);
        const int lives = Lives().LifeAmount();
        // Taking one from full starts a new timer, which is what gives the regeneration something
        // to report.
        Lives().RemoveLives(1);
        EXPECT_EQ(Lives().LifeAmount(), lives - 1) << "lives are taken again";
        driver->RunFrames(1);
        EXPECT_GT(events.Count("regen"), 0) << "regeneration is reported again";
    }
}

TEST_F(LifeManagerTest, AnUnlimitedPeriodSavedInTheRecordRunsOnAtStartUp) {
    // Written before Initialize, which has to take the period up from the record without
    // AddUnlimitedTime being called.
    Data().LifeUnlimitedTime(Now() + Minutes(10));
    Lives().Initialize();
    EXPECT_TRUE(Lives().IsUnlimited());
    Lives().RemoveLives(1);
    EXPECT_EQ(Lives().LifeAmount(), 5);

    StartRun();
    // An end that passed one second ago must not start a period.
    Data().LifeUnlimitedTime(Now() - Seconds(1));
    Lives().Initialize();
    EXPECT_FALSE(Lives().IsUnlimited());
}

TEST_F(LifeManagerTest, LivesComeBackAfterTheAppWasClosedOnTheDeviceClockOfTheNextStart) {
    // 10:00: four levels lost in a row.
    Lives().Initialize();
    Lives().RemoveLives(4);
    ASSERT_EQ(Lives().LifeAmount(), 1);
    ASSERT_EQ(Data().LifeRegenTime(), DateTime(2025, 3, 14, 10, 30, 0));
    // The record is kept as text because the restart below throws the manager away with its
    // engine.
    const std::string saved = Data().ToJson();

    // Closed for 1 h 45 min; the next start reads the record back.
    clock->Advance(std::chrono::minutes(105));
    // The device clock is moved before the new run starts, so this run begins at 11:45. The record
    // is then read into the new run before Initialize works out the missed lives: 1 plus 3 is 4,
    // with 15 minutes left until 12:00.
    StartRun();
    std::string error;
    ASSERT_TRUE(Data().FromJson(saved, error)) << error;
    LifeEvents events(Lives());
    Lives().Initialize();

    EXPECT_EQ(Lives().LifeAmount(), 4) << "the lives of 10:30, 11:00 and 11:30";
    EXPECT_TRUE(Lives().IsRegening());
    EXPECT_EQ(Data().LifeRegenTime(), DateTime(2025, 3, 14, 12, 0, 0));
    EXPECT_EQ(events.seen, (std::vector<std::string>{"regen 900", "amount"}));

    // The due time has moved on to 12:00, so a further frame must not grant the same three lives
    // again.
    driver->RunFrames(1);
    EXPECT_EQ(Lives().LifeAmount(), 4);
}

// From 2025 to 2100 is 27393 days, or 2366755200 seconds, against 2147483647 for the largest
// 32-bit int. The result must be full lives and no timer, whatever number was left, and not a
// negative count of elapsed periods.
TEST_F(LifeManagerTest, ARegenerationTimeTooOldForWholeSecondsBringsEveryLifeBack) {
    // 75 years: more whole seconds than 32 bits hold, so the elapsed time cannot be counted.
    const DateTime now(2100, 1, 1, 12, 0, 0);
    for (const int lives : {0, 1, 4}) {
        SCOPED_TRACE(lives);
        StartRun();
        SetNow(now);
        Data().lifeAmount = lives;
        Data().LifeRegenTime(DateTime(2025, 1, 1, 12, 0, 0));
        LifeEvents events(Lives());

        Lives().Initialize();

        EXPECT_EQ(Lives().LifeAmount(), 5);
        EXPECT_FALSE(Lives().IsRegening());
        // With the lives full there is no countdown, so the amount is the only event.
        EXPECT_EQ(events.seen, std::vector<std::string>{"amount"});
    }
}

// A bonus of INT_MAX on top of the 5 base lives would overflow an int, so the sum is held at
// MaxCount. Adding lives still works below that limit: 3 plus 2 is 5, not a jump to the maximum.
TEST_F(LifeManagerTest, TheMaximumStaysAnIntWhateverTheBonusLives) {
    Data().bonusLifeFlyPass = std::numeric_limits<int>::max();
    EXPECT_EQ(Lives().GetMaxLife(), GameData::MaxCount);
    Data().lifeAmount = 3;
    Lives().AddLives(2);
    EXPECT_EQ(Lives().LifeAmount(), 5);
    EXPECT_TRUE(Lives().GetMaxLife() > Lives().LifeAmount());
}
