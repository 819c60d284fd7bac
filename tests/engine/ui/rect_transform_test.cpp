// The canvas scaler and rect-transform maths: anchors, pivots, offsets, corners and the spaces.
#include <cmath>

#include "ui_fixture.hpp"

using namespace engine;
using ui_test::ExpectRect;
using ui_test::ExpectVec;

namespace {

struct ScalerCase {
    Vector2 screen;
    float match;
};

class CanvasScaler : public ui_test::UiFixture, public ::testing::WithParamInterface<ScalerCase> {};

TEST_P(CanvasScaler, BlendsWidthAndHeightRatiosInLogSpace) {
    const ScalerCase c = GetParam();
    Ui::SetScreenSize(c.screen);
    Canvas* canvas = MakeCanvas();
    canvas->matchWidthOrHeight = c.match;
    Frames(1);

    // A weighted geometric mean of the two ratios is the same blend, taken in log space.
    const float wr = c.screen.x / 1080.0f, hr = c.screen.y / 1920.0f;
    const float want = std::pow(wr, 1.0f - c.match) * std::pow(hr, c.match);
    EXPECT_NEAR(canvas->ScaleFactor(), want, 1e-4f);
    ExpectVec(canvas->Size(), c.screen / want, 1e-2f);
    // Whatever the scale, the canvas covers the screen exactly.
    ExpectRect(canvas->rectTransform()->ScreenRect(), {0, 0, c.screen.x, c.screen.y}, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScaler,
                         ::testing::Values(ScalerCase{{1080, 1920}, 0.0f}, ScalerCase{{540, 960}, 0.0f},
                                           ScalerCase{{540, 960}, 0.5f}, ScalerCase{{540, 960}, 1.0f},
                                           ScalerCase{{1080, 2400}, 0.0f}, ScalerCase{{1080, 2400}, 0.5f},
                                           ScalerCase{{1080, 2400}, 1.0f}, ScalerCase{{1536, 2048}, 0.0f},
                                           ScalerCase{{1536, 2048}, 0.5f}, ScalerCase{{1536, 2048}, 1.0f},
                                           ScalerCase{{1920, 1080}, 0.5f}),
                         [](const ::testing::TestParamInfo<ScalerCase>& i) {
                             return std::to_string(static_cast<int>(i.param.screen.x)) + "x" +
                                    std::to_string(static_cast<int>(i.param.screen.y)) + "_match" +
                                    std::to_string(static_cast<int>(i.param.match * 100));
                         });

TEST(CanvasScalerMaths, MatchPicksTheWidthOrTheHeightRatio) {
    const Vector2 screen{1080, 2400}, ref{1080, 1920};
    EXPECT_FLOAT_EQ(Canvas::ComputeScaleFactor(screen, ref, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(Canvas::ComputeScaleFactor(screen, ref, 1.0f), 2400.0f / 1920.0f);
    // Halfway in log space is the geometric mean, not the arithmetic one.
    EXPECT_NEAR(Canvas::ComputeScaleFactor(screen, ref, 0.5f), std::sqrt(2400.0f / 1920.0f), 1e-5f);
}

struct RectFixture : ui_test::UiFixture {
    Canvas* canvas = nullptr;
    RectTransform* parent = nullptr;
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas();
        // 1000x600 in the middle of the 1080x1920 screen: its lower-left corner is at (40, 660), y up.
        parent = MakeRect(canvas->gameObject(), "parent", {0, 0}, {1000, 600});
    }
};

TEST_F(RectFixture, PivotAndAnchoredPositionPlaceTheCorners) {
    RectTransform* rt = MakeRect(parent->gameObject(), "child", {10, 20}, {100, 50});
    rt->SetPivot({0, 0});
    // The pivot sits 10 right and 20 up from the parent's centre (540, 960), y up.
    const auto c = rt->WorldCorners();
    ExpectVec(Vector2(c[0]), {550, 980});
    ExpectVec(Vector2(c[1]), {550, 1030});
    ExpectVec(Vector2(c[2]), {650, 1030});
    ExpectVec(Vector2(c[3]), {650, 980});
    ExpectRect(rt->LocalRect(), {0, 0, 100, 50});
    // On the screen y runs down from the top: the top edge is 1920 - 1030 from it.
    ExpectRect(rt->ScreenRect(), {550, 1920 - 1030, 100, 50});
    ExpectRect(rt->CanvasRect(), {550, 1920 - 1030, 100, 50});
}

TEST_F(RectFixture, PivotsMoveTheRectAroundTheAnchoredPosition) {
    const Vector2 pivots[] = {{0, 0}, {0.5f, 0.5f}, {1, 1}, {0.25f, 0.75f}};
    for (Vector2 pivot : pivots) {
        RectTransform* rt = MakeRect(parent->gameObject(), "child", {0, 0}, {200, 100});
        rt->SetPivot(pivot);
        const auto c = rt->WorldCorners();
        ExpectVec(Vector2(c[0]), Vector2{540, 960} - Vector2{pivot.x * 200, pivot.y * 100});
        ExpectRect(rt->LocalRect(), {-pivot.x * 200, -pivot.y * 100, 200, 100});
    }
}

TEST_F(RectFixture, StretchedAnchorsFollowTheParentWithOffsets) {
    RectTransform* rt = MakeRect(parent->gameObject(), "child", {0, 0}, {10, 10});
    rt->Stretch({20, 30}, {-40, -50});
    ExpectVec(rt->Size(), {1000 - 60, 600 - 80});
    ExpectVec(rt->SizeDelta(), {-60, -80});
    ExpectVec(rt->OffsetMin(), {20, 30});
    ExpectVec(rt->OffsetMax(), {-40, -50});
    ExpectVec(Vector2(rt->WorldCorners()[0]), {40 + 20, 660 + 30});
    ExpectVec(Vector2(rt->WorldCorners()[2]), {1040 - 40, 1260 - 50});

    // The child keeps its margins when the parent grows.
    parent->SetSize({800, 1000});
    ExpectVec(rt->Size(), {800 - 60, 1000 - 80});
    ExpectVec(rt->OffsetMin(), {20, 30});
}

TEST_F(RectFixture, OffsetsAndSizeSettersAgree) {
    RectTransform* rt = MakeRect(parent->gameObject(), "child", {0, 0}, {100, 100});
    rt->SetAnchors({0, 0}, {1, 0.5f});
    rt->SetPivot({0.3f, 0.6f});
    rt->SetOffsetMin({15, 25});
    rt->SetOffsetMax({-35, 45});
    ExpectVec(rt->OffsetMin(), {15, 25});
    ExpectVec(rt->OffsetMax(), {-35, 45});
    // Edges: x from 15 to 1000 - 35, y from 25 to 300 + 45, in the parent's rect.
    ExpectVec(rt->Size(), {1000 - 35 - 15, 300 + 45 - 25});
    rt->SetSize({500, 120});
    ExpectVec(rt->Size(), {500, 120});
    ExpectVec(rt->AnchorMin(), {0, 0});
    ExpectVec(rt->AnchorMax(), {1, 0.5f});
}

TEST_F(RectFixture, TransformHoldsThePivotRelativeToTheParentPivot) {
    RectTransform* rt = MakeRect(parent->gameObject(), "child", {0, 0}, {100, 100});
    rt->Place(Anchor::TopLeft, {30, -40}, {100, 100});
    const Vector3 local = rt->transform().LocalPosition();
    // The parent's top-left corner is (-500, 300) from its pivot.
    EXPECT_NEAR(local.x, -500 + 30, 1e-3f);
    EXPECT_NEAR(local.y, 300 - 40, 1e-3f);
    const Vector3 world = rt->transform().Position();
    ExpectVec(Vector2(world), {40 + 30, 1260 - 40});

    // A size change of the parent moves the child's transform at once, not only at the next frame.
    parent->SetSize({600, 400});
    EXPECT_NEAR(rt->transform().LocalPosition().x, -300 + 30, 1e-3f);
    EXPECT_NEAR(rt->transform().LocalPosition().y, 200 - 40, 1e-3f);
}

TEST_F(RectFixture, ScreenPointsMapToLocalSpaceThroughScaleAndRotation) {
    RectTransform* rt = MakeRect(parent->gameObject(), "child", {100, 0}, {200, 100});
    rt->transform().SetLocalScale({2, 2, 1});
    rt->transform().SetLocalEulerAngles({0, 0, 90});
    // Turned a quarter (counter-clockwise, y up) and doubled: 200 tall and 400 wide on the screen.
    const Rect screen = rt->ScreenRect();
    EXPECT_NEAR(screen.width, 200, 1e-2f);
    EXPECT_NEAR(screen.height, 400, 1e-2f);
    ExpectVec(screen.Center(), {640, 960}, 1e-2f);

    Vector2 local;
    // A point 50 pixels above the pivot on the screen is 25 units along the rect's own +x.
    ASSERT_TRUE(rt->ScreenPointToLocal({640, 960 - 50}, local));
    ExpectVec(local, {25, 0}, 1e-3f);
    EXPECT_TRUE(rt->ContainsScreenPoint({640, 960 - 190}));
    EXPECT_FALSE(rt->ContainsScreenPoint({640 + 150, 960}));
}

TEST_F(RectFixture, ScaledCanvasMapsCanvasUnitsToFewerPixels) {
    Ui::SetScreenSize({540, 960});
    Frames(1);
    ASSERT_NEAR(canvas->ScaleFactor(), 0.5f, 1e-5f);
    RectTransform* rt = MakeRect(canvas->gameObject(), "corner", {0, 0}, {10, 10});
    rt->Place(Anchor::TopLeft, {100, -100}, {200, 100});
    ExpectRect(rt->CanvasRect(), {100, 100, 200, 100}, 1e-2f);
    ExpectRect(rt->ScreenRect(), {50, 50, 100, 50}, 1e-2f);
}

}  // namespace
