/*
 * Builds a full settings popup under a given canvas and hands back pointers to the widgets a test
 * wants to touch. BuildSheet works from back to front: background, top bar, panel, then the
 * panel's contents. Inside the panel a vertical layout group stacks the body's children, which
 * state their heights through layout elements, while the remaining parts are placed by hand from
 * an anchor. Nothing is drawn here; the caller runs the frames.
 */
#pragma once
// The widget sheet: a mock settings popup over the background with one of every widget, built
// the way game screens are. Shared by the render test and the allocation test.
#include <string>

#include "engine/render/palette.hpp"
#include "engine/ui/box_layout_group.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/text_field.hpp"
#include "engine/ui/toggle.hpp"
#include "engine/ui/ui_factory.hpp"

namespace ui_test {

using namespace engine;

// Plain pointers that own nothing: the objects belong to the tree under the canvas and the
// pointers are good only while that tree lives. Parts without a field here, such as the second
// toggle, are not handed back.
struct Sheet {
    Image* panel = nullptr;
    Text* title = nullptr;
    Button* play = nullptr;
    Button* later = nullptr;
    Toggle* music = nullptr;
    Slider* volume = nullptr;
    ScrollView* list = nullptr;
    TextField* name = nullptr;
    Image* ring = nullptr;
    Text* coins = nullptr;
};

// A settings row: a light well with a label on the left; the widget goes on the right.
inline RectTransform* Row(GameObject* body, const char* label, float height = 104) {
    // The width of 100 is only a starting size, because the column in BuildSheet controls the
    // width of its children.
    Image* well = UiFactory::CreateImage(body, label, UiColors::Row, {100, height}, 22);
    // The column also controls heights, so the row has to state its own here.
    well->gameObject()->AddComponent<LayoutElement>()->preferredHeight = height;
    Text* t = UiFactory::CreateText(well->gameObject(), label, 42, UiColors::Ink, {400, height});
    t->rectTransform()->Place(Anchor::Left, {32, 0}, {400, height});
    t->align = TextAlign::Left;
    return well->rectTransform();
}

inline Sheet BuildSheet(Canvas* canvas) {
    Sheet s;
    GameObject* root = canvas->gameObject();
    Image* bg = UiFactory::CreateImage(root, "Background", Palette::BackgroundTop);
    bg->SetGradient(Palette::BackgroundTop, Palette::BackgroundBottom);
    bg->rectTransform()->Stretch();
    // The background covers the whole canvas; as a raycast target it would catch presses that miss
    // the widgets.
    bg->raycastTarget = false;
    // Soft light blobs keep the background from looking flat.
    const Vector2 blobs[][2] = {{{-380, 640}, {760, 760}}, {{420, -520}, {900, 900}}, {{-300, -860}, {520, 520}}};
    // Each pair holds a position and then a size: the first blob sits at (-380, 640) and is 760
    // across.
    for (const auto& b : blobs) {
        Image* blob = UiFactory::CreateImage(root, "Glow", Color{1, 1, 1, 0.045f}, b[1]);
        blob->shape = ImageShape::Ellipse;
        blob->rectTransform()->SetAnchoredPosition(b[0]);
        blob->raycastTarget = false;
    }

    // Top bar: coins, lives, settings.
    s.coins = UiFactory::CreateCounter(root, "coin", "12,450", {330, 96});
    // CreateCounter returns the number's text, but it is the box around it that must move, so the
    // placing goes through the parent.
    s.coins->gameObject()->Parent()->GetComponent<RectTransform>()->Place(Anchor::TopLeft, {100, -48}, {330, 96});
    Text* lives = UiFactory::CreateCounter(root, "heart", "5", {220, 96});
    lives->gameObject()->Parent()->GetComponent<RectTransform>()->Place(Anchor::Top, {90, -48}, {220, 96});
    UiFactory::CreateIconButton(root, "gear", {112, 112})->rectTransform()->Place(Anchor::TopRight, {-36, -40}, {112, 112});

    // The popup.
    s.panel = UiFactory::CreatePanel(root, {940, 1580});
    s.panel->rectTransform()->SetAnchoredPosition({0, -60});
    GameObject* panel = s.panel->gameObject();
    s.title = UiFactory::CreateHeader(panel, "Settings");
    // Positive offsets from the top right corner push the button 26 units up and to the right, so
    // it overhangs the panel.
    UiFactory::CreateIconButton(panel, "close", {118, 118})->rectTransform()->Place(Anchor::TopRight, {26, 26}, {118, 118});

    RectTransform* body = UiFactory::CreateRect(panel, "Body");
    // The offsets are insets from the lower left and upper right corners. The body is 940 - 48 -
    // 48 = 844 wide and 1580 - 250 - 196 = 1134 high, which keeps it below the header and above
    // the bottom buttons.
    body->Stretch({48, 250}, {-48, -196});
    auto* column = body->gameObject()->AddComponent<VerticalLayoutGroup>();
    // The six children need 3 * 104 + 110 + 210 + 360 = 992 units, and five gaps of 20 make 1092.
    // That leaves 42 of the body's 1134, so another row would not fit.
    column->spacing = 20;
    column->childControlWidth = column->childForceExpandWidth = true;
    column->childControlHeight = true;  // each row's layout element gives its height

    RectTransform* musicRow = Row(body->gameObject(), "Music");
    // One toggle starts on and the next one off, so the sheet shows both looks.
    s.music = UiFactory::CreateToggle(musicRow->gameObject(), true);
    s.music->rectTransform()->Place(Anchor::Right, {-28, 0}, {150, 84});
    RectTransform* soundRow = Row(body->gameObject(), "Vibration");
    UiFactory::CreateToggle(soundRow->gameObject(), false)->rectTransform()->Place(Anchor::Right, {-28, 0}, {150, 84});
    RectTransform* volumeRow = Row(body->gameObject(), "Volume");
    s.volume = UiFactory::CreateSlider(volumeRow->gameObject(), 0.65f, {440, 40});
    // At full value the handle's centre lies on the track's right end, so half of it needs the
    // room this inset leaves.
    s.volume->rectTransform()->Place(Anchor::Right, {-56, 0}, {440, 40});

    s.name = UiFactory::CreateTextField(body->gameObject(), "Your name", {600, 110});
    // The field sits straight in the column without a Row, so it needs a layout element of its
    // own.
    s.name->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 110;

    // Filled images: a progress bar, a vertical gauge, a radial timer and a radial coin.
    RectTransform* fills = UiFactory::CreateRect(body->gameObject(), "Fills");
    // This holder has no picture of its own and its children are placed by hand. The tallest, the
    // 196 gauge, keeps 7 units above and below.
    fills->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 210;
    Text* level = UiFactory::CreateText(fills->gameObject(), "Level 12", 38, UiColors::Ink, {300, 60});
    level->rectTransform()->Place(Anchor::TopLeft, {4, -14}, {300, 60});
    level->align = TextAlign::Left;
    Text* pct = UiFactory::CreateText(fills->gameObject(), "70%", 34, UiColors::MutedInk, {140, 60});
    // The label ends at 370 + 140 = 510, level with the right end of the 510 wide bar below it.
    // Its text is fixed and must be changed by hand along with the bar's 0.7.
    pct->rectTransform()->Place(Anchor::TopLeft, {370, -14}, {140, 60});
    pct->align = TextAlign::Right;
    Image* bar = UiFactory::CreateProgressBar(fills->gameObject(), 0.7f, Color::Hex(0xFFC15A), Palette::Header,
                                              {510, 52});
    // The factory returns the moving fill; the track that holds it is the parent, and that is what
    // gets placed.
    bar->gameObject()->Parent()->GetComponent<RectTransform>()->Place(Anchor::TopLeft, {0, -80}, {510, 52});
    Image* stars = UiFactory::CreateSprite(fills->gameObject(), "star", {70, 70});
    // Place sets the size too, so the star ends up 64 units wide, not the 70 it was created with.
    stars->rectTransform()->Place(Anchor::TopLeft, {0, -148}, {64, 64});
    Text* starText = UiFactory::CreateText(fills->gameObject(), "3 / 5 stars", 32, UiColors::MutedInk, {300, 60});
    starText->rectTransform()->Place(Anchor::TopLeft, {76, -150}, {300, 60});
    starText->align = TextAlign::Left;

    Image* gauge = UiFactory::CreateProgressBar(fills->gameObject(), 0.45f, Color::Hex(0x5CE6C8), Palette::ScrewCyan,
                                                {56, 196});
    gauge->fillMethod = FillMethod::Vertical;
    // Across the row the bar ends at 510, the gauge covers 548 to 604 and the ring 634 to 824,
    // inside the body's 844.
    gauge->gameObject()->Parent()->GetComponent<RectTransform>()->Place(Anchor::Left, {548, 0}, {56, 196});

    Image* ringTrack = UiFactory::CreateImage(fills->gameObject(), "Ring", UiColors::Track, {190, 190});
    ringTrack->shape = ImageShape::Ellipse;
    ringTrack->rectTransform()->Place(Anchor::Left, {634, 0}, {190, 190});
    s.ring = UiFactory::CreateImage(ringTrack->gameObject(), "Ring Fill", Palette::ScrewPurple, {190, 190});
    s.ring->shape = ImageShape::Ellipse;
    s.ring->SetGradient(Color::Hex(0xC58BFF), Palette::ScrewPurple);
    // Filled turns the disc into a pie: 0.62 of a turn is about 223 degrees.
    s.ring->type = ImageType::Filled;
    s.ring->fillMethod = FillMethod::Radial360;
    s.ring->fillAmount = 0.62f;
    // A white disc over the middle turns the pie into a ring, (190 - 136) / 2 = 27 units thick. It
    // must come after the fill to cover it.
    Image* hole = UiFactory::CreateImage(ringTrack->gameObject(), "Hole", Color::White(), {136, 136});
    hole->shape = ImageShape::Ellipse;
    Text* timer = UiFactory::CreateText(hole->gameObject(), "3:12", 40, UiColors::Ink, {136, 136});
    timer->rectTransform()->Stretch();
    // A cooldown: the coin comes back round over a faded copy of itself.
    Image* faded = UiFactory::CreateSprite(fills->gameObject(), "coin", {70, 70});
    faded->rectTransform()->Place(Anchor::TopLeft, {440, -142}, {70, 70});
    faded->color = Color{1, 1, 1, 0.3f};
    // Same place and size as the faded copy, which therefore shows through exactly where this one
    // is not filled.
    Image* coin = UiFactory::CreateSprite(fills->gameObject(), "coin", {70, 70});
    coin->rectTransform()->Place(Anchor::TopLeft, {440, -142}, {70, 70});
    coin->type = ImageType::Filled;
    coin->fillMethod = FillMethod::Radial360;
    // Going counterclockwise from the bottom, three quarters of a turn pass the right and the top
    // and end at the left, so the lower left quarter stays faded.
    coin->fillOrigin = FillOrigin::Bottom;
    coin->fillClockwise = false;
    coin->fillAmount = 0.75f;

    // A list of daily rewards in a clipped scroll view.
    s.list = UiFactory::CreateScrollView(body->gameObject(), {600, 360});
    // Six rows of 124 make 744 units before any spacing, well over the 360 visible, so the list
    // has something to scroll.
    s.list->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 360;
    const char* icons[] = {"coin", "gift", "chest_2", "booster_hammer", "chest_5", "ticket"};
    const char* rewards[] = {"200 coins", "Gift box", "Wooden chest", "Hammer x2", "Royal chest", "3 tickets"};
    // The bound of 6 must match the length of both arrays above.
    for (int i = 0; i < 6; ++i) {
        // Rows go under the list's content, not the list itself, so that they scroll with it.
        Image* row = UiFactory::CreateImage(s.list->Content()->gameObject(), "Row", Color::White(), {100, 124}, 20);
        Shadow sh;
        sh.offset = {0, 4};
        sh.blur = 12;
        sh.color = Color{0.16f, 0.12f, 0.4f, 0.16f};
        row->SetShadow(sh);
        row->gameObject()->AddComponent<LayoutElement>()->preferredHeight = 124;
        UiFactory::CreateSprite(row->gameObject(), icons[i], {92, 92})->rectTransform()->Place(Anchor::Left, {20, 0}, {92, 92});
        Text* day = UiFactory::CreateText(row->gameObject(), "Day " + std::to_string(i + 1), 38, UiColors::Ink, {320, 50});
        day->rectTransform()->Place(Anchor::Left, {132, 20}, {320, 50});
        day->align = TextAlign::Left;
        Text* what = UiFactory::CreateText(row->gameObject(), rewards[i], 30, UiColors::MutedInk, {320, 44});
        what->rectTransform()->Place(Anchor::Left, {132, -26}, {320, 44});
        what->align = TextAlign::Left;
        // The first two days can be claimed and the rest are locked, which puts both kinds of row
        // on the sheet.
        if (i < 2) {
            Button* claim = UiFactory::CreateButton(row->gameObject(), "Claim", ButtonLook::Green, {190, 84});
            claim->rectTransform()->Place(Anchor::Right, {-20, 0}, {190, 84});
        } else {
            Image* lock = UiFactory::CreateSprite(row->gameObject(), "lock", {70, 70});
            lock->rectTransform()->Place(Anchor::Right, {-60, 0}, {70, 70});
        }
    }

    // The two buttons along the bottom of the panel.
    s.later = UiFactory::CreateButton(panel, "Later", ButtonLook::Blue, {330, 150});
    s.later->rectTransform()->Place(Anchor::BottomLeft, {52, 48}, {330, 150});
    s.play = UiFactory::CreateButton(panel, "Play", ButtonLook::Green, {470, 150});
    s.play->rectTransform()->Place(Anchor::BottomRight, {-52, 48}, {470, 150});
    return s;
}

}  // namespace ui_test
