// The board camera: the fit to the stage, drag to pan and the drag-or-tap test.
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/core/headless_driver.hpp"
#include "engine/render/camera.hpp"
#include "game/daily_challenge/board_geometry.hpp"
#include "game/daily_challenge/camera_swipe.hpp"
#include "game/daily_challenge/camera_zoom.hpp"

namespace glasspin {
namespace {

TEST(CameraZoomTest, FitsTheStageWithinTheSizeLimits) {
    struct Case {
        float sizeX, sizeY, expected;
    };
    // On 9:16 with the base values: 10 wide gives 7.5, 11 high plus the rainbow row gives 7.5.
    const Case cases[] = {{4, 4, 7.0f}, {20, 20, 10.0f}, {10, 5, 7.5f}, {5, 12, 7.5f}, {9, 9, 7.0f}, {12, 3, 9.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(board_geometry::FitOrthographicSize(c.sizeX, c.sizeY, 0.5625f), c.expected) << c.sizeX << "x" << c.sizeY;
    // A wider screen shows more sideways, so a wide stage needs less.
    EXPECT_LT(board_geometry::FitOrthographicSize(12, 3, 0.75f), 9.0f);
}

class CameraTest : public ::testing::Test {
protected:
    engine::Engine engine;
    engine::HeadlessDriver driver{engine};
    engine::GameObject* go = nullptr;
    engine::Camera* cam = nullptr;
    CameraSwipe* swipe = nullptr;

    void SetUp() override {
        engine::Camera::SetScreenSize(540, 960);
        go = engine::GameObject::Create("Main Camera");
        go->transform().SetPosition({0, 0, -10});
        cam = go->AddComponent<engine::Camera>();
        swipe = go->AddComponent<CameraSwipe>();
        swipe->SetEnabled(false);  // driven by hand below
    }
    void Frame(bool pressed, bool released, engine::Vector2 at) { swipe->Step({pressed, released, at}); }
};

TEST_F(CameraTest, ZoomKeepsThePosition) {
    auto* zoom = go->AddComponent<CameraZoom>();
    go->transform().SetPosition({0.5f, -1, -10});
    zoom->Init(20, 20);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 10.0f);
    EXPECT_EQ(go->transform().Position(), (engine::Vector3{0.5f, -1, -10}));
}

TEST_F(CameraTest, AShortReleaseIsATapALongOneADrag) {
    Frame(true, false, {100, 100});
    Frame(false, true, {110, 100});  // 10 px: under the threshold
    EXPECT_FALSE(swipe->IsDragged());
    Frame(true, false, {100, 100});
    Frame(false, false, {150, 100});
    Frame(false, true, {160, 100});
    EXPECT_TRUE(swipe->IsDragged());
    EXPECT_FALSE(swipe->IsDragging());
}

TEST_F(CameraTest, APressAndAReleaseInOneFrameAreATap) {
    // A drag first leaves its verdict behind ...
    Frame(true, false, {100, 100});
    Frame(false, true, {300, 100});
    ASSERT_TRUE(swipe->IsDragged());
    // ... which a quick tap within one frame must replace, and it must not leave a drag running.
    Frame(true, true, {200, 200});
    EXPECT_FALSE(swipe->IsDragged());
    EXPECT_FALSE(swipe->IsDragging());
    const engine::Vector3 before = go->transform().Position();
    Frame(false, false, {400, 400});
    EXPECT_EQ(go->transform().Position(), before);
}

TEST_F(CameraTest, PanFollowsTheTravelNotTheFrameTime) {
    // The same 60-pixel drag in 2 frames and in 12 frames of different lengths moves the camera alike.
    const auto drag = [&](int frames) {
        go->transform().SetPosition({0, 0, -10});
        Frame(true, false, {200, 400});
        for (int i = 1; i <= frames; ++i) Frame(false, false, {200.0f - 60.0f * static_cast<float>(i) / frames, 400});
        Frame(false, true, {140, 400});
        return go->transform().Position();
    };
    const engine::Vector3 fast = drag(2);
    driver.RunFrames(3);
    const engine::Vector3 slow = drag(12);
    EXPECT_NEAR(fast.x, slow.x, 1e-5f);
    EXPECT_GT(fast.x, 0.0f);  // dragging left moves the view right
    EXPECT_NEAR(fast.x, 60.0f * swipe->speed * CameraSwipe::kReferenceStep, 1e-5f);
}

TEST_F(CameraTest, PanStaysWithinTheBounds) {
    Frame(true, false, {500, 100});
    Frame(false, false, {-5000, 5000});
    Frame(false, true, {-5000, 5000});
    EXPECT_FLOAT_EQ(go->transform().Position().x, swipe->maxBounds.x);
    EXPECT_FLOAT_EQ(go->transform().Position().y, swipe->maxBounds.y);
    EXPECT_FLOAT_EQ(go->transform().Position().z, -10.0f);
}

}  // namespace
}  // namespace glasspin
