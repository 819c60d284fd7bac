/*
 * Draws with the renderer and reads pixels back to check where colour landed. Most tests share a
 * fixture that hands each of them a fresh black 200 by 200 headless frame; the playfield and
 * backend tests make their own. Expected values follow from the coordinates: a probe is placed
 * well inside or outside a shape, clip or texture, and one colour channel there tells whether the
 * draw reached it. State such as clips, transforms and targets is pushed and popped in pairs, and
 * the tests check that the outer state returns.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/render/renderer.hpp"

using namespace engine;

namespace {

// Each test colour fills a single channel, so reading one channel shows which draw a pixel came
// from.
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};

// Pixels are packed as ARGB, one byte each: 0xFFE8423F gives red 0xE8 = 232, green 0x42 = 66 and
// blue 0x3F = 63.
int RedOf(std::uint32_t argb) { return static_cast<int>((argb >> 16) & 0xFF); }
int GreenOf(std::uint32_t argb) { return static_cast<int>((argb >> 8) & 0xFF); }
int BlueOf(std::uint32_t argb) { return static_cast<int>(argb & 0xFF); }

// A failed ASSERT in SetUp makes the framework skip the test body, so the tests may use r without
// checking it.
struct Canvas : ::testing::Test {
    std::unique_ptr<HeadlessRenderer> r;
    void SetUp() override {
        r = HeadlessRenderer::Create(200, 200);
        ASSERT_NE(r, nullptr);
        r->Clear(Color::Black());
    }
    int Red(int x, int y) const { return RedOf(r->PixelAt(x, y)); }
    int Green(int x, int y) const { return GreenOf(r->PixelAt(x, y)); }
    int Blue(int x, int y) const { return BlueOf(r->PixelAt(x, y)); }
};

// One shape with two probes: inside must be fully covered and outside must not be touched at all.
struct ShapeCase {
    const char* name;
    std::function<void(Renderer&)> draw;
    Vector2 inside;
    Vector2 outside;
    bool softEdge;  // a curved or slanted edge lies between inside and outside
};

}  // namespace

TEST_F(Canvas, ShapesFillWhereTheyShouldWithSoftEdges) {
    const Vector2 c{100, 100};
    const Vector2 ell[] = {{40, 40}, {80, 40}, {80, 120}, {160, 120}, {160, 160}, {40, 160}};
    const Vector2 zig[] = {{30, 150}, {70, 50}, {110, 150}, {150, 50}};
    // The probes pin down extents as well as positions. The outline's (44,100) is in the middle of
    // an 8 pixel stroke that runs inward from the edge, x 40 to 48. The line ends at x 160 with a
    // cap of radius 10, so 167 is covered and 175 is not. The arc from 0 to 90 degrees runs from
    // the right to the bottom, because y points down, which leaves the top at (100,50) empty.
    const ShapeCase cases[] = {
        {"circle", [&](Renderer& g) { g.FillCircle(c, 50, kRed); }, c, {100, 160}, true},
        {"ellipse", [&](Renderer& g) { g.FillEllipse(c, {80, 30}, kRed); }, {170, 100}, {100, 140}, true},
        {"rounded rect corner", [&](Renderer& g) { g.FillRoundedRect(Rect{40, 40, 120, 120}, 30, kRed); }, c,
         {43, 43}, true},
        {"rounded rect outline", [&](Renderer& g) { g.StrokeRoundedRect(Rect{40, 40, 120, 120}, 30, 8, kRed); },
         {44, 100}, c, false},
        {"ring", [&](Renderer& g) { g.StrokeCircle(c, 50, 10, kRed); }, {150, 100}, c, true},
        {"ring outer side", [&](Renderer& g) { g.StrokeCircle(c, 50, 10, kRed); }, {100, 150}, {100, 170}, true},
        {"quarter arc", [&](Renderer& g) { g.StrokeArc(c, 50, 10, 0, 90, kRed); }, {100, 150}, {100, 50}, false},
        {"concave polygon", [&](Renderer& g) { g.FillPolygon(ell, kRed); }, {120, 140}, {120, 80}, false},
        {"slanted polygon", [&](Renderer& g) {
             const Vector2 tri[] = {{20, 180}, {100, 20}, {180, 180}};
             g.FillPolygon(tri, kRed);
         }, {100, 120}, {40, 60}, true},
        {"round-capped line", [&](Renderer& g) { g.DrawLine({40, 100}, {160, 100}, 20, kRed); }, {167, 100},
         {175, 100}, true},
        {"polyline", [&](Renderer& g) { g.StrokePolyline(zig, 10, kRed, false); }, {50, 100}, {70, 120}, true},
        {"plain rect", [&](Renderer& g) { g.FillRect(Rect{50, 50, 100, 100}, kRed); }, c, {40, 100}, false},
    };
    for (const ShapeCase& s : cases) {
        SCOPED_TRACE(s.name);
        r->Clear(Color::Black());
        s.draw(*r);
        // 250 leaves a little room for rounding, while the outside probe must be exactly 0.
        EXPECT_GE(Red(static_cast<int>(s.inside.x), static_cast<int>(s.inside.y)), 250);
        EXPECT_EQ(Red(static_cast<int>(s.outside.x), static_cast<int>(s.outside.y)), 0);
        if (!s.softEdge) continue;
        bool partial = false;
        // Walks from inside to outside in 200 steps and stops at the first half-covered pixel. The
        // longest of these paths is about 85 pixels, so a step is at most some 0.42 pixels and
        // does not jump over a one-pixel edge.
        for (float t = 0; t <= 1.0f && !partial; t += 0.005f) {
            const Vector2 p = Vector2::Lerp(s.inside, s.outside, t);
            const int v = Red(static_cast<int>(p.x), static_cast<int>(p.y));
            partial = v > 15 && v < 240;
        }
        EXPECT_TRUE(partial) << "the edge is hard: no half-covered pixel between inside and outside";
    }
}

TEST_F(Canvas, GradientsRunBetweenTheirColours) {
    for (GradientDirection d : {GradientDirection::Vertical, GradientDirection::Horizontal}) {
        SCOPED_TRACE(d == GradientDirection::Vertical ? "vertical" : "horizontal");
        r->Clear(Color::Black());
        r->FillGradient(Rect{0, 0, 200, 200}, kRed, kBlue, d);
        // Reads along the gradient's own axis through the middle of the other, so the checks below
        // serve both directions.
        auto at = [&](int i) { return d == GradientDirection::Vertical ? r->PixelAt(100, i) : r->PixelAt(i, 100); };
        EXPECT_GE(RedOf(at(0)), 245);
        EXPECT_LE(BlueOf(at(0)), 10);
        EXPECT_GE(BlueOf(at(199)), 245);
        // Pixel 100 of 200 is halfway, where red has dropped to about half of 255.
        EXPECT_NEAR(RedOf(at(100)), 127, 6);
        // The other axis stays flat.
        const std::uint32_t across =
            d == GradientDirection::Vertical ? r->PixelAt(10, 50) : r->PixelAt(50, 10);
        EXPECT_EQ(across, at(50));
        for (int i = 1; i < 200; ++i) ASSERT_LE(RedOf(at(i)), RedOf(at(i - 1))) << "at " << i;
    }
    // Gradients work on any shape.
    r->Clear(Color::Black());
    r->FillCircle({100, 100}, 90, Fill::Radial({100, 100}, 90, kGreen, kBlue));
    EXPECT_GE(Green(100, 100), 245);
    // This point is 85 pixels from the centre with a radius of 90, nearly at the outer colour.
    EXPECT_GT(Blue(100, 185), Green(100, 185));
}

TEST_F(Canvas, ClipsNarrowAndRestore) {
    r->PushClip(Rect{50, 50, 100, 100});
    // Radius 200 reaches past the corners of the frame, so whatever stays black was cut by the
    // clip and not by the circle.
    r->FillCircle({100, 100}, 200, kRed);
    EXPECT_EQ(Red(60, 60), 255);
    EXPECT_EQ(Red(40, 40), 0);
    // The overlap is 50 to 75 on both axes. (60,60) is in it, (40,40) is inside the new clip but
    // outside the outer one, and (100,100) is the reverse.
    r->PushClip(Rect{0, 0, 75, 75});  // only the overlap with the outer clip remains
    r->FillRect(Rect{0, 0, 200, 200}, kGreen);
    EXPECT_EQ(Green(60, 60), 255);
    EXPECT_EQ(Green(40, 40), 0);
    EXPECT_EQ(Green(100, 100), 0);
    EXPECT_EQ(r->ClipDepth(), 2);
    r->PopClip();
    // One pop brings back the outer clip and not the full frame: (100,100) turns blue while
    // (160,160) stays out.
    r->FillRect(Rect{0, 0, 200, 200}, kBlue);
    EXPECT_EQ(Blue(100, 100), 255);
    EXPECT_EQ(Blue(160, 160), 0);
    r->PopClip();
    EXPECT_EQ(r->ClipDepth(), 0);
    r->FillRect(Rect{0, 0, 20, 20}, kBlue);
    EXPECT_EQ(Blue(10, 10), 255);

    // A clip outside the frame hides everything, shapes and images alike.
    r->Clear(Color::Black());
    auto tile = r->CreateTarget(10, 10);
    ASSERT_NE(tile, nullptr);
    r->BeginTarget(*tile, kRed);
    r->EndTarget();
    // The overlap with the frame is empty here. It has to hide everything and must not be taken
    // for the absence of a clip.
    r->PushClip(Rect{300, 300, 10, 10});
    r->FillRect(Rect{0, 0, 200, 200}, kGreen);
    r->FillCircle({100, 100}, 80, kGreen);
    r->DrawTexture(*tile, Rect{0, 0, 200, 200});
    r->PopClip();
    for (int y = 0; y < 200; y += 7)
        for (int x = 0; x < 200; x += 7) ASSERT_EQ(r->PixelAt(x, y) & 0xFFFFFF, 0u) << x << "," << y;
}

TEST_F(Canvas, RenderTargetsDrawIntoATextureAndBack) {
    auto target = r->CreateTarget(50, 50);
    ASSERT_NE(target, nullptr);
    r->PushClip(Rect{0, 0, 5, 5});  // the frame's clip must not reach into the target
    r->BeginTarget(*target, kGreen);
    EXPECT_EQ(r->Width(), 50);
    // The frame's clip still counts in the depth although it does not apply here: the red fill
    // below shows up at (10,25) of the target, outside that 5 by 5 clip.
    EXPECT_EQ(r->ClipDepth(), 1);
    r->FillRect(Rect{0, 0, 25, 50}, kRed);
    auto inner = r->CreateTarget(10, 10);
    ASSERT_NE(inner, nullptr);
    // Targets nest. The matching EndTarget has to return to the outer target, not to the frame, or
    // the next draw would miss the texture.
    r->BeginTarget(*inner, kBlue);
    r->EndTarget();
    // Back in the outer target after the nested one.
    r->DrawTexture(*inner, Rect{40, 40, 10, 10});
    r->EndTarget();
    EXPECT_EQ(r->Width(), 200);
    // The frame is untouched until the texture is drawn, and its clip is back.
    EXPECT_EQ(r->PixelAt(110, 110) & 0xFFFFFF, 0u);
    r->FillRect(Rect{0, 0, 200, 200}, kBlue);
    EXPECT_EQ(Blue(2, 2), 255);
    EXPECT_EQ(Blue(10, 10), 0);
    r->PopClip();
    r->DrawTexture(*target, Rect{100, 100, 50, 50});
    // Subtracting the offset of 100 gives the place in the texture: (10,25) is in the red left
    // half, (40,25) shows the green clear colour and (45,45) lies in the blue inner texture.
    EXPECT_EQ(Red(110, 125), 255);
    EXPECT_EQ(Green(140, 125), 255);
    EXPECT_EQ(Blue(145, 145), 255);
    // Tinted: the texture's colours times the tint.
    r->DrawTexture(*target, Rect{0, 100, 50, 50}, Color{0.5f, 1, 1, 1});
    // Frame pixel (10,125) is (10,25) in the texture, pure red, and 255 * 0.5 is about 128.
    EXPECT_NEAR(Red(10, 125), 128, 2);
}

TEST_F(Canvas, NineSliceKeepsCornersAndStretchesTheMiddle) {
    auto tile = r->CreateTarget(30, 30);
    ASSERT_NE(tile, nullptr);
    r->BeginTarget(*tile);
    r->FillRect(Rect{0, 0, 30, 30}, kRed);
    r->FillRect(Rect{10, 10, 10, 10}, kBlue);
    r->EndTarget();
    // The red frame of the tile is exactly its 10 pixel border. Plain stretching to 200 wide would
    // make that border 10 * 200 / 30, about 67 pixels, but with slices (14,50) is already blue.
    r->DrawNineSlice(*tile, Rect{0, 0, 200, 100}, SliceBorders{10, 10, 10, 10});
    struct Probe {
        int x, y;
        bool red;
    };
    const Probe probes[] = {{5, 50, true},  {194, 50, true}, {100, 4, true},  {100, 95, true},
                            {100, 50, false}, {14, 50, false}, {186, 50, false}, {100, 14, false}};
    for (const Probe& p : probes) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        EXPECT_GE(p.red ? Red(p.x, p.y) : Blue(p.x, p.y), 250);
    }
    // Narrower than its borders: they shrink rather than overlap.
    r->Clear(Color::Black());
    // Two borders of 10 need 20 pixels and the rect has 10. The left border must still show, and
    // nothing may spill past x 10.
    r->DrawNineSlice(*tile, Rect{0, 120, 10, 60}, SliceBorders{10, 10, 10, 10});
    EXPECT_GE(Red(2, 150), 250);
    EXPECT_EQ(Red(12, 150), 0);
}

TEST_F(Canvas, TransformsMoveEverythingDrawn) {
    // The bar covers x 60 to 140 and y 90 to 110. A quarter turn about its centre swaps the two
    // ranges, so (100,65) is covered and (65,100) no longer is.
    r->PushTransform(Affine2::Rotate(90, {100, 100}));
    r->FillRect(Rect{60, 90, 80, 20}, kRed);  // a flat bar turned upright
    r->PopTransform();
    EXPECT_GE(Red(100, 65), 250);
    EXPECT_EQ(Red(65, 100), 0);
    r->Clear(Color::Black());
    r->PushTransform(Affine2::Translate({100, 0}));
    r->PushTransform(Affine2::Scale(2.0f));
    r->FillRoundedRect(Rect{10, 10, 10, 10}, 2, kGreen);
    // The transform pushed last applies first: (10,10) scales to (20,20) and then moves to
    // (120,20). The other order would give (220,20).
    EXPECT_EQ(r->CurrentTransform().Apply({10, 10}), (Vector2{120, 20}));
    r->PopTransform();
    r->PopTransform();
    EXPECT_GE(Green(130, 30), 250);
    EXPECT_EQ(Green(30, 30), 0);
    EXPECT_EQ(Green(115, 15), 0);
    EXPECT_TRUE(r->CurrentTransform().IsIdentity());
}

TEST_F(Canvas, SoftShadowsFadeOutward) {
    Shadow s;
    // Without an offset the fade is the same on both sides, and white on black makes the red
    // channel read directly as the shadow's strength.
    s.offset = {0, 0};
    s.blur = 40;
    s.color = Color::White();
    r->DrawShadow(Rect{60, 60, 80, 80}, 10, s);
    // Solid deep inside, fading across the blur, gone past it.
    EXPECT_GE(Red(100, 100), 250);
    int last = 256;
    for (int x = 100; x < 200; x += 4) {
        const int v = Red(x, 100);
        ASSERT_LE(v, last) << "at " << x;
        last = v;
    }
    // x 140 is the rect's right edge, where the fade passes about half of 255. The next probe is
    // 25 pixels farther out.
    EXPECT_NEAR(Red(140, 100), 128, 20);
    EXPECT_EQ(Red(165, 100), 0);
}

// A landscape frame keeps a portrait playfield whole in its middle: drawing lands there, the
// letterbox stays out of reach, and the background and the screenshot take the whole frame.
// SDL_image is loaded at the first screenshot or image: a frame saved as PNG loads back as the
// same picture, and a missing file fails with the reason.
TEST_F(Canvas, AFrameSavedAsPngLoadsBackAsTheSamePicture) {
    r->FillRect(Rect{20, 20, 60, 40}, kRed);
    r->FillRect(Rect{120, 100, 40, 60}, kBlue);
    const std::string file = (std::filesystem::temp_directory_path() / "glasspin_renderer_test.png").string();
    ASSERT_TRUE(r->SavePng(file));
    std::unique_ptr<Texture> loaded = r->LoadTexture(file);
    // Removed before the loaded texture is checked, so a failure there leaves no file behind. The
    // last check of the test also needs the path to be gone.
    std::filesystem::remove(file);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Width(), 200);
    EXPECT_EQ(loaded->Height(), 200);
    r->Clear(Color::Black());
    r->DrawTexture(*loaded, Rect{0, 0, 200, 200});
    EXPECT_EQ(Red(40, 30), 255);
    EXPECT_EQ(Blue(140, 130), 255);
    EXPECT_EQ(Red(100, 80) + Green(100, 80) + Blue(100, 80), 0);
    EXPECT_EQ(r->LoadTexture(file), nullptr) << "the file is gone";
}

TEST(Playfield, ALandscapeFrameDrawsThePortraitPlayfieldCentredWithTheLetterboxAroundIt) {
    auto r = HeadlessRenderer::Create(960, 540);
    ASSERT_NE(r, nullptr);
    r->SetPlayfieldAspect(1080.0f / 1920.0f);
    // 540 * 1080 / 1920 = 303.75, rounded to 304 wide, and (960 - 304) / 2 = 328 to the left of
    // it.
    EXPECT_EQ(r->Playfield(), (Rect{328, 0, 304, 540}));
    EXPECT_EQ(r->Width(), 304);
    EXPECT_EQ(r->Height(), 540);
    EXPECT_EQ(r->FrameWidth(), 960);

    // Blue at both ends gives a flat background, so the letterbox can be tested for one exact
    // value.
    r->FillVerticalGradient(kBlue, kBlue);
    EXPECT_EQ(BlueOf(r->PixelAt(5, 270)), 255) << "the background fills the letterbox";
    r->FillRect({0, 0, 20, 20}, kRed);
    EXPECT_EQ(RedOf(r->PixelAt(330, 5)), 255) << "playfield (0,0) is the frame's (328,0)";
    EXPECT_EQ(RedOf(r->PixelAt(5, 5)), 0);
    // In frame coordinates this rect starts at 328 - 100 = 228. Frame x 330 is inside the
    // playfield and turns green, while 320 lies under the rect but in the letterbox.
    r->FillRect({-100, 100, 400, 20}, kGreen);
    EXPECT_EQ(GreenOf(r->PixelAt(330, 110)), 255);
    EXPECT_EQ(GreenOf(r->PixelAt(320, 110)), 0) << "nothing is drawn into the letterbox";
    EXPECT_EQ(GreenOf(r->PixelAt(640, 110)), 0);
    // This clip spans frame x 278 to 378 and is cut at 328, so 300 stays untouched and 340 is
    // painted.
    r->PushClip({-50, 200, 100, 50});
    r->FillRect({-50, 200, 100, 50}, kRed);
    r->PopClip();
    EXPECT_EQ(RedOf(r->PixelAt(300, 220)), 0) << "a clip never reaches past the playfield";
    EXPECT_EQ(RedOf(r->PixelAt(340, 220)), 255);
    std::vector<std::uint32_t> pixels;
    ASSERT_TRUE(r->ReadPixels(pixels));
    EXPECT_EQ(pixels.size(), 960u * 540u) << "a screenshot is the whole frame";

    // A portrait frame of the same shape has no letterbox, a taller one gets one above and below.
    EXPECT_EQ(Renderer::PlayfieldIn(540, 960, 1080.0f / 1920.0f), (Rect{0, 0, 540, 960}));
    // 540 / 0.5625 = 960 high, and the remaining 240 pixels are split into 120 above and 120
    // below.
    EXPECT_EQ(Renderer::PlayfieldIn(540, 1200, 1080.0f / 1920.0f), (Rect{0, 120, 540, 960}));
    // An aspect of 0 means no playfield shape, so the whole frame is returned.
    EXPECT_EQ(Renderer::PlayfieldIn(700, 300, 0), (Rect{0, 0, 700, 300}));
}

TEST(Backends, WindowAndHeadlessDrawTheSameFrame) {
    // Takes the common Renderer type, so both backends get exactly the same calls.
    auto paint = [](Renderer& g) {
        g.FillVerticalGradient(Color::Hex(0x2B2D6E), Color::Hex(0x4B3F9E));
        g.DrawShadow(Rect{20, 40, 120, 80}, 24, Shadow{});
        g.FillRoundedRect(Rect{20, 40, 120, 80}, 24, Color::White());
        g.StrokeCircle({80, 160}, 30, 8, Color::Hex(0x3CC46A));
        const Vector2 tri[] = {{20, 230}, {140, 230}, {80, 190}};
        g.FillPolygon(tri, Color::Hex(0xFF8A3D));
    };
    // A machine without video skips this test instead of failing it. Once this call has succeeded,
    // the skips below undo it with SDL_QuitSubSystem before they leave.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video driver: " << SDL_GetError();
    // Without a display SDL falls back to an off-screen GL context, which is not a window a
    // player sees and rasterises on its own terms.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy") {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "no display (video driver " << driver << ")";
    }
    auto window = WindowRenderer::Open("test", 160, 240);
    if (!window) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "no window could be opened";
    }
    // Takes its size from the opened window and not from the 160 by 240 asked for, so the two
    // pixel buffers match index by index.
    auto headless = HeadlessRenderer::Create(window->Width(), window->Height());
    ASSERT_NE(headless, nullptr);
    paint(*window);
    paint(*headless);
    std::vector<std::uint32_t> a, b;
    ASSERT_TRUE(window->ReadPixels(a));
    ASSERT_TRUE(headless->ReadPixels(b));
    ASSERT_EQ(a.size(), b.size());
    // A hardware renderer rasterises slightly differently; colours must still agree closely.
    int off = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int d = std::abs(RedOf(a[i]) - RedOf(b[i])) + std::abs(GreenOf(a[i]) - GreenOf(b[i])) +
                      std::abs(BlueOf(a[i]) - BlueOf(b[i]));
        // A pixel counts as off when its three channel differences add up to more than 24. At 160
        // by 240, 38400 pixels, fewer than 384 may be off.
        off += d > 24;
    }
    EXPECT_LT(off, static_cast<int>(a.size() / 100));
    // The window has to be destroyed while the video subsystem that it belongs to is still
    // running.
    window.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
