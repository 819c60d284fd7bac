/*
 * Drives two reward shows, one that lays rewards on a circle and one that fans them out of a gift
 * box, through a simulated engine clock, and checks what the player's record and the analytics log
 * hold afterwards. A run sets up a show under a placement name, adds rewards, arranges or starts
 * it, claims by tap or timer, and then waits until the show is both complete and hidden. That last
 * wait matters wherever a test reuses a show, because a setup made over a running show is queued.
 * Amounts are compared with readings taken beforehand, and events are told apart by placement.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/particle_emitter.hpp"
#include "engine/anim/skeleton_animation.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/life_manager.hpp"
#include "game/home/gift_box_reward_cinematic.hpp"
#include "game/home/reward_cinematic.hpp"
#include "tests/game/core/captured_log.hpp"
#include "tests/game/core/records_test_support.hpp"

namespace glasspin::testing {
namespace {

// Both shows are rebuilt for each test and share the same fly-to targets, a purse at the top left
// and hearts at the top right. The third target is left empty.
class RewardShowTest : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        world->RegisterScene("Show", [] {});
        world->LoadScene("Show");
        MakeAnalyticsReady();
        Data().LoadData();
        LifeManager::Ins()->Initialize();
        engine::GameObject* screen = engine::UiFactory::CreateCanvas("Screen")->gameObject();
        coinTarget = engine::UiFactory::CreateRect(screen, "Purse", {300, 90});
        coinTarget->Place(engine::Anchor::TopLeft, {200, -80}, {300, 90});
        lifeTarget = engine::UiFactory::CreateRect(screen, "Hearts", {300, 90});
        lifeTarget->Place(engine::Anchor::TopRight, {-200, -80}, {300, 90});
        RewardTargets targets{engine::HandleOf(coinTarget), engine::HandleOf(lifeTarget), {}};
        show = RewardCinematic::Build(nullptr, targets);
        gift = GiftBoxRewardCinematic::Build(nullptr, targets);
        // One frame passes before a test touches the shows, so that objects made in this setup
        // have been through an engine update.
        driver->RunFrames(1);
    }

    // Reads the credited state straight from the managers, so a test sees the real credit and not
    // the number shown on a slot.
    int Amount(RewardKind kind) const {
        const GameData& d = DataManager::Ins()->gameData;
        switch (kind) {
            case RewardKind::Coin: return d.coinAmount;
            case RewardKind::ExtraHole: return d.extraHoleAmount;
            case RewardKind::Hammer: return d.breakGlassAmount;
            case RewardKind::DoubleToolbox: return d.dualBoxAmount;
            case RewardKind::Magnet: return d.magnetAmount;
            // Infinite life has no count here, only 0 or 1. Its 1800 seconds can't be checked as
            // before + amount, so callers test for a change or ask the life manager.
            case RewardKind::InfiniteLife: return LifeManager::Ins()->IsUnlimited() ? 1 : 0;
        }
        return 0;
    }

    // The events of one name sent since the test began.
    static int Events(const std::string& name, const std::string& source) {
        int n = 0;
        // A missing source reads as an empty string, so events without one never match a named
        // placement.
        for (const auto& e : Sent("event"))
            if (e["name"] == name && e["params"].value("source", "") == source) ++n;
        return n;
    }

    engine::RectTransform* coinTarget = nullptr;
    engine::RectTransform* lifeTarget = nullptr;
    RewardCinematic* show = nullptr;
    GiftBoxRewardCinematic* gift = nullptr;
};

// Maps a kind to its own add method, which lets table-driven tests name rewards as data.
void AddTo(RewardCinematic& s, RewardKind kind, int amount) {
    switch (kind) {
        case RewardKind::Coin: s.AddCoin(amount); break;
        case RewardKind::InfiniteLife: s.AddInfiniteLife(amount); break;
        case RewardKind::ExtraHole: s.AddExtraHole(amount); break;
        case RewardKind::Hammer: s.AddHammer(amount); break;
        case RewardKind::DoubleToolbox: s.AddDoubleToolbox(amount); break;
        case RewardKind::Magnet: s.AddMagnet(amount); break;
    }
}

// All six kinds run through the same show in turn, so each round must also leave it fit for the
// next. Infinite life may appear only once in the table: with it already running, the reading
// before would be 1 and no change could be seen.
TEST_F(RewardShowTest, EachRewardIsCreditedOnceAtItsMomentWithItsPlacement) {
    struct Case {
        RewardKind kind;
        int amount;
        const char* event;  // "" for none
    };
    const Case cases[] = {{RewardKind::Coin, 120, "coins_earn"},       {RewardKind::InfiniteLife, 1800, ""},
                          {RewardKind::ExtraHole, 2, "booster_earn"},  {RewardKind::Hammer, 1, "booster_earn"},
                          {RewardKind::DoubleToolbox, 3, "booster_earn"}, {RewardKind::Magnet, 1, "booster_earn"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.kind)));
        const int before = Amount(c.kind);
        // Four kinds share the event name booster_earn, so each round needs its own placement for
        // the count of exactly one to mean anything.
        const std::string placement = "test_" + std::string(ToString(c.kind));
        show->SetupCinematic(placement, false);
        AddTo(*show, c.kind, c.amount);
        show->ArrangeCircle();
        EXPECT_FALSE(show->IsComplete());
        // Without auto claim, time alone must credit nothing; the amount is read again just before
        // the tap.
        driver->RunSeconds(0.6);
        EXPECT_EQ(Amount(c.kind), before);
        show->OnClick();
        if (c.kind == RewardKind::Coin) {
            // Coins have no fixed moment of credit, so the test waits for the first change instead
            // of a set time.
            ASSERT_TRUE(driver->RunUntil([&] { return Amount(c.kind) != before; }, 240));
            // Credited on the first arrival, while the rest are still in the air.
            EXPECT_FALSE(show->IsComplete());
            EXPECT_GT(show->coinParticle->AliveCount(), 0);
        } else {
            // The two runs bracket the credit: nothing at 0.95 s after the tap, credited by 1.05
            // s.
            driver->RunSeconds(0.95);
            EXPECT_EQ(Amount(c.kind), before);
            driver->RunSeconds(0.1);
            EXPECT_NE(Amount(c.kind), before);
        }
        // Complete and hidden are separate states. Going on at completion alone could leave the
        // next round's setup waiting behind this one.
        ASSERT_TRUE(driver->RunUntil([&] { return show->IsComplete() && !show->IsShowing(); }, 600));
        if (c.kind == RewardKind::InfiniteLife) EXPECT_TRUE(LifeManager::Ins()->IsUnlimited());
        else EXPECT_EQ(Amount(c.kind), before + c.amount);
        if (*c.event) {
            EXPECT_EQ(Events(c.event, placement), 1);
        }
        // The slot must be switched off again, or a later show with other rewards would still
        // display it.
        EXPECT_FALSE(show->Slot(c.kind).slot->gameObject()->ActiveSelf());
    }
}

TEST_F(RewardShowTest, AutoClaimComesAfterOneSecondOfRealTimeEvenWithTimeStopped) {
    // Scaled time stands still from here, so a claim timer counting scaled seconds would never
    // fire. The claim has to fall between 0.9 and 1.1 s of real time.
    world->SetTimeScale(0);
    show->SetupCinematic("auto", true).AddCoin(10).ArrangeCircle();
    // With auto claim on, the prompt to tap stays hidden.
    EXPECT_FALSE(show->tapToClaimText->gameObject()->ActiveSelf());
    driver->RunSeconds(0.9);
    EXPECT_FALSE(show->isTriggered);
    driver->RunSeconds(0.2);
    EXPECT_TRUE(show->isTriggered);
    world->SetTimeScale(1);
}

TEST_F(RewardShowTest, LayoutsForOneTwoAndThreeRewards) {
    const float minR = show->minRadius, maxR = show->maxRadius;
    const engine::Vector2 c = show->center;
    // The radius grows from minimum to maximum with the number of rewards, by (n - 1) / (6 - 1) of
    // the range: 1/5 for two rewards and 2/5 for three.
    const float r2 = minR + 1.0f / 5.0f * (maxR - minR);
    const float r3 = minR + 2.0f / 5.0f * (maxR - minR);
    auto at = [&](float deg, float r) {
        return engine::Vector2{c.x + r * std::cos(deg * engine::Mathf::Deg2Rad), c.y + r * std::sin(deg * engine::Mathf::Deg2Rad)};
    };
    struct Case {
        std::vector<RewardKind> kinds;
        std::vector<engine::Vector2> places;
    };
    // Places follow the order in which rewards are added. One reward sits in the centre, two lie
    // at 0 and 180 degrees, and three start at 90 and go on in steps of 120.
    const Case cases[] = {
        {{RewardKind::Hammer}, {c}},
        {{RewardKind::Coin, RewardKind::Magnet}, {at(0, r2), at(180, r2)}},
        {{RewardKind::Coin, RewardKind::ExtraHole, RewardKind::Magnet}, {at(90, r3), at(210, r3), at(330, r3)}},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.kinds.size());
        show->SetupCinematic("layout", false);
        // A zero amount adds nothing and is not laid out.
        show->AddDoubleToolbox(0);
        for (RewardKind k : cs.kinds) AddTo(*show, k, 1);
        show->ArrangeCircle();
        // Counts rewards laid out, not their amounts, and leaves out the toolbox of zero.
        EXPECT_EQ(show->working, static_cast<int>(cs.kinds.size()));
        EXPECT_FALSE(show->Slot(RewardKind::DoubleToolbox).slot->gameObject()->ActiveSelf());
        for (std::size_t i = 0; i < cs.kinds.size(); ++i) {
            const engine::Vector2 p = show->Slot(cs.kinds[i]).slot->AnchoredPosition();
            EXPECT_NEAR(p.x, cs.places[i].x, 0.01f);
            EXPECT_NEAR(p.y, cs.places[i].y, 0.01f);
        }
        // Each layout is claimed and played out, since the next setup would otherwise wait behind
        // it.
        show->OnClick();
        ASSERT_TRUE(driver->RunUntil([&] { return show->IsComplete() && !show->IsShowing(); }, 600));
    }
    // A full set uses the largest radius.
    const auto full = RewardCinematic::CirclePositions(6, 6, minR, maxR, c);
    EXPECT_NEAR((full[0] - c).Magnitude(), maxR, 0.01f);
}

TEST_F(RewardShowTest, AnEmptyShowEndsWithoutATap) {
    show->SetupCinematic("empty", false).AddCoin(0).ArrangeCircle();
    // With nothing to credit the show is complete at once, yet it is still on screen and needs
    // some frames to hide.
    EXPECT_TRUE(show->IsComplete());
    ASSERT_TRUE(driver->RunUntil([&] { return !show->IsShowing(); }, 120));
    EXPECT_FALSE(show->backgroundImage->gameObject()->ActiveSelf());
}

TEST_F(RewardShowTest, AKindAddedTwiceIsOneRewardOfTheSum) {
    const int before = Amount(RewardKind::Coin);
    show->SetupCinematic("twice", false).AddCoin(10).AddCoin(5).ArrangeCircle();
    // The second add joins the first slot: 10 + 5 shows as 15, and the claim sends one event, not
    // two.
    EXPECT_EQ(show->working, 1);
    EXPECT_EQ(show->Slot(RewardKind::Coin).amountTmp->text, "15");
    show->OnClick();
    ASSERT_TRUE(driver->RunUntil([&] { return show->IsComplete() && !show->IsShowing(); }, 600));
    EXPECT_EQ(Amount(RewardKind::Coin), before + 15);
    EXPECT_EQ(Events("coins_earn", "twice"), 1);
}

TEST_F(RewardShowTest, AShowStartedOverARunningOneWaitsAndItsTimerCannotClaimTheFirst) {
    const int coins = Amount(RewardKind::Coin), hammers = Amount(RewardKind::Hammer);
    show->SetupCinematic("first", false).AddCoin(30).ArrangeCircle();
    // The second show claims by itself and the first does not. If its timer started now instead of
    // when its turn comes, it would claim the coins of the first.
    show->SetupCinematic("second", true).AddHammer(2).ArrangeCircle();
    EXPECT_FALSE(show->IsComplete());
    // Twice the one-second auto claim, so a timer started too early would have fired by now.
    driver->RunSeconds(2.0);
    EXPECT_FALSE(show->isTriggered);
    EXPECT_EQ(show->placement, "first");
    show->OnClick();
    // The placement changes when the queued show takes over. By then the coins of the first are
    // credited and the hammers of the second are not.
    ASSERT_TRUE(driver->RunUntil([&] { return show->placement == "second"; }, 600));
    EXPECT_EQ(Amount(RewardKind::Coin), coins + 30);
    EXPECT_EQ(Amount(RewardKind::Hammer), hammers);
    // No tap is made here: the second show's own timer claims it.
    ASSERT_TRUE(driver->RunUntil([&] { return show->IsComplete() && !show->IsShowing(); }, 600));
    EXPECT_EQ(Amount(RewardKind::Hammer), hammers + 2);
    EXPECT_EQ(Amount(RewardKind::Coin), coins + 30);
}

TEST_F(RewardShowTest, DurationTexts) {
    // Units that are zero are left out, and hours are not folded into days. 3661 is 3600 + 60 + 1
    // and gives 1h1m1s, 86400 gives 24h, and 0 gives an empty text.
    const std::pair<int, const char*> cases[] = {{5400, "1h30m"}, {3600, "1h"},   {90, "1m30s"},
                                                 {86400, "24h"},  {3661, "1h1m1s"}, {59, "59s"}, {0, ""}};
    for (auto [seconds, text] : cases) EXPECT_EQ(RewardShowBase::GetDurationString(seconds), text) << seconds;
}

// ---- gift box ----

TEST_F(RewardShowTest, SkinTable) {
    // The second argument of the setup picks the skeleton, 1 for the chest and 0 for the gift box,
    // and the third picks the skin within it.
    const std::pair<int, const char*> chest[] = {{1, "BRONZE"}, {2, "GREEN"}, {3, "BLUE"},
                                                 {4, "PURPLE"}, {5, "PINK"},  {6, "RED"}};
    for (auto [id, name] : chest) {
        gift->SetupCinematic("skin", 1, id);
        EXPECT_EQ(gift->giftBox->SkinName(), name);
        EXPECT_EQ(gift->giftBox->Data(), GiftBoxRewardCinematic::ChestData().get());
        // No reward was added, so the show plays through and hides without a tap, leaving it free
        // for the next skin.
        gift->StartCinematic();
        ASSERT_TRUE(driver->RunUntil([&] { return !gift->IsShowing(); }, 600));
    }
    {
        CapturedLog log;
        // Id 7 lies past the six chest skins. The setup logs one error and falls back to the
        // chest's first skin, and the show must still run to its end.
        gift->SetupCinematic("skin", 2, 7);
        EXPECT_EQ(log.Count(engine::LogLevel::Error, "Invalid skin id"), 1);
        EXPECT_EQ(gift->giftBox->SkinName(), GiftBoxRewardCinematic::ChestData()->Skins().front().name);
        gift->StartCinematic();
        ASSERT_TRUE(driver->RunUntil([&] { return !gift->IsShowing(); }, 600));
    }
    gift->SetupCinematic("skin", 0, 1);
    EXPECT_EQ(gift->giftBox->SkinName(), "01");
    EXPECT_EQ(gift->giftBox->Data(), GiftBoxRewardCinematic::GiftBoxData().get());
    // A lookup that fails gives a negative index. Both skeletons must carry these three names,
    // whichever one a show uses.
    for (const char* animation : {"Idle", "Open", "OpenIdle"}) {
        EXPECT_GE(GiftBoxRewardCinematic::GiftBoxData()->FindAnimation(animation), 0) << animation;
        EXPECT_GE(GiftBoxRewardCinematic::ChestData()->FindAnimation(animation), 0) << animation;
    }
    gift->StartCinematic();
    ASSERT_TRUE(driver->RunUntil([&] { return !gift->IsShowing(); }, 600));
}

TEST_F(RewardShowTest, GiftFanStandsOnAnArcAndZeroAmountsAreShownAndCredited) {
    // Set on the show so that its own layout matches the step of 30 passed to FanPosition further
    // down.
    gift->angleStep = 30;
    for (int i = 0; i < 3; ++i) {
        const engine::Vector2 p = GiftBoxRewardCinematic::FanPosition(i, 3, 100, 30, {0, 0});
        // The fan is centred on 90 degrees: three rewards 30 apart stand at 60, 90 and 120.
        const float deg = 60.0f + 30.0f * static_cast<float>(i);
        EXPECT_NEAR(p.x, 100 * std::cos(deg * engine::Mathf::Deg2Rad), 0.01f);
        EXPECT_NEAR(p.y, 100 * std::sin(deg * engine::Mathf::Deg2Rad), 0.01f);
    }
    const int coins = Amount(RewardKind::Coin), holes = Amount(RewardKind::ExtraHole);
    gift->SetupCinematic("level_chest", 1, 3).AddCoin(40).AddExtraHole(0).AddMagnet(1).StartCinematic();
    // Unlike the circle show, the gift show counts a reward of zero and gives it a slot.
    EXPECT_EQ(gift->working, 3);
    // Before the prompt the claim button does nothing.
    driver->RunSeconds(0.6);
    gift->OnClick();
    EXPECT_FALSE(gift->isTriggered);
    EXPECT_EQ(gift->Slot(RewardKind::ExtraHole).amountTmp->text, "x0");
    // Opening 0.5 + 0.35, fan 0.5 + 0.2 * 2.
    driver->RunSeconds(0.35 + 0.9 + 0.1);
    // By now 0.6 + 1.35 = 1.95 s have run, against 0.85 + 0.9 = 1.75 s for opening and fan, so the
    // button must accept the claim.
    EXPECT_TRUE(gift->claimButton->interactable);
    // The magnet was added third, so it takes index 2 of the fan. The zero extra hole keeps its
    // place in between.
    const engine::Vector2 third = gift->Slot(RewardKind::Magnet).slot->AnchoredPosition();
    const engine::Vector2 want = GiftBoxRewardCinematic::FanPosition(2, 3, gift->radius, 30, gift->center);
    EXPECT_NEAR(third.x, want.x, 0.5f);
    EXPECT_NEAR(third.y, want.y, 0.5f);
    gift->OnClick();
    EXPECT_TRUE(gift->isTriggered);
    ASSERT_TRUE(driver->RunUntil([&] { return gift->IsComplete() && !gift->IsShowing(); }, 600));
    EXPECT_EQ(Amount(RewardKind::Coin), coins + 40);
    EXPECT_EQ(Amount(RewardKind::ExtraHole), holes);
    // The magnet; the zero extra hole changes nothing.
    EXPECT_EQ(Events("booster_earn", "level_chest"), 1);
}

TEST_F(RewardShowTest, AnEmptyGiftShowOpensAndEndsWithoutATap) {
    gift->SetupCinematic("empty", 0, 2).StartCinematic();
    // Complete from the start, as nothing waits for credit, while the box still plays its opening
    // before the background goes.
    EXPECT_TRUE(gift->IsComplete());
    ASSERT_TRUE(driver->RunUntil([&] { return !gift->IsShowing(); }, 600));
    EXPECT_FALSE(gift->backgroundImage->gameObject()->ActiveSelf());
}

}  // namespace
}  // namespace glasspin::testing
