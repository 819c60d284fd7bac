/*
 * Drives a popup controller through showing, closing, fading and reopening, and checks the
 * animator state, the sound and haptic counts, and the times at which the object is hidden or
 * destroyed. Make gives the host a single template of the wanted type and takes a popup from it;
 * the cases then step the driver, since many effects come only after a delay. Sound and pulse
 * counts run on across a loop, so they are compared with values taken just before the action. Each
 * loop pass ends with its popup gone, destroyed by hand or by its own timer.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/core/in_game_popup_controller.hpp"
#include "tests/game/core/popup_test_popups.hpp"
#include "tests/game/core/ui_anim_fixture.hpp"

namespace {

using BaseGame::PoopupType;
using BaseGame::PopupController;
using glasspin::SoundId;
using glasspin::testing::PassPopup;
using glasspin::testing::TestTemplate;
using VornPlugins::HostTemplates;
using VornPlugins::InGamePopupController;

class PopupControllerTest : public glasspin::testing::UiAnimFixture {
protected:
    // Returns null when no popup could be made, so callers assert on the result before using it.
    // The destroy flag goes into the template and decides whether the popup destroys itself after
    // hiding.
    PopupController* Make(PoopupType type, bool destroy = true) {
        // The host's own list, as each case needs a template of its own.
        InGamePopupController::Instance()->prefabs = {TestTemplate<PassPopup>("PassPopup", type, destroy)};
        PassPopup* popup = InGamePopupController::CreateNewInstance<PassPopup>();
        return popup ? popup->GetComponent<PopupController>() : nullptr;
    }
    // Dereferences the animator unchecked, so it is only for popups built with one.
    static engine::Animator& Anim(PopupController* c) { return *c->_anim; }
};

TEST_F(PopupControllerTest, ShowPlaysTheStateOfItsTypeThenTheOpenSoundAndHaptic) {
    struct Case {
        PoopupType type;
        std::string state;
    };
    const Case cases[] = {
        {PoopupType::PopupCenter, "ShowPopup"},          {PoopupType::PopupFullScene, "ShowPopup"},
        {PoopupType::PopupScaleHeight, "ShowPopupCenter"}, {PoopupType::PopupBottom, "ShowPopupBottom"},
        {PoopupType::PopupLeft, "ShowPopupLeft"},        {PoopupType::PopupRight, "ShowPopupRight"},
        {PoopupType::NoAnim, "Idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        PopupController* popup = Make(c.type);
        ASSERT_NE(popup, nullptr);
        const int opens = Plays(SoundId::PopupOpen), pulses = Pulses();
        popup->ShowPopup();
        EXPECT_TRUE(popup->gameObject()->ActiveSelf());
        EXPECT_EQ(Anim(popup).CurrentState(), c.state);
        EXPECT_EQ(Anim(popup).updateMode, engine::AnimatorUpdateMode::UnscaledTime);
        // The two runs stop at 0.05 s and 0.15 s, one on each side of the 0.1 s wait.
        driver.RunSeconds(0.05);
        EXPECT_EQ(Plays(SoundId::PopupOpen), opens) << "the open sound waits 0.1 s";
        driver.RunSeconds(0.1);
        EXPECT_EQ(Plays(SoundId::PopupOpen), opens + 1);
        EXPECT_EQ(Pulses(), pulses + 1);
        engine::Object::Destroy(popup->gameObject());
        driver.RunFrames(1);
    }
}

TEST_F(PopupControllerTest, ClosePlaysTheHideOfItsTypeOrHidesCentredPopupsAtOnce) {
    struct Case {
        PoopupType type;
        std::string state;  // empty: hidden at once
    };
    const Case cases[] = {
        {PoopupType::PopupCenter, ""},
        {PoopupType::NoAnim, ""},
        {PoopupType::PopupFullScene, "HidePopup"},
        {PoopupType::PopupScaleHeight, "HidePopupCenter"},
        {PoopupType::PopupBottom, "HidePopupBottom"},
        {PoopupType::PopupLeft, "HidePopupLeft"},
        {PoopupType::PopupRight, "HidePopupRight"},
    };
    for (const Case& c : cases) {
        // Traces the type and not the state, because two of the cases share the empty state.
        SCOPED_TRACE(static_cast<int>(c.type));
        PopupController* popup = Make(c.type, false);
        ASSERT_NE(popup, nullptr);
        popup->ShowPopup();
        // Lets the open sound and its pulse, due after 0.1 s, land before the counts are taken;
        // otherwise they could be mistaken for those of the close.
        driver.RunSeconds(0.5);
        const int clicks = Plays(SoundId::Click), pulses = Pulses();
        popup->ClosePopup();
        // No frame runs between the close and these checks, so the click, the pulse and, for the
        // types with an empty state, the hide must happen inside ClosePopup itself.
        EXPECT_EQ(Plays(SoundId::Click), clicks + 1);
        EXPECT_EQ(Pulses(), pulses + 1);
        if (c.state.empty()) {
            EXPECT_FALSE(popup->gameObject()->ActiveSelf());
        } else {
            EXPECT_TRUE(popup->gameObject()->ActiveSelf());
            EXPECT_EQ(Anim(popup).CurrentState(), c.state);
        }
        // The delayed hide is queued even when the object is already inactive, so a pending hide
        // does not mean that the popup is still visible.
        EXPECT_TRUE(popup->IsHidePending());
        driver.RunSeconds(0.15);
        EXPECT_FALSE(popup->gameObject()->ActiveSelf());
        // These popups stay after hiding, and the host hands such a copy out again. Without the
        // destroy, the next case could receive a popup of the previous type.
        engine::Object::Destroy(popup->gameObject());
        driver.RunFrames(1);
    }
}

TEST_F(PopupControllerTest, TwoClosesLeaveOneHideAndOneDestroy) {
    // One type hides at once and the other plays a hide state first, so a double close is tried on
    // both paths.
    for (const PoopupType type : {PoopupType::PopupCenter, PoopupType::PopupBottom}) {
        SCOPED_TRACE(static_cast<int>(type));
        PopupController* popup = Make(type, true);
        ASSERT_NE(popup, nullptr);
        // The handle turns false once the object is destroyed, so the last wait can watch for that
        // without touching the popup pointer.
        auto handle = engine::HandleOf(popup->gameObject());
        popup->ShowPopup();
        driver.RunSeconds(0.5);
        popup->ClosePopup();
        const double firstClose = world.time();
        popup->ClosePopup();
        EXPECT_TRUE(popup->IsHidePending());
        ASSERT_TRUE(driver.RunUntil([&] { return !popup->gameObject()->ActiveSelf(); }, 60));
        const double hiddenAt = world.time();
        // Measured from the first close with 1.5/120 s, or 0.0125 s, to spare, because time moves
        // in whole steps. The centred popup is hidden by then anyway, so the bound matters for the
        // bottom one.
        EXPECT_LE(hiddenAt - firstClose, PopupController::kCloseDelay + 1.5 / 120);
        ASSERT_TRUE(driver.RunUntil([&] { return !popup->IsHidePending(); }, 60));
        EXPECT_FALSE(popup->gameObject()->ActiveSelf());
        EXPECT_TRUE(popup->IsDestroyPending());
        ASSERT_TRUE(driver.RunUntil([&] { return !handle; }, 240));
        // The destroy delay counts from the moment of hiding and not from the close, within 2/120
        // s, about 0.017 s.
        EXPECT_NEAR(world.time() - hiddenAt, PopupController::kDestroyDelay, 2.0 / 120);
    }
}

TEST_F(PopupControllerTest, ShowAfterACloseCancelsThePendingHideAndDestroy) {
    struct Case {
        float reopenAfter;  // seconds after the close
    };
    // At 0.3 s the hide has already run, as the close test sees it done within 0.15 s, so only the
    // destroy is left to cancel. The case at 0.05 s reopens the popup sooner after the close.
    for (const Case c : {Case{0.05f}, Case{0.3f}}) {
        PopupController* popup = Make(PoopupType::PopupBottom, true);
        ASSERT_NE(popup, nullptr);
        auto handle = engine::HandleOf(popup->gameObject());
        popup->ShowPopup();
        driver.RunSeconds(0.5);
        popup->ClosePopup();
        driver.RunSeconds(c.reopenAfter);
        popup->ShowPopup();
        // Runs well past the delays of the earlier close, so a hide or destroy that was not
        // cancelled would show up below.
        driver.RunSeconds(1.5);
        // Has to come before the popup is used again and has to be fatal, as the pointer would
        // dangle if the destroy had run.
        ASSERT_TRUE(handle);
        EXPECT_TRUE(popup->gameObject()->ActiveSelf());
        EXPECT_EQ(popup->_anim->CurrentState(), "ShowPopupBottom");
        engine::Object::Destroy(popup->gameObject());
        driver.RunFrames(1);
    }
}

TEST_F(PopupControllerTest, FadeAndCloseAllUseTheirStatesAndDelays) {
    struct Case {
        PoopupType type;
        bool fade;
        std::string state;
        double hiddenAfter;
    };
    // Given an argument, ClosePopup picks other states than the plain close: a centred popup plays
    // HidePopup where it would vanish at once, and a left one plays HidePopupCenter in place of
    // HidePopupLeft.
    const Case cases[] = {
        {PoopupType::PopupBottom, true, "HidePopupFade", 0.25},
        {PoopupType::PopupCenter, false, "HidePopup", 0.5},
        {PoopupType::PopupLeft, false, "HidePopupCenter", 0.5},
    };
    for (const Case& c : cases) {
        PopupController* popup = Make(c.type, false);
        ASSERT_NE(popup, nullptr);
        popup->ShowPopup();
        driver.RunSeconds(0.5);
        if (c.fade) popup->ClosePopupFade();
        else popup->ClosePopup(1);
        EXPECT_EQ(popup->_anim->CurrentState(), c.state);
        // Looks 0.05 s before and after the expected hide: for 0.25 s the popup must still be
        // active at 0.20 s and inactive at 0.30 s.
        driver.RunSeconds(c.hiddenAfter - 0.05);
        EXPECT_TRUE(popup->gameObject()->ActiveSelf());
        driver.RunSeconds(0.1);
        EXPECT_FALSE(popup->gameObject()->ActiveSelf());
        engine::Object::Destroy(popup->gameObject());
        driver.RunFrames(1);
    }
}

TEST_F(PopupControllerTest, WithoutAnAnimatorShowOnlyActivates) {
    // The last false leaves out the animator, which Make has no way to ask for. The 0.3 s run
    // below outlasts the 0.1 s wait of the open sound, so a late sound would be caught.
    InGamePopupController::Instance()->prefabs = {TestTemplate<PassPopup>("PassPopup", PoopupType::PopupBottom, false, false)};
    PassPopup* pass = InGamePopupController::CreateNewInstance<PassPopup>();
    ASSERT_NE(pass, nullptr);
    auto* popup = pass->GetComponent<PopupController>();
    const int opens = Plays(SoundId::PopupOpen);
    popup->ShowPopup();
    driver.RunSeconds(0.3);
    EXPECT_TRUE(popup->gameObject()->ActiveSelf());
    EXPECT_EQ(Plays(SoundId::PopupOpen), opens);
}

}  // namespace
