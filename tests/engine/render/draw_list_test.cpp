/*
 * Checks the order in which a draw list paints. Each test submits drawables, or callbacks with a
 * context pointer, under sort keys and then flushes them through an 8 by 8 headless renderer. No
 * pixels are read: the callbacks record that they ran, through gPainted or their context, and the
 * tests compare that record with the order the keys ask for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/draw_list.hpp"
#include "engine/render/renderer.hpp"

using namespace engine;

namespace {

// Must point at a live vector before Flush, because Named::Draw dereferences it unchecked. The
// test sets it back to null before its local vector goes away.
std::vector<std::string>* gPainted = nullptr;

struct Named : Drawable {
    std::string name;
    explicit Named(std::string n) : name(std::move(n)) {}
    void Draw(Renderer&) override { gPainted->push_back(name); }
};

}  // namespace

TEST(DrawList, PaintsWorldByLayerThenCanvasesBySortingAndSiblingOrderStably) {
    auto r = HeadlessRenderer::Create(8, 8);
    ASSERT_NE(r, nullptr);
    std::vector<std::string> painted;
    gPainted = &painted;
    Named popupButton("popup button"), popup("popup"), hud("hud"), board("board"), screwA("screw a"),
        screwB("screw b"), backdrop("backdrop");
    DrawList list;
    // Submitted out of order on purpose.
    list.Submit(SortKey::Canvas(10, 2), popupButton);
    list.Submit(SortKey::Canvas(10, 1), popup);
    list.Submit(SortKey::Canvas(0, 0), hud);
    list.Submit(SortKey::World(1, 0), screwA);
    list.Submit(SortKey::World(0, 5), board);
    list.Submit(SortKey::World(1, 0), screwB);  // same key as screw a: keeps submission order
    list.Submit(SortKey::World(-1, 0), backdrop);
    EXPECT_EQ(list.Size(), 7u);
    list.Flush(*r);
    // World keys come before canvas keys whatever their numbers: layer 1 paints before canvas
    // order 0. Canvas 10 then sorts by its second number, so popup (1) precedes its button (2).
    const std::vector<std::string> expected = {"backdrop", "board", "screw a", "screw b", "hud", "popup",
                                               "popup button"};
    EXPECT_EQ(painted, expected);
    EXPECT_EQ(list.Size(), 0u);
    gPainted = nullptr;
}

TEST(DrawList, ManyEqualKeysKeepTheirOrder) {
    auto r = HeadlessRenderer::Create(8, 8);
    ASSERT_NE(r, nullptr);
    std::vector<int> order;
    DrawList list;
    std::vector<std::pair<int, std::vector<int>*>> items;
    // Submit gets the addresses of these elements, so the vector must not grow between the
    // submissions and Flush.
    items.reserve(300);
    for (int i = 0; i < 300; ++i) items.push_back({i, &order});
    // Three interleaved layers, a hundred equal keys each.
    for (auto& it : items)
        list.Submit(SortKey::World(2 - it.first % 3, 0),
                    [](Renderer&, void* c) {
                        auto* p = static_cast<std::pair<int, std::vector<int>*>*>(c);
                        p->second->push_back(p->first);
                    },
                    &it);
    list.Flush(*r);
    ASSERT_EQ(order.size(), 300u);
    for (std::size_t i = 1; i < order.size(); ++i) {
        // Recovers the layer from the item number: items 2, 5, 8 have layer 0 and come first,
        // items 0, 3, 6 have layer 2 and come last.
        const int la = 2 - order[i - 1] % 3, lb = 2 - order[i] % 3;
        ASSERT_LE(la, lb);
        if (la == lb) {
            EXPECT_LT(order[i - 1], order[i]);
        }
    }
}

TEST(DrawList, WhatIsSubmittedWhilePaintingWaitsForTheNextFlush) {
    auto r = HeadlessRenderer::Create(8, 8);
    ASSERT_NE(r, nullptr);
    struct Context {
        DrawList* list;
        int painted = 0;
    } ctx;
    DrawList list;
    ctx.list = &list;
    list.Submit(
        SortKey::Canvas(0, 0),
        [](Renderer&, void* c) {
            auto* x = static_cast<Context*>(c);
            ++x->painted;
            x->list->Submit(SortKey::Canvas(0, 1), [](Renderer&, void* y) { ++static_cast<Context*>(y)->painted; }, x);
        },
        &ctx);
    list.Flush(*r);
    EXPECT_EQ(ctx.painted, 1);
    // The callback's own submission is queued but has not run; running it in the same flush would
    // have made painted 2.
    EXPECT_EQ(list.Size(), 1u);
    list.Flush(*r);
    EXPECT_EQ(ctx.painted, 2);
}
