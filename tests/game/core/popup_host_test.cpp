/*
 * Checks how popups are made from registered templates and kept under one host object.
 * HostTemplates holds the templates, InGamePopupController makes its host on first use, and
 * CreateNewInstance puts a new copy of the matching template under the host's parent transform.
 * Templates must therefore be registered before the call that needs them. The last test goes
 * another way: it builds a PopupManager by hand and follows its stack through Show and Hide of the
 * popups themselves.
 */
#include <gtest/gtest.h>

#include "game/core/in_game_popup_controller.hpp"
#include "game/core/popup_manager.hpp"
#include "tests/game/core/popup_test_popups.hpp"
#include "tests/game/core/ui_anim_fixture.hpp"

namespace {

using BaseGame::PoopupType;
using BaseGame::PopupController;
using glasspin::testing::PassPopup;
using glasspin::testing::RulesPopup;
using glasspin::testing::TestTemplate;
using VornPlugins::HostTemplates;
using VornPlugins::InGamePopupController;

class PopupHostTest : public glasspin::testing::UiAnimFixture {};

TEST_F(PopupHostTest, InstanceIsMadeOnceFromThePackagedTemplateAndKeptAcrossScenes) {
    HostTemplates::RegisterPopup(TestTemplate<PassPopup>("PassPopup", PoopupType::PopupBottom, true));
    InGamePopupController* host = InGamePopupController::Instance();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->gameObject()->name, "[PopupManager]");
    EXPECT_EQ(InGamePopupController::Instance(), host);
    EXPECT_EQ(host->defaultSortingOrder, host->canvas->sortingOrder);
    // The new scene has an empty setup, so a host found after the load can only be the one made
    // before it.
    world.RegisterScene("Home", [] {});
    world.LoadScene("Home");
    driver.RunFrames(1);
    EXPECT_EQ(InGamePopupController::Instance(), host);
}

TEST_F(PopupHostTest, CreateNewInstanceCopiesTheFirstTemplateOfTheType) {
    // RulesPopup is registered first on purpose: asking for PassPopup has to pass over it, while
    // asking for BasePopup stops at it.
    HostTemplates::RegisterPopup(TestTemplate<RulesPopup>("RulesPopup", PoopupType::PopupCenter, true));
    HostTemplates::RegisterPopup(TestTemplate<PassPopup>("PassPopup", PoopupType::PopupBottom, true));
    PassPopup* pass = InGamePopupController::CreateNewInstance<PassPopup>();
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->gameObject()->name, "PassPopup");
    EXPECT_EQ(pass->transform().Parent(), InGamePopupController::Instance()->parent);
    // A base type matches the first template whose popup is one.
    EXPECT_EQ(InGamePopupController::CreateNewInstance<VornPlugins::BasePopup>()->gameObject()->name, "RulesPopup");
}

TEST_F(PopupHostTest, AMissingTemplateLogsAnErrorAndMakesNothing) {
    struct Case {
        bool hostTemplate;
        bool popupTemplate;
    };
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        log.lines.clear();
        // Templates registered by the previous row must not answer this row's lookup. Reset leaves
        // the packaged host template in place, so a row without it has to unregister it.
        HostTemplates::Reset();
        if (!c.hostTemplate) HostTemplates::UnregisterHost("PopupManager");
        if (c.popupTemplate) HostTemplates::RegisterPopup(TestTemplate<RulesPopup>("RulesPopup", PoopupType::PopupCenter, true));
        const std::size_t before = world.ObjectCount();
        EXPECT_EQ(InGamePopupController::CreateNewInstance<PassPopup>(), nullptr);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        // With the host template present the call may make the host itself, so the object count
        // says nothing there.
        if (!c.hostTemplate) {
            EXPECT_EQ(world.ObjectCount(), before);
        }
        driver.RunFrames(1);
    }
}

// A copy is never handed out again with the state its last showing left: each call makes one.
TEST_F(PopupHostTest, EveryCallMakesANewPopupObject) {
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroys itself after hiding" : "stays after hiding");
        HostTemplates::Reset();
        // The first round ends with three copies under the host. They have to go with it, and a
        // frame has to pass, or the second round would count them and not find the single copy it
        // expects.
        if (InGamePopupController::HasInstance()) engine::Object::Destroy(InGamePopupController::Instance()->gameObject());
        driver.RunFrames(1);
        HostTemplates::RegisterPopup(TestTemplate<PassPopup>("PassPopup", PoopupType::PopupCenter, destroy));
        PassPopup* first = InGamePopupController::CreateNewInstance<PassPopup>();
        ASSERT_NE(first, nullptr);
        // Read before ShowPopup, since showing and hiding change the active state that the second
        // copy is compared with.
        const bool activeWhenMade = first->gameObject()->ActiveSelf();
        // In the destroying round the raw pointer dangles after the hide, so only the handle may
        // be asked whether the popup still exists.
        auto firstHandle = engine::HandleOf(first);
        first->GetComponent<PopupController>()->ShowPopup();
        driver.RunSeconds(0.5);
        first->GetComponent<PopupController>()->ClosePopup();
        driver.RunSeconds(1.0);
        // The argument true counts inactive popups too; without it the hidden first copy would be
        // missed.
        auto copies = [] {
            return static_cast<int>(
                InGamePopupController::Instance()->parent->gameObject().GetComponentsInChildren<PassPopup>(true).size());
        };

        PassPopup* second = InGamePopupController::CreateNewInstance<PassPopup>();
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->gameObject()->ActiveSelf(), activeWhenMade) << "as the template makes it";
        if (destroy) {
            EXPECT_FALSE(firstHandle) << "a popup that destroys itself is gone after hiding";
            EXPECT_EQ(copies(), 1);
        } else {
            ASSERT_TRUE(firstHandle);
            EXPECT_NE(second, first);
            EXPECT_FALSE(first->gameObject()->ActiveSelf()) << "the hidden one stays hidden";
            EXPECT_EQ(copies(), 2);
        }
        // Also while one is still shown.
        PassPopup* third = InGamePopupController::CreateNewInstance<PassPopup>();
        EXPECT_NE(third, second);
        // The second copy was never closed. With destroy the second and third remain, which makes
        // 2; without it the hidden first one is still there as well, which makes 3.
        EXPECT_EQ(copies(), destroy ? 2 : 3);
    }
}

TEST_F(PopupHostTest, SequenceHidePopupHidesTheDimmerWhenTheStackIsEmpty) {
    InGamePopupController* host = InGamePopupController::Instance();
    ASSERT_NE(host, nullptr);
    // Switched on by hand with nothing stacked: the call returns false as there is no popup to
    // hide, yet still has to clear the dimmer.
    host->transparent->SetActive(true);
    EXPECT_FALSE(host->SequenceHidePopup());
    EXPECT_FALSE(host->transparent->ActiveSelf());
    host->SetSortingOrder(90);
    EXPECT_EQ(host->canvas->sortingOrder, 90);
    host->ResetOrder();
    EXPECT_EQ(host->canvas->sortingOrder, host->defaultSortingOrder);
}

TEST_F(PopupHostTest, BasePopupShowStacksPopupsAndHideLeavesTheStack) {
    auto* managerObject = engine::GameObject::Create("PopupManager");
    managerObject->AddComponent<engine::RectTransform>();
    managerObject->AddComponent<engine::Canvas>();
    auto* manager = managerObject->AddComponent<VornPlugins::PopupManager>();
    auto* parent = engine::GameObject::Create("Popups", managerObject);
    parent->AddComponent<engine::RectTransform>()->Stretch();
    manager->parent = &parent->transform();
    // The manager finds its popups in this list, so it must be filled before the Instance calls
    // below.
    manager->prefabs = {TestTemplate<RulesPopup>("RulesPopup", PoopupType::PopupCenter, false, false),
                        TestTemplate<PassPopup>("PassPopup", PoopupType::PopupCenter, false, false)};
    RulesPopup* rules = RulesPopup::Instance();
    PassPopup* pass = PassPopup::Instance();
    ASSERT_TRUE(rules && pass);
    int shown = 0, hidden = 0;
    rules->Show([&] { ++shown; }, true, [&] { ++hidden; });
    pass->Show([&] { ++shown; }, true, {});
    EXPECT_EQ(shown, 2) << "without a show clip the callback comes at once";
    ASSERT_EQ(manager->popupStacks->size(), 2u);
    EXPECT_EQ(manager->popupStacks->back().Get(), pass);
    EXPECT_GT(pass->SortOrder(), rules->SortOrder());
    // Hides the lower of the two popups, so the stack must remove that very entry and not simply
    // drop its last one.
    rules->Hide();
    EXPECT_EQ(hidden, 1);
    ASSERT_EQ(manager->popupStacks->size(), 1u);
    EXPECT_EQ(manager->popupStacks->back().Get(), pass) << "only the hidden popup leaves the stack";
}

}  // namespace
