// Steady UI frames make no heap allocation: layout, raycasts, events, a drag on a scroll view and
// drawing the whole widget sheet. This file replaces the global operator new and delete of the
// whole test program with malloc-based ones that count calls while `gCounting` is on; they are
// plain malloc/free otherwise (AddressSanitizer still checks them, through malloc).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/render/renderer.hpp"
#include "ui_fixture.hpp"
#include "widget_sheet.hpp"

namespace {

std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
std::atomic<std::size_t> gSizes[8];

void Count(std::size_t n) {
    if (!gCounting.load(std::memory_order_relaxed)) return;
    const long i = gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (i < 8) gSizes[i].store(n, std::memory_order_relaxed);
}

void* Allocate(std::size_t n) {
    Count(n);
    return std::malloc(n ? n : 1);
}

void* AllocateAligned(std::size_t n, std::align_val_t align) {
    Count(n);
    const std::size_t a = static_cast<std::size_t>(align);
    return std::aligned_alloc(a, (n + a - 1) / a * a);
}

}  // namespace

// These pair malloc with free on purpose; GCC cannot see that through inlined new/delete.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t n) {
    if (void* p = Allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = Allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new(std::size_t n, std::align_val_t a) {
    if (void* p = AllocateAligned(n, a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
    if (void* p = AllocateAligned(n, a)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept { return AllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept { return AllocateAligned(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }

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

    long Count(int frames) {
        gAllocations = 0;
        gCounting = true;
        Frames(frames);
        gCounting = false;
        return gAllocations.load();
    }
    static std::string FirstSizes(long n) {
        std::string s;
        for (long i = 0; i < n && i < 8; ++i) s += std::to_string(gSizes[i].load()) + " ";
        return s;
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
