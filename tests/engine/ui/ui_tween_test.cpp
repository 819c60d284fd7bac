// The UI tween setters reach their ends, and die with their targets.
#include "engine/tween/tween.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_tween.hpp"
#include "ui_fixture.hpp"

using namespace engine;
using ui_test::ExpectVec;

namespace {

// Starts tweens on an image, a label and a canvas group, runs the driver for set times and checks
// the values reached. Each test gets a fresh 200 by 100 image at the centre of a new canvas. Time
// moves only when the driver runs, so a check between two runs sees a tween part way.
struct TweenFixture : ui_test::UiFixture {
    Canvas* canvas = nullptr;
    Image* image = nullptr;
    void SetUp() override {
        UiFixture::SetUp();
        canvas = MakeCanvas();
        image = MakeImage(canvas->gameObject(), "image", {0, 0}, {200, 100});
    }
};

TEST_F(TweenFixture, RectSettersReachTheirEnds) {
    RectTransform* rt = image->rectTransform();
    UiTween::AnchorPos(rt, {120, -80}, 0.5f);
    UiTween::Size(rt, {300, 250}, 0.25f);
    // At 0.3 s the 0.25 s size tween is over and the 0.5 s move is not; the second run reaches 0.6
    // s and ends both.
    driver.RunSeconds(0.3);
    ExpectVec(rt->Size(), {300, 250});
    EXPECT_NE(rt->AnchoredPosition(), (Vector2{120, -80}));
    driver.RunSeconds(0.3);
    ExpectVec(rt->AnchoredPosition(), {120, -80});
    // The transform follows the rect.
    EXPECT_NEAR(rt->transform().LocalPosition().x, 120, 1e-3f);

    // The X and Y tweens run together on one position, so neither may overwrite the other's axis.
    UiTween::AnchorPosX(rt, -50, 0.1f);
    UiTween::AnchorPosY(rt, 40, 0.1f);
    UiTween::SizeDelta(rt, {10, 20}, 0.1f);
    driver.RunSeconds(0.2);
    ExpectVec(rt->AnchoredPosition(), {-50, 40});
    ExpectVec(rt->SizeDelta(), {10, 20});
}

TEST_F(TweenFixture, AlphaColourAndFillSettersReachTheirEnds) {
    Text* text = MakeRect(canvas->gameObject(), "label", {0, 0}, {200, 80})->gameObject()->AddComponent<Text>();
    auto* group = image->gameObject()->AddComponent<CanvasGroup>();
    image->type = ImageType::Filled;
    image->fillAmount = 0;
    UiTween::Fade(image, 0.25f, 0.2f);
    UiTween::Fade(text, 0.0f, 0.2f);
    UiTween::Fade(group, 0.5f, 0.2f);
    UiTween::FillAmount(image, 0.8f, 0.2f);
    // This colour has alpha 0, the same end as the label's fade, so the two tweens agree on the
    // final alpha.
    UiTween::ColorTo(text, Color{1, 0.5f, 0, 0}, 0.2f);
    driver.RunSeconds(0.1);
    EXPECT_GT(image->fillAmount, 0.0f);
    EXPECT_LT(image->fillAmount, 0.8f);
    driver.RunSeconds(0.15);
    EXPECT_FLOAT_EQ(image->Alpha(), 0.25f);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    EXPECT_FLOAT_EQ(image->fillAmount, 0.8f);
    EXPECT_EQ(text->color, (Color{1, 0.5f, 0, 0}));
}

TEST_F(TweenFixture, TweensAreBoundToTheirComponent) {
    // The tween lasts a full second and only a few frames run, so it is the destroyed image that
    // ends it.
    TweenHandle t = UiTween::FillAmount(image, 0.0f, 1.0f);
    EXPECT_TRUE(Tween::IsTweening(image));
    Frames(2);
    Object::Destroy(image->gameObject());
    Frames(2);
    EXPECT_FALSE(t.IsActive());
    // A missing component gives a handle that does nothing.
    EXPECT_FALSE(UiTween::Fade(static_cast<Graphic*>(nullptr), 1.0f, 0.1f).IsActive());
}

}  // namespace
