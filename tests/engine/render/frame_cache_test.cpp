// The frame cache paints the same frames as drawing straight to the screen, paints again only
// the tiles whose draws changed, and allocates nothing in a steady frame.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/palette.hpp"
#include "engine/render/renderer.hpp"
#include "tests/support/allocation_counter.hpp"

using namespace engine;
using test_support::gAllocations;
using test_support::gCounting;

namespace {

constexpr int kW = 320, kH = 480;

// What changes from frame to frame in the scenes below.
struct Picture {
    float ballX = 60;
    std::string label = "12";
    Color swatch = Palette::ScrewRed;  // painted into a target texture each frame
    bool redrawSwatchAfterUse = false;
};

// Makes the same calls for equal Pictures, which the tests rely on when they compare two renderers
// or two frames. The scene mixes gradients, shadow, text, clip, transform and a texture that is
// painted in the middle of the frame.
void Paint(Renderer& r, Texture& swatch, const Picture& s) {
    r.FillVerticalGradient(Palette::BackgroundTop, Palette::BackgroundBottom);
    r.DrawShadow(Rect{20, 20, 280, 120}, 24, Shadow{});
    r.FillRoundedRect(Rect{20, 20, 280, 120}, 24, Palette::Panel);
    TextStyle t;
    t.size = 40;
    t.color = Palette::Ink;
    t.outline = 2;
    r.DrawText(s.label, Rect{20, 20, 280, 120}, t);
    r.FillCircle({s.ballX, 220}, 30, Fill::Radial({s.ballX, 210}, 40, Color::White(), Palette::ScrewBlue));
    // Clears to the swatch's own colour at zero alpha, so the corners outside the rounded rect
    // stay transparent and its soft edge has no foreign hue to blend with.
    r.BeginTarget(swatch, Palette::WithAlpha(s.swatch, 0));
    r.FillRoundedRect(Rect{0, 0, 64, 64}, 16, s.swatch);
    r.EndTarget();
    r.PushClip(Rect{40, 300, 120, 60});
    r.DrawTexture(swatch, Rect{40, 300, 120, 120});
    r.PopClip();
    if (s.redrawSwatchAfterUse) {
        // The texture changes after a draw of this frame used it: that draw keeps the old picture.
        r.BeginTarget(swatch, Palette::WithAlpha(Palette::ScrewGreen, 0));
        r.FillCircle({32, 32}, 30, Palette::ScrewGreen);
        r.EndTarget();
        r.DrawTexture(swatch, Rect{200, 300, 80, 80});
    }
    r.PushTransform(Affine2::Rotate(20, {240, 420}));
    r.StrokeRoundedRect(Rect{200, 390, 80, 60}, 12, 4, Palette::ButtonGreen);
    r.PopTransform();
}

// Holds one renderer with the cache and one without, each with a swatch it created itself. The
// textures are declared after the renderers and so are destroyed before them.
struct Pair {
    std::unique_ptr<HeadlessRenderer> cached = HeadlessRenderer::Create(kW, kH);
    std::unique_ptr<HeadlessRenderer> direct = HeadlessRenderer::Create(kW, kH);
    std::unique_ptr<Texture> cachedSwatch, directSwatch;
    Pair() {
        cached->SetFrameCache(true);
        cachedSwatch = cached->CreateTarget(64, 64);
        directSwatch = direct->CreateTarget(64, 64);
    }
    // Paints one frame on both and returns how many pixels differ.
    int Frame(const Picture& s) {
        Paint(*cached, *cachedSwatch, s);
        Paint(*direct, *directSwatch, s);
        std::vector<std::uint32_t> a, b;
        EXPECT_TRUE(cached->ReadPixels(a));
        EXPECT_TRUE(direct->ReadPixels(b));
        // A size mismatch gives -1, which fails the caller's comparison with 0 just as differing
        // pixels do.
        if (a.size() != b.size()) return -1;
        int off = 0;
        // The mask drops the alpha byte, so two pixels count as different only when their colour
        // differs.
        for (std::size_t i = 0; i < a.size(); ++i) off += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
        return off;
    }
};

}  // namespace

TEST(FrameCache, PaintsWhatDrawingStraightToTheScreenPaints) {
    Pair p;
    ASSERT_TRUE(p.cached && p.direct && p.cachedSwatch && p.directSwatch);
    ASSERT_TRUE(p.cached->FrameCache());
    Picture s;
    struct Step {
        const char* what;
        void (*change)(Picture&);
    };
    // The steps add up, because each one changes the same Picture: the ball stays at 200 from the
    // third step until the last. The second step changes nothing, so it is the first frame painted
    // with a filled cache.
    const Step steps[] = {
        {"first frame", [](Picture&) {}},
        {"the same frame again", [](Picture&) {}},
        {"the ball moves", [](Picture& x) { x.ballX = 200; }},
        {"the label changes", [](Picture& x) { x.label = "11"; }},
        {"a target texture gets a new picture", [](Picture& x) { x.swatch = Palette::ScrewYellow; }},
        {"a texture is redrawn after a draw used it", [](Picture& x) { x.redrawSwatchAfterUse = true; }},
        {"and back", [](Picture& x) { x.redrawSwatchAfterUse = false; }},
        {"all at once", [](Picture& x) {
             x.ballX = 90;
             x.label = "10";
             x.swatch = Palette::ScrewPurple;
         }},
    };
    for (const Step& step : steps) {
        step.change(s);
        EXPECT_EQ(p.Frame(s), 0) << step.what;
    }
}

TEST(FrameCache, PaintsAgainOnlyTheTilesThatChanged) {
    auto r = HeadlessRenderer::Create(kW, kH);
    ASSERT_NE(r, nullptr);
    r->SetFrameCache(true);
    auto swatch = r->CreateTarget(64, 64);
    ASSERT_NE(swatch, nullptr);
    std::vector<std::uint32_t> pixels;
    // Reads the statistics after FinishFrame, so they describe the frame that was just painted.
    const auto paint = [&](const Picture& s) {
        Paint(*r, *swatch, s);
        r->FinishFrame();
        return r->LastFrameCacheStats();
    };
    Picture s;
    const auto first = paint(s);
    EXPECT_EQ(first.tilesPainted, first.tiles) << "nothing is kept yet";
    EXPECT_GT(first.draws, 5);
    // The swatch gets a new picture every frame (it is drawn into), so its tiles are painted;
    // nothing else is.
    const auto again = paint(s);
    EXPECT_GT(again.tilesPainted, 0);
    EXPECT_LE(again.tilesPainted, 12);
    // The ball has radius 30, so moving from 60 to 120 uncovers x 30 to 90 and covers 90 to 150.
    // Tiles at both places need paint on top of the swatch's tiles. The lambda changes a copy and
    // leaves s as it was.
    const auto moved = paint([&] {
        Picture m = s;
        m.ballX = 120;
        return m;
    }());
    EXPECT_GT(moved.tilesPainted, again.tilesPainted);
    EXPECT_LT(moved.tilesPainted, moved.tiles / 4);
    // The bound leaves room for a draw to be replayed more than once, but for fewer than four
    // replays per draw on average.
    EXPECT_LT(moved.drawsReplayed, moved.draws * 4);
}

TEST(FrameCache, SteadyFramesAllocateNothing) {
    auto r = HeadlessRenderer::Create(kW, kH);
    ASSERT_NE(r, nullptr);
    r->SetFrameCache(true);
    auto swatch = r->CreateTarget(64, 64);
    ASSERT_NE(swatch, nullptr);
    Picture s;
    std::vector<std::uint32_t> pixels;
    // Warm-up with the ball at 60, 70 and 80. The counted loop takes i % 3 and so visits 60, 70,
    // 80 and 60 again: no position is new there, and storage that grows on first use has already
    // grown.
    for (int i = 0; i < 3; ++i) {
        s.ballX = 60.0f + 10.0f * static_cast<float>(i);
        Paint(*r, *swatch, s);
        r->FinishFrame();
    }
    gAllocations = 0;
    test_support::gSdlAllocations = 0;
    // Counting is on only around the loop, which keeps the set-up before it and the test
    // framework's own allocations after it out of the totals.
    gCounting = true;
    for (int i = 0; i < 4; ++i) {
        s.ballX = 60.0f + 10.0f * static_cast<float>(i % 3);
        Paint(*r, *swatch, s);
        r->FinishFrame();
    }
    gCounting = false;
    // SDL's software rasteriser allocates inside its draw calls; the cache itself makes none.
    EXPECT_EQ(test_support::AllocationsOutsideSdl(), 0);
}

TEST(FrameCache, TurningItOffShowsTheRecordedFrameAndDrawsStraightAgain) {
    auto r = HeadlessRenderer::Create(kW, kH);
    ASSERT_NE(r, nullptr);
    r->SetFrameCache(true);
    r->Clear(Color::Black());
    r->FillRect(Rect{0, 0, 10, 10}, Palette::ScrewRed);
    // Switches the cache off in the middle of a frame, with no FinishFrame before it, so the clear
    // and the red rect are still pending and have to be carried over.
    r->SetFrameCache(false);
    EXPECT_FALSE(r->FrameCache());
    EXPECT_EQ(r->PixelAt(5, 5) & 0xFFFFFF, 0xE8423Fu) << "the recorded draws reached the frame";
    r->FillRect(Rect{20, 0, 10, 10}, Palette::ScrewBlue);
    EXPECT_EQ(r->PixelAt(25, 5) & 0xFFFFFF, 0x3C7BE8u);
}
