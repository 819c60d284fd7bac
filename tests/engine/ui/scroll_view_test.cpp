// Scroll views: clamping, elastic return, inertia, the normalized position and the wheel.
#include <cmath>

#include "engine/input/input.hpp"
#include "engine/ui/scroll_view.hpp"
#include "ui_fixture.hpp"

using namespace engine;

namespace {

// Drives a scroll view with scripted pointer and wheel input and checks where its content ends up.
// A test calls Build first, since it creates the view and content that the other helpers use;
// DragBy then pulls and leaves the pointer down, and ReleaseAt lets go. Screen y runs down while
// the content's anchored y grows upward, so dragging up the screen raises Y. For vertical content,
// Y is 0 at the top and 1200 at the bottom, the part of 2000 units that an 800-unit view hides.
struct ScrollFixture : ui_test::UiFixture {
    ScrollView* scroll = nullptr;
    RectTransform* content = nullptr;

    // A 600x800 view in the middle of the screen over 2000 units of content, top edges together.
    void Build(ScrollView::MovementType movement, bool vertical = true) {
        Canvas* canvas = MakeCanvas();
        Image* view = MakeImage(canvas->gameObject(), "view", {0, 0}, {600, 800});
        scroll = view->gameObject()->AddComponent<ScrollView>();
        scroll->movementType = movement;
        scroll->vertical = vertical;
        scroll->horizontal = !vertical;
        content = MakeRect(view->gameObject(), "content", {0, 0}, {10, 10});
        if (vertical) {
            // Anchored along the view's top edge, the content takes its width from the view, and a
            // size delta of 2000 is its full height. With the pivot on top, an anchored y of 0
            // puts the two top edges together.
            content->SetAnchors({0, 1}, {1, 1});
            content->SetPivot(Anchor::Top);
            content->SetSizeDelta({0, 2000});
        } else {
            // The same setup turned sideways: the height follows the view, and 1500 units of width
            // leave 900 hidden.
            content->SetAnchors({0, 0}, {0, 1});
            content->SetPivot(Anchor::Left);
            content->SetSizeDelta({1500, 0});
        }
        content->SetAnchoredPosition({0, 0});
        scroll->SetContent(content);
        Frames(1);
    }
    // Presses at `from` and moves by `step` on each of `frames` frames, leaving it held.
    void DragBy(Vector2 from, Vector2 step, int frames) {
        ScriptedInput::Press(from, 0);
        // Frame 0 holds the press and frame k the k-th move, hence the frames + 1 run below.
        // Positions are counted from the start point, so the last one is from + step * frames.
        for (int k = 1; k <= frames; ++k) ScriptedInput::Move(from + step * static_cast<float>(k), k);
        Frames(frames + 1);
    }
    void ReleaseAt(Vector2 at) {
        // Tests pass the point where the drag ended, so that letting go adds no movement of its
        // own.
        ScriptedInput::Release(at, 0);
        Frames(1);
    }
    float Y() const { return content->AnchoredPosition().y; }
};

TEST_F(ScrollFixture, ClampedStopsAtBothEnds) {
    Build(ScrollView::MovementType::Clamped);
    // Far past the bottom of the content: it stops with its bottom on the view's bottom.
    DragBy({540, 1300}, {0, -200}, 15);
    EXPECT_NEAR(Y(), 2000 - 800, 1e-3f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.0f, 1e-4f);
    ReleaseAt({540, 1300 - 3000});
    // Gives leftover speed from the fast drag time to act; the content must still not pass its
    // end.
    Frames(120);
    EXPECT_NEAR(Y(), 1200, 1e-3f);

    // And back up past the top.
    DragBy({540, 600}, {0, 200}, 15);
    EXPECT_NEAR(Y(), 0, 1e-3f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f);
    ReleaseAt({540, 600 + 3000});
}

TEST_F(ScrollFixture, ElasticStretchesLessThanThePullAndSpringsBack) {
    Build(ScrollView::MovementType::Elastic);
    // Pull the top edge 300 pixels down.
    DragBy({540, 700}, {0, 30}, 10);
    const float stretched = Y();
    EXPECT_LT(stretched, -20.0f);
    // The content must lag behind the 300-pixel pull, yet visibly follow it. Y is negative because
    // the top edge has left the view's top downward.
    EXPECT_GT(stretched, -300.0f + 10.0f);
    ReleaseAt({540, 1000});
    Frames(6);
    EXPECT_GT(Y(), stretched);  // already on its way back
    driver.RunSeconds(1.0);
    EXPECT_NEAR(Y(), 0.0f, 0.5f);
    // Compared exactly: the spring has to come to a full rest, not just slow down.
    EXPECT_EQ(scroll->Velocity(), Vector2{});
}

TEST_F(ScrollFixture, InertiaCarriesAFlingOnAndSlowsToAStop) {
    Build(ScrollView::MovementType::Elastic);
    DragBy({540, 1300}, {0, -15}, 10);
    ReleaseAt({540, 1300 - 150});
    const float atRelease = Y();
    EXPECT_GT(scroll->Velocity().y, 100.0f);
    Frames(20);
    EXPECT_GT(Y(), atRelease + 20.0f);
    const float speedLater = scroll->Velocity().y;
    // The pull was 15 pixels a frame, or 1800 a second at the 120 frames used here, and the fling
    // must by now be slower than that.
    EXPECT_LT(speedLater, 15.0f * 120.0f);
    driver.RunSeconds(6.0);
    EXPECT_EQ(scroll->Velocity(), Vector2{});
    // The half unit at either end allows for where an elastic view settles.
    EXPECT_GE(Y(), -0.5f);
    EXPECT_LE(Y(), 1200.5f);
}

TEST_F(ScrollFixture, WithoutInertiaTheContentStopsWithThePointer) {
    Build(ScrollView::MovementType::Clamped);
    scroll->inertia = false;
    DragBy({540, 1300}, {0, -15}, 10);
    ReleaseAt({540, 1300 - 150});
    const float atRelease = Y();
    Frames(30);
    EXPECT_FLOAT_EQ(Y(), atRelease);
}

struct NormalizedCase {
    bool vertical;
    float value;
};

class NormalizedPosition : public ScrollFixture, public ::testing::WithParamInterface<NormalizedCase> {};

TEST_P(NormalizedPosition, MapsZeroToOneOntoTheHiddenLength) {
    const NormalizedCase c = GetParam();
    Build(ScrollView::MovementType::Elastic, c.vertical);
    if (c.vertical) {
        // A value of 0.25 leaves three quarters of the hidden length above the view, so Y becomes
        // 900.
        scroll->SetVerticalNormalizedPosition(c.value);
        // 0 is the bottom: the content has moved up by all of its 1200 hidden units.
        EXPECT_NEAR(Y(), (1 - c.value) * 1200, 1e-2f);
        EXPECT_NEAR(scroll->VerticalNormalizedPosition(), c.value, 1e-4f);
    } else {
        scroll->SetHorizontalNormalizedPosition(c.value);
        // Horizontally 0 is the left end, and the content moves left as the value grows: 0.6 gives
        // -540.
        EXPECT_NEAR(content->AnchoredPosition().x, -c.value * 900, 1e-2f);
        EXPECT_NEAR(scroll->HorizontalNormalizedPosition(), c.value, 1e-4f);
    }
    // A position inside the range stays put: nothing to spring back from.
    Frames(60);
    EXPECT_NEAR(c.vertical ? scroll->VerticalNormalizedPosition() : scroll->HorizontalNormalizedPosition(), c.value,
                1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Values, NormalizedPosition,
                         ::testing::Values(NormalizedCase{true, 0.0f}, NormalizedCase{true, 0.25f},
                                           NormalizedCase{true, 1.0f}, NormalizedCase{false, 0.0f},
                                           NormalizedCase{false, 0.6f}, NormalizedCase{false, 1.0f}),
                         [](const ::testing::TestParamInfo<NormalizedCase>& i) {
                             // Test names cannot hold a decimal point, so the value is written in
                             // hundredths, as in vertical_25.
                             return std::string(i.param.vertical ? "vertical_" : "horizontal_") +
                                    std::to_string(static_cast<int>(i.param.value * 100));
                         });

TEST_F(ScrollFixture, HorizontalDragMovesOnlyAlongX) {
    Build(ScrollView::MovementType::Clamped, false);
    // The pointer also drifts 70 pixels down over the drag, which a horizontal view has to ignore.
    DragBy({700, 960}, {-20, 7}, 10);
    EXPECT_LT(content->AnchoredPosition().x, -100.0f);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0.0f);
    ReleaseAt({500, 1030});
}

TEST_F(ScrollFixture, MouseWheelScrollsTheViewUnderThePointer) {
    Build(ScrollView::MovementType::Clamped);
    InputEvent move;
    move.type = InputEvent::Type::PointerMove;
    move.mouse = true;
    move.position = {540, 960};
    // Queued ahead of the wheel event, whose position field carries the scroll steps and not a
    // place on the screen. The view to scroll is found from this pointer position.
    Input::Enqueue(move);
    InputEvent wheel;
    wheel.type = InputEvent::Type::Scroll;
    wheel.position = {0, -2};  // two steps towards the player: further down the list
    Input::Enqueue(wheel);
    Frames(1);
    // The negative steps raise Y, and the move is exact as long as it stays within the 1200 hidden
    // units.
    EXPECT_NEAR(Y(), 2 * scroll->scrollSensitivity, 1e-3f);
}

}  // namespace
