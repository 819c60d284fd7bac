/*
 * Builds widgets as small trees of objects, with looks and proportions set in code. NewObject
 * makes an object with its RectTransform, then the Create functions add an Image or Text, child
 * parts and, for widgets that react to input, a control component wired to those parts. Composite
 * widgets call the simpler functions and override what differs, so a change to CreateText or
 * CreateTitle also reaches buttons, headers and counters. Nothing is kept between calls, but
 * CreateHeaderClose relies on the layout CreateHeader gave the same panel and must run after it.
 */
#include "engine/ui/ui_factory.hpp"

#include <utility>

#include "engine/ui/box_layout_group.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/content_size_fitter.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_view.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/text_field.hpp"
#include "engine/ui/toggle.hpp"

namespace engine {
namespace {

constexpr float kPill = 10000.0f;  // a corner radius that always clamps to half the short side

// Adds the RectTransform before anything else, so callers can rely on RectOf and rectTransform()
// straight away. The centre placement is a starting point that several widgets below replace with
// Stretch or their own anchors.
GameObject* NewObject(GameObject* parent, std::string name, Vector2 size) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    go->AddComponent<RectTransform>()->Place(Anchor::Center, {}, size);
    return go;
}

RectTransform* RectOf(GameObject* go) { return go->GetComponent<RectTransform>(); }

Shadow SoftShadow(float drop, float blur, float alpha) {
    Shadow s;
    s.offset = {0, drop};
    s.blur = blur;
    s.color = Color{0.08f, 0.06f, 0.22f, alpha};
    return s;
}

}  // namespace

// The canvas object is made without a parent and does not go through NewObject, so it gets no size
// or placement here.
Canvas* UiFactory::CreateCanvas(std::string name, int sortingOrder) {
    GameObject* go = GameObject::Create(std::move(name));
    Canvas* c = go->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    return c;
}

RectTransform* UiFactory::CreateRect(GameObject* parent, std::string name, Vector2 size) {
    return RectOf(NewObject(parent, std::move(name), size));
}

Image* UiFactory::CreateImage(GameObject* parent, std::string name, Color color, Vector2 size, float cornerRadius) {
    Image* img = NewObject(parent, std::move(name), size)->AddComponent<Image>();
    img->color = color;
    img->cornerRadius = cornerRadius;
    return img;
}

Image* UiFactory::CreateSprite(GameObject* parent, std::string sprite, Vector2 size) {
    // The name is used twice, for the object and for the drawing, so it is copied here and moved
    // only on the next line. Moving it here would leave the image without its sprite name.
    Image* img = NewObject(parent, sprite, size)->AddComponent<Image>();
    img->sprite = std::move(sprite);
    return img;
}

Text* UiFactory::CreateText(GameObject* parent, std::string text, float fontSize, Color color, Vector2 size) {
    Text* t = NewObject(parent, "Text", size)->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = fontSize;
    t->color = color;
    return t;
}

Text* UiFactory::CreateTitle(GameObject* parent, std::string text, float fontSize, Vector2 size) {
    Text* t = CreateText(parent, std::move(text), fontSize, Color::White(), size);
    // Outline and drop follow the font size: at 64 the outline is 3.84 wide and the shadow sits
    // 4.48 lower. Changing fontSize on the returned text later does not update them.
    t->outlineWidth = fontSize * 0.06f;
    t->outlineColor = UiColors::TextEdge;
    t->shadowOffset = {0, -fontSize * 0.07f};
    t->shadowColor = Palette::WithAlpha(UiColors::TextEdge, 0.6f);
    t->autoFit = true;
    return t;
}

Image* UiFactory::CreatePanel(GameObject* parent, Vector2 size) {
    Image* img = NewObject(parent, "Panel", size)->AddComponent<Image>();
    img->sprite = "panel";
    return img;
}

Text* UiFactory::CreateHeader(GameObject* panel, std::string title, float height) {
    Image* band = NewObject(panel, "Header", {0, height})->AddComponent<Image>();
    band->sprite = "header";
    // Inset from the panel's edges, so its rounded corners sit inside the panel's.
    band->rectTransform()->SetAnchors({0, 1}, {1, 1});
    // With the anchors spanning the panel's top edge, the width is the panel's width plus the size
    // delta: -44 leaves 22 free on each side, so a 900 wide panel gets an 856 wide band. The top
    // pivot makes the -22 below the gap above the band.
    band->rectTransform()->SetPivot(Anchor::Top);
    band->rectTransform()->SetSizeDelta({-44, height});
    band->rectTransform()->SetAnchoredPosition({0, -22});
    Text* t = CreateTitle(band->gameObject(), std::move(title), height * 0.46f);
    // The raised bottom edge moves the title up a little; the 40 on each side is what
    // CreateHeaderClose later widens to make room for its button.
    t->rectTransform()->Stretch({40, height * 0.08f}, {-40, 0});
    // Replaces the dark edge colours from CreateTitle with browns that suit the orange band.
    t->outlineColor = Color::Hex(0xB8521A);
    t->shadowColor = Palette::WithAlpha(Color::Hex(0x9A4212), 0.7f);
    return t;
}

Button* UiFactory::CreateHeaderClose(GameObject* panel, Text* title, float height) {
    // The header is inset 22 units from the panel's edges; the button keeps the same margin
    // inside it, and the title gives up as much on both sides so it stays centred.
    constexpr float kInset = 22;
    // At the default height of 140 the button is 100 square with a margin of 20, so it is placed
    // 42 in from the panel's top and right edges. The margin is 20 at any height; the height must
    // match the one given to CreateHeader and be above 40 for the size to stay positive.
    const float size = height - 40;
    const float margin = (height - size) * 0.5f;
    Button* close = CreateIconButton(panel, "close", {size, size});
    close->gameObject()->name = "ButtonClose";
    close->rectTransform()->Place(Anchor::TopRight, {-(kInset + margin), -(kInset + margin)}, {size, size});
    if (title) {
        // The button's margin and width plus a gap of 10: 130 on each side at the default height.
        // The bottom inset repeats CreateHeader's, as Stretch sets both corners anew.
        const float clear = margin + size + 10;
        title->rectTransform()->Stretch({clear, height * 0.08f}, {-clear, 0});
    }
    return close;
}

Button* UiFactory::CreateButton(GameObject* parent, std::string label, ButtonLook look, Vector2 size) {
    // The label also names the object, so it is copied here and moved into the text further down.
    GameObject* go = NewObject(parent, label, size);
    Image* img = go->AddComponent<Image>();
    img->sprite = look == ButtonLook::Green ? "button_green" : "button_blue";
    Button* b = go->AddComponent<Button>();
    const Color edge = look == ButtonLook::Green ? Palette::ButtonGreenEdge : Palette::ButtonBlueEdge;
    Text* t = CreateText(go, std::move(label), size.y * 0.4f, UiColors::ButtonText, size);
    // The face sits above the darker lip along the bottom edge.
    t->rectTransform()->Stretch({size.y * 0.3f, size.y * 0.09f}, {-size.y * 0.3f, 0});
    // Edge and shadow are darker shades of the button's own edge colour, so a new look needs only
    // a sprite and an edge colour.
    t->outlineWidth = size.y * 0.012f;
    t->outlineColor = Palette::Darker(edge, 0.1f);
    t->shadowOffset = {0, -size.y * 0.035f};
    t->shadowColor = Palette::WithAlpha(Palette::Darker(edge, 0.3f), 0.9f);
    t->autoFit = true;
    return b;
}

Button* UiFactory::CreateIconButton(GameObject* parent, std::string sprite, Vector2 size) {
    Image* img = CreateSprite(parent, std::move(sprite), size);
    return img->gameObject()->AddComponent<Button>();
}

Toggle* UiFactory::CreateToggle(GameObject* parent, bool on, Vector2 size) {
    GameObject* go = NewObject(parent, "Toggle", size);
    Image* track = go->AddComponent<Image>();
    track->cornerRadius = kPill;
    Toggle* toggle = go->AddComponent<Toggle>();
    // The gap around the knob: for a height of 84 it is 7.56, which leaves a knob of 68.88.
    // SetSwitch gets the same value, so the sideways gap matches the one above and below.
    const float inset = size.y * 0.09f;
    const float knobSize = size.y - 2 * inset;
    Image* knob = CreateImage(go, "Knob", Color::White(), {knobSize, knobSize});
    knob->shape = ImageShape::Ellipse;
    knob->SetShadow(SoftShadow(size.y * 0.05f, size.y * 0.16f, 0.35f));
    // The knob is drawn over the track but takes no pointer hits, leaving them to the track, which
    // shares its object with the Toggle.
    knob->raycastTarget = false;
    toggle->SetIsOn(on, false);
    toggle->SetSwitch(knob->rectTransform(), track, inset);
    return toggle;
}

Slider* UiFactory::CreateSlider(GameObject* parent, float value, Vector2 size) {
    GameObject* go = NewObject(parent, "Slider", size);
    Image* track = go->AddComponent<Image>();
    track->cornerRadius = kPill;
    track->SetGradient(Palette::Darker(UiColors::Track, 0.06f), UiColors::Track);
    Slider* slider = go->AddComponent<Slider>();

    Image* fill = CreateImage(go, "Fill", Color::White(), size, kPill);
    fill->SetGradient(Palette::Lighter(Palette::ButtonGreen, 0.25f), Palette::ButtonGreen);
    fill->rectTransform()->Stretch();
    fill->raycastTarget = false;

    // The handle is taller than the track: 77 for a height of 44, so it sticks out 16.5 above and
    // below. Unlike the fill and the dot, it keeps its raycast setting.
    const float knob = size.y * 1.75f;
    Image* handle = CreateImage(go, "Handle", Color::White(), {knob, knob});
    handle->shape = ImageShape::Ellipse;
    handle->SetShadow(SoftShadow(size.y * 0.12f, size.y * 0.35f, 0.35f));
    handle->outlineWidth = knob * 0.08f;
    handle->outlineColor = Palette::ButtonGreen;
    Image* dot = CreateImage(handle->gameObject(), "Dot", Palette::ButtonGreen, {knob * 0.36f, knob * 0.36f});
    dot->shape = ImageShape::Ellipse;
    dot->raycastTarget = false;

    // The parts are attached before the value is set, so SetValue already has a fill and a handle
    // to work with.
    slider->SetFillRect(fill->rectTransform());
    slider->SetHandleRect(handle->rectTransform());
    slider->SetTargetGraphic(handle);
    slider->SetValue(value, false);
    return slider;
}

ScrollView* UiFactory::CreateScrollView(GameObject* parent, Vector2 size, bool vertical) {
    GameObject* go = NewObject(parent, "Scroll View", size);
    Image* well = go->AddComponent<Image>();
    well->color = UiColors::Row;
    well->cornerRadius = 22;
    go->AddComponent<RectMask>();
    ScrollView* scroll = go->AddComponent<ScrollView>();
    // Exactly one axis scrolls, and the content below is laid out along that same axis.
    scroll->vertical = vertical;
    scroll->horizontal = !vertical;

    RectTransform* content = CreateRect(go, "Content");
    auto* fitter = content->gameObject()->AddComponent<ContentSizeFitter>();
    if (vertical) {
        // Pinned to the top edge and as wide as the view, since the anchors span it and the size
        // delta is 0. The height comes from the fitter, and with the pivot at the top the content
        // grows downwards as rows are added.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot(Anchor::Top);
        content->SetSizeDelta({0, 0});
        content->SetAnchoredPosition({0, 0});
        auto* layout = content->gameObject()->AddComponent<VerticalLayoutGroup>();
        layout->padding = Padding::All(16);
        layout->spacing = 14;
        layout->childControlWidth = layout->childForceExpandWidth = true;
        fitter->verticalFit = FitMode::PreferredSize;
    } else {
        // The same arrangement turned on its side: full height, pinned to the left edge, with the
        // fitter setting the width so that content grows to the right.
        content->SetAnchors({0, 0}, {0, 1});
        content->SetPivot(Anchor::Left);
        content->SetSizeDelta({0, 0});
        content->SetAnchoredPosition({0, 0});
        auto* layout = content->gameObject()->AddComponent<HorizontalLayoutGroup>();
        layout->padding = Padding::All(16);
        layout->spacing = 14;
        layout->childControlHeight = layout->childForceExpandHeight = true;
        fitter->horizontalFit = FitMode::PreferredSize;
    }
    scroll->SetContent(content);
    return scroll;
}

TextField* UiFactory::CreateTextField(GameObject* parent, std::string placeholder, Vector2 size) {
    GameObject* go = NewObject(parent, "Text Field", size);
    Image* box = go->AddComponent<Image>();
    // Half the height caps the radius on low fields: a height of 110 gives 24, a height of 40
    // gives 20.
    box->cornerRadius = std::min(24.0f, size.y * 0.5f);
    box->outlineWidth = 4;
    box->outlineColor = UiColors::FieldEdge;
    box->SetGradient(Color::Hex(0xF7F6FD), Color::White());
    TextField* field = go->AddComponent<TextField>();
    field->colors.pressed = Color::White();

    RectTransform* area = CreateRect(go, "Text Area");
    // The mask sits on this inner area, so long text is cut off 30 units before the field's sides
    // and the box's outline is not clipped.
    area->Stretch({30, 6}, {-30, -6});
    area->gameObject()->AddComponent<RectMask>();

    const float fontSize = size.y * 0.38f;
    Text* hint = CreateText(area->gameObject(), std::move(placeholder), fontSize, UiColors::MutedInk);
    // Hint and typed text fill the same area with the same font size and alignment, so typing
    // starts where the hint stood.
    hint->rectTransform()->Stretch();
    hint->align = TextAlign::Left;
    Text* text = CreateText(area->gameObject(), "", fontSize, UiColors::Ink);
    text->rectTransform()->Stretch();
    text->align = TextAlign::Left;
    // A child of the text, so it shares the text's rect and mask; its height is 1.25 times the
    // font size.
    Image* caret = CreateImage(text->gameObject(), "Caret", Palette::ButtonBlue, {4, fontSize * 1.25f}, 2);
    caret->raycastTarget = false;

    field->SetTextComponent(text);
    field->SetPlaceholder(hint);
    field->SetCaret(caret);
    return field;
}

Text* UiFactory::CreateCounter(GameObject* parent, std::string icon, std::string value, Vector2 size) {
    GameObject* go = NewObject(parent, "Counter", size);
    Image* pill = go->AddComponent<Image>();
    pill->cornerRadius = kPill;
    pill->SetGradient(Color{0.07f, 0.06f, 0.24f, 0.55f}, Color{0.07f, 0.06f, 0.24f, 0.35f});
    pill->outlineWidth = 3;
    pill->outlineColor = Color{1, 1, 1, 0.12f};

    // The icon overlaps the pill's left end, as in most casual games' top bars.
    const float iconSize = size.y * 1.2f;
    Image* ico = CreateSprite(go, std::move(icon), {iconSize, iconSize});
    // A fifth of the icon hangs outside the pill. For a height of 96 the icon is 115.2 wide,
    // starts 23.04 left of the pill and ends 92.16 inside it.
    ico->rectTransform()->Place(Anchor::Left, {-iconSize * 0.2f, 0}, {iconSize, iconSize});
    ico->raycastTarget = false;

    Text* t = CreateTitle(go, std::move(value), size.y * 0.46f, size);
    // The left inset, 0.82 of the icon, starts just past the icon's end at 0.8. The right inset of
    // 0.8 heights equals the plus sign's margin and width below (0.14 + 0.66), so change them
    // together.
    t->rectTransform()->Stretch({iconSize * 0.82f, 0}, {-size.y * 0.8f, 0});
    // Drops the outline CreateTitle added; its shadow stays.
    t->outlineWidth = 0;

    Image* plus = CreateImage(go, "Plus", Palette::ButtonGreen, {size.y * 0.66f, size.y * 0.66f});
    plus->shape = ImageShape::Ellipse;
    plus->SetGradient(Palette::Lighter(Palette::ButtonGreen, 0.2f), Palette::ButtonGreen);
    plus->outlineWidth = 3;
    plus->outlineColor = Palette::ButtonGreenEdge;
    plus->rectTransform()->Place(Anchor::Right, {-size.y * 0.14f, 0}, {size.y * 0.66f, size.y * 0.66f});
    Text* sign = CreateText(plus->gameObject(), "+", size.y * 0.5f, Color::White(), {size.y * 0.66f, size.y * 0.66f});
    sign->rectTransform()->Stretch({0, size.y * 0.03f}, {0, 0});
    return t;
}

Image* UiFactory::CreateProgressBar(GameObject* parent, float amount, Color from, Color to, Vector2 size) {
    Image* track = CreateImage(parent, "Progress", UiColors::Track, size, kPill);
    track->SetGradient(Palette::Darker(UiColors::Track, 0.08f), UiColors::Track);
    Image* fill = CreateImage(track->gameObject(), "Fill", from, size, kPill);
    fill->SetGradient(from, to);
    // Leaves a 4 unit rim of track around the bar: a 560 by 48 track holds a 552 by 40 fill.
    fill->rectTransform()->Stretch({4, 4}, {-4, -4});
    // The fill's rect keeps its full size and fillAmount decides how much of it is drawn, so
    // callers change progress through fillAmount on the returned image. The track is that image's
    // parent object.
    fill->type = ImageType::Filled;
    fill->fillMethod = FillMethod::Horizontal;
    fill->fillAmount = amount;
    fill->raycastTarget = false;
    return fill;
}

}  // namespace engine
