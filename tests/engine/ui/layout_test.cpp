// Layout groups and the content size fitter: where children land and how big they get.
#include "engine/ui/box_layout_group.hpp"
#include "engine/ui/content_size_fitter.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/text.hpp"
#include "ui_fixture.hpp"

using namespace engine;
using ui_test::ExpectRect;

namespace {

// Checks layout components by placing children in a box, running a layout pass and comparing the
// resulting rects with sums worked out by hand. The fixture supplies a canvas and a 400 by 1000
// box, and a test adds a layout component to the box or to a child before it calls for layout.
// Nothing is placed until that pass runs, so rects are read only after it. Positions are measured
// from the box's top-left corner, which keeps the expected numbers free of where the box sits on
// the canvas.
struct LayoutFixture : ui_test::UiFixture {
    Canvas* canvas = nullptr;
    RectTransform* box = nullptr;
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas();
        box = MakeRect(canvas->gameObject(), "box", {0, 0}, {400, 1000});
    }
    RectTransform* Child(Vector2 size, const char* name = "child") { return MakeRect(box->gameObject(), name, {}, size); }
    // A child's rect relative to the box's top-left corner, y down.
    Rect InBox(RectTransform* rt) {
        // Both rects are in canvas space with y down, so a plain subtraction is enough as long as
        // neither the box nor the child is rotated.
        const Rect b = box->CanvasRect(), r = rt->CanvasRect();
        return {r.x - b.x, r.y - b.y, r.width, r.height};
    }
};

struct AlignCase {
    ChildAlignment alignment;
    float fx, fy;  // where the block sits in the leftover space: 0 start, 0.5 middle, 1 end
};

class VerticalAlignment : public LayoutFixture, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(VerticalAlignment, StacksChildrenTopDownInsideThePadding) {
    const AlignCase c = GetParam();
    auto* g = box->gameObject()->AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom, as the sums below show. Four different values make a
    // swapped side visible.
    g->padding = {10, 20, 30, 40};
    g->spacing = 5;
    g->childAlignment = c.alignment;
    const Vector2 sizes[] = {{100, 50}, {200, 60}, {150, 70}};
    RectTransform* kids[3];
    for (int i = 0; i < 3; ++i) kids[i] = Child(sizes[i]);
    Ui::UpdateLayout();

    const float innerW = 400 - 10 - 20, innerH = 1000 - 30 - 40;
    // The three heights plus two gaps make 190. The padded height is 930, so 740 is left over:
    // MiddleCenter starts the block at 30 + 370 = 400, and LowerRight starts it at 770 and ends it
    // at 960, just above the bottom padding.
    const float blockH = 50 + 60 + 70 + 2 * 5;
    float y = 30 + (innerH - blockH) * c.fy;
    for (int i = 0; i < 3; ++i) {
        // Each child is aligned across by its own width, not by that of the widest one. In
        // MiddleCenter the 100-wide child lands at 10 + 270 / 2 = 145.
        const float x = 10 + (innerW - sizes[i].x) * c.fx;
        ExpectRect(InBox(kids[i]), {x, y, sizes[i].x, sizes[i].y});
        y += sizes[i].y + 5;
    }
}

std::string AlignName(const ::testing::TestParamInfo<AlignCase>& i) {
    // Indexed by the enum's value, so the names must stay in the order of ChildAlignment.
    static const char* const names[] = {"UpperLeft",  "UpperCenter",  "UpperRight", "MiddleLeft", "MiddleCenter",
                                        "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
    return names[static_cast<int>(i.param.alignment)];
}

INSTANTIATE_TEST_SUITE_P(Alignments, VerticalAlignment,
                         ::testing::Values(AlignCase{ChildAlignment::UpperLeft, 0, 0},
                                           AlignCase{ChildAlignment::MiddleCenter, 0.5f, 0.5f},
                                           AlignCase{ChildAlignment::LowerRight, 1, 1},
                                           AlignCase{ChildAlignment::UpperCenter, 0.5f, 0}),
                         AlignName);

TEST_F(LayoutFixture, VerticalControlledSizesShareTheLeftoverByFlexibleWeight) {
    auto* g = box->gameObject()->AddComponent<VerticalLayoutGroup>();
    g->padding = Padding::All(20);
    g->spacing = 10;
    g->childControlWidth = g->childControlHeight = true;
    g->childForceExpandWidth = true;
    const float preferred[] = {100, 150, 200};
    const float flexible[] = {0, 1, 3};
    RectTransform* kids[3];
    for (int i = 0; i < 3; ++i) {
        kids[i] = Child({50, 50});
        auto* e = kids[i]->gameObject()->AddComponent<LayoutElement>();
        // With child sizes controlled, the preferred height replaces the 50 units the child was
        // made with.
        e->preferredHeight = preferred[i];
        e->flexibleHeight = flexible[i];
    }
    Ui::UpdateLayout();

    // 960 inside the padding, less 450 of preferred heights and 20 of gaps, leaves 490 to share.
    const float extra = (1000 - 40) - (100 + 150 + 200) - 2 * 10;
    float y = 20;
    for (int i = 0; i < 3; ++i) {
        // The weights add up to 4, so the children gain 0, 122.5 and 367.5 and end up 100, 272.5
        // and 567.5 tall. With the gaps that fills the 960 exactly.
        const float h = preferred[i] + extra * flexible[i] / 4.0f;
        ExpectRect(InBox(kids[i]), {20, y, 400 - 40, h});
        y += h + 10;
    }
}

TEST_F(LayoutFixture, HorizontalForceExpandSpreadsUncontrolledChildren) {
    box->SetSize({1000, 200});
    auto* g = box->gameObject()->AddComponent<HorizontalLayoutGroup>();
    g->spacing = 20;
    // Widths are not controlled here, so expanding widens the slots while the children keep their
    // own sizes.
    g->childForceExpandWidth = true;
    g->childAlignment = ChildAlignment::MiddleCenter;
    RectTransform* a = Child({100, 80});
    RectTransform* b = Child({300, 120});
    Ui::UpdateLayout();

    // Each child gets an equal share of the leftover as its slot and sits in its middle.
    const float slotExtra = (1000 - 100 - 300 - 20) / 2.0f;
    ExpectRect(InBox(a), {slotExtra / 2, (200 - 80) / 2.0f, 100, 80});
    // Each slot gains 290, half of it on either side of the child. The first child starts at 145,
    // and the second at 100 + 290 + 20 + 145 = 555, leaving 145 free at the right edge.
    ExpectRect(InBox(b), {100 + slotExtra + 20 + slotExtra / 2, (200 - 120) / 2.0f, 300, 120});
}

TEST_F(LayoutFixture, LayoutSkipsInactiveAndIgnoredChildrenAndCanReverse) {
    auto* g = box->gameObject()->AddComponent<VerticalLayoutGroup>();
    g->reverseArrangement = true;
    RectTransform* first = Child({100, 100}, "first");
    RectTransform* hidden = Child({100, 100}, "hidden");
    RectTransform* free = Child({100, 100}, "free");
    RectTransform* last = Child({100, 40}, "last");
    hidden->gameObject()->SetActive(false);
    free->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
    // A position away from zero, so that any write by the layout group would show.
    free->SetAnchoredPosition({123, 45});
    Ui::UpdateLayout();

    ExpectRect(InBox(last), {0, 0, 100, 40});
    // Reversed, the last child comes first and its 40 units put this one at y 40. The hidden or
    // the free child would push it down by another 100 if it took up a slot.
    ExpectRect(InBox(first), {0, 40, 100, 100});
    EXPECT_FLOAT_EQ(free->AnchoredPosition().x, 123);
    EXPECT_FLOAT_EQ(free->AnchoredPosition().y, 45);
}

struct GridCase {
    GridLayoutGroup::Constraint constraint;
    // The number of columns or rows to hold, depending on the constraint; the Flexible case passes
    // 0.
    int count;
    int wantColumns;
};

class Grid : public LayoutFixture, public ::testing::WithParamInterface<GridCase> {};

TEST_P(Grid, FillsRowsOfEqualCells) {
    const GridCase c = GetParam();
    box->SetSize({500, 800});
    auto* g = box->gameObject()->AddComponent<GridLayoutGroup>();
    g->padding = Padding::All(10);
    g->cellSize = {100, 80};
    g->spacing = {10, 20};
    g->constraint = c.constraint;
    g->constraintCount = c.count;
    RectTransform* kids[7];
    // The odd size must not survive, as the grid gives its children the cell size.
    for (auto& k : kids) k = Child({33, 33});
    Ui::UpdateLayout();

    ASSERT_EQ(g->Columns(), c.wantColumns);
    // Integer division rounded up: seven children in three columns need three rows, and in four
    // columns two.
    EXPECT_EQ(g->Rows(), (7 + c.wantColumns - 1) / c.wantColumns);
    for (int i = 0; i < 7; ++i) {
        const int col = i % c.wantColumns, row = i / c.wantColumns;
        // The steps are cell plus spacing, 110 across and 100 down. In four columns, child 5 is in
        // column 1 of row 1, at (120, 110).
        ExpectRect(InBox(kids[i]), {10 + col * 110.0f, 10 + row * 100.0f, 100, 80});
    }
    // The grid asks for exactly the rows it has.
    const int rows = g->Rows();
    // Axis 1 is the height. Two rows come to 20 + 160 + 20 = 200, three to 20 + 240 + 40 = 300.
    EXPECT_FLOAT_EQ(g->PreferredSize(1), 20 + rows * 80.0f + (rows - 1) * 20.0f);
}

std::string GridName(const ::testing::TestParamInfo<GridCase>& i) {
    // Indexed by the enum's value, so the order must match Constraint.
    static const char* const names[] = {"Flexible", "FixedColumns", "FixedRows"};
    return names[static_cast<int>(i.param.constraint)];
}

// Flexible: as many 100-wide cells with 10 between as fit in 480: four.
INSTANTIATE_TEST_SUITE_P(Constraints, Grid,
                         ::testing::Values(GridCase{GridLayoutGroup::Constraint::Flexible, 0, 4},
                                           GridCase{GridLayoutGroup::Constraint::FixedColumnCount, 3, 3},
                                           GridCase{GridLayoutGroup::Constraint::FixedRowCount, 2, 4}),
                         GridName);

TEST_F(LayoutFixture, ContentSizeFitterTakesTheGroupsPreferredSize) {
    auto* g = box->gameObject()->AddComponent<VerticalLayoutGroup>();
    g->padding = {0, 0, 12, 8};
    g->spacing = 6;
    auto* fit = box->gameObject()->AddComponent<ContentSizeFitter>();
    fit->verticalFit = FitMode::PreferredSize;
    fit->horizontalFit = FitMode::PreferredSize;
    Child({120, 30});
    Child({260, 40});
    Ui::UpdateLayout();
    // Along the stacking axis the sizes, gap and padding add up to 96; across it, the widest child
    // alone decides.
    EXPECT_FLOAT_EQ(box->Size().y, 12 + 30 + 6 + 40 + 8);
    EXPECT_FLOAT_EQ(box->Size().x, 260);

    // A child added later is taken in by the next pass.
    Child({100, 50});
    // No explicit layout call here: running a frame has to pick up the new child by itself.
    Frames(1);
    EXPECT_FLOAT_EQ(box->Size().y, 12 + 30 + 6 + 40 + 6 + 50 + 8);
}

TEST_F(LayoutFixture, ContentSizeFitterSizesTextToItsContent) {
    RectTransform* label = Child({10, 10});
    auto* t = label->gameObject()->AddComponent<Text>();
    t->text = "Level complete";
    t->fontSize = 50;
    auto* fit = label->gameObject()->AddComponent<ContentSizeFitter>();
    fit->horizontalFit = fit->verticalFit = FitMode::PreferredSize;
    Ui::UpdateLayout();
    const Vector2 want = Text::Measure(t->text, 50);
    // Guards against an empty measurement, with which a label of zero size would pass the checks
    // below.
    ASSERT_GT(want.x, 0);
    EXPECT_FLOAT_EQ(label->Size().x, want.x);
    EXPECT_FLOAT_EQ(label->Size().y, want.y);
}

TEST_F(LayoutFixture, WrappedTextGrowsTallerInANarrowerColumn) {
    auto* g = box->gameObject()->AddComponent<VerticalLayoutGroup>();
    g->childControlWidth = g->childControlHeight = g->childForceExpandWidth = true;
    RectTransform* label = Child({10, 10});
    auto* t = label->gameObject()->AddComponent<Text>();
    t->text = "A long line of words that has to wrap inside a narrow column of the popup";
    t->fontSize = 40;
    t->wrap = true;
    Ui::UpdateLayout();
    const float wide = label->Size().y;
    EXPECT_FLOAT_EQ(label->Size().x, 400);
    box->SetSize({200, 1000});
    Ui::UpdateLayout();
    EXPECT_FLOAT_EQ(label->Size().x, 200);
    EXPECT_GT(label->Size().y, wide);
    // The height must come from measuring at the new width of 200, so the group has to settle
    // widths before it asks for heights.
    EXPECT_FLOAT_EQ(label->Size().y, Text::Measure(t->text, 40, 200).y);
}

}  // namespace
