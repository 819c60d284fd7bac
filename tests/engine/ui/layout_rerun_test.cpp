// The layout pass runs a group or fitter only when something it reads or wrote has changed: at
// rest nothing runs, a change runs what depends on it, and the result is what laying out
// everything again gives.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/box_layout_group.hpp"
#include "engine/ui/content_size_fitter.hpp"
#include "engine/ui/grid_layout_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/text.hpp"
#include "tests/support/allocation_counter.hpp"
#include "ui_fixture.hpp"

using namespace engine;

namespace {

// Every rect's values under a root, in hierarchy order, active or not.
struct RectValues {
    std::string name;
    Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
    bool operator==(const RectValues&) const = default;
};

void Collect(GameObject* go, std::vector<RectValues>& out) {
    if (auto* rt = go->GetComponent<RectTransform>())
        out.push_back({go->name, rt->AnchorMin(), rt->AnchorMax(), rt->Pivot(), rt->AnchoredPosition(),
                       rt->SizeDelta()});
    for (GameObject* c : go->Children()) Collect(c, out);
}

std::string Describe(const std::vector<RectValues>& v) {
    std::string s;
    for (const RectValues& r : v)
        s += r.name + " pos " + std::to_string(r.position.x) + "," + std::to_string(r.position.y) + " delta " +
             std::to_string(r.sizeDelta.x) + "," + std::to_string(r.sizeDelta.y) + "\n";
    return s;
}

// A fitted column of two rows (a label and an icon each) and a spacer, and a group beside it
// that nothing here touches.
struct Tree : ui_test::UiFixture {
    Canvas* canvas = nullptr;
    VerticalLayoutGroup* list = nullptr;
    HorizontalLayoutGroup* rowA = nullptr;
    HorizontalLayoutGroup* rowB = nullptr;
    Text* labelA = nullptr;
    Text* labelB = nullptr;
    RectTransform* iconA = nullptr;
    RectTransform* iconB = nullptr;
    LayoutElement* spacer = nullptr;
    VerticalLayoutGroup* other = nullptr;
    // Groups and fitters in the tree: list (group and fitter), the two rows, the other group.
    static constexpr int kAll = 5;

    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas();
        RectTransform* listRect = MakeRect(canvas->gameObject(), "list", {0, 200}, {600, 100});
        list = listRect->gameObject()->AddComponent<VerticalLayoutGroup>();
        list->padding = Padding::All(8);
        list->spacing = 10;
        list->childControlWidth = list->childControlHeight = list->childForceExpandWidth = true;
        auto* fit = listRect->gameObject()->AddComponent<ContentSizeFitter>();
        fit->verticalFit = FitMode::PreferredSize;
        rowA = Row(listRect, "A", labelA, iconA);
        rowB = Row(listRect, "B", labelB, iconB);
        RectTransform* gap = MakeRect(listRect->gameObject(), "spacer", {}, {10, 10});
        spacer = gap->gameObject()->AddComponent<LayoutElement>();
        spacer->preferredHeight = 40;

        RectTransform* otherRect = MakeRect(canvas->gameObject(), "other", {0, -500}, {300, 400});
        other = otherRect->gameObject()->AddComponent<VerticalLayoutGroup>();
        other->spacing = 4;
        MakeRect(otherRect->gameObject(), "o1", {}, {100, 50});
        MakeRect(otherRect->gameObject(), "o2", {}, {120, 70});
        Frames(1);
    }

    HorizontalLayoutGroup* Row(RectTransform* parent, const std::string& name, Text*& label, RectTransform*& icon) {
        RectTransform* row = MakeRect(parent->gameObject(), "row" + name, {}, {10, 10});
        auto* g = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
        g->spacing = 6;
        g->childControlWidth = g->childControlHeight = true;
        label = MakeRect(row->gameObject(), "label" + name, {}, {10, 10})->gameObject()->AddComponent<Text>();
        label->text = "Row " + name;
        label->fontSize = 40;
        icon = MakeRect(row->gameObject(), "icon" + name, {}, {10, 10});
        auto* e = icon->gameObject()->AddComponent<LayoutElement>();
        e->preferredWidth = e->preferredHeight = 60;
        return g;
    }

    std::vector<RectValues> Snapshot() {
        std::vector<RectValues> v;
        Collect(canvas->gameObject(), v);
        return v;
    }
};

TEST_F(Tree, AtRestNoGroupOrFitterRuns) {
    Ui::InvalidateLayout();
    Frames(1);
    EXPECT_EQ(Ui::LastFrameLayoutRuns(), kAll);
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        EXPECT_EQ(Ui::LastFrameLayoutRuns(), 0) << "frame " << i;
    }
    Ui::UpdateLayout();
    EXPECT_EQ(Ui::LastPassLayoutRuns(), 0);
}

struct ChangeCase {
    const char* name;
    std::function<void(Tree&)> change;
    int runs;  // groups and fitters that depend on the change
};

class Changes : public Tree, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(Changes, RunWhatDependsOnTheChangeAndMatchAFullLayout) {
    const ChangeCase& c = GetParam();
    Frames(2);
    const auto before = Snapshot();
    c.change(*this);
    Frames(1);
    EXPECT_EQ(Ui::LastFrameLayoutRuns(), c.runs);
    const auto after = Snapshot();
    EXPECT_NE(after, before) << "the change moved nothing";
    Frames(1);
    EXPECT_EQ(Ui::LastFrameLayoutRuns(), 0);

    Ui::InvalidateLayout();
    Frames(1);
    EXPECT_EQ(Ui::LastFrameLayoutRuns(), kAll);
    const auto full = Snapshot();
    EXPECT_EQ(full, after) << "after the change:\n" << Describe(after) << "laid out afresh:\n" << Describe(full);
}

// The list's own group and fitter count two; a row one.
INSTANTIATE_TEST_SUITE_P(
    Inputs, Changes,
    ::testing::Values(
        // A longer label widens the row's preferred width: the row and the list's group (which
        // reads it); the height is the same line's, but the fitter reads the text too.
        ChangeCase{"NestedText", [](Tree& t) { t.labelA->text = "Row A, now longer"; }, 3},
        ChangeCase{"NestedFontSize", [](Tree& t) { t.labelB->fontSize = 90; }, 3},
        // An icon switched off: its row and the whole list (the row's child list is an input).
        ChangeCase{"ChildSwitchedOff", [](Tree& t) { t.iconB->gameObject()->SetActive(false); }, 3},
        // A taller spacer: the list and its fitter; the rows keep their sizes and only move.
        ChangeCase{"ChildPreferredSize", [](Tree& t) { t.spacer->preferredHeight = 90; }, 2},
        ChangeCase{"ListSpacing", [](Tree& t) { t.list->spacing = 30; }, 2},
        // A row's spacing is along its width: the row and the list's width pass, not the fitter.
        ChangeCase{"RowSpacing", [](Tree& t) { t.rowA->spacing = 20; }, 2},
        // Narrower inside: the list and both rows it resizes; no height changes.
        ChangeCase{"ListPadding", [](Tree& t) { t.list->padding.left = 40; }, 3},
        ChangeCase{"ChildReordered", [](Tree& t) { t.rowB->transform().SetSiblingIndex(0); }, 2},
        // The list's rect narrower: the list, and the rows it resizes; the fitter sizes the height.
        ChangeCase{"GroupRectSize", [](Tree& t) { t.list->rectTransform()->SetSizeWithCurrentAnchors(0, 500); }, 3},
        ChangeCase{"IgnoredByLayout",
                   [](Tree& t) { t.iconA->gameObject()->GetComponent<LayoutElement>()->ignoreLayout = true; }, 3}),
    [](const ::testing::TestParamInfo<ChangeCase>& i) { return std::string(i.param.name); });

// What a group wrote is watched too: a child moved by something else is put back by its row alone.
TEST_F(Tree, APlacedChildMovedIsPutBack) {
    Frames(1);
    const Vector2 placed = iconA->AnchoredPosition();
    iconA->SetAnchoredPosition({5, 5});
    Frames(1);
    EXPECT_EQ(Ui::LastFrameLayoutRuns(), 1);
    EXPECT_EQ(iconA->AnchoredPosition(), placed);
}

TEST_F(Tree, AChangingLabelRunsEveryFrameWithoutAllocating) {
    // A countdown under a group: a new string each frame, the same length.
    const char* const texts[] = {"0:59", "0:58"};
    for (int i = 0; i < 4; ++i) {
        labelA->text = texts[i % 2];
        Frames(1);
    }
    long allocations = 0;
    for (int i = 0; i < 6; ++i) {
        labelA->text = texts[i % 2];
        test_support::gAllocations = 0;
        test_support::gCounting = true;
        Frames(1);
        test_support::gCounting = false;
        allocations += test_support::gAllocations.load();
        EXPECT_EQ(Ui::LastFrameLayoutRuns(), 3) << "frame " << i;
    }
    EXPECT_EQ(allocations, 0);
}

// A group switched off is no longer run, and its parent stops reading its preferred size.
TEST_F(Tree, AGroupSwitchedOffAndOnAgain) {
    Frames(1);
    const Vector2 height = rowA->rectTransform()->Size();
    rowA->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(Ui::LastFrameLayoutRuns(), 2);  // the list's group and fitter
    EXPECT_FLOAT_EQ(rowA->rectTransform()->Size().y, 0);
    // On again: the list gives the row back its height, and the row finds its children as it
    // left them, so it has nothing to do.
    rowA->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(Ui::LastFrameLayoutRuns(), 2);
    EXPECT_EQ(rowA->rectTransform()->Size(), height);
}

// Runs a layout pass while its object is being destroyed, when the object is still in its parent.
class LaysOutWhenDestroyed : public Component {
protected:
    void OnDestroy() override { Ui::UpdateLayout(); }
};

TEST_F(Tree, APassRunWhileAnObjectIsDestroyedDoesNotOutliveIt) {
    Image* doomed = MakeImage(canvas->gameObject(), "doomed", {0, 600}, {80, 80});
    doomed->gameObject()->AddComponent<LaysOutWhenDestroyed>();
    const Vector2 at = CenterOf(doomed->rectTransform());
    Frames(1);
    ASSERT_EQ(Ui::Raycast(at), doomed);
    GameObject::Destroy(doomed->gameObject());
    Frames(2);
    EXPECT_EQ(Ui::Raycast(at), nullptr);
}

TEST_F(Tree, AGridRunsWhenItsCellSizeOrChildCountChanges) {
    RectTransform* gridRect = MakeRect(canvas->gameObject(), "grid", {0, 0}, {500, 300});
    auto* grid = gridRect->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 80};
    RectTransform* cells[3];
    for (auto& c : cells) c = MakeRect(gridRect->gameObject(), "cell", {}, {10, 10});
    Frames(1);
    EXPECT_EQ(Ui::LastFrameLayoutRuns(), 1);
    Frames(1);
    EXPECT_EQ(Ui::LastFrameLayoutRuns(), 0);
    grid->cellSize = {120, 80};
    Frames(1);
    EXPECT_EQ(Ui::LastFrameLayoutRuns(), 1);
    EXPECT_FLOAT_EQ(cells[2]->Size().x, 120);
    cells[0]->gameObject()->SetActive(false);
    Frames(1);
    EXPECT_EQ(Ui::LastFrameLayoutRuns(), 1);
    EXPECT_FLOAT_EQ(cells[2]->AnchoredPosition().x, cells[1]->AnchoredPosition().x + 120);
}

}  // namespace
