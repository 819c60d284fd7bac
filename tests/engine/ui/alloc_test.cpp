// Steady UI frames make no heap allocation: layout, raycasts, events, a drag on a scroll view and
// drawing the whole widget sheet (counted by tests/support/allocation_counter).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/render/renderer.hpp"
#include "ui_fixture.hpp"
#include "widget_sheet.hpp"
#include "tests/support/allocation_counter.hpp"

using test_support::FirstSizes;

using namespace engine;

namespace {

struct AllocFixture : ui_test::UiFixture {
    std::unique_ptr<HeadlessRenderer> renderer;
    void SetUp() override {
        UiFixture::SetUp();
        renderer = HeadlessRenderer::Create(360, 640);
        ASSERT_NE(renderer, nullptr);
        Ui::SetRenderer(renderer.get());
    }
    void TearDown() override { Ui::SetRenderer(nullptr); }

    // SDL's software rasteriser allocates inside its draw calls; everything else makes none.
    long Count(int frames) {
        test_support::CountAllocations(driver, frames);
        return test_support::AllocationsOutsideSdl();
    }
};

TEST_F(AllocFixture, SteadyFramesWithDrawingAndADragAllocateNothing) {
    Canvas* canvas = MakeCanvas();
    ui_test::Sheet s = ui_test::BuildSheet(canvas);
    const Vector2 list = CenterOf(s.list->rectTransform());
    // Once through everything first: caches fill (rendered strings, pools, lists) and then stay.
    auto drag = [&](int frames) {
        ScriptedInput::Press(list, 0);
        for (int k = 1; k <= frames; ++k) ScriptedInput::Move(list - Vector2{0, 4.0f * k}, k);
        ScriptedInput::Release(list - Vector2{0, 4.0f * frames}, frames + 1);
    };
    drag(12);
    Frames(14);
    // The fling settles without drawing, which is slow in this build and not what is measured here.
    Ui::SetDrawingEnabled(false);
    Frames(400);
    Ui::SetDrawingEnabled(true);
    Frames(1);

    const long idle = Count(6);
    EXPECT_EQ(idle, 0) << "sizes: " << FirstSizes(idle);

    drag(12);
    const long dragging = Count(14);
    EXPECT_EQ(dragging, 0) << "sizes: " << FirstSizes(dragging);
    EXPECT_GT(Ui::LastDrawCount(), 60);
}

}  // namespace
