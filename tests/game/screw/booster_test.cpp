// The booster buttons and popups on a real board with its game screen: what each use does and
// spends, the hammer's tap mode, buying at count 0, the extra-hole caps and the ad roads.
#include <gtest/gtest.h>

#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui.hpp"
#include "game/core/popup_id.hpp"
#include "game/screw/booster_names.hpp"
#include "game/screw/button_boosters.hpp"
#include "game/screw/button_break_glass.hpp"
#include "game/screw/form_game.hpp"
#include "game/screw/hammer.hpp"
#include "game/screw/more_hole.hpp"
#include "game/screw/popup_more_booster.hpp"
#include "game/screw/popup_use_booster.hpp"
#include "game/screw/timer.hpp"
#include "tests/game/screw/board_test_support.hpp"

namespace glasspin::testing {
namespace {

using C = ScrewColor;

// Two plates on the nearest layer: "target" held by two screws, "lone" by one; a red box of
// three and a blue one waiting.
LevelData TwoPlates() {
    // p1, p2 and lone are just enough to fill the first box's three holes, so the nearest layer
    // alone can fill it. lone is also the single screw of its plate: pull it and the plate falls.
    return MakeLevel("boosters", {Box(C::a, 3), Box(C::b, 2), Box(C::a, 3)},
                     {Plate(0, -1.6f, 0, 2.6f, 1.4f, {S("p1", -0.6f, 0), S("p2", 0.6f, 0)}),
                      Plate(0, 2.0f, -3.2f, 1.6f, 1.2f, {S("lone", 0, 0)}),
                      Row(1, 1.5f, {S("b1", -2, 0, C::b), S("b2", 2, 0, C::b), S("r3", 0, 0)}),
                      Row(1, -5.0f, {S("r4", -2, 0), S("r5", 2, 0), S("r6", 0, 0)})});
}

// The level with its game screen, every booster unlocked and introduced, no notices.
BoardOptions WithScreen(std::function<void(GameData&, GameConfig&)> more = {}) {
    BoardOptions o = BoardOptions::Of(TwoPlates());
    o.levelIndex = 9;
    o.gameScreen = true;
    // more is captured by value because setup runs after WithScreen has returned. It is called
    // last, so a test's own values win over these defaults, and checked first because calling an
    // empty std::function throws.
    o.setup = [more](GameData& data, GameConfig& config) {
        config.hardLevels.clear();
        config.featureUnlockLevels.clear();
        data.isExtraHoleIntroduceFinished = data.isBreakGlassIntroduceFinished = data.isDualBoxIntroduceFinished =
            data.isFreezeTimeIntroduceFinished = data.isMagnetIntroduceFinished = true;
        if (more) more(data, config);
    };
    return o;
}

class BoosterTest : public ::testing::Test {
protected:
    // Must return void, as ASSERT_TRUE leaves by a plain return. Amounts and limits come in
    // through the options because the screen is built from them.
    void Start(BoardOptions options = WithScreen()) {
        board = std::make_unique<BoardHarness>(std::move(options));
        // Gives the UI the harness's own size, so that a widget centre and a projected board point
        // can both be handed to TapPoint.
        engine::Ui::SetScreenSize({BoardHarness::kWidth, BoardHarness::kHeight});
        ASSERT_TRUE(board->Settle());
        board->AdvanceSeconds(0.5);
    }
    template <class T>
    T* Button() {
        return board->World().FindObjectOfType<T>();
    }
    static GameData& Record() { return DataManager::Ins()->gameData; }
    engine::Vector2 ScreenCentreOf(const engine::Component* c) {
        return c->GetComponent<engine::RectTransform>()->ScreenRect().Center();
    }
    // Finds a plate through a screw it holds, by the hole id the screw started from. Call it while
    // the screw is still in the plate; with no match it returns null.
    Glass* PlateOf(const char* screwId) {
        for (Glass* g : board->Plates())
            for (const auto& h : g->list_holes)
                if (const HoleOnGlass* hole = Live(h); hole && hole->screw && Live(hole->screw)->startHoleId == screwId)
                    return g;
        return nullptr;
    }

    std::unique_ptr<BoardHarness> board;
};

// ---- the hammer ----

enum class HammerTap { Plate, OverUi, Nothing, FallingPlate };

// broke and stillArmed are separate because a tap that breaks nothing can end in two ways: on
// empty space the hammer is put away, over the UI or on a falling plate it stays armed. Either way
// the count stays 1.
struct HammerCase {
    const char* name;
    HammerTap tap;
    bool broke;
    bool stillArmed;
};

class HammerTable : public BoosterTest, public ::testing::WithParamInterface<HammerCase> {};

TEST_P(HammerTable, OnlyABrokenPlateSpendsAHammer) {
    const HammerCase& c = GetParam();
    Start();
    ButtonBreakGlass* hammer = Button<ButtonBreakGlass>();
    ASSERT_NE(hammer, nullptr);
    ASSERT_EQ(Record().breakGlassAmount, 1);
    Glass* target = PlateOf("p1");
    Glass* lone = PlateOf("lone");
    ASSERT_TRUE(target && lone);
    // Breaking destroys the plate, so its raw pointer cannot be asked afterwards whether it still
    // exists. A handle can: it reads as false once its object is gone.
    const engine::Handle<Glass> targetHandle = engine::HandleOf(target);
    const engine::Handle<Glass> loneHandle = engine::HandleOf(lone);
    if (c.tap == HammerTap::FallingPlate) {
        // Pulling its one screw makes this plate fall. Six steps are few enough that it is still
        // in the world to be tapped.
        ASSERT_TRUE(board->TapScrew("lone"));
        board->Step(6);
        ASSERT_TRUE(loneHandle) << "still falling";
    }

    hammer->OnClick();
    ASSERT_TRUE(hammer->isExecuting);
    EXPECT_TRUE(board->Core().IsBlockInput) << "screw taps wait while a plate is picked";
    EXPECT_EQ(Button<ButtonMagnet>()->transform().LocalScale().x, 1.0f);
    board->AdvanceSeconds(0.5);
    EXPECT_NEAR(Button<ButtonMagnet>()->transform().LocalScale().x, 0.0f, 1e-3f) << "the others shrink away";

    switch (c.tap) {
        case HammerTap::Plate:
            // Aims 0.45 above the plate's centre because p1 and p2 sit on its middle line and the
            // tap should land on the plate itself.
            board->TapPoint(board->ScreenPointOf(target->transform().Position() + engine::Vector3{0, 0.45f, 0}));
            break;
        case HammerTap::OverUi: board->TapPoint(ScreenCentreOf(hammer)); break;
        case HammerTap::Nothing: board->TapPoint(board->ScreenPointOf({3.5f, -1.5f, 0})); break;
        case HammerTap::FallingPlate: {
            Glass* falling = loneHandle.Get();
            ASSERT_NE(falling, nullptr);
            board->TapPoint(board->ScreenPointOf(falling->transform().Position()));
            break;
        }
    }
    board->AdvanceSeconds(1.2);
    // In the falling case the plate tapped is lone, so target must still stand there too.
    EXPECT_EQ(!targetHandle, c.broke);
    EXPECT_EQ(Record().breakGlassAmount, c.broke ? 0 : 1);
    EXPECT_EQ(hammer->isExecuting, c.stillArmed);
    EXPECT_EQ(board->Core().IsBlockInput, c.stillArmed);
    if (!c.stillArmed) {
        EXPECT_NEAR(Button<ButtonMagnet>()->transform().LocalScale().x, 1.0f, 1e-3f);
    }
    if (c.broke) {
        ASSERT_NE(board->ScrewAt("p1"), nullptr) << "the screws stay where they were";
        // The one hammer is spent, 1 to 0, and at 0 the count badge gives way to the plus sign.
        EXPECT_EQ(hammer->amountObject->ActiveSelf(), false);
        EXPECT_EQ(hammer->plusObject->ActiveSelf(), true);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HammerTable,
                         ::testing::Values(HammerCase{"plate", HammerTap::Plate, true, false},
                                           HammerCase{"over_the_ui", HammerTap::OverUi, false, true},
                                           HammerCase{"nothing_hit", HammerTap::Nothing, false, false},
                                           HammerCase{"plate_already_falling", HammerTap::FallingPlate, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoosterTest, TheHammersCancelDisarmsWithoutSpending) {
    Start();
    ButtonBreakGlass* hammer = Button<ButtonBreakGlass>();
    hammer->OnClick();
    hammer->OnClick();
    EXPECT_TRUE(hammer->isExecuting) << "the armed button ignores its own tap";
    // A second tap on the button does not put the hammer away, so cancelling has its own call. It
    // must undo both marks of the armed state: isExecuting and the block on screw taps.
    hammer->OnClickTerminate();
    EXPECT_FALSE(hammer->isExecuting);
    EXPECT_FALSE(board->Core().IsBlockInput);
    EXPECT_EQ(Record().breakGlassAmount, 1);
}

// ---- double box, freeze, magnet ----

TEST_F(BoosterTest, ADoubleBoxOnAFullBoxSpendsNothingAndTheButtonStaysEnabled) {
    Start();
    ButtonDualBox* dual = Button<ButtonDualBox>();
    ASSERT_TRUE(dual->IsEnable());
    // Three red screws fill the red box; it is full until it leaves.
    ASSERT_TRUE(board->TapScrew("p1"));
    ASSERT_TRUE(board->TapScrew("p2"));
    ASSERT_TRUE(board->TapScrew("lone"));
    // Stops at the first frame where the box is full. Settling instead would let it close and
    // leave, and the booster would meet the next box.
    ASSERT_TRUE(board->RunUntil([&] { return board->Boxes().front()->IsFull(); }, 240));
    // Forces the button on so the click reaches the booster itself. A disabled button ignores
    // taps, and then the unchanged count would prove nothing about the full box.
    dual->Enable();
    dual->OnClick();
    EXPECT_EQ(Record().dualBoxAmount, 1);
    EXPECT_FALSE(board->Core().IsDualBoxes);
    EXPECT_TRUE(dual->IsEnable());
}

TEST_F(BoosterTest, ADoubleBoxBringsTheSecondBoxAndSpendsOne) {
    Start();
    ButtonDualBox* dual = Button<ButtonDualBox>();
    ASSERT_TRUE(board->Core().IsDualBoxAvailable());
    dual->OnClick();
    EXPECT_TRUE(board->Core().IsDualBoxes);
    EXPECT_EQ(Record().dualBoxAmount, 0);
    EXPECT_FALSE(dual->IsEnable());
    dual->OnClick();
    EXPECT_EQ(Record().dualBoxAmount, 0) << "a disabled button takes no tap";
}

TEST_F(BoosterTest, FreezeTimeDropsTheBadgeAndDisablesTheButtonUntilTheFreezeEnds) {
    Start(WithScreen([](GameData& data, GameConfig& config) {
        // Two freezes, so the badge can be seen going from 2 to 1. The freeze lasts 2 seconds:
        // after 1.5 the countdown has not moved, and after 1.0 more, at 2.5, it is over.
        data.freezeTimeAmount = 2;
        config.freezeDuration = 2;
    }));
    ButtonFreezeTime* freeze = Button<ButtonFreezeTime>();
    Timer* timer = board->World().FindObjectOfType<Timer>();
    ASSERT_TRUE(freeze && timer);
    freeze->OnClick();
    EXPECT_EQ(Record().freezeTimeAmount, 1);
    EXPECT_EQ(freeze->amountTmp->text, "1");
    EXPECT_TRUE(timer->IsFrozen());
    EXPECT_FALSE(freeze->IsEnable());
    freeze->OnClick();
    EXPECT_EQ(Record().freezeTimeAmount, 1);
    const float left = timer->counter;
    board->AdvanceSeconds(1.5);
    EXPECT_FLOAT_EQ(timer->counter, left) << "the countdown stands still";
    board->AdvanceSeconds(1.0);
    EXPECT_FALSE(timer->IsFrozen());
    EXPECT_TRUE(freeze->IsEnable());
}

// ---- buying at count 0 ----

TEST_F(BoosterTest, BuyingAtCountZeroFliesThreeInAndUsesNone) {
    Start(WithScreen([](GameData& data, GameConfig&) {
        // With no magnets the click opens the buying popup. 1000 coins would pay for two purchases
        // at 285, so the second click below is not stopped by lack of money.
        data.magnetAmount = 0;
        data.coinAmount = 1000;
    }));
    ButtonMagnet* magnet = Button<ButtonMagnet>();
    EXPECT_TRUE(magnet->plusObject->ActiveSelf());
    magnet->OnClick();
    auto* more = dynamic_cast<PopupMoreMagnet*>(UIManager::Ins()->GetPopup(PopupId::MoreMagnet));
    ASSERT_NE(more, nullptr);
    ASSERT_TRUE(more->IsOpen());
    EXPECT_EQ(more->coinPriceText->text, "285");
    more->OnClickUseCoin();
    more->OnClickUseCoin();
    // The coins go at once: 1000 - 285 = 715, where two purchases would leave 430. The new amount
    // is read three seconds later, when the flight is over and the input block released.
    EXPECT_EQ(Record().coinAmount, 1000 - 285) << "one purchase per opening";
    EXPECT_EQ(UIManager::Ins()->BlockCount(), 1) << "the flight holds the input";
    board->AdvanceSeconds(3.0);
    EXPECT_FALSE(more->IsOpen());
    EXPECT_EQ(UIManager::Ins()->BlockCount(), 0);
    EXPECT_EQ(Record().magnetAmount, 3);
    EXPECT_EQ(magnet->amountTmp->text, "3");
    EXPECT_TRUE(magnet->amountObject->ActiveSelf());
    EXPECT_FALSE(magnet->plusObject->ActiveSelf());
    for (Screw* s : board->Screws()) EXPECT_FALSE(s->IsPulled()) << "the booster waits for the next tap";
}

// The cases stand around the price of 225: exactly that buys and leaves 0 coins, one less buys
// nothing and keeps all 224. boostersAfter also marks success, since a purchase gives 3 and a
// refusal leaves 0.
struct CoinCase {
    const char* name;
    int coins;
    int coinsAfter;
    int boostersAfter;
};

class CoinTable : public BoosterTest, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(CoinTable, ThePriceIsTakenOnlyWhenItIsThere) {
    const CoinCase& c = GetParam();
    Start(WithScreen([&c](GameData& data, GameConfig&) {
        data.extraHoleAmount = 0;
        data.coinAmount = c.coins;
    }));
    auto* more = UIManager::Ins()->OpenPopup<PopupMoreExtraHole>(PopupId::MoreExtraHole);
    ASSERT_NE(more, nullptr);
    int collected = 0;
    more->BoosterCollected.Add([&collected] { ++collected; });
    more->OnClickUseCoin();
    board->AdvanceSeconds(1.0);
    EXPECT_EQ(Record().coinAmount, c.coinsAfter);
    EXPECT_EQ(Record().extraHoleAmount, c.boostersAfter);
    // The event stands for a purchase, not for a booster: three arrive and it is raised once.
    EXPECT_EQ(collected, c.boostersAfter > 0 ? 1 : 0);
    EXPECT_EQ(more->IsOpen(), c.boostersAfter == 0) << "too few coins keep the popup open";
}

INSTANTIATE_TEST_SUITE_P(Cases, CoinTable,
                         ::testing::Values(CoinCase{"exactly_the_price", 225, 0, 3},
                                           CoinCase{"one_coin_short", 224, 224, 0}, CoinCase{"none", 0, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- ads ----

TEST_F(BoosterTest, TheBoosterAdAllowanceIsSharedByTheFiveBuyMorePopups) {
    // The level's remaining ads start from this limit. At 1, a single ad in the hammer's popup
    // uses up what the freeze popup could have offered.
    Start(WithScreen([](GameData&, GameConfig& config) { config.moreBoosterByAdsLimit = 1; }));
    GameManager::Ins()->gameSettings.IsEnableAds = false;  // a rewarded ad is granted at once
    auto* hammerMore = UIManager::Ins()->OpenPopup<PopupMoreBreakGlass>(PopupId::MoreBreakGlass);
    ASSERT_TRUE(hammerMore->moreByAdsButton->ActiveSelf());
    hammerMore->OnClickAds();
    EXPECT_EQ(Record().breakGlassAmount, 2) << "an ad gives one";
    EXPECT_EQ(board->Core().moreBoosterByAdsLeft, 0);
    board->AdvanceSeconds(1.0);
    auto* freezeMore = UIManager::Ins()->OpenPopup<PopupMoreFreezeTime>(PopupId::MoreFreezeTime);
    EXPECT_FALSE(freezeMore->moreByAdsButton->ActiveSelf()) << "the allowance is the level's, not the booster's";
    // Calls the handler although its button is hidden: the click has to check the allowance by
    // itself, and the count stays 1.
    freezeMore->OnClickAds();
    EXPECT_EQ(Record().freezeTimeAmount, 1);
}

TEST_F(BoosterTest, AFreezeTimeAdGivesOneFreezeTime) {
    Start(WithScreen([](GameData&, GameConfig& config) { config.moreBoosterByAdsLimit = 2; }));
    GameManager::Ins()->gameSettings.IsEnableAds = false;
    auto* more = UIManager::Ins()->OpenPopup<PopupMoreFreezeTime>(PopupId::MoreFreezeTime);
    more->OnClickAds();
    EXPECT_EQ(Record().freezeTimeAmount, 2);
    EXPECT_EQ(more->popupName, BoosterNames::kMoreFreezeTime);
    EXPECT_EQ(more->AdButtonName(), "button_claim_freeze_time");
}

// ---- the extra hole: button, spot, use popup ----

TEST_F(BoosterTest, TheExtraHoleCapsCountEveryOpenExtraHoleAdHolesIncluded) {
    // Five boosters, so the stock does not run out and it is the number of closed holes that stops
    // the button.
    Start(WithScreen([](GameData& data, GameConfig&) { data.extraHoleAmount = 5; }));
    ButtonExtraHole* extra = Button<ButtonExtraHole>();
    MoreHole* spot = board->World().FindObjectOfType<MoreHole>(true);
    ASSERT_TRUE(extra && spot);
    EXPECT_TRUE(spot->IsShown());
    EXPECT_TRUE(spot->iconDestination->gameObject()->ActiveSelf());
    const int holes = static_cast<int>(board->BoardHoles().size());

    // This road opens a hole without spending a booster. With the click below, the stock goes from
    // 5 to 4 while the board gains two holes, and the cap must count both.
    ASSERT_TRUE(board->Core().UnlockAdsHole()) << "the ad-hole offer's road";
    board->Step(2);
    EXPECT_TRUE(extra->IsEnable()) << "one extra hole open";
    EXPECT_TRUE(spot->IsShown()) << "the spot moves on to the next closed hole";
    extra->OnClick();
    board->Step(2);
    EXPECT_EQ(Record().extraHoleAmount, 4);
    EXPECT_EQ(static_cast<int>(board->BoardHoles().size()), holes + 2);
    EXPECT_FALSE(extra->IsEnable()) << "both extra holes are open";
    EXPECT_FALSE(spot->IsShown()) << "nothing is left for the spot to offer";
    EXPECT_FALSE(spot->iconDestination->gameObject()->ActiveSelf());

    // Switches the button back on, then also calls the booster directly, so both roads run with no
    // hole to open. Neither may take one from the stock.
    extra->Enable();
    extra->OnClick();
    extra->ExecuteBooster();
    EXPECT_EQ(Record().extraHoleAmount, 4) << "no hole left to open: nothing spent";
}

TEST_F(BoosterTest, TheUseExtraHoleAdRoadOpensAnUncountedHoleAndSpendsTheAdsBooster) {
    Start(WithScreen([](GameData& data, GameConfig&) { data.extraHoleAmount = 0; }));
    GameManager::Ins()->gameSettings.IsEnableAds = false;
    MoreHole* spot = board->World().FindObjectOfType<MoreHole>(true);
    const int holes = static_cast<int>(board->BoardHoles().size());
    // With none in stock the spot still opens the use popup, but its button says MORE; with one in
    // stock, as in the next test, it says USE.
    spot->OnClick();
    auto* use = dynamic_cast<PopupUseExtraHole*>(UIManager::Ins()->GetPopup(PopupId::UseExtraHole));
    ASSERT_TRUE(use && use->IsOpen());
    EXPECT_EQ(use->buttonName->text, "MORE");
    use->OnClickClaimAd();
    board->Step(2);
    EXPECT_FALSE(use->IsOpen());
    EXPECT_FALSE(use->isAd);
    EXPECT_EQ(use->useAdTime, 1);
    EXPECT_EQ(static_cast<int>(board->BoardHoles().size()), holes + 1);
    EXPECT_EQ(board->CurrentLevel()->newHoleOpened_amount, 0) << "an ad hole is not the level's booster hole";
    EXPECT_EQ(Record().extraHoleAmount, 0) << "the ad's booster is used at once";
}

TEST_F(BoosterTest, AFailedAdThenUseOpensACountedHole) {
    Start(WithScreen([](GameData& data, GameConfig&) { data.extraHoleAmount = 1; }));
    MoreHole* spot = board->World().FindObjectOfType<MoreHole>(true);
    spot->OnClick();
    auto* use = dynamic_cast<PopupUseExtraHole*>(UIManager::Ins()->GetPopup(PopupId::UseExtraHole));
    ASSERT_TRUE(use && use->IsOpen());
    // Ads on but never loaded: the ad cannot be shown and reports failed.
    use->OnClickClaimAd();
    board->AdvanceSeconds(0.5);
    ASSERT_TRUE(use->IsOpen());
    // After a failed ad the mark is cleared, so the use that follows is a normal one: it takes the
    // booster, 1 to 0, and raises the level's count of opened holes to 1, which an ad hole would
    // not.
    EXPECT_FALSE(use->isAd);
    EXPECT_FALSE(use->IsAdPending());
    EXPECT_EQ(use->buttonName->text, "USE");
    use->OnClickUse();
    board->Step(2);
    EXPECT_EQ(board->CurrentLevel()->newHoleOpened_amount, 1);
    EXPECT_EQ(Record().extraHoleAmount, 0);
}

}  // namespace
}  // namespace glasspin::testing
