/*
 * Runs the popup and input-blocking service in a scene with simulated frames and scripted taps.
 * Probe popups are registered as templates under an id, opened through the service and closed on
 * the popup itself or all together; the tests then read back the open count, the build and close
 * tallies, sounds and object state. A closing popup no longer reads as open while its animation
 * still plays, so tests settle animations before they look at visibility or destruction. The last
 * test draws into an off-screen renderer, saves pictures and samples pixels.
 */
#include "game/core/ui_manager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_device.hpp"
#include "engine/render/palette.hpp"
#include "engine/render/renderer.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/toggle.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/coin_display.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_data.hpp"
#include "game/core/life_display.hpp"
#include "game/core/life_manager.hpp"
#include "game/core/notice_toast.hpp"
#include "game/core/services/ads_manager.hpp"
#include "game/core/ticket_display.hpp"
#include "tests/game/core/popup_test_support.hpp"

namespace {

using engine::LogLevel;
using glasspin::AudioManager;
using glasspin::PopupBase;
using glasspin::PopupId;
using glasspin::SoundId;
using glasspin::UIManager;
using glasspin::testing::ProbePopup;

class UIManagerTest : public glasspin::testing::PopupSceneTest {
protected:
    // Asks for the instance on every call instead of keeping a pointer, because a scene load can
    // end the service. When none exists, the call makes a new one.
    static UIManager& Ui() { return *UIManager::Ins(); }
    // Null when no popup is held under the id, or when the one held is not a ProbePopup.
    static ProbePopup* Probe(PopupId id) { return dynamic_cast<ProbePopup*>(Ui().GetPopup(id)); }
    // Turns the id into its clip name and counts the recorded Play events with that name. The id
    // must be present in soundById, since the lookup result is used unchecked, and two ids sharing
    // a clip would be counted together.
    static int Plays(SoundId id) {
        const std::string clip = (*AudioManager::Ins()->soundById.Find(id))->name;
        return engine::AudioDevice::Instance().Recorder().Count(engine::AudioEventKind::Play, clip);
    }

    // A full-screen button on the scene's own canvas, as the board or the home screen has.
    engine::Button* SceneButton(int* clicks) {
        engine::Canvas* canvas = engine::UiFactory::CreateCanvas("Screen", 0);
        engine::Image* face = engine::UiFactory::CreateImage(canvas->gameObject(), "Face", engine::Color::White());
        face->rectTransform()->Stretch();
        auto* button = face->gameObject()->AddComponent<engine::Button>();
        // The listener keeps the raw pointer, so the caller's counter must outlive the last click
        // on the button.
        button->onClick.AddListener([clicks] { ++*clicks; });
        return button;
    }
};

// ---- counting ----

struct Step {
    // Close acts on the popup itself, while Uncount calls the service's OnPopupClosed with no
    // popup behind it, which lets a case try to push the count below zero. The id matters for Open
    // and Close and stays None for the others.
    enum Op { Open, Close, CloseAll, Settle, Uncount } op;
    PopupId id = PopupId::None;
};

// The builds and closes maps are checked just for the ids they list, so an empty map leaves that
// tally unchecked. An id missing from open, in contrast, must read as not open.
struct CountCase {
    const char* label;
    std::vector<Step> steps;
    int count;                          // open count at the end
    std::vector<PopupId> open;          // IsPopupOpen true for exactly these (of the three ids)
    std::map<PopupId, int> builds;      // templates instantiated
    std::map<PopupId, int> closes;      // Close calls that reached the popup
};

// The count follows changes of a popup's state, not the number of calls. In the double close case
// S and P make 2, the first close of S makes 1, and the second close still reaches the popup, so
// its tally is 2, yet the count stays at 1.
TEST_F(UIManagerTest, OpenCountFollowsEachPopupsOwnOpenFlag) {
    const PopupId S = PopupId::Settings, P = PopupId::Profile, Q = PopupId::Pause;
    // In the close-all case Q is closed and settled beforehand, so its tally must stay at 1; a 2
    // would mean that CloseAll also closes popups that are already hidden.
    const std::vector<CountCase> cases = {
        {"one open", {{Step::Open, S}}, 1, {S}, {{S, 1}}, {{S, 0}}},
        {"opening an open popup again counts it once", {{Step::Open, S}, {Step::Open, S}}, 1, {S}, {{S, 1}}, {}},
        {"one close after a double open leaves nothing open",
         {{Step::Open, S}, {Step::Open, S}, {Step::Close, S}, {Step::Settle}}, 0, {}, {{S, 1}}, {{S, 1}}},
        {"closing twice uncounts once",
         {{Step::Open, S}, {Step::Open, P}, {Step::Close, S}, {Step::Close, S}, {Step::Settle}}, 1, {P}, {}, {{S, 2}}},
        {"a close with no popup counted open stays at 0", {{Step::Uncount}, {Step::Uncount}}, 0, {}, {}, {}},
        {"close all closes the shown ones only",
         {{Step::Open, S}, {Step::Open, P}, {Step::Open, Q}, {Step::Close, Q}, {Step::Settle}, {Step::CloseAll}},
         0, {}, {{S, 1}, {P, 1}, {Q, 1}}, {{S, 1}, {P, 1}, {Q, 1}}},
        {"a closed popup is reused, not made again",
         {{Step::Open, S}, {Step::Close, S}, {Step::Settle}, {Step::Open, S}}, 1, {S}, {{S, 1}}, {}},
        {"reopened while closing", {{Step::Open, S}, {Step::Close, S}, {Step::Open, S}, {Step::Settle}}, 1, {S},
         {{S, 1}}, {}},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts from a fresh scene, so popups and counts of the case before cannot leak
        // in. The build tallies have to start over too, or the expected 1 would fail from the
        // second case on.
        Restart();
        for (PopupId id : {S, P, Q}) RegisterProbe(id);
        for (const Step& step : c.steps) {
            switch (step.op) {
                case Step::Open: ASSERT_NE(Ui().OpenPopup(step.id), nullptr); break;
                // Closes the popup directly, as its own button would, so the service has to learn
                // of it from the popup. GetPopup is used unchecked: a case must open an id before
                // it closes it.
                case Step::Close: Ui().GetPopup(step.id)->Close(); break;
                case Step::CloseAll: Ui().CloseAll(); break;
                case Step::Settle: SettleAnimations(); break;
                case Step::Uncount: Ui().OnPopupClosed(); break;
            }
        }
        // A case may end on an unfinished close, as the close-all one does, so the animation is
        // run out before the state is read.
        SettleAnimations();
        EXPECT_EQ(Ui().PopupOpenCount(), c.count);
        EXPECT_EQ(Ui().HasOpenPopup(), c.count > 0);
        for (PopupId id : {S, P, Q}) {
            SCOPED_TRACE(glasspin::ToString(id));
            const bool expectOpen = std::find(c.open.begin(), c.open.end(), id) != c.open.end();
            EXPECT_EQ(Ui().IsPopupOpen(id), expectOpen);
            if (auto it = c.builds.find(id); it != c.builds.end()) {
                EXPECT_EQ(Builds(id), it->second);
            }
            if (auto it = c.closes.find(id); it != c.closes.end()) {
                // The popup may not exist if its opening failed, and the tally is read through
                // this pointer.
                ASSERT_NE(Probe(id), nullptr);
                EXPECT_EQ(Probe(id)->closes, it->second);
            }
        }
    }
}

TEST_F(UIManagerTest, APopupThatDestroysItselfIsMadeAgainAtItsNextOpening) {
    RegisterProbe(PopupId::DailyBonus, /*destroyOnClose*/ true);
    ProbePopup* first = Ui().OpenPopup<ProbePopup>(PopupId::DailyBonus);
    ASSERT_NE(first, nullptr);
    // Taken while the popup is alive: after the closing animation the raw pointer dangles, and the
    // handle is the way to tell that the object is gone.
    engine::Handle<ProbePopup> firstHandle = engine::HandleOf(first);
    first->Close();
    // Opened again in the very frame it was closed: the one on its way out is not reused.
    SettleAnimations();
    EXPECT_FALSE(firstHandle);
    EXPECT_FALSE(Ui().IsPopupOpen(PopupId::DailyBonus));
    EXPECT_EQ(Ui().PopupOpenCount(), 0);

    ProbePopup* second = Ui().OpenPopup<ProbePopup>(PopupId::DailyBonus, std::any(7));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Builds(PopupId::DailyBonus), 2);
    // One opening, because this is a new object; the first popup reused would show 2 here.
    EXPECT_EQ(second->opens, 1);
    EXPECT_EQ(std::any_cast<int>(second->lastArgs), 7);
    EXPECT_TRUE(Ui().IsPopupOpen(PopupId::DailyBonus));
    EXPECT_EQ(Ui().PopupOpenCount(), 1);
    EXPECT_EQ(second->gameObject()->Parent(), Ui().PopupParent());
}

// A missing template, a builder that throws and a builder that returns null end alike: a null
// result, one error in the log, and no trace in the count or in the stored popups. The exception
// must not leave OpenPopup, and its text becomes the tail of the message.
TEST_F(UIManagerTest, AnIdWithoutATemplateLogsAnErrorAndOpensNothing) {
    struct Case {
        const char* label;
        std::function<void()> registerTemplate;
        std::string error;
    };
    const std::string name = glasspin::PopupTemplateName(PopupId::Spin);
    registered.push_back(name);
    const std::vector<Case> cases = {
        {"never registered", [] {}, "Popup template not found: PopupSpin"},
        {"builder throws",
         [name] {
             glasspin::PopupTemplates::Register(name, [](engine::GameObject*) -> PopupBase* {
                 throw std::runtime_error("no panel");
             });
         },
         "Popup template PopupSpin failed: no panel"},
        {"builder makes nothing",
         [name] {
             glasspin::PopupTemplates::Register(name, [](engine::GameObject*) -> PopupBase* { return nullptr; });
         },
         "Popup template PopupSpin made no popup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Removes the builder of the previous case, so that the first case really has none and the
        // later ones register under a free name.
        glasspin::PopupTemplates::Unregister(name);
        c.registerTemplate();
        // Cleared so that the count of 1 below can come just from this case's opening.
        log.lines.clear();
        EXPECT_EQ(Ui().OpenPopup(PopupId::Spin), nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error, c.error), 1);
        EXPECT_EQ(Ui().PopupOpenCount(), 0);
        EXPECT_FALSE(Ui().IsPopupOpen(PopupId::Spin));
        EXPECT_EQ(Ui().GetPopup(PopupId::Spin), nullptr);
    }
    // The None id takes the same path as an id without a template. The log still holds the last
    // case's line, but its text differs and does not disturb the count.
    EXPECT_EQ(Ui().OpenPopup(PopupId::None), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Popup template not found: PopupNone"), 1);
}

TEST_F(UIManagerTest, TwoTapsInOneFrameOnAnOpenButtonLeaveTheBoardFreeAfterOneClose) {
    RegisterProbe(PopupId::Settings);
    int clicks = 0;
    engine::Button* gear = SceneButton(&clicks);
    gear->onClick.AddListener([] { UIManager::Ins()->OpenPopup(PopupId::Settings); });
    Frames(1);
    // Two fingers on the button at once: both clicks arrive in the same input phase.
    const engine::Vector2 at = CenterOf(gear->rectTransform());
    // The taps lie 30 apart and differ in the last argument, which keeps them two separate fingers
    // and not one repeated tap.
    engine::ScriptedInput::Tap(at, 0, 0);
    engine::ScriptedInput::Tap(at + engine::Vector2{30, 0}, 0, 1);
    Frames(3);
    // A third tap lands on the popup's dimmer, not on the button behind it.
    engine::ScriptedInput::Tap(at + engine::Vector2{0, 700});
    Frames(3);
    EXPECT_EQ(clicks, 2);
    ASSERT_NE(Probe(PopupId::Settings), nullptr);
    // Both clicks reach the popup's open call, but it enters the count and plays its sound once.
    // Counted twice, it would leave a count of 1 behind after closing, and the board would stay
    // held.
    EXPECT_EQ(Probe(PopupId::Settings)->opens, 2);
    EXPECT_EQ(Ui().PopupOpenCount(), 1);
    EXPECT_EQ(Plays(SoundId::PopupOpen), 1);

    Probe(PopupId::Settings)->Close();
    // The popup is already closing here, so the repeated call must neither play the closing sound
    // again nor lower the count a second time.
    Probe(PopupId::Settings)->Close();
    SettleAnimations();
    EXPECT_EQ(Ui().PopupOpenCount(), 0);
    EXPECT_FALSE(Ui().HasOpenPopup());
    EXPECT_EQ(Plays(SoundId::PopupClose), 1);
    // Without destroyOnClose the popup is kept as an inactive object, which is why Probe still
    // finds it.
    EXPECT_FALSE(Probe(PopupId::Settings)->gameObject()->ActiveSelf());
}

TEST_F(UIManagerTest, OpeningBringsThePopupInFrontOfTheOthers) {
    for (PopupId id : {PopupId::Settings, PopupId::Profile}) RegisterProbe(id);
    PopupBase* settings = Ui().OpenPopup(PopupId::Settings);
    PopupBase* profile = Ui().OpenPopup(PopupId::Profile);
    // The last child of a parent is the one in front of its siblings, so being in front is checked
    // through the sibling index.
    const auto last = [](PopupBase* p) {
        return p->transform().GetSiblingIndex() == p->gameObject()->Parent()->transform().ChildCount() - 1;
    };
    EXPECT_TRUE(last(profile));
    // Settings is open already, so this call just moves it to the front again; the count below
    // stays at 2.
    Ui().OpenPopup(PopupId::Settings);
    EXPECT_TRUE(last(settings));
    EXPECT_EQ(Ui().PopupOpenCount(), 2);
    // The popups' canvas draws over the scene's screens, the blocker over the popups.
    engine::Canvas* layer = Ui().PopupParent()->GetComponentInParent<engine::Canvas>();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->sortingOrder, UIManager::kSortingOrder);
    // Under the blocker's later place in the order, a raised blocker also covers the popups, not
    // just the screens behind them.
    EXPECT_GT(Ui().Blocker()->transform().GetSiblingIndex(), Ui().PopupParent()->transform().GetSiblingIndex());
}

TEST_F(UIManagerTest, TheOpeningAnimationScalesInWithOutBackInUnscaledTime) {
    RegisterProbe(PopupId::Settings);
    engine::Time::SetTimeScale(0);  // the game may be paused under a popup
    PopupBase* popup = Ui().OpenPopup(PopupId::Settings);
    engine::Transform& content = popup->Content()->transform();
    Frames(1);
    // One frame in, the content must still be clearly smaller than its final size, which shows
    // that the scale starts low and does not jump to 1.
    EXPECT_LT(content.LocalScale().x, 0.8f);
    float peak = 0;
    // The peak is gathered frame by frame because the overshoot above 1 is gone by the time the
    // scale comes to rest at 1.
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        peak = std::max(peak, content.LocalScale().x);
    }
    EXPECT_GT(peak, 1.01f);  // the OutBack overshoot
    EXPECT_NEAR(content.LocalScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(popup->Dimmer()->Alpha(), PopupBase::kDimAlpha, 1e-4f);

    popup->Close();
    // Few enough frames that the closing animation is still running, which the next checks depend
    // on.
    Frames(6);
    // Still on screen while it scales out, but nothing on it takes a tap any more.
    EXPECT_TRUE(popup->gameObject()->ActiveSelf());
    EXPECT_TRUE(popup->IsClosing());
    EXPECT_FALSE(Ui().IsPopupOpen(PopupId::Settings));
    int okClicks = 0;
    // Added after the close, so the counter can rise just from a tap made while the popup is on
    // its way out.
    static_cast<ProbePopup*>(popup)->button->onClick.AddListener([&okClicks] { ++okClicks; });
    engine::ScriptedInput::Tap(CenterOf(static_cast<ProbePopup*>(popup)->button->rectTransform()));
    Frames(3);
    EXPECT_EQ(okClicks, 0);
    SettleAnimations();
    EXPECT_FALSE(popup->gameObject()->ActiveSelf());
    EXPECT_FALSE(popup->IsClosing());
    // The time scale is set through a static call and not on this test's world, so it is put back
    // for whatever runs next.
    engine::Time::SetTimeScale(1);
}

TEST_F(UIManagerTest, APopupHiddenFromOutsideNoLongerHoldsTheBoard) {
    RegisterProbe(PopupId::Pause);
    PopupBase* pause = Ui().OpenPopup(PopupId::Pause);
    ASSERT_EQ(Ui().PopupOpenCount(), 1);
    // Switches the object off without Close, so no closing animation runs. The count has to drop
    // at once, with no frame in between, or the board would wait for a popup that nobody can see.
    pause->gameObject()->SetActive(false);
    EXPECT_EQ(Ui().PopupOpenCount(), 0);
    EXPECT_FALSE(pause->IsOpen());
    pause->Close();  // a late close of the popup that is gone
    EXPECT_EQ(Ui().PopupOpenCount(), 0);
    // The popup is opened again after being hidden and closed late, and must count as 1 like a
    // first opening.
    Ui().OpenPopup(PopupId::Pause);
    EXPECT_EQ(Ui().PopupOpenCount(), 1);
}

// ---- blocker ----

TEST_F(UIManagerTest, EveryBlockerRaiseIsMatchedByOneLower) {
    // Each row gives the raises, then the lowers, and the count and visibility expected after
    // both.
    struct Case {
        int enables, disables;
        int count;
        bool active;
    };
    // The count stops at 0: two raises and three lowers give 0, not -1, so the extra raise at the
    // end of the round gives 1. With three raises and one lower, 2 remain and the blocker stays
    // up.
    const std::vector<Case> cases = {{1, 0, 1, true}, {2, 1, 1, true}, {2, 2, 0, false}, {2, 3, 0, false},
                                     {0, 1, 0, false}, {3, 1, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.enables) + " enables, " + std::to_string(c.disables) + " disables");
        Restart();
        EXPECT_FALSE(Ui().Blocker()->ActiveSelf());
        for (int i = 0; i < c.enables; ++i) Ui().EnableBlocker();
        for (int i = 0; i < c.disables; ++i) Ui().DisableBlocker();
        EXPECT_EQ(Ui().BlockCount(), c.count);
        EXPECT_EQ(Ui().IsBlocking(), c.active);
        EXPECT_EQ(Ui().Blocker()->ActiveSelf(), c.active);
        // One enable after extra disables raises it again: no debt is kept.
        Ui().EnableBlocker();
        EXPECT_EQ(Ui().BlockCount(), c.count + 1);
    }
}

// Raises are counted, so two of them need two lowers. The screen's clicks go to 1 before the
// blocker, stay at 1 with two raises and again with one left, and reach 2 once the count is back
// at 0.
TEST_F(UIManagerTest, TheRaisedBlockerSwallowsTapsOnTheSceneAndOnPopups) {
    RegisterProbe(PopupId::Settings);
    int screenClicks = 0;
    engine::Button* screen = SceneButton(&screenClicks);
    Frames(1);
    const engine::Vector2 at = CenterOf(screen->rectTransform()) + engine::Vector2{0, 600};
    // Runs frames after scripting the tap, so the input is handled before a caller reads its
    // counters or changes the blocker.
    const auto tap = [this](engine::Vector2 p) {
        engine::ScriptedInput::Tap(p);
        Frames(3);
    };
    tap(at);
    EXPECT_EQ(screenClicks, 1);
    Ui().EnableBlocker();
    Ui().EnableBlocker();
    tap(at);
    Ui().DisableBlocker();
    tap(at);
    EXPECT_EQ(screenClicks, 1);
    Ui().DisableBlocker();
    tap(at);
    EXPECT_EQ(screenClicks, 2);

    auto* popup = Ui().OpenPopup<ProbePopup>(PopupId::Settings);
    // Waits for the opening to end, so the button's centre is taken at its final size and place.
    SettleAnimations();
    int okClicks = 0;
    popup->button->onClick.AddListener([&okClicks] { ++okClicks; });
    const engine::Vector2 ok = CenterOf(popup->button->rectTransform());
    // The button belongs to an open popup, so this shows that the blocker lies over popups as well
    // as over scene screens.
    Ui().EnableBlocker();
    tap(ok);
    EXPECT_EQ(okClicks, 0);
    Ui().DisableBlocker();
    tap(ok);
    EXPECT_EQ(okClicks, 1);
    EXPECT_EQ(screenClicks, 2);  // the popup's dimmer kept every tap off the screen behind
}

TEST_F(UIManagerTest, TheSceneMayHandInItsOwnFormParentAndBlocker) {
    engine::Canvas* canvas = engine::UiFactory::CreateCanvas("Game", 0);
    engine::GameObject* form = engine::GameObject::Create("FormGame", canvas->gameObject());
    auto* formPart = form->AddComponent<engine::CanvasGroup>();
    engine::RectTransform* parent = engine::UiFactory::CreateRect(canvas->gameObject(), "Popups");
    engine::Image* shield = engine::UiFactory::CreateImage(canvas->gameObject(), "Shield", engine::Color{0, 0, 0, 0});
    Ui().SetFormObject(form);
    Ui().SetPopupParent(parent->gameObject());
    // Handing in a blocker also switches it off, since an image that was left active would swallow
    // taps with a count of 0.
    Ui().SetBlocker(shield->gameObject());
    EXPECT_FALSE(shield->gameObject()->ActiveSelf());  // inactive until raised
    EXPECT_EQ(Ui().FormObject(), form);
    EXPECT_EQ(Ui().Form<engine::CanvasGroup>(), formPart);
    // The canvas sits on the form's parent, so null here shows that the lookup stays on the form
    // object and does not climb up.
    EXPECT_EQ(Ui().Form<engine::Canvas>(), nullptr);

    RegisterProbe(PopupId::Profile);
    EXPECT_EQ(Ui().OpenPopup(PopupId::Profile)->gameObject()->Parent(), parent->gameObject());
    Ui().EnableBlocker();
    EXPECT_TRUE(shield->gameObject()->ActiveSelf());
    Ui().DisableBlocker();
    EXPECT_FALSE(shield->gameObject()->ActiveSelf());
}

TEST_F(UIManagerTest, ASceneSwitchMakesNoNewServiceAndTheNextSceneStartsAfresh) {
    // The popups are still open and the blocker still raised when the scene ends. As they are torn
    // down after the service, their closing must not call it back into life; that would leave a
    // stray service in the next scene.
    world->RegisterScene("Home", [this] {
        UIManager::Ins();
        // The popups live on a screen made after the service, so they go down after it.
        engine::Canvas* screens = engine::UiFactory::CreateCanvas("Screens", 0);
        UIManager::Ins()->SetPopupParent(engine::UiFactory::CreateRect(screens->gameObject(), "Popups")->gameObject());
        RegisterProbe(PopupId::Settings);
        RegisterProbe(PopupId::Pause);
        UIManager::Ins()->OpenPopup(PopupId::Settings);
        UIManager::Ins()->OpenPopup(PopupId::Pause);
        UIManager::Ins()->OpenPopup(PopupId::Profile);  // no template: nothing
        UIManager::Ins()->EnableBlocker();
    });
    world->RegisterScene("Game", [] {});
    world->LoadScene("Home");
    Frames(2);
    ASSERT_EQ(Ui().PopupOpenCount(), 2);
    world->LoadScene("Game");
    Frames(2);
    // These three checks must come before the next use of Ui(), which makes a new service by
    // itself and would hide a stray one.
    EXPECT_FALSE(UIManager::HasInstance());
    EXPECT_TRUE(world->FindObjectsOfType<UIManager>(true).empty());
    EXPECT_EQ(world->Find("UIManager (Singleton)"), nullptr);
    // The service made by this call starts with nothing open and nothing blocked, although the old
    // scene ended with two popups and one raise.
    EXPECT_EQ(Ui().PopupOpenCount(), 0);
    EXPECT_EQ(Ui().BlockCount(), 0);
    EXPECT_FALSE(Ui().IsPopupOpen(PopupId::Settings));
}

// ---- the ads manager's blocker and notice ----

TEST_F(UIManagerTest, TheServiceIsTheAdsManagersBlockerAndNotice) {
    glasspin::AdsManager* ads = glasspin::AdsManager::Ins();
    UIManager& ui = Ui();
    // The port keeps its own hold on the shared blocker, apart from raises made by the scene. One
    // scene raise and one port raise make 2; the port's first lower makes 1, and its second
    // changes nothing because the port holds no raise any more.
    glasspin::AdsUi& port = ui.AdsPort();
    EXPECT_FALSE(ads->IsBlockingInput());
    ui.EnableBlocker();  // an animation of the scene holds it too
    port.RaiseBlocker();
    EXPECT_TRUE(ads->IsBlockingInput());
    EXPECT_EQ(ui.BlockCount(), 2);
    port.LowerBlocker();
    port.LowerBlocker();  // a second lower must not take the scene's hold away
    EXPECT_FALSE(ads->IsBlockingInput());
    EXPECT_EQ(ui.BlockCount(), 1);
    EXPECT_TRUE(ui.Blocker()->ActiveSelf());
    ui.DisableBlocker();

    // With ads on and none loaded the request ends at once with the notice, and the blocker down.
    int failed = 0;
    // The failure callback runs inside this call, so the counter and the blocker are checked
    // before a frame has passed.
    ads->ShowRewardedAd("popup_test", "button_test", [] {}, [&failed] { ++failed; });
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(ui.BlockCount(), 0);
    EXPECT_FALSE(ui.Blocker()->ActiveSelf());
    Frames(2);
    std::vector<glasspin::NoticeToast*> toasts = world->FindObjectsOfType<glasspin::NoticeToast>();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0]->Message(), std::string(glasspin::AdsManager::kAdNotLoadedYetText));
    // The notice went to the service and not to the ads manager's own default UI, which would have
    // counted it.
    EXPECT_EQ(ads->DefaultUi().NoticeCount(), 0);
    // A second notice replaces the first; then it fades away by itself.
    ui.ShowNotice("Second");
    // After these frames just one toast may be left, so the first has to be gone and not merely
    // covered.
    Frames(2);
    toasts = world->FindObjectsOfType<glasspin::NoticeToast>();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0]->Message(), "Second");
    // The margin of 0.2 seconds carries the clock safely past the end of the toast's life.
    Seconds(glasspin::NoticeToast::TotalSeconds() + 0.2);
    EXPECT_TRUE(world->FindObjectsOfType<glasspin::NoticeToast>().empty());
}

// ---- the look ----

// The home screen's top bar (lives, coins, tickets) with the settings popup over it.
glasspin::testing::ProbePopup* BuildSettingsPopup(engine::GameObject* parent) {
    // Built as a ProbePopup so that the test can open it by type and reach its button, while the
    // panel and rows give it a real look.
    auto* popup = PopupBase::Create<ProbePopup>(parent, "PopupSettings");
    engine::GameObject* content = popup->Content()->gameObject();
    engine::Image* panel = engine::UiFactory::CreatePanel(content, {900, 900});
    panel->rectTransform()->SetAnchoredPosition({0, 20});
    engine::UiFactory::CreateHeader(panel->gameObject(), "Settings");
    engine::UiFactory::CreateIconButton(panel->gameObject(), "close", {118, 118})
        ->rectTransform()
        ->Place(engine::Anchor::TopRight, {26, 26}, {118, 118});
    const char* rows[] = {"Music", "Sound", "Vibration"};
    for (int i = 0; i < 3; ++i) {
        engine::Image* well =
            engine::UiFactory::CreateImage(panel->gameObject(), rows[i], engine::UiColors::Row, {780, 124}, 24);
        // Rows start 148 apart and are 124 high, which leaves a gap of 24: the offsets are -210,
        // -358 and -506.
        well->rectTransform()->Place(engine::Anchor::Top, {0, -210.0f - i * 148.0f}, {780, 124});
        engine::Text* label = engine::UiFactory::CreateText(well->gameObject(), rows[i], 46);
        label->rectTransform()->Place(engine::Anchor::Left, {40, 0}, {400, 124});
        label->align = engine::TextAlign::Left;
        // The middle row, Sound, is switched off, so the picture shows both states of the toggle.
        engine::UiFactory::CreateToggle(well->gameObject(), i != 1)->rectTransform()->Place(
            engine::Anchor::Right, {-36, 0}, {150, 84});
    }
    // The test finds the panel as this button's parent, so the button has to stay a direct child
    // of it.
    popup->button = engine::UiFactory::CreateButton(panel->gameObject(), "Save", engine::ButtonLook::Green);
    popup->button->rectTransform()->Place(engine::Anchor::Bottom, {0, 70}, {460, 150});
    return popup;
}

TEST_F(UIManagerTest, RendersAPopupOverTheTopBar) {
    std::unique_ptr<engine::HeadlessRenderer> renderer = engine::HeadlessRenderer::Create(720, 1280);
    ASSERT_NE(renderer, nullptr);
    engine::Ui::SetRenderer(renderer.get());
    // Drawing stays off while the scene is built and animations run, and is switched on just for
    // the frames that are saved.
    engine::Ui::SetDrawingEnabled(false);
    // Nothing may draw into the renderer once it is gone, whichever way the test ends.
    struct Detach {
        // Declared after the renderer, so it is destroyed first. The UI lets go of the raw pointer
        // while the renderer still exists, even when an ASSERT leaves the test early.
        ~Detach() { engine::Ui::SetRenderer(nullptr); }
    } detach;

    // The amounts go in before the life manager is initialized and the displays are created, so
    // the bar does not start from other values.
    glasspin::GameData& data = glasspin::DataManager::Ins()->gameData;
    data.coinAmount = 12450;
    data.ticketAmount = 36;
    data.lifeAmount = 3;
    data.LifeRegenTime(glasspin::GameManager::Ins()->Now() + engine::TimeSpan(0, 12, 40));
    glasspin::LifeManager::Ins()->Initialize();

    engine::Canvas* canvas = engine::UiFactory::CreateCanvas("Home", 0);
    engine::GameObject* root = canvas->gameObject();
    engine::Image* bg = engine::UiFactory::CreateImage(root, "Background", engine::Palette::BackgroundTop);
    bg->SetGradient(engine::Palette::BackgroundTop, engine::Palette::BackgroundBottom);
    bg->rectTransform()->Stretch();
    const std::pair<engine::Vector2, float> glows[] = {{{-380, 560}, 760.0f}, {{420, -520}, 900.0f}};
    for (const auto& [pos, size] : glows) {
        engine::Image* glow = engine::UiFactory::CreateImage(root, "Glow", engine::Color{1, 1, 1, 0.05f}, {size, size});
        glow->shape = engine::ImageShape::Ellipse;
        glow->rectTransform()->SetAnchoredPosition(pos);
    }
    glasspin::LifeDisplay* lives = glasspin::LifeDisplay::Create(root, {300, 96});
    lives->GetComponent<engine::RectTransform>()->Place(engine::Anchor::TopLeft, {88, -56}, {300, 96});
    glasspin::CoinDisplay::Create(root, {330, 96})->GetComponent<engine::RectTransform>()->Place(
        engine::Anchor::Top, {40, -56}, {330, 96});
    glasspin::TicketDisplay::Create(root, {230, 96})->GetComponent<engine::RectTransform>()->Place(
        engine::Anchor::TopRight, {-40, -56}, {230, 96});
    engine::Button* play = engine::UiFactory::CreateButton(root, "Level 12", engine::ButtonLook::Green, {560, 170});
    play->rectTransform()->Place(engine::Anchor::Bottom, {0, 200}, {560, 170});

    const std::string name = glasspin::PopupTemplateName(PopupId::Settings);
    registered.push_back(name);
    // Registers the styled builder by hand, because RegisterProbe would supply the plain probe
    // popup.
    glasspin::PopupTemplates::Register(name, [](engine::GameObject* parent) -> PopupBase* {
        return BuildSettingsPopup(parent);
    });
    // The bar alone first, undimmed.
    engine::Ui::SetDrawingEnabled(true);
    Frames(1);
    ASSERT_TRUE(renderer->SavePng("top_bar.png"));
    engine::Ui::SetDrawingEnabled(false);
    auto* settings = Ui().OpenPopup<ProbePopup>(PopupId::Settings);
    ASSERT_NE(settings, nullptr);
    SettleAnimations();

    engine::Ui::SetDrawingEnabled(true);
    Frames(1);
    const std::string path = "popup_over_top_bar.png";
    ASSERT_TRUE(renderer->SavePng(path));
    // A rough check that there is real content: a picture of one flat colour would compress to far
    // less.
    EXPECT_GT(std::filesystem::file_size(path), 20000u);

    std::set<std::uint32_t> colours;
    // Samples a grid of 103 by 183 points. Gradients and smoothed edges give many shades, while an
    // empty or flat picture would yield hardly more than one.
    for (int y = 0; y < 1280; y += 7)
        for (int x = 0; x < 720; x += 7) colours.insert(renderer->PixelAt(x, y));
    EXPECT_GT(colours.size(), 200u);
    // The packed pixel has red at shift 16, green at 8 and blue at 0.
    const auto channel = [](std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
    // The panel's body is white; the background around it is dimmed blue-violet.
    const engine::Rect panelRect =
        settings->button->gameObject()->Parent()->GetComponent<engine::RectTransform>()->ScreenRect();
    // The panel is 900 wide and its rows 780, which leaves a margin of 60 at the side. At 3
    // percent, or 27 units in, the point falls on the bare panel and not on a row.
    const engine::Vector2 inside = panelRect.At(0.03f, 0.6f);
    const std::uint32_t panel = renderer->PixelAt(static_cast<int>(inside.x), static_cast<int>(inside.y));
    EXPECT_GT(channel(panel, 16), 240);
    EXPECT_GT(channel(panel, 0), 240);
    // Close to the lower left corner, well away from the panel in the middle, so it shows the
    // dimmed background.
    const std::uint32_t dimmed = renderer->PixelAt(8, 1270);
    EXPECT_GT(channel(dimmed, 0), channel(dimmed, 16));
    EXPECT_LT(channel(dimmed, 0), 0x9E);  // darker than the undimmed background's bottom

    // The notice over everything, for the look of the toast.
    Ui().ShowNotice(glasspin::AdsManager::kAdNotLoadedYetText);
    engine::Ui::SetDrawingEnabled(false);
    // Gives the toast time to appear, yet leaves it on screen for the picture.
    Seconds(0.5);
    engine::Ui::SetDrawingEnabled(true);
    Frames(1);
    ASSERT_TRUE(renderer->SavePng("popup_notice.png"));

    // Unlimited lives: the infinity mark on the heart and the time the period has left.
    Ui().CloseAll();
    // One day, two hours and 30 seconds. The spare seconds absorb the time that runs before the
    // label is read; without them it would already have dropped to 1d 1h 59m.
    glasspin::LifeManager::Ins()->AddUnlimitedTime(engine::TimeSpan(1, 2, 0, 30));
    engine::Ui::SetDrawingEnabled(false);
    // Long enough for the notice to run out, so the picture shows the bar without it.
    Seconds(glasspin::NoticeToast::TotalSeconds());
    engine::Ui::SetDrawingEnabled(true);
    Frames(1);
    ASSERT_TRUE(renderer->SavePng("top_bar_unlimited.png"));
    EXPECT_EQ(lives->countdownTmp->text, "1d 2h 0m");
    const engine::Vector2 mark = lives->unlimitedObject->GetComponent<engine::RectTransform>()->ScreenRect().Center();
    const std::uint32_t white = renderer->PixelAt(static_cast<int>(mark.x), static_cast<int>(mark.y));
    // Green tells the two apart: white has a high green value and a red heart a low one.
    EXPECT_GT(channel(white, 8), 200);  // where the white strokes cross, on the red heart
}

}  // namespace
