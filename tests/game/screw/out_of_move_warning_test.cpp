/*
 * Drives the out-of-moves banner with a scripted count of screws and watches when it reports a
 * loss. Showing the banner starts its countdown. While the traps hold every screw the time runs,
 * except under an open popup, and at the end the banner reports one loss and hides itself. A screw
 * that becomes reachable, an empty board or a decided level takes it down without a loss. The
 * tests change the board link and then let seconds pass, since the banner has to notice the change
 * by itself.
 */
#include "game/screw/out_of_move_warning.hpp"

#include <gtest/gtest.h>

#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/core/ui_manager.hpp"
#include "tests/game/screw/screen_test_support.hpp"

namespace {

using glasspin::BoardLink;
using glasspin::LoseType;
using glasspin::OutOfMoveWarning;

class OutOfMoveWarningTest : public glasspin::testing::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        glasspin::GameScreen::Register(&screen);
        RegisterPlainPopup(glasspin::PopupId::Settings);
        engine::GameObject* go = engine::UiFactory::CreateRect(nullptr, "Banner", {700, 120})->gameObject();
        banner = go->AddComponent<OutOfMoveWarning>();
        // The banner starts hidden because each test begins the countdown by activating it through
        // Raise.
        go->SetActive(false);
    }
    void TearDown() override {
        glasspin::GameScreen::Unregister(&screen);
        ScreenTest::TearDown();
    }
    void Raise() { banner->gameObject()->SetActive(true); }
    bool Shown() const { return banner->gameObject()->ActiveSelf(); }

    glasspin::testing::CountingScreen screen;
    OutOfMoveWarning* banner = nullptr;
};

TEST_F(OutOfMoveWarningTest, ABoardHeldByTrapsRunsOutAfterItsSecondsNotCountingPopups) {
    // In order: all screws, those under glass, those held by traps, those free. Here 4 of 4 are
    // trapped.
    board->census = {4, 0, 4, 0};
    banner->loseCD = 10;
    Raise();
    Seconds(0.3);
    EXPECT_FLOAT_EQ(banner->GetComponent<engine::RectTransform>()->AnchoredPosition().x, 0.0f) << "slid in";
    glasspin::UIManager::Ins()->OpenPopup(glasspin::PopupId::Settings);
    Seconds(20.0);
    EXPECT_TRUE(screen.loses.empty());
    glasspin::UIManager::Ins()->GetPopup(glasspin::PopupId::Settings)->Close();
    // The popup's 20 seconds do not count, so 0.3 + 9.5 = 9.8 of the 10 seconds have run. The next
    // 0.4 brings 10.2 and the loss.
    Seconds(9.5);
    EXPECT_TRUE(screen.loses.empty());
    EXPECT_TRUE(Shown());
    Seconds(0.4);
    EXPECT_EQ(screen.loses, std::vector<LoseType>{LoseType::out_of_move});
    EXPECT_FALSE(Shown());
    // Longer than a whole countdown, so a banner that kept counting while hidden would report a
    // second loss.
    Seconds(12.0);
    EXPECT_EQ(screen.loses.size(), 1u);
}

TEST_F(OutOfMoveWarningTest, WithdrawsWithinHalfASecondWhenThePlayerCanMoveAgain) {
    struct Row {
        const char* name;
        BoardLink::ScrewCensus census;
    };
    const Row rows[] = {
        {"a screw is free", {4, 0, 3, 1}},
        {"a screw is only under glass", {4, 1, 3, 0}},
        {"no screw is left", {0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        board->census = {4, 0, 4, 0};
        Raise();
        Seconds(2.0);
        ASSERT_TRUE(Shown());
        board->census = row.census;
        // Just over half a second, so a check made every half second has run once whatever its
        // phase.
        Seconds(0.51);
        EXPECT_FALSE(Shown());
        Seconds(20.0);
        EXPECT_TRUE(screen.loses.empty());
    }
}

TEST_F(OutOfMoveWarningTest, ADecidedLevelTakesTheWarningDown) {
    board->census = {4, 0, 4, 0};
    Raise();
    Seconds(2.0);
    board->endGame = true;
    Seconds(20.0);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(screen.loses.empty()) << "no loss over a win";
}

TEST_F(OutOfMoveWarningTest, EachShowingCountsFromTheStart) {
    board->census = {4, 0, 4, 0};
    banner->loseCD = 5;
    Raise();
    Seconds(4.0);
    banner->gameObject()->SetActive(false);
    Raise();
    // 4 + 4 = 8 seconds would pass the limit of 5 if the first showing still counted. From a fresh
    // start it is 4, and 1.5 more makes 5.5.
    Seconds(4.0);
    EXPECT_TRUE(screen.loses.empty());
    Seconds(1.5);
    EXPECT_EQ(screen.loses.size(), 1u);
}

}  // namespace
