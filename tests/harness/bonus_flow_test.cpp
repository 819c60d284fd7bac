// The daily bonus, the spin wheel and the card pick in the real game, headless: opened from the
// home page and used by taps, on the trusted clock, and paid exactly once. A kill at any frame of
// their shows is proved by the kill-anywhere harness.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/analytics_service.hpp"
#include "engine/storage/player_prefs.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_data.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/life_manager.hpp"
#include "game/core/popup_id.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/scene_transition.hpp"
#include "game/core/ui_manager.hpp"
#include "game/home/card_pick.hpp"
#include "game/home/daily_bonus.hpp"
#include "game/home/form_home.hpp"
#include "game/home/home_bootstrapper.hpp"
#include "game/home/reward_cinematic.hpp"
#include "game/home/spin_wheel.hpp"
#include "tests/game/core/captured_log.hpp"
#include "tests/harness/claim_records.hpp"
#include "tests/harness/flow_support.hpp"
#include "tests/harness/game_harness.hpp"

using glasspin::DataManager;
using glasspin::GameData;
using glasspin::GameManager;
using glasspin::PopupId;
using glasspin::UIManager;
using glasspin::harness::BonusPlayer;
using glasspin::harness::GameHarness;
using glasspin::harness::StoreRecord;
using namespace glasspin::flow;

namespace {

// Takes a player from a stored record to a paid reward for the daily bonus, the card pick and the
// spin wheel. A flow test stores the record first, boots to an idle home page, taps objects by
// name, checks that the claim is booked at once in bonusRewardsOwed, then ends the reward show and
// checks the coins and the emptied list. The helpers reach through the running game's singletons,
// so they hold just while a game is up. Hour-long waits are made by moving the trusted clock.
// Smaller tests call the reward table check, the prize table, the wheel's angle and the card order
// directly.
const engine::DateTime kStart{2026, 1, 5, 10, 0, 0};
// Must equal the coins that BonusPlayer puts in the record, since the balances below are written
// as kCoins plus what was paid.
constexpr int kCoins = 100;

// Returns a reference to the live record, so a check made after a tap or a frame sees the new
// values without fetching anything again.
GameData& D() { return DataManager::Ins()->gameData; }

// Home counts as idle when its scene is active, the curtain's object is switched off, the
// bootstrapper has finished and nothing blocks input. The tests start tapping right after this, so
// leaving out one of the conditions could send the first tap into a page that is still being built
// or covered. The scene and loader are checked first because the later lines use the loader's
// instance.
bool HomeIdle(GameHarness& game) {
    if (game.World().ActiveScene().Name() != "Home" || !glasspin::SceneLoader::HasInstance()) return false;
    const glasspin::SceneTransition* curtain = glasspin::SceneLoader::Ins()->transition;
    auto* entry = Find<glasspin::HomeBootstrapper>(game);
    return curtain && !curtain->animatedObject->ActiveSelf() && entry && entry->IsDone() &&
           !UIManager::Ins()->IsBlocking();
}

// Boots on the record already stored in dir, so StoreRecord has to come before it. A home page
// that never becomes idle is reported by EXPECT, as ASSERT cannot be used in a function that
// returns a value; the game is still returned and the test goes on. The ads text picks the ad
// mode: the tests here use off, nofill and on.
std::unique_ptr<GameHarness> BootHome(const std::filesystem::path& dir, const std::string& ads = "off",
                                      bool large = false) {
    glasspin::harness::HarnessOptions options{dir, kStart, ads};
    if (large) {
        options.width = 1080;
        options.height = 1920;
    }
    auto game = std::make_unique<GameHarness>(options);
    game->Boot();
    EXPECT_TRUE(game->RunUntil([&] { return HomeIdle(*game); }, 120 * 10));
    return game;
}

// Goes through the home form, so it needs the home page to be up.
glasspin::RewardCinematic* Show() { return glasspin::FormHome::Ins()->RewardCinematic(); }

// Waits for the reward show, claims it by a tap and waits for its end.
bool ClaimShow(GameHarness& game) {
    // The pointer is fetched once and used by both waits, the one for the start and the one for
    // the end.
    glasspin::RewardCinematic* show = Show();
    if (!game.RunUntil([&] { return show->IsShowing(); }, 120 * 10)) {
        ADD_FAILURE() << "no show";
        return false;
    }
    // The show runs for 0.3 s before its claim button is tapped.
    game.RunSeconds(0.3);
    if (!game.TapObject("RewardClaim")) {
        ADD_FAILURE() << "no claim";
        return false;
    }
    // Both conditions are needed: the show must have run to completion and must also have left the
    // screen, or the next tap could still meet it.
    const bool ok = game.RunUntil([&] { return show->IsComplete() && !show->IsShowing(); }, 120 * 10);
    if (!ok) ADD_FAILURE() << "the show did not end";
    // The popup comes back.
    game.RunSeconds(0.6);
    return ok;
}

// Gives null when the popup is of another type, or when there is none, so a test can check one
// pointer before it uses the popup's members.
template <class T>
T* Popup(PopupId id) {
    return dynamic_cast<T*>(UIManager::Ins()->GetPopup(id));
}

// Moves the trusted clock on without touching the device clock.
void Advance(double seconds) {
    GameManager* gm = GameManager::Ins();
    // Shifts the startup time from its present value, so calls add up: 3569 s and then 31 s move
    // the clock on by 3600 s.
    gm->SetStartupTime(gm->startupTime + engine::TimeSpan::FromSeconds(seconds));
}

// Counts the analytics events of one name sent so far. The workers are waited for first, or an
// event still on its way would be missed. The count runs from the start and is not reset, so a
// test that cares about new events takes the number before and compares. A line without a type or
// name falls back to an empty text and is not counted.
int Events(const std::string& name) {
    int n = 0;
    engine::AnalyticsService::Instance().WaitForWorkersForTests();
    for (const std::string& line : engine::AnalyticsService::Instance().SentLines()) {
        const nlohmann::json json = nlohmann::json::parse(line);
        if (json.value("type", "") == "event" && json.value("name", "") == name) ++n;
    }
    return n;
}

// Looks for the part anywhere in the text of each captured line, so the checks do not depend on
// the rest of the message.
bool Logged(const glasspin::testing::CapturedLog& log, const std::string& part) {
    return std::any_of(log.lines.begin(), log.lines.end(),
                       [&](const auto& l) { return l.second.find(part) != std::string::npos; });
}

// GoogleTest builds a new fixture for each test, so each gets its own data folder and no record
// leaks into the next. The folder is a member and the game a local of the test body, so the game
// is destroyed before the folder object.
class BonusFlowTest : public ::testing::Test {
protected:
    test_support::TempFolder data{"glasspin_bonus"};
};

// ---- daily bonus ----

TEST_F(BonusFlowTest, TheFreeSlotClaimsOnceAndWaitsItsHourOnTheTrustedClockUpToTheFifthClaim) {
    StoreRecord(data.path, BonusPlayer(true));
    auto game = BootHome(data.path);
    ASSERT_TRUE(game->World().Find("ButtonDailyBonus"));
    ASSERT_TRUE(Tap(*game, "ButtonDailyBonus"));
    game->RunSeconds(0.5);
    auto* popup = Popup<glasspin::PopupDailyBonus2>(PopupId::DailyBonus2);
    ASSERT_TRUE(popup && popup->IsOpen());
    glasspin::DailyBonus2FreeReward* free = popup->freeReward.Get();
    using State = glasspin::DailyBonus2FreeReward::State;
    EXPECT_EQ(free->CurrentState(), State::Claim);
    EXPECT_EQ(free->amountText->text, "50");

    // The tap takes the slot at once; a second tap in the same moment takes nothing.
    ASSERT_TRUE(Tap(*game, "FreeClaim"));
    EXPECT_EQ(D().db2ClaimFreeCount, 1);
    EXPECT_EQ(free->CurrentState(), State::Cooldown);
    ASSERT_EQ(D().bonusRewardsOwed.size(), 1u);
    // Called directly rather than by a tap, so the refusal is shown to lie in the slot itself and
    // not in a button that no longer takes input.
    free->OnClickClaim();
    EXPECT_EQ(D().db2ClaimFreeCount, 1);
    EXPECT_EQ(D().bonusRewardsOwed.size(), 1u);
    // The claim is only owed at this point: the slot is used and the reward recorded, but the
    // coins arrive with the show.
    EXPECT_EQ(D().coinAmount, kCoins);
    ASSERT_TRUE(ClaimShow(*game));
    EXPECT_EQ(D().coinAmount, kCoins + 50);
    EXPECT_TRUE(D().bonusRewardsOwed.empty());
    // One second after the claim (ClaimShow waits 0.6 s after the show).
    game->RunSeconds(0.4);
    EXPECT_EQ(free->CurrentState(), State::Cooldown);
    EXPECT_EQ(free->cooldownText->text, "59:59");

    // The device clock moved on by hours: nothing changes.
    game->Clock().SetLocal(engine::DateTime(2026, 1, 5, 15, 0, 0));
    game->RunFrames(3);
    EXPECT_EQ(free->CurrentState(), State::Cooldown);
    // The trusted clock moves on: the last minute shows seconds only, then the claim is back.
    Advance(3599.0 - 30.0);
    game->RunFrames(1);
    EXPECT_EQ(free->cooldownText->text, "29");
    Advance(31.0);
    game->RunFrames(1);
    EXPECT_EQ(free->CurrentState(), State::Claim);

    for (int claim = 2; claim <= 5; ++claim) {
        SCOPED_TRACE("claim " + std::to_string(claim));
        // The second claim is already open from the clock steps above; the third to fifth each
        // need a fresh hour, and 3601 s passes it by a second.
        if (claim > 2) {
            Advance(3601.0);
            game->RunFrames(1);
        }
        ASSERT_EQ(free->CurrentState(), State::Claim);
        ASSERT_TRUE(Tap(*game, "FreeClaim"));
        EXPECT_EQ(D().db2ClaimFreeCount, claim);
        ASSERT_TRUE(ClaimShow(*game));
    }
    game->RunSeconds(0.6);
    EXPECT_EQ(free->CurrentState(), State::Claimed);
    // Five claims of 50 on top of 100 make 350.
    EXPECT_EQ(D().coinAmount, kCoins + 5 * 50);
    // Used up for the day, whatever the clock says.
    Advance(7200.0);
    game->RunFrames(2);
    EXPECT_EQ(free->CurrentState(), State::Claimed);
    // The fifth claim ends the day's count, so two more hours and a direct call leave it at 5.
    free->OnClickClaim();
    EXPECT_EQ(D().db2ClaimFreeCount, 5);
    ASSERT_TRUE(Tap(*game, "DailyBonusClose"));
    game->RunSeconds(0.5);
    EXPECT_FALSE(UIManager::Ins()->IsPopupOpen(PopupId::DailyBonus2));
    // The home button's mark goes out once the free slot is used up, although no ad slot was
    // claimed in this test.
    EXPECT_FALSE(game->World().Find("ButtonDailyBonus")->GetComponent<glasspin::ButtonDailyBonus>()->notification->ActiveSelf());
}

// Starts with an ad service that has nothing to show, to prove that a failed request costs the
// player nothing, then switches ads off in the settings so that the same four buttons grant and
// the order can be walked through.
TEST_F(BonusFlowTest, AdSlotsGoStrictlyInOrderAndAFailedOrLateAdChangesNothing) {
    StoreRecord(data.path, BonusPlayer(true));
    auto game = BootHome(data.path, "nofill");
    ASSERT_TRUE(Tap(*game, "ButtonDailyBonus"));
    game->RunSeconds(0.5);
    auto* popup = Popup<glasspin::PopupDailyBonus2>(PopupId::DailyBonus2);
    ASSERT_TRUE(popup && popup->IsOpen());
    ASSERT_EQ(popup->adRewards.size(), 4u);
    auto slot = [&](int k) { return popup->adRewards[static_cast<std::size_t>(k)].Get(); };
    EXPECT_TRUE(slot(0)->freeEnable->ActiveSelf());
    EXPECT_TRUE(slot(0)->indicator->ActiveSelf());
    for (int k = 1; k < 4; ++k) EXPECT_TRUE(slot(k)->freeDisable->ActiveSelf());
    EXPECT_EQ(slot(2)->amountText->text, "15m");

    // No ad to show: the slot stays as it was.
    ASSERT_TRUE(Tap(*game, "AdClaim0"));
    game->RunSeconds(0.5);
    EXPECT_EQ(D().db2ClaimAdIndex, 0);
    EXPECT_EQ(D().coinAmount, kCoins);
    EXPECT_TRUE(slot(0)->freeEnable->ActiveSelf());
    EXPECT_TRUE(D().bonusRewardsOwed.empty());
    // A slot out of turn cannot be claimed, not even by a grant.
    slot(2)->OnRewardGranted();
    EXPECT_EQ(D().db2ClaimAdIndex, 0);
    EXPECT_FALSE(popup->IsClaiming());

    // With ads switched off every request grants at once.
    GameManager::Ins()->gameSettings.IsEnableAds = false;
    // Coins for each slot. The third pays 0 coins because it gives unlimited lives for the 15
    // minutes on its label, so the balance goes 250, 450, 450, 700.
    const int amounts[] = {150, 200, 0, 250};
    int coins = kCoins;
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE("slot " + std::to_string(k));
        ASSERT_TRUE(slot(k)->IsClaimable());
        ASSERT_TRUE(Tap(*game, "AdClaim" + std::to_string(k)));
        EXPECT_EQ(D().db2ClaimAdIndex, k + 1);
        EXPECT_TRUE(slot(k)->claimed->ActiveSelf());
        // A late or second grant for the slot claims nothing more.
        slot(k)->OnRewardGranted();
        EXPECT_EQ(D().db2ClaimAdIndex, k + 1);
        EXPECT_EQ(D().bonusRewardsOwed.size(), 1u);
        ASSERT_TRUE(ClaimShow(*game));
        game->RunSeconds(0.6);
        coins += amounts[k];
        EXPECT_EQ(D().coinAmount, coins);
        EXPECT_TRUE(D().bonusRewardsOwed.empty());
        if (k + 1 < 4) {
            EXPECT_TRUE(slot(k + 1)->freeEnable->ActiveSelf());
        }
    }
    EXPECT_TRUE(glasspin::LifeManager::Ins()->IsUnlimited());
    // 15 minutes are 900 s, less what has run since the third slot was paid, including the fourth
    // slot's show. The window of 800 to 900 s allows for that time without fixing its exact
    // length.
    const double unlimited = (D().LifeUnlimitedTime() - GameManager::Ins()->Now()).TotalSeconds();
    EXPECT_GT(unlimited, 800);
    EXPECT_LE(unlimited, 900);
    EXPECT_EQ(D().db2ClaimAdIndex, 4);
    for (int k = 0; k < 4; ++k) EXPECT_FALSE(slot(k)->IsClaimable());
}

// The only flow test here with ads really served. The reward show appears after the ad has
// granted, so the first wait in ClaimShow also covers the ad's own countdown and closing.
TEST_F(BonusFlowTest, AWatchedAdClaimsItsSlotThroughTheRealAdCourse) {
    StoreRecord(data.path, BonusPlayer(true));
    auto game = BootHome(data.path, "on");
    ASSERT_TRUE(Tap(*game, "ButtonDailyBonus"));
    game->RunSeconds(0.5);
    // The first rewarded ad is loaded by now; the overlay counts down, rewards, then closes.
    ASSERT_TRUE(Tap(*game, "AdClaim0"));
    ASSERT_TRUE(ClaimShow(*game));
    EXPECT_EQ(D().coinAmount, kCoins + 150);
    EXPECT_EQ(D().db2ClaimAdIndex, 1);
    EXPECT_EQ(Events("ads_reward_complete"), 1);
    auto* popup = Popup<glasspin::PopupDailyBonus2>(PopupId::DailyBonus2);
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_TRUE(popup->adRewards[1]->IsClaimable());
}

// The first entry belongs to the free slot and the next four to the ad slots, so at least five are
// needed, and the zero and negative entries tried here are refused. A sixth entry does no harm.
// RefusalOf answers with an empty text when the table is accepted.
TEST(DailyBonusConfigTest, RewardTablesShorterThanTheSlotsAreRefused) {
    glasspin::DailyBonus2Config config;
    EXPECT_EQ(glasspin::PopupDailyBonus2::RefusalOf(config), "");
    const struct {
        std::vector<int> amounts;
        bool refused;
    } cases[] = {{{50, 150, 200, 900, 250}, false}, {{50, 150, 200, 900}, true}, {{}, true},
                 {{50, 150, 200, 900, 250, 7}, false}, {{50, 0, 200, 900, 250}, true}, {{50, 150, -2, 900, 250}, true}};
    for (const auto& c : cases) {
        config.RewardAmounts = c.amounts;
        EXPECT_EQ(!glasspin::PopupDailyBonus2::RefusalOf(config).empty(), c.refused) << c.amounts.size();
    }
}

// Boots by hand instead of through BootHome, because the table has to be shortened after the
// GameManager exists and before the home page is built from it. Once home is idle, it would be too
// late to see the button left out.
TEST_F(BonusFlowTest, AShortRewardTableKeepsTheDailyBonusOffTheHomePage) {
    StoreRecord(data.path, BonusPlayer(true));
    glasspin::harness::HarnessOptions options{data.path, kStart, "off"};
    GameHarness game(options);
    glasspin::testing::CapturedLog log;
    game.Boot();
    ASSERT_TRUE(game.RunUntil([&] { return GameManager::HasInstance(); }, 120));
    GameManager::Ins()->Config().dbConfig.RewardAmounts = {50, 150};
    ASSERT_TRUE(game.RunUntil([&] { return HomeIdle(game); }, 120 * 10));
    EXPECT_EQ(game.World().Find("ButtonDailyBonus"), nullptr);
    EXPECT_TRUE(Logged(log, "Daily bonus refused"));
    // Opened anyway, it closes at once.
    UIManager::Ins()->OpenPopup(PopupId::DailyBonus2);
    game.RunSeconds(0.5);
    EXPECT_FALSE(UIManager::Ins()->IsPopupOpen(PopupId::DailyBonus2));
}

// ---- spin wheel ----

TEST(SpinWheelTest, BothPrizeColumns) {
    const struct {
        int index;
        glasspin::LCRewardType type;
        int ad;
        int second;
    } table[] = {{0, glasspin::LCRewardType::ExtraHole, 1, 6}, {1, glasspin::LCRewardType::Coin, 250, 1000},
                 {2, glasspin::LCRewardType::Magnet, 1, 6},    {3, glasspin::LCRewardType::Coin, 100, 800},
                 {4, glasspin::LCRewardType::DoubleToolbox, 1, 5}, {5, glasspin::LCRewardType::Coin, 50, 600},
                 {6, glasspin::LCRewardType::Hammer, 1, 5},    {7, glasspin::LCRewardType::Coin, 20, 400}};
    for (const auto& row : table) {
        glasspin::SpinPrize ad, second;
        ASSERT_TRUE(glasspin::PopupSpin::PrizeOf(row.index, true, ad));
        ASSERT_TRUE(glasspin::PopupSpin::PrizeOf(row.index, false, second));
        EXPECT_EQ(ad.type, row.type);
        EXPECT_EQ(second.type, row.type);
        EXPECT_EQ(ad.amount, row.ad);
        EXPECT_EQ(second.amount, row.second);
    }
    glasspin::SpinPrize none;
    EXPECT_FALSE(glasspin::PopupSpin::PrizeOf(-1, true, none));
    EXPECT_FALSE(glasspin::PopupSpin::PrizeOf(8, false, none));
}

// The distance from the normalised start must lie between 5 and just under 6 turns. From 45
// degrees to segment 1 it is exactly 1800, ending at 1845; to segment 0 it is 2115, ending at
// 2160. Starts such as -90 and 7000 are first brought to 270 and 160, so the angle does not grow
// from spin to spin.
TEST(SpinWheelTest, EveryTurnGoesAtLeastFiveTurnsForwardFromTheNormalisedAngleOntoItsSegment) {
    using glasspin::FortuneWheel;
    EXPECT_FLOAT_EQ(FortuneWheel::TargetAngle(0, 0, 8, 5), 1800);
    EXPECT_FLOAT_EQ(FortuneWheel::TargetAngle(0, 3, 8, 5), (3.0f / 8 + 5) * 360);
    for (float current : {0.0f, 45.0f, 1845.0f, 3600.0f, 359.0f, -90.0f, 7000.0f}) {
        for (int index = 0; index < 8; ++index) {
            const float end = FortuneWheel::TargetAngle(current, index, 8, 5);
            float from = std::fmod(current, 360.0f);
            if (from < 0) from += 360.0f;
            EXPECT_GE(end - from, 1800.0f - 1e-3f) << current << " " << index;
            EXPECT_LT(end - from, 2160.0f) << current << " " << index;
            EXPECT_NEAR(std::fmod(end, 360.0f), index * 45.0f, 1e-2f) << current << " " << index;
        }
    }
}

TEST_F(BonusFlowTest, WeightsAllZeroMakeEverySegmentReachableAndEachLandsOnItsDraw) {
    StoreRecord(data.path, BonusPlayer(true));
    auto game = BootHome(data.path);
    UIManager::Ins()->OpenPopup(PopupId::Spin);
    game->RunSeconds(1.0);
    auto* popup = Popup<glasspin::PopupSpin>(PopupId::Spin);
    ASSERT_TRUE(popup);
    glasspin::FortuneWheel* wheel = popup->fortuneWheel.Get();
    // With no weight set anywhere the wheel must still choose, and must not stick to one segment.
    // The short duration keeps up to 200 spins affordable, and the loop ends as soon as all eight
    // have been seen.
    wheel->probabilities.assign(8, 0);
    wheel->spinDuration = 0.05f;
    std::set<int> seen;
    for (int i = 0; i < 200 && seen.size() < 8; ++i) {
        wheel->StartSpinning();
        ASSERT_TRUE(game->RunUntil([&] { return wheel->IsComplete(); }, 60));
        ASSERT_GE(wheel->Index(), 0);
        seen.insert(wheel->Index());
        const float z = wheel->wheelTransform->transform().LocalEulerAngles().z;
        // The doubled fmod brings the angle into 0 to 360 even if it is negative: -90 becomes 270.
        // Each segment is 45 degrees wide, so segment 3 must stand at 135.
        EXPECT_NEAR(std::fmod(std::fmod(z, 360.0f) + 360.0f, 360.0f), wheel->Index() * 45.0f, 0.05f);
    }
    EXPECT_EQ(seen.size(), 8u);
}

TEST_F(BonusFlowTest, TheAdSpinThenTheSecondSpinPayTheirColumnsAndTheButtonHidesAfterwards) {
    StoreRecord(data.path, BonusPlayer(true));
    auto game = BootHome(data.path, "nofill");
    ASSERT_TRUE(game->World().Find("ButtonSpin"));
    // Taken before the popup opens, since opening it is what reports the offer; later checks
    // compare against this number.
    const int offersBefore = Events("ads_reward_offer");
    ASSERT_TRUE(Tap(*game, "ButtonSpin"));
    game->RunSeconds(1.0);
    auto* popup = Popup<glasspin::PopupSpin>(PopupId::Spin);
    ASSERT_TRUE(popup && popup->IsOpen());
    EXPECT_EQ(Events("ads_reward_offer"), offersBefore + 1);
    EXPECT_TRUE(popup->adObjs->ActiveSelf());
    EXPECT_FALSE(popup->secondObjs->ActiveSelf());
    EXPECT_EQ(popup->segmentLabels[1]->text, "250");

    // A failed ad leaves the popup as it was.
    ASSERT_TRUE(Tap(*game, "ButtonSpinAd"));
    game->RunSeconds(0.5);
    EXPECT_TRUE(D().isAdSpinAvailable);
    EXPECT_FALSE(popup->IsSpinning());
    EXPECT_TRUE(D().bonusRewardsOwed.empty());

    GameManager::Ins()->gameSettings.IsEnableAds = false;
    glasspin::FortuneWheel* wheel = popup->fortuneWheel.Get();
    // A single weight above zero fixes the draw, so both spins stop on segment 1 and the prizes
    // and angles below can be stated exactly.
    wheel->probabilities = {0, 1, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(Tap(*game, "ButtonSpinAd"));
    // Taken when the spin starts: the flag and the prize owed.
    EXPECT_FALSE(D().isAdSpinAvailable);
    EXPECT_TRUE(D().isIAPSpinAvailable);
    // The prize is booked while the wheel is still turning, so the outcome does not depend on the
    // spin being seen to its end.
    ASSERT_EQ(D().bonusRewardsOwed.size(), 1u);
    EXPECT_EQ(D().bonusRewardsOwed[0].amount, 250);
    EXPECT_TRUE(UIManager::Ins()->IsBlocking());
    game->RunSeconds(1.0);
    Shot(*game, "spin_turning_540");
    ASSERT_TRUE(game->RunUntil([&] { return wheel->IsComplete(); }, 120 * 3));
    // One eighth of a turn plus five full turns is 1845 degrees.
    EXPECT_NEAR(wheel->wheelTransform->transform().LocalEulerAngles().z, (1.0f / 8 + 5) * 360, 0.05f);
    // Segment 1 stands under the pointer: its prize is the highest of the eight.
    const engine::Rect pointer = game->World().Find("Pointer")->GetComponent<engine::RectTransform>()->ScreenRect();
    int top = -1;
    float best = 1e9f;
    // Screen y grows downwards, so the smallest centre belongs to the highest label, and the
    // pointer has to be above even that one.
    for (int i = 0; i < 8; ++i) {
        const float y = game->World().Find("Prize" + std::to_string(i))->GetComponent<engine::RectTransform>()->ScreenRect().Center().y;
        if (y < best) best = y, top = i;
    }
    EXPECT_EQ(top, 1);
    EXPECT_LT(pointer.Center().y, best);
    game->RunFrames(2);
    EXPECT_FALSE(UIManager::Ins()->IsBlocking());
    ASSERT_TRUE(ClaimShow(*game));
    EXPECT_EQ(D().coinAmount, kCoins + 250);
    EXPECT_TRUE(D().bonusRewardsOwed.empty());
    game->RunSeconds(0.6);
    // Still open, in the bonus-spin mode, with no ad offered for it.
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_TRUE(popup->secondObjs->ActiveSelf());
    EXPECT_EQ(popup->segmentLabels[1]->text, "1000");
    EXPECT_EQ(Events("ads_reward_offer"), offersBefore + 1);
    ASSERT_TRUE(Tap(*game, "ButtonSpinAgain"));
    EXPECT_FALSE(D().isIAPSpinAvailable);
    ASSERT_TRUE(game->RunUntil([&] { return wheel->IsComplete(); }, 120 * 3));
    // Five more turns forward from where the first spin stopped.
    EXPECT_NEAR(wheel->wheelTransform->transform().LocalEulerAngles().z, 45.0f + 5 * 360, 0.05f);
    ASSERT_TRUE(ClaimShow(*game));
    EXPECT_EQ(D().coinAmount, kCoins + 250 + 1000);
    game->RunSeconds(0.6);
    EXPECT_FALSE(UIManager::Ins()->IsPopupOpen(PopupId::Spin));
    // Either outcome is accepted: the button is gone from the scene, or it is there but not
    // active.
    EXPECT_FALSE(game->World().Find("ButtonSpin") && game->World().Find("ButtonSpin")->ActiveInHierarchy());
}

// ---- card pick ----

TEST(CardPickTest, TheHiddenOrderHoldsThreeOfTheDayAndAtMostTwoOfEachOtherOverManySeeds) {
    using T = glasspin::DailyBonusType;
    engine::Engine world;
    for (unsigned seed = 1; seed <= 400; ++seed) {
        engine::Random::Shared().Seed(seed);
        for (T today : {T::Coin, T::ExtraHole, T::DualBox, T::Hammer, T::Magnet, T::None}) {
            const std::vector<T> order = glasspin::PopupDailyBonus::TypesToOpen(today);
            const T day = today == T::None ? T::Coin : today;
            ASSERT_EQ(order.size(), 9u) << seed;
            EXPECT_EQ(std::count(order.begin(), order.end(), day), 3) << seed;
            for (T other : {T::Coin, T::ExtraHole, T::DualBox, T::Hammer, T::Magnet})
                if (other != day) {
                    EXPECT_LE(std::count(order.begin(), order.end(), other), 2) << seed;
                }
            for (T t : order) EXPECT_TRUE(t >= T::Coin && t <= T::Magnet);
        }
    }
}

// BonusPlayer(false) leaves the day's card pick open, so the home button leads to the pick here,
// while the tests using true go straight to the daily bonus.
TEST_F(BonusFlowTest, TheDaysFirstOpenOffersTheCardPickWhichCreditsOnceThenTheDailyBonusFollows) {
    GameData record = BonusPlayer(false);
    record.isFirstTimeOpenDB = true;
    StoreRecord(data.path, record);
    auto game = BootHome(data.path);
    ASSERT_TRUE(Tap(*game, "ButtonDailyBonus"));
    game->RunSeconds(0.5);
    auto* pick = Popup<glasspin::PopupDailyBonus>(PopupId::DailyBonus);
    ASSERT_TRUE(pick && pick->IsOpen());
    EXPECT_FALSE(UIManager::Ins()->IsPopupOpen(PopupId::DailyBonus2));
    EXPECT_TRUE(pick->tutorialObject->ActiveSelf());
    EXPECT_EQ(pick->todayType, glasspin::DailyBonusType::Coin);
    // Every card tapped in turn, quickly: the third coin starts the collection and later taps
    // turn nothing.
    int tapped = 0;
    for (int i = 0; i < 9; ++i) {
        ASSERT_TRUE(Tap(*game, "Card" + std::to_string(i)));
        ++tapped;
        if (i == 0) {
            EXPECT_EQ(pick->openedTypes.size(), 1u);
        }
    }
    EXPECT_TRUE(pick->IsCollecting());
    EXPECT_EQ(std::count(pick->openedTypes.begin(), pick->openedTypes.end(), glasspin::DailyBonusType::Coin), 3);
    // The card that made the third match was the last one to turn.
    EXPECT_EQ(pick->openedTypes.back(), glasspin::DailyBonusType::Coin);
    // The third coin may lie under the last card, so up to nine opened cards are allowed for the
    // nine taps.
    EXPECT_LT(pick->openedTypes.size(), static_cast<std::size_t>(tapped) + 1);
    // The day is marked and the reward owed when the collection starts, while the coins follow
    // later, at the credit.
    EXPECT_EQ(D().cardPickDay, D().daysPlayedAmount);
    ASSERT_EQ(D().bonusRewardsOwed.size(), 1u);
    EXPECT_EQ(D().coinAmount, kCoins);
    ASSERT_TRUE(game->RunUntil([&] { return pick->IsCredited(); }, 120 * 8));
    EXPECT_EQ(D().coinAmount, kCoins + 20);
    EXPECT_TRUE(D().bonusRewardsOwed.empty());
    EXPECT_FALSE(D().isFirstTimeOpenDB);
    ASSERT_TRUE(game->RunUntil([&] { return UIManager::Ins()->IsPopupOpen(PopupId::DailyBonus2); }, 120 * 8));
    EXPECT_FALSE(UIManager::Ins()->IsPopupOpen(PopupId::DailyBonus));
    // Taps on the closed cards or a second credit change nothing.
    pick->ClaimReward();
    EXPECT_EQ(D().coinAmount, kCoins + 20);
    game->RunSeconds(0.6);
    ASSERT_TRUE(Tap(*game, "DailyBonusClose"));
    game->RunSeconds(0.6);
    // One pick a day: the next open goes straight to the daily bonus.
    ASSERT_TRUE(Tap(*game, "ButtonDailyBonus"));
    game->RunSeconds(0.5);
    EXPECT_TRUE(UIManager::Ins()->IsPopupOpen(PopupId::DailyBonus2));
    EXPECT_FALSE(UIManager::Ins()->IsPopupOpen(PopupId::DailyBonus));
    EXPECT_EQ(D().coinAmount, kCoins + 20);
}

TEST_F(BonusFlowTest, AMissingPictureOrAnEmptyKindListCannotStopTheCardPick) {
    StoreRecord(data.path, BonusPlayer(false));
    auto game = BootHome(data.path);
    glasspin::testing::CapturedLog log;
    // Cleared before the popup opens, because the day's kind is picked on opening; with nothing to
    // choose from it falls back to Coin.
    GameManager::Ins()->Config().dbTypes.clear();
    UIManager::Ins()->OpenPopup(PopupId::DailyBonus, std::any(glasspin::DailyBonusOpenArgs{}));
    game->RunSeconds(0.5);
    auto* pick = Popup<glasspin::PopupDailyBonus>(PopupId::DailyBonus);
    ASSERT_TRUE(pick && pick->IsOpen());
    EXPECT_EQ(pick->todayType, glasspin::DailyBonusType::Coin);
    // Removes the entry for the very kind that will be matched, so the collection has to run
    // without it. The lookup logs its failure, and the 20 coins are still paid.
    pick->dataContainer.dataByType.Remove(glasspin::DailyBonusType::Coin);
    for (int i = 0; i < 9 && !pick->IsCollecting(); ++i) {
        pick->items[static_cast<std::size_t>(i)]->OnTap();
        game->RunFrames(1);
    }
    EXPECT_TRUE(pick->IsCollecting());
    EXPECT_TRUE(Logged(log, "Get data failed"));
    ASSERT_TRUE(game->RunUntil([&] { return !pick->IsOpen(); }, 120 * 10));
    EXPECT_EQ(D().coinAmount, kCoins + 20);
    EXPECT_TRUE(D().bonusRewardsOwed.empty());
}

// ---- the look ----

TEST_F(BonusFlowTest, ScreenshotsOfEveryBonusPopup) {
    // Setting the variable to any value, even an empty one, selects the 1080 by 1920 size; the
    // suffix keeps the two sets of pictures apart.
    const bool large = std::getenv("GLASSPIN_SHOTS_LARGE") != nullptr;
    const std::string suffix = large ? "_1080" : "_540";
    StoreRecord(data.path, BonusPlayer(false));
    auto game = BootHome(data.path, "off", large);
    Shot(*game, "bonus_home" + suffix);
    ASSERT_TRUE(Tap(*game, "ButtonDailyBonus"));
    game->RunSeconds(0.6);
    Shot(*game, "card_pick" + suffix);
    // Two cards can never make a match of three, so this picture shows turned cards before the
    // collection starts.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(Tap(*game, "Card" + std::to_string(i)));
    }
    game->RunSeconds(0.5);
    Shot(*game, "card_pick_open" + suffix);
    auto* pick = Popup<glasspin::PopupDailyBonus>(PopupId::DailyBonus);
    // How many more cards are needed depends on the hidden order, so tapping stops at the match.
    for (int i = 2; i < 9 && !pick->IsCollecting(); ++i) {
        ASSERT_TRUE(Tap(*game, "Card" + std::to_string(i)));
    }
    game->RunSeconds(2.6);
    Shot(*game, "card_pick_collect" + suffix);
    ASSERT_TRUE(game->RunUntil([&] { return UIManager::Ins()->IsPopupOpen(PopupId::DailyBonus2); }, 120 * 8));
    game->RunSeconds(0.6);
    Shot(*game, "daily_bonus" + suffix);
    ASSERT_TRUE(Tap(*game, "FreeClaim"));
    game->RunSeconds(0.9);
    Shot(*game, "daily_bonus_show" + suffix);
    ASSERT_TRUE(ClaimShow(*game));
    ASSERT_TRUE(Tap(*game, "AdClaim0"));
    ASSERT_TRUE(ClaimShow(*game));
    game->RunSeconds(0.8);
    Shot(*game, "daily_bonus_claimed" + suffix);
    ASSERT_TRUE(Tap(*game, "DailyBonusClose"));
    game->RunSeconds(0.6);
    ASSERT_TRUE(Tap(*game, "ButtonSpin"));
    game->RunSeconds(1.0);
    Shot(*game, "spin" + suffix);
    ASSERT_TRUE(Tap(*game, "ButtonSpinAd"));
    game->RunSeconds(1.0);
    Shot(*game, "spin_turning" + suffix);
    // The wait for the show inside ClaimShow also covers the rest of the spin.
    ASSERT_TRUE(ClaimShow(*game));
    game->RunSeconds(0.8);
    Shot(*game, "spin_bonus" + suffix);
    EXPECT_TRUE(Popup<glasspin::PopupSpin>(PopupId::Spin)->IsOpen());
}

}  // namespace
