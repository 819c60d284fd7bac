/*
 * Exercises the coin and ticket counters in a small scene whose time the tests advance by frames
 * or seconds. A change goes through the data manager, which raises a notice for that currency, and
 * the subscribed display then counts from its old number to the new one. The tests read the shown
 * text along the way and at the end. They also cover hidden displays, the icon's pulse, and both
 * orders of destroying the display and the data manager.
 */
#include "game/core/currency_display.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/ui/text.hpp"
#include "game/core/coin_display.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_data.hpp"
#include "game/core/ticket_display.hpp"
#include "tests/game/core/popup_test_support.hpp"

namespace {

using glasspin::CoinDisplay;
using glasspin::CurrencyDisplay;
using glasspin::DataManager;
using glasspin::TicketDisplay;

class CurrencyDisplayTest : public glasspin::testing::PopupSceneTest {
protected:
    void SetUp() override {
        PopupSceneTest::SetUp();
        canvas = engine::UiFactory::CreateCanvas("Home", 0);
    }

    // Looks the instance up on each call, so no reference is kept across a restart or the
    // destruction of the service.
    static DataManager& Data() { return *DataManager::Ins(); }
    static const std::string& Shown(CurrencyDisplay* display) { return display->Amount().amountTmp->text; }
    // std::stoi throws when the text does not start with a number, so a blank counter fails the
    // test.
    static int ShownNumber(CurrencyDisplay* display) { return std::stoi(Shown(display)); }

    engine::Canvas* canvas = nullptr;
};

// What a counter shows frame by frame while it counts.
struct Trace {
    std::vector<int> shown;
    bool Monotonic(bool up) const {
        // Equal neighbours are accepted because the number may stand still for a frame: 100, 100,
        // 101 still counts as rising.
        for (std::size_t i = 1; i < shown.size(); ++i)
            if (up ? shown[i] < shown[i - 1] : shown[i] > shown[i - 1]) return false;
        return true;
    }
};

TEST_F(CurrencyDisplayTest, CoinsCountToEachNewAmountAndTheLastChangeWins) {
    struct Change {
        int delta;
        double after;  // seconds after the previous change
    };
    struct Case {
        const char* label;
        int start;
        std::vector<Change> changes;
        int final;
    };
    const std::vector<Case> cases = {
        {"100 to 150", 100, {{50, 0}}, 150},
        {"150 then 120 during the count", 100, {{50, 0}, {-30, 0.4}}, 120},
        {"a spend", 500, {{-480, 0}}, 20},
        {"two gains one frame apart", 0, {{10, 0}, {5, 1.0 / 120}}, 15},
        {"a refused spend changes nothing", 40, {{-50, 0}}, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Restart();
        // Written straight into the record before the display exists, so the display has to take
        // its first number from there and not from a notice.
        Data().gameData.coinAmount = c.start;
        CoinDisplay* coins = CoinDisplay::Create(canvas->gameObject());
        CurrencyDisplay* display = coins->display.Get();
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(Shown(display), std::to_string(c.start));
        // Follows the record's total, which changes at once while the display is still counting:
        // 100 becomes 150, then 120.
        int aimed = c.start;
        Trace trace;
        for (const Change& change : c.changes) {
            Seconds(change.after);
            const bool taken = Data().ChangeCoinAmount(change.delta);
            // A change is refused when it would take the total below zero, as with 40 - 50, and
            // the aimed total then stays put.
            EXPECT_EQ(taken, aimed + change.delta >= 0);
            if (taken) aimed += change.delta;
        }
        // Sampled through the last count: it moves one way only, within its two ends.
        for (int i = 0; i < 130; ++i) {
            Frames(1);
            trace.shown.push_back(ShownNumber(display));
        }
        EXPECT_EQ(Shown(display), std::to_string(c.final));
        EXPECT_EQ(display->Amount().previousAmount, c.final);
        EXPECT_FALSE(display->Amount().IsCounting());
        // With two changes the last count starts from wherever the first had got to, so the start
        // and final amounts do not tell its direction. A refused change has nothing to count.
        if (c.changes.size() == 1 && c.final != c.start) {
            EXPECT_TRUE(trace.Monotonic(c.final > c.start));
            // It really counts: the numbers between the two ends show over the default second.
            EXPECT_GT(std::set<int>(trace.shown.begin(), trace.shown.end()).size(), 10u);
            // After sixty frames the count must still be short of its end, which rules out one
            // that jumps there early.
            EXPECT_NE(trace.shown[59], c.final);
        }
    }
}

TEST_F(CurrencyDisplayTest, TicketsFollowTheirOwnNotice) {
    // The two amounts differ so that a display reading the wrong currency would show it.
    Data().gameData.ticketAmount = 3;
    Data().gameData.coinAmount = 9;
    TicketDisplay* tickets = TicketDisplay::Create(canvas->gameObject());
    CoinDisplay* coins = CoinDisplay::Create(canvas->gameObject());
    EXPECT_EQ(Shown(tickets->display.Get()), "3");
    ASSERT_TRUE(Data().ChangeTicketAmount(4));
    // Slightly longer than the one-second count, so the text has reached its final number.
    Seconds(1.1);
    EXPECT_EQ(Shown(tickets->display.Get()), "7");
    // The ticket change must not reach the coin display. The coin change below checks the reverse.
    EXPECT_EQ(Shown(coins->display.Get()), "9");
    ASSERT_TRUE(Data().ChangeCoinAmount(1));
    Seconds(1.1);
    EXPECT_EQ(Shown(tickets->display.Get()), "7");
    EXPECT_EQ(Shown(coins->display.Get()), "10");
}

TEST_F(CurrencyDisplayTest, AHiddenCounterStillFollowsAndAnUnmadeOneReadsTheRecordWhenShown) {
    Data().gameData.coinAmount = 50;
    CoinDisplay* shownThenHidden = CoinDisplay::Create(canvas->gameObject());
    // Made hidden: it subscribes when its object first becomes active.
    engine::GameObject* later = engine::GameObject::Create("Later", canvas->gameObject());
    later->SetActive(false);
    CoinDisplay* madeHidden = CoinDisplay::Create(later);

    // This display was already subscribed, so it has to take in the change while its object is
    // inactive: 50 + 25 gives 75.
    shownThenHidden->gameObject()->SetActive(false);
    ASSERT_TRUE(Data().ChangeCoinAmount(25));
    Seconds(1.1);
    shownThenHidden->gameObject()->SetActive(true);
    EXPECT_EQ(Shown(shownThenHidden->display.Get()), "75");
    later->SetActive(true);
    // Read with no time passing after activation, so the number must come from the record and not
    // from a count.
    EXPECT_EQ(Shown(madeHidden->display.Get()), "75");
    // Shows that the late display also subscribed when it became active, since reading the record
    // once would leave it at 75.
    ASSERT_TRUE(Data().ChangeCoinAmount(-5));
    Seconds(1.1);
    EXPECT_EQ(Shown(madeHidden->display.Get()), "70");
}

TEST_F(CurrencyDisplayTest, TheIconPulsesAndComesBackToRest) {
    CurrencyDisplay* display = CurrencyDisplay::Create(canvas->gameObject(), "coin", {330, 96});
    engine::Transform& icon = display->Icon().icon->transform();
    display->Icon().TweenIcon();
    float peak = 0;
    // Sixty frames take the pulse to its peak, and the second pulse is started straight
    // afterwards.
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        peak = std::max(peak, icon.LocalScale().x);
    }
    EXPECT_NEAR(peak, display->Icon().scale, 0.02f);
    // A second pulse mid-way first ends the running one at rest, so pulses never stack.
    display->Icon().TweenIcon();
    Frames(1);
    // One frame after the restart the icon must be near its resting size, not still near the peak
    // of the first pulse.
    EXPECT_LT(icon.LocalScale().x, 1.1f);
    peak = 0;
    for (int i = 0; i < 130; ++i) {
        Frames(1);
        peak = std::max(peak, icon.LocalScale().x);
    }
    // Pulses built on top of each other would go past the configured scale.
    EXPECT_LE(peak, display->Icon().scale + 1e-3f);
    EXPECT_NEAR(icon.LocalScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(icon.LocalScale().y, 1.0f, 1e-4f);
}

TEST_F(CurrencyDisplayTest, TearingDownMakesNoNewDataManager) {
    // A handle turns false once its object is destroyed, which a plain pointer could not report.
    engine::Handle<DataManager> data = engine::HandleOf(DataManager::Ins());
    CoinDisplay::Create(canvas->gameObject());
    TicketDisplay::Create(canvas->gameObject());
    EXPECT_EQ(data->CoinAmountChanged.Count(), 1u);
    EXPECT_EQ(data->TicketAmountChanged.Count(), 1u);
    // The service goes first, as it may when a scene unloads.
    engine::Object::DestroyImmediate(data->gameObject());
    ASSERT_FALSE(data);
    // The displays are destroyed with no service left. Calling Ins() to unsubscribe at this point
    // could create a new manager, which the next checks would find.
    engine::Object::DestroyImmediate(canvas->gameObject());
    Frames(1);
    EXPECT_FALSE(DataManager::HasInstance());
    EXPECT_TRUE(world->FindObjectsOfType<DataManager>(true).empty());

    // The other way round the display lets go of the service's notice.
    canvas = engine::UiFactory::CreateCanvas("Home", 0);
    CoinDisplay* coins = CoinDisplay::Create(canvas->gameObject());
    EXPECT_EQ(DataManager::Ins()->CoinAmountChanged.Count(), 1u);
    engine::Object::Destroy(coins->gameObject());
    // Destroy, unlike DestroyImmediate, takes effect later, so a frame has to pass before the
    // subscribers are counted.
    Frames(1);
    EXPECT_EQ(DataManager::Ins()->CoinAmountChanged.Count(), 0u);
}

}  // namespace
