/*
 * Checks small helpers for rect edges, image alpha, transparent image margins, grid outlines,
 * coordinate conversion and pointer hits. The fixture cases share an engine world with a 1080x1920
 * screen, and three of them start from the same stretched rect. Most helpers are called and read
 * back at once, but the pointer case has to run frames after the press before its answer means
 * anything. The surface and grid cases work on plain values and need no world.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/engine.hpp"
#include "engine/core/headless_driver.hpp"
#include "engine/input/input.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/render/camera.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui.hpp"
#include "game/core/canvas_utils.hpp"
#include "game/core/image_utils.hpp"
#include "game/core/pointer_utils.hpp"
#include "game/core/rect_transform_extensions.hpp"

using namespace glasspin;
using engine::Vector2;

namespace {

struct UiHelpersTest : ::testing::Test {
    engine::Engine world;
    // Built from world, so it must stay declared after it: members are constructed in this order
    // and destroyed in reverse.
    engine::HeadlessDriver driver{world};
    void SetUp() override {
        engine::Ui::SetScreenSize({1080, 1920});
        engine::Camera::SetScreenSize(1080, 1920);
    }
    engine::RectTransform* MakeRect() {
        auto* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        auto* go = engine::GameObject::Create("Rect", canvas);
        auto* rt = go->AddComponent<engine::RectTransform>();
        // Stretched over the canvas, inset by 10 left, 20 bottom, 30 right and 40 top. Right and
        // top insets are stored as negative offsets.
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetOffsetMin({10, 20});
        rt->SetOffsetMax({-30, -40});
        return rt;
    }
};

}  // namespace

TEST_F(UiHelpersTest, EdgeSettersWriteTheOffsetsWithTheirSigns) {
    engine::RectTransform* rt = MakeRect();
    ChangeLeft(*rt, 5);
    ChangeBottom(*rt, 6);
    ChangeRight(*rt, 7);
    ChangeTop(*rt, 8);
    EXPECT_EQ(rt->OffsetMin(), (Vector2{5, 6}));
    EXPECT_EQ(rt->OffsetMax(), (Vector2{-7, -8}));
    ChangeAnchorMinX(*rt, 0.25f);
    ChangeAnchorMaxY(*rt, 0.75f);
    EXPECT_EQ(rt->AnchorMin(), (Vector2{0.25f, 0}));
    EXPECT_EQ(rt->AnchorMax(), (Vector2{1, 0.75f}));
    ChangeSizeDeltaY(*rt, 50);
    ChangeAnchorPosX(*rt, 12);
    EXPECT_FLOAT_EQ(rt->SizeDelta().y, 50);
    EXPECT_FLOAT_EQ(rt->AnchoredPosition().x, 12);
}

TEST_F(UiHelpersTest, AlphaChangesOnlyWithinZeroToOne) {
    auto* image = MakeRect()->gameObject()->AddComponent<engine::Image>();
    image->color = {0.2f, 0.4f, 0.6f, 1};
    struct Case {
        float value, expect;
    };
    // The cases run in order on one image, and a value outside 0 to 1 is ignored, not clamped: 1.5
    // follows 0 and leaves the alpha at 0, where clamping would give 1.
    for (Case c : {Case{0.5f, 0.5f}, Case{0, 0}, Case{1.5f, 0}, Case{-0.1f, 0}, Case{1, 1}}) {
        ChangeAlpha(*image, c.value);
        EXPECT_FLOAT_EQ(image->color.a, c.expect) << c.value;
    }
    EXPECT_FLOAT_EQ(image->color.g, 0.4f);
}

TEST(ImageUtilsTest, TransparentBordersCountFromEachEdge) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 5, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, 0);
    EXPECT_EQ(ImageUtils::Measure(s).left, 4);  // all clear: the full width and height
    EXPECT_EQ(ImageUtils::Measure(s).top, 5);
    // One visible pixel at column 1, row 1 from the top (row 3 from the bottom).
    auto* px = static_cast<Uint32*>(s->pixels);
    // The pitch is in bytes and a pixel takes 4, hence the division. With width 4 and height 5,
    // column 1 leaves 4-1-1 = 2 clear on the right and row 1 leaves 5-1-1 = 3 below. An alpha of 1
    // already counts as visible.
    px[1 * (s->pitch / 4) + 1] = SDL_MapRGBA(s->format, 255, 0, 0, 1);
    TransparentBorders b = ImageUtils::Measure(s);
    EXPECT_EQ(b.left, 1);
    EXPECT_EQ(b.right, 2);
    EXPECT_EQ(b.bottom, 3);
    EXPECT_EQ(b.top, 1);
    SDL_FreeSurface(s);
    SDL_Surface* empty = SDL_CreateRGBSurfaceWithFormat(0, 0, 3, 32, SDL_PIXELFORMAT_RGBA32);
    // Zero width gives a border of 0 although the height is 3, and the same must hold if SDL
    // returned null.
    EXPECT_EQ(ImageUtils::Measure(empty).bottom, 0);
    if (empty) SDL_FreeSurface(empty);
}

TEST(GridGizmoTest, LinesFrameTheTableAroundItsCentre) {
    // Three columns of width 2 and two rows of height 1 make a 6 by 2 table around (1, 2), so x
    // runs from -2 to 4 and y from 1 to 3. The column lines come first, then the row lines.
    std::vector<GridLine> lines = GridGizmo::Lines({1, 2, 0}, 3, 2, {2, 1});
    ASSERT_EQ(lines.size(), 4u + 3u);
    EXPECT_EQ(lines.front().from, (engine::Vector3{-2, 1, 0}));
    EXPECT_EQ(lines.front().to, (engine::Vector3{-2, 3, 0}));
    EXPECT_EQ(lines.back().to, (engine::Vector3{4, 3, 0}));
}

TEST_F(UiHelpersTest, WorldPointsMapToCanvasCentreAndBack) {
    auto* cam = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    cam->gameObject()->tag = "MainCamera";
    cam->gameObject()->transform().SetPosition({0, 0, -10});
    cam->orthographicSize = 9.6f;  // 100 pixels per unit on a 1920-pixel-high screen
    EXPECT_NEAR(VectorUtils::WorldToCanvasCameraExpand({0, 0, 0}, 1080, 1920).x, 0, 1e-3);
    Vector2 up = VectorUtils::WorldToCanvasCameraExpand({1, 2, 0}, 1080, 1920);
    EXPECT_NEAR(up.x, 100, 1e-2);
    EXPECT_NEAR(up.y, 200, 1e-2);  // y up, like the canvas
    // A wider reference is made taller to match the screen, so each pixel spans two canvas units.
    EXPECT_NEAR(VectorUtils::WorldToCanvasCameraExpand({1, 0, 0}, 2160, 1920).x, 200, 1e-2);
    // The input is measured from the screen's corner, so the centre (540, 960) has to be added to
    // the 100 and 200 pixel offsets.
    engine::Vector3 world = VectorUtils::CanvasCameraToWorld({540 + 100, 960 + 200});
    EXPECT_NEAR(world.x, 1, 1e-3);
    EXPECT_NEAR(world.y, 2, 1e-3);
}

TEST_F(UiHelpersTest, PointerOverUiLooksAtTheHitObjectsLayer) {
    engine::RectTransform* rt = MakeRect();
    rt->gameObject()->AddComponent<engine::Image>();
    rt->gameObject()->layer = 5;
    engine::ScriptedInput::Press({540, 960}, 0);
    driver.RunFrames(2);
    EXPECT_TRUE(PointerUtils::IsOverUI(5));
    EXPECT_FALSE(PointerUtils::IsOverUI(3));
    // An empty second argument gives false even though the pointer rests on a layer 5 object.
    EXPECT_FALSE(PointerUtils::IsOverUI(5, {}));
}
