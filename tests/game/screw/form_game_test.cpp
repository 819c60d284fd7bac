/*
 * Builds the game screen over a board whose answers the test sets, then checks what the player
 * sees, which events are sent and how often the Game scene is loaded. A test first prepares the
 * record, the config and any ad script, then calls Build, and from there acts through
 * GameScreen::Current() or a widget's click handler. Time moves only through Frames and Seconds,
 * so an expectation placed before such a call sees the state right after the click. Many actions
 * are done twice on purpose, to show that the second changes nothing.
 */
#include "game/screw/form_game.hpp"

#include <gtest/gtest.h>

#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/core/popup_id.hpp"
#include "game/screw/ads_hole_button.hpp"
#include "game/screw/button_pause.hpp"
#include "game/screw/popup_lose.hpp"
#include "game/screw/popup_pause.hpp"
#include "game/screw/popup_win.hpp"
#include "game/screw/text_alert_game.hpp"
#include "game/screw/timer.hpp"
#include "tests/game/screw/screen_test_support.hpp"

namespace {

using glasspin::FormGame;
using glasspin::GameScreen;
using glasspin::LoseType;
using glasspin::PopupId;
using glasspin::UIManager;

class FormGameTest : public glasspin::testing::ScreenTest {
protected:
    // The record is filled before the screen is built from it. The finished flags are sized from
    // featureUnlockLevels, so a test that changes that list must do so before calling Build.
    FormGame* Build(int levelIndex) {
        Record().levelIndex = levelIndex;
        Record().isFeaturesIntroduceFinished.assign(Cfg().featureUnlockLevels.size(), true);
        // No booster introduction either: the screen itself is under test.
        Record().isExtraHoleIntroduceFinished = Record().isBreakGlassIntroduceFinished =
            Record().isDualBoxIntroduceFinished = Record().isFreezeTimeIntroduceFinished =
                Record().isMagnetIntroduceFinished = true;
        FormGame* form = glasspin::BuildGameScreen();
        Frames(2);
        return form;
    }
};

TEST_F(FormGameTest, ShowsTheLevelAndItsLookAndOffersAReplayFromLevelEleven) {
    struct Row {
        int levelIndex;
        bool replay;
        bool hard;
    };
    // The rows stand on both sides of each limit: index 9 is level 10 without replay, index 10 is
    // level 11 with it. Levels 12 and 17 are the hard ones here.
    for (const Row& row : {Row{0, false, false}, Row{9, false, false}, Row{10, true, false}, Row{11, true, true},
                           Row{16, true, true}}) {
        SCOPED_TRACE(row.levelIndex);
        // gtest runs SetUp and TearDown once around the whole test, so each row restarts the
        // fixture by hand. Tearing down first keeps the calls paired, and the last SetUp is
        // matched by gtest's own TearDown.
        TearDown();
        SetUp();
        FormGame* form = Build(row.levelIndex);
        EXPECT_EQ(&GameScreen::Current(), form) << "the screen registers itself";
        EXPECT_EQ(form->leveltxt->text, "Level\n" + std::to_string(row.levelIndex + 1));
        EXPECT_EQ(form->replayBtn->ActiveSelf(), row.replay);
        EXPECT_EQ(form->hardPatternObject->ActiveSelf(), row.hard);
        // The bar has no flag for its look, so the test recognises it by colour: the gradient's
        // lower colour equals that of the hard sprite just on hard levels.
        EXPECT_EQ(form->barBackground->gradientColor == form->hardBarSprite.bottom, row.hard);
        EXPECT_FALSE(form->oneShotWarning->ActiveSelf()) << "no climb session";
    }
}

TEST_F(FormGameTest, TheBottomBarKeepsTheBannersRoomUnlessAdsAreRemoved) {
    FormGame* form = Build(3);
    const float banner = glasspin::AdsManager::Ins()->bannerHeight;
    EXPECT_FLOAT_EQ(form->bottomBarTransform->AnchoredPosition().y, banner + glasspin::FormGame::kBannerClearance);
    EXPECT_FLOAT_EQ(form->bannerBackgroundTransform->SizeDelta().y, banner);
    EXPECT_TRUE(form->bannerCover->ActiveSelf());
    // Bought while the screen is already up: one frame is enough for the layout to follow, without
    // a rebuild. The bar then rests at 50 and the banner's background shrinks to nothing.
    Record().isRemoveAdsPurchased = true;
    Frames(1);
    EXPECT_FLOAT_EQ(form->bottomBarTransform->AnchoredPosition().y, 50.0f);
    EXPECT_FLOAT_EQ(form->bannerBackgroundTransform->SizeDelta().y, 0.0f);
    EXPECT_FALSE(form->bannerCover->ActiveSelf());
}

// extraOn and dualOn are the button states before SetupBooster, the two After fields those
// expected from it; newHoles and pairable are what the board reports.
struct BoosterCase {
    int newHoles;
    bool extraOn;
    bool pairable;
    bool dualOn;
    bool extraAfter;
    bool dualAfter;
};

TEST_F(FormGameTest, SetupBoosterFollowsTheHolesOpenedAndWhetherAPairCanBeMade) {
    // The extra-hole button stays on at 0 or 1 opened holes and goes off at 2 or more. The
    // double-box button follows pairable both ways: the fourth row turns it on, the fifth turns it
    // off.
    const BoosterCase cases[] = {
        {0, true, true, true, true, true},   {1, true, true, true, true, true},
        {2, true, true, true, false, true},  {2, false, true, false, false, true},
        {0, true, false, true, true, false}, {0, true, false, false, true, false},
        {3, true, false, true, false, false},
    };
    for (const BoosterCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.newHoles) + (c.pairable ? " pairable" : " no pair"));
        // A fresh screen each time: the extra-hole button, once disabled, stays so for the level.
        TearDown();
        SetUp();
        // Both buttons unlocked, so they can be switched.
        FormGame* form = Build(9);
        board->newHoles = c.newHoles;
        board->dualBoxAvailable = c.pairable;
        c.extraOn ? form->buttonExtraHole->Enable() : form->buttonExtraHole->Disable();
        c.dualOn ? form->buttonDualBox->Enable() : form->buttonDualBox->Disable();
        GameScreen::Current().SetupBooster();
        EXPECT_EQ(form->buttonExtraHole->IsEnable(), c.extraAfter);
        EXPECT_EQ(form->buttonDualBox->IsEnable(), c.dualAfter);
    }
    // This is the screen left by the last row, whose board says no pair can be made. Enabling
    // still works, so the direct switch does not ask the board.
    FormGame* form = glasspin::FormGame::Ins();
    GameScreen::Current().SetDualBoxButtonEnabled(false);
    EXPECT_FALSE(form->buttonDualBox->IsEnable());
    GameScreen::Current().SetDualBoxButtonEnabled(true);
    EXPECT_TRUE(form->buttonDualBox->IsEnable());
}

TEST_F(FormGameTest, AReplayBeforeAnyMoveReloadsAtOnceAndAfterOneAsksTheLoseLifePopup) {
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "moved" : "untouched");
        TearDown();
        SetUp();
        FormGame* form = Build(12);
        board->moved = moved;
        // Pressed twice in both runs. Untouched, the two clicks must give one load; after a move
        // they open the popup and load nothing.
        form->OnClickReplay();
        form->OnClickReplay();
        EXPECT_EQ(UIManager::Ins()->IsPopupOpen(PopupId::LoseLife), moved);
        Seconds(1.0);
        EXPECT_EQ(loads["Game"], moved ? 0 : 1);
    }
}

TEST_F(FormGameTest, TheWinPopupOpensOnceAndNoLossOpensOverIt) {
    FormGame* form = Build(3);
    // The two durations differ so that the event shows which call counted: 61 means the first
    // opening won and the second sent nothing.
    GameScreen::Current().Open_PopupWin(61);
    GameScreen::Current().Open_PopupWin(62);
    EXPECT_TRUE(form->popupWin->IsOpen());
    const auto complete = Events("level_complete");
    ASSERT_EQ(complete.size(), 1u);
    EXPECT_EQ(complete[0]["params"]["duration"], 61);
    GameScreen::Current().Open_PopupLose(LoseType::out_of_time);
    EXPECT_FALSE(form->popupLose->IsOpen());
}

TEST_F(FormGameTest, TheLosePopupShowsTheFirstCauseIgnoresASecondOpeningAndRetriesBelowHome) {
    FormGame* form = Build(3);
    // Two different causes in a row: the first must stay, so the hole text is shown and the bomb
    // text is not, with one popup open.
    GameScreen::Current().Open_PopupLose(LoseType::out_of_space);
    GameScreen::Current().Open_PopupLose(LoseType::bomb);
    glasspin::PopupLose* lose = form->popupLose.Get();
    EXPECT_TRUE(lose->IsOpen());
    EXPECT_EQ(lose->CurrentLoseType(), LoseType::out_of_space);
    EXPECT_EQ(UIManager::Ins()->PopupOpenCount(), 1);
    EXPECT_TRUE(lose->holeDescription->ActiveSelf());
    EXPECT_FALSE(lose->bombDescription->ActiveSelf());
    EXPECT_EQ(lose->giveUpText->text, "Retry");
    lose->OnClickGiveUp();
    lose->OnClickGiveUp();
    Seconds(1.0);
    EXPECT_EQ(loads["Game"], 1);
}

TEST_F(FormGameTest, TheCountdownOpensTheLosePopupThroughTheScreen) {
    // Set before Build so the countdown starts from 2 seconds; 2.5 seconds later it has run out.
    // The revive then gives 60 seconds, whatever this duration was.
    Cfg().levelDuration = 2;
    FormGame* form = Build(3);
    Seconds(2.5);
    EXPECT_TRUE(form->popupLose->IsOpen());
    EXPECT_EQ(form->popupLose->CurrentLoseType(), LoseType::out_of_time);
    GameScreen::Current().ReviveTimer();
    EXPECT_NEAR(form->timer->counter, 60.0f, 0.05f);
}

TEST_F(FormGameTest, ThePauseButtonOpensThePausePopupWhichHoldsTheCountdown) {
    FormGame* form = Build(3);
    auto* pause = engine::Engine::Current().FindObjectOfType<glasspin::ButtonPause>();
    ASSERT_NE(pause, nullptr);
    pause->OnClick();
    auto* popup = dynamic_cast<glasspin::PopupPause*>(UIManager::Ins()->GetPopup(PopupId::Pause));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsOpen());
    EXPECT_FALSE(popup->homeButton->ActiveSelf()) << "below the back-home level";
    const float counter = form->timer->counter;
    Seconds(3.0);
    // An exact match is wanted: a countdown that ran on behind the popup would have lost about
    // three seconds.
    EXPECT_FLOAT_EQ(form->timer->counter, counter) << "paused";
    popup->OnClickClose();
    EXPECT_FALSE(UIManager::Ins()->HasOpenPopup());
    Seconds(1.0);
    EXPECT_LT(form->timer->counter, counter) << "running again";
}

TEST_F(FormGameTest, AnAlertShowsItsMessageAndGoesAwayByItself) {
    FormGame* form = Build(3);
    GameScreen::Current().ShowAlert("No screw to pull");
    glasspin::TextAlertGame* alert = form->alert.Get();
    EXPECT_TRUE(alert->gameObject()->ActiveSelf());
    EXPECT_EQ(alert->textAlert->text, "No screw to pull");
    Seconds(1.0);
    // The second alert comes 1.0 s after the first and must restart the time. It is still up 1.5 s
    // later, 2.5 s after the first, and gone another second on.
    GameScreen::Current().ShowAlert("Again");
    Seconds(1.5);
    EXPECT_TRUE(alert->gameObject()->ActiveSelf()) << "a new alert shows for its full time";
    Seconds(1.0);
    EXPECT_FALSE(alert->gameObject()->ActiveSelf());
}

TEST_F(FormGameTest, TheAdHoleOfferSlidesInAndOneWatchedAdOpensOneHole) {
    StartAds();
    // The script is the order of callbacks the ad network plays back. RewardReceived before Hidden
    // is what makes the ad count as watched.
    ScriptRewarded({engine::AdShowStep::Displayed, engine::AdShowStep::RewardReceived, engine::AdShowStep::Hidden});
    FormGame* form = Build(3);
    glasspin::AdsHoleButton* offer = form->adsHoleOffer.Get();
    GameScreen::Current().ShowAdsHoleOffer();
    EXPECT_TRUE(Events("ads_reward_offer").empty()) << "sent once it has arrived";
    Seconds(0.6);
    EXPECT_FLOAT_EQ(offer->rectTF->AnchoredPosition().x, -80.0f);
    const auto offered = Events("ads_reward_offer");
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0]["params"]["placement"], "ingame_ad_hole");
    EXPECT_EQ(offered[0]["params"]["button_name"], "button_unlock_ad_hole");
    // Two taps before the ad has finished: the pending ad must swallow the second, leaving one
    // hole opened and one show in the network's log.
    offer->OnClick();
    offer->OnClick();
    Seconds(1.0);
    EXPECT_EQ(board->adHolesUnlocked, 1);
    EXPECT_FALSE(offer->gameObject()->ActiveSelf());
    EXPECT_EQ(engine::AdNetwork::Instance().Entries(engine::AdKind::Rewarded, engine::AdLogAction::Show).size(), 1u);
}

TEST_F(FormGameTest, AFailedAdHoleAdChangesNothing) {
    StartAds();
    // Shown and closed with no RewardReceived in between, which counts as a failure: no hole opens
    // and the button stays.
    ScriptRewarded({engine::AdShowStep::Displayed, engine::AdShowStep::Hidden});
    FormGame* form = Build(3);
    glasspin::AdsHoleButton* offer = form->adsHoleOffer.Get();
    offer->OnClick();
    Seconds(1.0);
    EXPECT_EQ(board->adHolesUnlocked, 0);
    EXPECT_TRUE(offer->gameObject()->ActiveSelf());
    EXPECT_FALSE(offer->IsAdPending()) << "the offer can be taken again";
}

TEST_F(FormGameTest, NoAdHoleOfferWhenNoExtraHoleIsLeftToOpen) {
    StartAds();
    // Set before the offer is asked for, so the refusal can be seen in two ways: the button keeps
    // its starting x and no offer event is sent.
    board->adHolesLeft = 0;
    FormGame* form = Build(3);
    glasspin::AdsHoleButton* offer = form->adsHoleOffer.Get();
    const float restX = offer->rectTF->AnchoredPosition().x;
    GameScreen::Current().ShowAdsHoleOffer();
    Seconds(0.6);
    EXPECT_FLOAT_EQ(offer->rectTF->AnchoredPosition().x, restX) << "the offer stays out of sight";
    EXPECT_TRUE(Events("ads_reward_offer").empty());
}

TEST_F(FormGameTest, AGrantThatOpensNoHoleKeepsTheOffer) {
    StartAds();
    ScriptRewarded({engine::AdShowStep::Displayed, engine::AdShowStep::RewardReceived, engine::AdShowStep::Hidden});
    FormGame* form = Build(3);
    glasspin::AdsHoleButton* offer = form->adsHoleOffer.Get();
    GameScreen::Current().ShowAdsHoleOffer();
    Seconds(0.6);
    // The ad is watched to the end and rewarded, yet the board has no hole to open. The button
    // goes away on an opened hole, not on the reward alone.
    board->adHolesLeft = 0;  // the extra holes were opened in the meantime, by the booster
    offer->OnClick();
    Seconds(1.0);
    EXPECT_EQ(board->adHolesUnlocked, 0);
    EXPECT_TRUE(offer->gameObject()->ActiveSelf()) << "nothing opened, so the button does not leave";
}

// Whatever ends the attempt, the loss is reported once, with its cause, however often the screen
// is asked to open the lose popup.
TEST_F(FormGameTest, EveryLossSendsOneLevelFailWithItsCause) {
    for (const LoseType cause : {LoseType::out_of_space, LoseType::bomb, LoseType::out_of_move, LoseType::out_of_time}) {
        SCOPED_TRACE(std::string(glasspin::Name(cause)));
        TearDown();
        SetUp();
        Build(6);
        GameScreen::Current().Open_PopupLose(cause);
        Frames(1);
        // The second call names out_of_space. In the first row that equals the real cause and the
        // event count alone tells; in the other rows a wrong lose_type would show too. Index 6 is
        // sent as level "7", a string.
        GameScreen::Current().Open_PopupLose(LoseType::out_of_space);
        Frames(1);
        const auto failed = Events("level_fail");
        ASSERT_EQ(failed.size(), 1u);
        EXPECT_EQ(failed[0]["params"]["level"], "7");
        EXPECT_EQ(failed[0]["params"]["lose_type"], std::string(glasspin::Name(cause)));
    }
}

}  // namespace
