// A steady frame of shapes, icons, text, clips, targets and a draw list makes no heap
// allocation once its caches are warm (counted by tests/support/allocation_counter).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/render/draw_list.hpp"
#include "engine/render/drawables.hpp"
#include "engine/render/palette.hpp"
#include "engine/render/renderer.hpp"
#include "tests/support/allocation_counter.hpp"

using test_support::gAllocations;
using test_support::gCounting;

using namespace engine;

namespace {

const char* const kIcons[] = {"coin", "heart", "ticket", "booster_magnet", "chest_3", "gear", "play", "close"};

struct Hud final : Drawable {
    int score = 0;
    void Draw(Renderer& r) override {
        TextStyle s;
        s.size = 40;
        s.outline = 3;
        // The score picks one of two literals, so the frame draws changing text without building a
        // string, and two warm frames are enough to cover both.
        r.DrawText(score % 2 ? "Score 1" : "Score 2", Rect{0, 0, 540, 100}, s);
    }
};

// The list gets the canvas item before the world item and is flushed once, after which the frame
// draws straight to the renderer. The clip is pushed before the transform and popped after it, and
// both are popped again so the next frame starts from the same state.
void Frame(Renderer& r, Texture& tile, DrawList& list, Hud& hud) {
    r.FillVerticalGradient(Palette::BackgroundTop, Palette::BackgroundBottom);
    list.Submit(SortKey::Canvas(0, 1), hud);
    list.Submit(SortKey::World(0, 0), [](Renderer& g, void*) { g.FillCircle({270, 480}, 120, Palette::ScrewRed); }, nullptr);
    list.Flush(r);
    for (int i = 0; i < 8; ++i) Drawables::Draw(r, kIcons[i], Rect{20.0f + 60 * i, 600, 56, 56});
    r.PushClip(Rect{40, 700, 300, 100});
    r.PushTransform(Affine2::Rotate(10, {200, 750}));
    r.DrawNineSlice(tile, Rect{40, 700, 300, 100}, SliceBorders{8, 8, 8, 8});
    static const Vector2 arrow[] = {{60, 740}, {140, 740}, {140, 710}, {200, 760}, {140, 810}, {140, 780}, {60, 780}};
    r.FillPolygon(arrow, Palette::ScrewOrange);
    r.PopTransform();
    r.PopClip();
    r.DrawShadow(Rect{100, 820, 340, 100}, 24, Shadow{});
    Drawables::Draw(r, "button_green", Rect{100, 820, 340, 100});
    TextStyle s;
    s.size = 36;
    r.DrawText("PLAY", Rect{100, 820, 340, 90}, s);
}

}  // namespace

TEST(SteadyFrame, AllocatesNothingOnceWarm) {
    auto r = HeadlessRenderer::Create(540, 960);
    ASSERT_NE(r, nullptr);
    auto tile = r->CreateTarget(32, 32);
    ASSERT_NE(tile, nullptr);
    // The target is cleared to the panel colour at alpha 0, so the corners outside the rounded
    // rectangle stay transparent when the tile is stretched.
    r->BeginTarget(*tile, Palette::WithAlpha(Palette::Panel, 0));
    r->FillRoundedRect(Rect{0, 0, 32, 32}, 10, Palette::Panel);
    r->EndTarget();
    DrawList list;
    Hud hud;
    // Scores 0, 1 and 2 draw "Score 2", "Score 1" and "Score 2", so both texts are rendered here.
    // The counted frames use scores 3 to 6 and repeat them.
    for (int i = 0; i < 3; ++i, ++hud.score) Frame(*r, *tile, list, hud);

    // The counters are reset after the warm-up and counting is switched on just around the loop,
    // so the setup's allocations stay out of the result.
    gAllocations = 0;
    test_support::gSdlAllocations = 0;
    gCounting = true;
    for (int i = 0; i < 4; ++i, ++hud.score) Frame(*r, *tile, list, hud);
    gCounting = false;
    // SDL's software rasteriser allocates inside its draw calls; everything else makes none.
    EXPECT_EQ(test_support::AllocationsOutsideSdl(), 0);
}
