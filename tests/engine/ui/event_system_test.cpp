// The event system: clicks against drags, the order of callbacks, bubbling to a scroll view,
// raycast order and what raycasts skip, canvas groups.
#include "engine/render/renderer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/text.hpp"
#include "ui_fixture.hpp"

using namespace engine;
using ui_test::Recorder;

namespace {

using Log = std::vector<std::string>;

// Scripted pointer input goes in, a frame runs, and the tests read back the shared log, the
// raycast result or the state of a widget. Most points are written in pixels for the 1080 by 1920
// reference size, where one canvas unit is one pixel and the canvas centre is {540, 960}. A rect
// at {-200, 0} is therefore centred on screen x 340. Screen y grows downward while rect positions
// grow upward.
struct EventFixture : ui_test::UiFixture {
    Log log;
    Canvas* canvas = nullptr;
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas();
    }
    // The recorder sits on the same object as the image, since the image is what a raycast finds.
    // All recorders write to the one log with their name as prefix, so the log also shows the
    // order of events between objects.
    Recorder* Target(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size) {
        Image* img = MakeImage(parent, name, pos, size);
        return img->gameObject()->AddComponent<Recorder>(&log, name);
    }
    // Each helper queues one input and runs one frame, so a press, move and release arrive in
    // separate frames. Queueing them together would leave the test no chance to check the state in
    // between.
    void Press(Vector2 p) {
        ScriptedInput::Press(p);
        Frames(1);
    }
    void Move(Vector2 p) {
        ScriptedInput::Move(p);
        Frames(1);
    }
    void Release(Vector2 p) {
        ScriptedInput::Release(p);
        Frames(1);
    }
};

TEST_F(EventFixture, PressAndReleaseInPlaceClicks) {
    Target(canvas->gameObject(), "a", {0, 0}, {300, 200});
    Press({540, 960});
    EXPECT_EQ(log, (Log{"a:down"}));
    Release({540, 960});
    EXPECT_EQ(log, (Log{"a:down", "a:up", "a:click"}));
}

TEST_F(EventFixture, ReleaseOverAnotherObjectDoesNotClick) {
    Target(canvas->gameObject(), "a", {-200, 0}, {300, 200});
    Target(canvas->gameObject(), "b", {200, 0}, {300, 200});
    Press({340, 960});
    // The pointer jumps 400 pixels with no move in between. That is far past the drag threshold,
    // yet the expected log has no begin entry: the release alone does not start a drag.
    Release({740, 960});
    // The release goes to the pressed object; nobody clicks.
    EXPECT_EQ(log, (Log{"a:down", "a:up"}));
}

// The distances lie on both sides of the scaled threshold. 14 pixels is the telling one: it drags
// at 1080 wide, where the limit is 10, but still clicks at 2160 wide, where the limit is 20. A
// threshold fixed in pixels would fail one of the two.
struct ThresholdCase {
    Vector2 screen;
    float moved;  // pixels
    bool drags;
};

class DragThreshold : public EventFixture, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(DragThreshold, MovementPastTheScaledThresholdDragsInsteadOfClicking) {
    const ThresholdCase c = GetParam();
    Ui::SetScreenSize(c.screen);
    // Runs a frame at the new screen size before the target is created and its centre is measured.
    Frames(1);
    Recorder* r = Target(canvas->gameObject(), "a", {0, 0}, {600, 600});
    // The centre has to be measured here because it depends on the screen size: {540, 960} at the
    // reference size but {270, 480} at half of it.
    const Vector2 at = ui_test::UiFixture::CenterOf(r->GetComponent<RectTransform>());
    Press(at);
    Move(at + Vector2{c.moved, 0});
    Release(at + Vector2{c.moved, 0});
    if (c.drags) {
        // The dragged object hears its pointer-up before the end of the drag, and no click.
        EXPECT_EQ(log, (Log{"a:down", "a:begin", "a:up", "a:end"}));
        // Drag steps are counted on the recorder and not logged, which keeps the expected log
        // independent of how many there were.
        EXPECT_GE(r->drags, 1);
    } else {
        EXPECT_EQ(log, (Log{"a:down", "a:up", "a:click"}));
        EXPECT_EQ(r->drags, 0);
    }
}

// The threshold is 10 canvas units: 10 pixels at the reference size, 5 on a half-size screen.
INSTANTIATE_TEST_SUITE_P(Distances, DragThreshold,
                         ::testing::Values(ThresholdCase{{1080, 1920}, 6, false}, ThresholdCase{{1080, 1920}, 14, true},
                                           ThresholdCase{{540, 960}, 4, false}, ThresholdCase{{540, 960}, 7, true},
                                           ThresholdCase{{2160, 3840}, 14, false},
                                           ThresholdCase{{2160, 3840}, 24, true}),
                         [](const ::testing::TestParamInfo<ThresholdCase>& i) {
                             // Test names may hold only letters, digits and underscores. The casts
                             // drop the decimal point that to_string would write for a float,
                             // giving names such as 1080_wide_moved6.
                             return std::to_string(static_cast<int>(i.param.screen.x)) + "_wide_moved" +
                                    std::to_string(static_cast<int>(i.param.moved));
                         });

TEST_F(EventFixture, DragStartingOnAButtonScrollsTheViewBehindIt) {
    Image* view = MakeImage(canvas->gameObject(), "view", {0, 0}, {600, 800});
    auto* scroll = view->gameObject()->AddComponent<ScrollView>();
    RectTransform* content = MakeRect(view->gameObject(), "content", {0, 0}, {10, 10});
    // The content stretches across the view's width and hangs from its top edge. At 2000 high in a
    // view of 800 it has 1200 units to scroll, and a growing anchored y moves it up.
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot(Anchor::Top);
    content->SetSizeDelta({0, 2000});
    content->SetAnchoredPosition({0, 0});
    scroll->SetContent(content);
    Image* rowImage = MakeImage(content->gameObject(), "row", {0, 0}, {500, 120});
    rowImage->rectTransform()->Place(Anchor::Top, {0, -300}, {500, 120});
    auto* button = rowImage->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&clicks] { ++clicks; });
    Frames(1);

    const Vector2 on = CenterOf(rowImage->rectTransform());
    Press(on);
    EXPECT_TRUE(button->IsPressed());
    // Eight steps of 20 pixels make 160 in all, well past the threshold of 10. The pointer moves
    // up the screen, so the content's anchored y rises. The check below asks only for more than
    // 100, leaving room for movement used up before the drag begins.
    for (int k = 1; k <= 8; ++k) Move(on - Vector2{0, 20.0f * k});
    // The drag went to the scroll view, and the button let go of its press when it began.
    EXPECT_TRUE(scroll->IsDragging());
    EXPECT_FALSE(button->IsPressed());
    EXPECT_GT(content->AnchoredPosition().y, 100.0f);
    Release(on - Vector2{0, 160});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(scroll->IsDragging());

    // A plain tap on the same button still clicks.
    Frames(240);
    // The row has moved with the content by more than 100 units, against a half height of 60, so
    // its centre is measured again after the scrolling has had time to settle.
    const Vector2 again = CenterOf(rowImage->rectTransform());
    Press(again);
    Release(again);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventFixture, TopmostSiblingWinsAndSiblingOrderCanChangeIt) {
    Image* back = MakeImage(canvas->gameObject(), "back", {0, 0}, {400, 400});
    Image* front = MakeImage(canvas->gameObject(), "front", {50, 0}, {400, 400});
    Frames(1);
    // The back image spans x 340 to 740 and the front one 390 to 790, so 560 lies on both and 360
    // on the back one alone.
    EXPECT_EQ(Ui::Raycast({560, 960}), front);
    EXPECT_EQ(Ui::Raycast({360, 960}), back);  // only the back one reaches there
    front->transform().SetAsFirstSibling();
    // No frame runs after the reorder, so the raycast has to follow the current sibling order and
    // not one kept from the last frame.
    EXPECT_EQ(Ui::Raycast({560, 960}), back);

    std::vector<RaycastResult> all;
    Ui::RaycastAll({560, 960}, all);
    // Must hold before the entries are indexed. The results come topmost first, with the greater
    // depth in front.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].graphic, back);
    EXPECT_EQ(all[1].graphic, front);
    EXPECT_GT(all[0].depth, all[1].depth);
}

TEST_F(EventFixture, ChildrenDrawAndHitAboveTheirParent) {
    Image* parent = MakeImage(canvas->gameObject(), "parent", {0, 0}, {400, 400});
    Image* child = MakeImage(parent->gameObject(), "child", {0, 0}, {100, 100});
    Image* later = MakeImage(canvas->gameObject(), "later", {300, 0}, {400, 400});
    // The parent spans x 340 to 740, the child 490 to 590 and the later sibling 640 to 1040. Each
    // point picks out one expected winner, and only the first lies on two images, parent and
    // child.
    EXPECT_EQ(Ui::Raycast({540, 960}), child);
    EXPECT_EQ(Ui::Raycast({800, 960}), later);
    EXPECT_EQ(Ui::Raycast({400, 960}), parent);
}

TEST_F(EventFixture, HigherSortingOrderCanvasWinsWhateverTheCreationOrder) {
    Canvas* top = MakeCanvas(5, "top");
    Canvas* bottom = MakeCanvas(-1, "bottom");
    Image* a = MakeImage(top->gameObject(), "a", {0, 0}, {300, 300});
    Image* b = MakeImage(bottom->gameObject(), "b", {0, 0}, {300, 300});
    Image* c = MakeImage(canvas->gameObject(), "c", {0, 0}, {300, 300});
    // All three images cover the same point, so only the sorting order decides. The winner changes
    // from 5, to the fixture canvas once the top one drops to -5, and then to -1 once the fixture
    // canvas drops to -2. No frame runs between the changes.
    EXPECT_EQ(Ui::Raycast({540, 960}), a);
    top->sortingOrder = -5;
    EXPECT_EQ(Ui::Raycast({540, 960}), c);
    canvas->sortingOrder = -2;
    EXPECT_EQ(Ui::Raycast({540, 960}), b);
}

// Each case puts something between the pointer and the back image that must let it through.
struct SkipCase {
    const char* name;
    // A plain function pointer is enough because none of the lambdas below captures anything.
    void (*apply)(Image* front, RectTransform* holder);
};

class RaycastSkips : public EventFixture, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(RaycastSkips, PointerReachesTheImageBehind) {
    Image* back = MakeImage(canvas->gameObject(), "back", {0, 0}, {600, 600});
    RectTransform* holder = MakeRect(canvas->gameObject(), "holder", {0, 0}, {600, 600});
    Image* front = MakeImage(holder->gameObject(), "front", {0, 0}, {400, 400});
    // Proves that the front image is hit before the change, so the later hit on the back image can
    // only come from the case applied.
    ASSERT_EQ(Ui::Raycast({540, 960}), front);
    GetParam().apply(front, holder);
    EXPECT_EQ(Ui::Raycast({540, 960}), back) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastSkips,
    ::testing::Values(
        SkipCase{"inactive object", [](Image* f, RectTransform*) { f->gameObject()->SetActive(false); }},
        SkipCase{"inactive parent", [](Image*, RectTransform* h) { h->gameObject()->SetActive(false); }},
        SkipCase{"disabled graphic", [](Image* f, RectTransform*) { f->SetEnabled(false); }},
        SkipCase{"not a raycast target", [](Image* f, RectTransform*) { f->raycastTarget = false; }},
        SkipCase{"group does not block raycasts",
                 [](Image*, RectTransform* h) { h->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false; }},
        SkipCase{"masked out",
                 [](Image* f, RectTransform* h) {
                     // The mask covers only the upper part of the front image; the point is below it.
                     h->gameObject()->AddComponent<RectMask>();
                     // The mask now covers 100 to 200 units above the canvas centre. Moving the
                     // front image down by 150 cancels the holder's shift, so it still spans -200
                     // to 200 and contains the pointer at 0. Only the mask can rule it out.
                     h->SetSize({600, 100});
                     h->SetAnchoredPosition({0, 150});
                     f->rectTransform()->SetAnchoredPosition({0, -150});
                 }}),
    [](const ::testing::TestParamInfo<SkipCase>& i) {
        std::string n = i.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(EventFixture, MaskedChildIsHitInsideTheMask) {
    RectTransform* holder = MakeRect(canvas->gameObject(), "holder", {0, 0}, {200, 200});
    holder->gameObject()->AddComponent<RectMask>();
    Image* big = MakeImage(holder->gameObject(), "big", {0, 0}, {800, 800});
    EXPECT_EQ(Ui::Raycast({540, 960}), big);
    // The image spans x 140 to 940 but the mask only 440 to 640. 690 is on the image and outside
    // the mask, and the holder has no graphic of its own to hit.
    EXPECT_EQ(Ui::Raycast({540 + 150, 960}), nullptr);
}

TEST_F(EventFixture, GroupsWithoutBlockingStillLetAnIgnoringChildBlock) {
    RectTransform* holder = MakeRect(canvas->gameObject(), "holder", {0, 0}, {600, 600});
    holder->gameObject()->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Image* inner = MakeImage(holder->gameObject(), "inner", {0, 0}, {200, 200});
    EXPECT_EQ(Ui::Raycast({540, 960}), nullptr);
    // The child's own group keeps its default blocksRaycasts, which takes effect once the parent
    // group is ignored.
    inner->gameObject()->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
    EXPECT_EQ(Ui::Raycast({540, 960}), inner);
}

// Remembers the alpha it was last drawn with.
class Probe : public Graphic {
public:
    // Starts outside the range of alpha values, so a probe that was not drawn cannot pass for one
    // drawn fully transparent.
    float drawnAlpha = -1;
    // Draws nothing. It stores the alpha that results from combining the graphic's own colour with
    // what its groups pass down.
    void Draw(Renderer&, const Rect&, float inheritedAlpha) override { drawnAlpha = DrawColor(inheritedAlpha).a; }
};

TEST_F(EventFixture, GroupAlphaMultipliesDownTheTree) {
    auto renderer = HeadlessRenderer::Create(108, 192);
    ASSERT_NE(renderer, nullptr);
    Ui::SetRenderer(renderer.get());
    RectTransform* outer = MakeRect(canvas->gameObject(), "outer", {0, 0}, {600, 600});
    outer->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    RectTransform* inner = MakeRect(outer->gameObject(), "inner", {0, 0}, {600, 600});
    auto* innerGroup = inner->gameObject()->AddComponent<CanvasGroup>();
    innerGroup->alpha = 0.4f;
    RectTransform* leafRect = MakeRect(inner->gameObject(), "leaf", {0, 0}, {100, 100});
    auto* leaf = leafRect->gameObject()->AddComponent<Probe>();
    leaf->color.a = 0.8f;
    auto* top = outer->gameObject()->AddComponent<Probe>();
    Frames(1);
    // The leaf gets its own 0.8 times both groups, 0.16. The probe on the outer object gets 0.5,
    // which shows that a group also applies to graphics on its own object. InheritedAlpha leaves
    // out the graphic's colour and gives 0.2.
    EXPECT_FLOAT_EQ(leaf->drawnAlpha, 0.8f * 0.5f * 0.4f);
    EXPECT_FLOAT_EQ(top->drawnAlpha, 0.5f);
    EXPECT_FLOAT_EQ(CanvasGroup::InheritedAlpha(leaf->gameObject()), 0.5f * 0.4f);

    innerGroup->ignoreParentGroups = true;
    Frames(1);
    // Ignoring parents drops the outer 0.5 but keeps the inner group's own 0.4, so the leaf is
    // drawn at 0.32.
    EXPECT_FLOAT_EQ(leaf->drawnAlpha, 0.8f * 0.4f);
    EXPECT_FLOAT_EQ(CanvasGroup::InheritedAlpha(leaf->gameObject()), 0.4f);
    // Ui was given a raw pointer to a renderer that this test owns, so it has to be cleared before
    // the local goes out of scope.
    Ui::SetRenderer(nullptr);
}

TEST_F(EventFixture, NonInteractableGroupStopsClicksButStillBlocks) {
    Recorder* behind = Target(canvas->gameObject(), "behind", {0, 0}, {600, 600});
    RectTransform* holder = MakeRect(canvas->gameObject(), "holder", {0, 0}, {400, 400});
    auto* group = holder->gameObject()->AddComponent<CanvasGroup>();
    Image* img = MakeImage(holder->gameObject(), "button", {0, 0}, {300, 150});
    auto* button = img->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&clicks] { ++clicks; });

    Press({540, 960});
    Release({540, 960});
    EXPECT_EQ(clicks, 1);
    group->interactable = false;
    EXPECT_FALSE(button->IsInteractable());
    Press({540, 960});
    Release({540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(log.empty()) << "the disabled button still covers what is behind it";
    (void)behind;
    // Swaps the two switches, so the button's own flag is shown to stop clicks even when its group
    // allows them.
    group->interactable = true;
    button->interactable = false;
    Press({540, 960});
    Release({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventFixture, PressedButtonShrinksAndSpringsBack) {
    Image* img = MakeImage(canvas->gameObject(), "button", {0, 0}, {300, 150});
    auto* button = img->gameObject()->AddComponent<Button>();
    Press({540, 960});
    // The scale changes over several frames, so the test waits before comparing it with the
    // resting value of 0.95.
    Frames(20);
    EXPECT_NEAR(img->transform().LocalScale().x, 0.95f, 1e-4f);
    EXPECT_NEAR(img->transform().LocalScale().y, 0.95f, 1e-4f);
    Release({540, 960});
    Frames(40);
    EXPECT_NEAR(img->transform().LocalScale().x, 1.0f, 1e-4f);
    (void)button;
}

TEST_F(EventFixture, PointerOverUiFollowsTheRaycast) {
    MakeImage(canvas->gameObject(), "panel", {0, 0}, {400, 400});
    Press({540, 960});
    EXPECT_TRUE(Ui::IsPointerOverUi());
    EXPECT_TRUE(Ui::Events().IsPointerOverUi(0));
    Release({540, 960});
    // The panel spans x 340 to 740 and y 760 to 1160, so this press lands outside it. The overload
    // that takes a point, used further down, needs no press.
    Press({100, 100});
    EXPECT_FALSE(Ui::IsPointerOverUi());
    Release({100, 100});
    EXPECT_TRUE(Ui::IsPointerOverUi({540, 960}));
    EXPECT_FALSE(Ui::IsPointerOverUi({1000, 1800}));
}

TEST_F(EventFixture, ClickHandlerMayDestroyItsOwnObject) {
    Image* img = MakeImage(canvas->gameObject(), "button", {0, 0}, {300, 150});
    auto* button = img->gameObject()->AddComponent<Button>();
    GameObject* go = img->gameObject();
    // The object is destroyed while its own click is still being delivered. The frames after the
    // release let the destruction take effect before the raycast looks for it.
    button->onClick.AddListener([go] { Object::Destroy(go); });
    Press({540, 960});
    Release({540, 960});
    Frames(2);
    EXPECT_EQ(Ui::Raycast({540, 960}), nullptr);
}

TEST_F(EventFixture, LabelsDoNotTakeTheClickFromTheirButton) {
    Image* img = MakeImage(canvas->gameObject(), "button", {0, 0}, {300, 150});
    auto* button = img->gameObject()->AddComponent<Button>();
    RectTransform* label = MakeRect(img->gameObject(), "label", {0, 0}, {300, 150});
    label->gameObject()->AddComponent<Text>()->text = "Play";
    int clicks = 0;
    button->onClick.AddListener([&clicks] { ++clicks; });
    // The label covers the whole button and, as a child, lies above it. The raycast still returns
    // the button's image, so the text lets the pointer through.
    EXPECT_EQ(Ui::Raycast({540, 960}), img);
    Press({540, 960});
    Release({540, 960});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
