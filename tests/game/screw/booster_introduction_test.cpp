// The booster buttons' locks and introductions by level on the game screen, the introduction
// popup's delayed close, and the glass-picking overlay's close.
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/text.hpp"
#include "game/core/popup_id.hpp"
#include "game/screw/button_boosters.hpp"
#include "game/screw/button_break_glass.hpp"
#include "game/screw/collect_booster_animator.hpp"
#include "game/screw/form_game.hpp"
#include "game/screw/game_bootstrapper.hpp"
#include "game/screw/popup_break_glass.hpp"
#include "game/screw/popup_introduce_booster.hpp"
#include "game/screw/popup_more_booster.hpp"
#include "game/screw/popup_use_booster.hpp"
#include "tests/game/screw/screen_test_support.hpp"

namespace glasspin::testing {
namespace {

// Builds the game screen at a chosen level, with the other things that could open on entry
// switched off, so that popup counts depend on the boosters alone.
class BoosterIntroductionTest : public ScreenTest {
protected:
    FormGame* Enter(int levelIndex) {
        // The index counts from zero: 0 is the first level. It and the settings below must be set
        // before the screen is built, as the build reads them.
        Record().levelIndex = levelIndex;
        // Marks every feature introduction as seen, so none of them joins the booster popups.
        Record().isFeaturesIntroduceFinished.assign(Cfg().featureUnlockLevels.size(), true);
        Cfg().hardLevels.clear();
        FormGame* form = BuildGameScreen();
        Frames(3);
        return form;
    }
    template <class T>
    static T* Find() {
        return engine::Engine::Current().FindObjectOfType<T>();
    }
    // The order is fixed: the unlock flags in the table below are matched to it by position. The
    // pointers hold only for the screen built last.
    static std::vector<ButtonBoosterBase*> Buttons() {
        return {Find<ButtonExtraHole>(), Find<ButtonBreakGlass>(), Find<ButtonDualBox>(), Find<ButtonFreezeTime>(),
                Find<ButtonMagnet>()};
    }
    static bool Open(PopupId id) { return UIManager::Ins()->IsPopupOpen(id); }
};

TEST_F(BoosterIntroductionTest, OnLevelOneEveryButtonShowsItsLockAndUnlockLevel) {
    Enter(0);
    for (ButtonBoosterBase* button : Buttons()) {
        ASSERT_NE(button, nullptr);
        SCOPED_TRACE(button->gameObject()->name);
        EXPECT_TRUE(button->lockObject->ActiveSelf());
        EXPECT_FALSE(button->unlockObject->ActiveSelf());
        // The text comes from the button's own unlock level, so a changed setting doesn't break
        // the test.
        EXPECT_EQ(button->unlockLevelText->text, "Level " + std::to_string(button->GetUnlockLevel()));
        EXPECT_EQ(button->backgroundImage->color, button->disableSprite.top);
    }
    EXPECT_EQ(UIManager::Ins()->PopupOpenCount(), 0);
    // A locked button takes no tap: no use, no popup.
    Find<ButtonMagnet>()->OnClick();
    // The tap on the locked magnet must not open the popup that offers more of them.
    EXPECT_EQ(UIManager::Ins()->PopupOpenCount(), 0);
}

// What one level should show. Introductions are listed in the order they open, and an empty list
// means that none may appear.
struct IntroRow {
    int levelIndex;
    std::vector<bool> unlocked;  // extra hole, hammer, dual box, freeze, magnet
    std::vector<PopupId> introductions;
};

TEST_F(BoosterIntroductionTest, EachBoosterUnlocksAndIsIntroducedOnItsLevelOnly) {
    using P = PopupId;
    // Unlocks add up from row to row: extra hole at index 1, magnet at 3, hammer at 5, dual box
    // and freeze together at 7. At index 8 all stay unlocked and nothing is introduced.
    const std::vector<IntroRow> rows = {
        {1, {true, false, false, false, false}, {P::IntroduceExtraHole}},
        {3, {true, false, false, false, true}, {P::IntroduceMagnet}},
        {5, {true, true, false, false, true}, {P::IntroduceBreakGlass}},
        // Two on one level, one after the other, in the buttons' order.
        {7, {true, true, true, true, true}, {P::IntroduceDualBox, P::IntroduceFreezeTime}},
        {8, {true, true, true, true, true}, {}},
    };
    for (const IntroRow& row : rows) {
        SCOPED_TRACE(row.levelIndex);
        // The framework sets the fixture up once per test, so each row tears it down and sets it
        // up by hand for a fresh record and screen. The last row is torn down by the framework.
        TearDown();
        SetUp();
        Enter(row.levelIndex);
        const std::vector<ButtonBoosterBase*> buttons = Buttons();
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->unlockObject->ActiveSelf(), row.unlocked[i]) << buttons[i]->gameObject()->name;
            EXPECT_EQ(buttons[i]->lockObject->ActiveSelf(), !row.unlocked[i]);
        }
        for (PopupId id : row.introductions) {
            ASSERT_TRUE(Open(id)) << ToString(id);
            EXPECT_EQ(UIManager::Ins()->PopupOpenCount(), 1) << "one introduction at a time";
            UIManager::Ins()->GetPopup(id)->Close();
            // Long enough for the delayed close and, on the level with two introductions, for the
            // next one to open before the loop looks for it.
            Seconds(1.0);
            EXPECT_FALSE(Open(id));
        }
        EXPECT_EQ(UIManager::Ins()->PopupOpenCount(), 0);
        // Entry counts as done only once the last introduction has been closed.
        EXPECT_TRUE(Find<GameBootstrapper>()->IsEntryDone());
    }
}

TEST_F(BoosterIntroductionTest, AnIntroductionIsShownOnceAndNeverAfterItsLevelHasPassed) {
    Enter(1);
    ASSERT_TRUE(Open(PopupId::IntroduceExtraHole));
    UIManager::Ins()->GetPopup(PopupId::IntroduceExtraHole)->Close();
    Seconds(1.0);
    // The flag is written when the popup has closed, which is why the wait comes first.
    ASSERT_TRUE(Record().isExtraHoleIntroduceFinished);
    TearDown();
    SetUp();
    // Set by hand before the screen is built, so the second entry finds the introduction already
    // seen.
    Record().isExtraHoleIntroduceFinished = true;
    Enter(1);
    EXPECT_FALSE(Open(PopupId::IntroduceExtraHole)) << "already introduced";
    TearDown();
    SetUp();
    Record().isExtraHoleIntroduceFinished = false;
    // One level past the unlock: the introduction is tied to its exact level, so it is skipped and
    // its flag stays unset.
    Enter(2);
    EXPECT_FALSE(Open(PopupId::IntroduceExtraHole)) << "its level has passed with the flag unset";
    EXPECT_FALSE(Record().isExtraHoleIntroduceFinished);
}

TEST_F(BoosterIntroductionTest, GetItFliesOneIconAndTheDelayedCloseCountsOnce) {
    Enter(1);
    auto* intro = dynamic_cast<PopupIntroduceBooster*>(UIManager::Ins()->GetPopup(PopupId::IntroduceExtraHole));
    ASSERT_TRUE(intro && intro->IsOpen());
    // Two presses, a close of all popups and a direct close make four requests. Together they must
    // give one flying icon and one close.
    intro->OnClickGetIt();
    intro->OnClickGetIt();
    UIManager::Ins()->CloseAll();
    intro->Close();
    EXPECT_TRUE(intro->IsOpen()) << "the close waits 0.25 s";
    // A popup waiting for its delayed close still counts as open, and its introduction isn't
    // marked as seen until it has closed.
    EXPECT_EQ(UIManager::Ins()->PopupOpenCount(), 1);
    EXPECT_FALSE(Record().isExtraHoleIntroduceFinished);
    CollectBoosterAnimator* animator = Find<CollectBoosterAnimator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->FlyingCount(), 1) << "one icon, however often Get it was pressed";
    // Just past the 0.25 s delay, so the close has happened once and the count has gone from 1 to
    // 0.
    Seconds(0.3);
    EXPECT_FALSE(intro->IsOpen());
    EXPECT_EQ(UIManager::Ins()->PopupOpenCount(), 0);
    EXPECT_TRUE(Record().isExtraHoleIntroduceFinished);
    // More time lets the icon land, and would bring out a second close still waiting, which would
    // disturb the count.
    Seconds(1.0);
    EXPECT_EQ(animator->FlyingCount(), 0);
    EXPECT_EQ(UIManager::Ins()->PopupOpenCount(), 0) << "never counted closed twice";
    EXPECT_EQ(Record().extraHoleAmount, 1) << "an introduction credits nothing";
}

TEST_F(BoosterIntroductionTest, TheGlassOverlayIsNeverClosedWithoutHavingBeenOpened) {
    Enter(9);
    // The test screen gets a main camera of its own, looking at the board from z = -10, for the
    // presses on the overlay.
    engine::GameObject* eye = engine::GameObject::Create("Main Camera");
    eye->tag = "MainCamera";
    eye->transform().SetPosition({0, 0, -10});
    eye->AddComponent<engine::Camera>()->orthographic = true;
    // Made directly under the popup parent, so it exists without the manager having opened it.
    PopupBreakGlass* overlay = PopupBase::Create<PopupBreakGlass>(UIManager::Ins()->PopupParent(), "PopupBreakGlass");
    int broken = 0;
    overlay->GlassBroken.Add([&broken] { ++broken; });
    // Shown from outside without an opening: presses are not its own.
    overlay->gameObject()->SetActive(true);
    engine::ScriptedInput::Tap({540, 900});
    Frames(3);
    overlay->Close();
    // Closing an overlay that was never opened must not take the count below zero.
    EXPECT_EQ(UIManager::Ins()->PopupOpenCount(), 0);
    // Counts listeners, not calls; calls are tallied in broken.
    EXPECT_EQ(overlay->GlassBroken.Count(), 1u) << "an unopened overlay keeps its listeners";
    overlay->Open({});
    EXPECT_EQ(UIManager::Ins()->PopupOpenCount(), 1);
    // No plate anywhere: the press hits nothing and the overlay closes.
    engine::ScriptedInput::Tap({540, 900});
    Frames(3);
    EXPECT_FALSE(overlay->IsOpen());
    EXPECT_EQ(UIManager::Ins()->PopupOpenCount(), 0);
    // A real close drops the listeners, so whoever opens the overlay again has to add its own.
    EXPECT_EQ(overlay->GlassBroken.Count(), 0u);
    // The listener was never called: closing on a miss doesn't report broken glass.
    EXPECT_EQ(broken, 0);
}

TEST_F(BoosterIntroductionTest, APurchaseReportsThePopupAsPlaceAndTheBoosterAsItem) {
    Enter(9);
    // The price is 285, so 300 leaves 15. The purchase adds 3 magnets, which brings the record to
    // 4.
    Record().coinAmount = 300;
    auto* more = UIManager::Ins()->OpenPopup<PopupMoreMagnet>(PopupId::MoreMagnet);
    ASSERT_NE(more, nullptr);
    more->OnClickUseCoin();
    Seconds(0.5);
    EXPECT_EQ(Record().coinAmount, 15);
    EXPECT_EQ(Record().magnetAmount, 4);
    const auto spent = Events("coins_spend");
    ASSERT_EQ(spent.size(), 1u);
    EXPECT_EQ(spent[0]["params"]["place"], "popup_more_magnet");
    EXPECT_EQ(spent[0]["params"]["item_name"], "magnet");
    // Spending is logged as a negative value, earning as a positive one.
    EXPECT_EQ(spent[0]["params"]["value"], -285);
    const auto earned = Events("booster_earn");
    ASSERT_EQ(earned.size(), 1u);
    EXPECT_EQ(earned[0]["params"]["source"], "popup_more_magnet");
    EXPECT_EQ(earned[0]["params"]["booster"], "magnet");
    EXPECT_EQ(earned[0]["params"]["value"], 3);
}

TEST_F(BoosterIntroductionTest, TheAdsOfTheBoosterPopupsCarryTheirPlacementAndButtonName) {
    StartAds();
    // The script gives the reward before the ad hides, the order of an ad watched to its end.
    ScriptRewarded({engine::AdShowStep::Displayed, engine::AdShowStep::RewardReceived, engine::AdShowStep::Hidden});
    Cfg().moreBoosterByAdsLimit = 1;
    Enter(9);
    auto* use = UIManager::Ins()->OpenPopup<PopupUseBreakGlass>(PopupId::UseBreakGlass);
    ASSERT_NE(use, nullptr);
    int uses = 0;
    // This listener only counts. It doesn't spend the hammer as the game's would, so the one from
    // the ad can still be seen in the record.
    use->StartUse.Add([&uses] { ++uses; });
    use->OnClickClaimAd();
    // The second press comes while the first ad is still in progress and must start neither
    // another ad nor another use.
    use->OnClickClaimAd();
    Seconds(1.0);
    EXPECT_EQ(uses, 1) << "one ad at a time, its booster used at once";
    EXPECT_EQ(Record().breakGlassAmount, 2) << "added straight to the record; the listener spends it";
    // The hammer from this ad goes around the usual earn report, so only the ad's own event is
    // logged.
    EXPECT_TRUE(Events("booster_earn").empty());
    const auto shown = Events("ads_reward_show");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["params"]["placement"], "popup_use_hammer");
    EXPECT_EQ(shown[0]["params"]["button_name"], "button_claim_booster_hammer_ad");
}

}  // namespace
}  // namespace glasspin::testing
