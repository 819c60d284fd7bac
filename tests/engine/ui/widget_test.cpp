// Toggles and sliders driven by the pointer.
#include "engine/ui/slider.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_factory.hpp"
#include "ui_fixture.hpp"

using namespace engine;

namespace {

// Taps and drags a toggle and a slider on a fresh canvas and checks their values, their moving
// parts and the events they raise. Each test builds its own widget, collects the change events in
// a local vector and runs frames after each input, since input takes effect only as frames run.
struct WidgetFixture : ui_test::UiFixture {
    Canvas* canvas = nullptr;
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas();
    }
    void Tap(Vector2 p) {
        ScriptedInput::Tap(p);
        Frames(2);
    }
};

TEST_F(WidgetFixture, ToggleFlipsOnClickAndSlidesItsKnob) {
    Toggle* t = UiFactory::CreateToggle(canvas->gameObject(), false);
    std::vector<bool> seen;
    t->onValueChanged.AddListener([&seen](bool on) { seen.push_back(on); });
    // The knob is found by its place among the children, so a new child put before it would break
    // this test.
    RectTransform* knob = t->gameObject()->Children()[0]->GetComponent<RectTransform>();
    const float offX = knob->ScreenRect().Center().x;

    Tap(CenterOf(t->rectTransform()));
    EXPECT_TRUE(t->IsOn());
    // The value has already changed; these frames are for the knob's slide.
    Frames(30);
    EXPECT_GT(knob->ScreenRect().Center().x, offX + 40);
    // The knob ends inside the track's right end.
    EXPECT_LE(knob->ScreenRect().Right(), t->rectTransform()->ScreenRect().Right());
    Tap(CenterOf(t->rectTransform()));
    EXPECT_FALSE(t->IsOn());
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    t->interactable = false;
    Tap(CenterOf(t->rectTransform()));
    EXPECT_FALSE(t->IsOn());
    // Setting it from code needs no pointer and can stay quiet.
    t->SetIsOn(true, false);
    EXPECT_TRUE(t->IsOn());
    // Still two: neither the tap on the disabled toggle nor the quiet set raised an event.
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(WidgetFixture, SliderFollowsPressAndDragAtOnce) {
    Slider* s = UiFactory::CreateSlider(canvas->gameObject(), 0.0f, {800, 40});
    s->minValue = 10;
    s->maxValue = 20;
    // Set before the listener is added, so it is not counted in seen.
    s->SetValue(10);
    std::vector<float> seen;
    s->onValueChanged.AddListener([&seen](float v) { seen.push_back(v); });
    const Rect r = s->rectTransform()->ScreenRect();

    ScriptedInput::Press(r.At(0.25f, 0.5f));
    Frames(1);
    // A quarter of the way from 10 to 20 is 12.5.
    EXPECT_NEAR(s->Value(), 12.5f, 1e-3f);
    // A move shorter than the drag threshold already moves a slider.
    ScriptedInput::Move(r.At(0.25f, 0.5f) + Vector2{6, 0});
    Frames(1);
    // Six pixels of 800 over a range of 10 add 0.075.
    EXPECT_NEAR(s->Value(), 12.5f + 10 * 6 / 800.0f, 1e-3f);
    // A point past the right end holds the value at the maximum.
    ScriptedInput::Move(r.At(1.4f, 0.5f));
    Frames(1);
    EXPECT_FLOAT_EQ(s->Value(), 20.0f);
    ScriptedInput::Release(r.At(1.4f, 0.5f));
    Frames(1);
    // The press and the two moves each changed the value; the release at the same point did not.
    EXPECT_EQ(seen.size(), 3u);

    // The fill ends at the value and the handle sits on it.
    s->SetValue(17.5f);
    RectTransform* fill = s->gameObject()->Children()[0]->GetComponent<RectTransform>();
    RectTransform* handle = s->gameObject()->Children()[1]->GetComponent<RectTransform>();
    // (17.5 - 10) / (20 - 10) = 0.75.
    EXPECT_FLOAT_EQ(fill->AnchorMax().x, 0.75f);
    EXPECT_NEAR(handle->ScreenRect().Center().x, r.At(0.75f, 0.5f).x, 1e-2f);

    s->wholeNumbers = true;
    s->SetValue(13.4f);
    EXPECT_FLOAT_EQ(s->Value(), 13.0f);
}

}  // namespace
