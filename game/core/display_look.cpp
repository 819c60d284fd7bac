/*
 * Creates the styled parts of a counter: the pill, the icon on it and the number. Apart from the
 * outline, lengths are fractions of the given height, so counters of different heights keep the
 * same proportions. The pill comes first, because its object is the parent the icon is created
 * under. The text inset and the icon share one size function, so a change to the icon's size moves
 * the text's start with it.
 */
#include "game/core/display_look.hpp"

#include <utility>

#include "engine/render/palette.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"

namespace glasspin::DisplayLook {
namespace {

constexpr float kPill = 10000.0f;  // clamps to half the short side

}  // namespace

// Larger than the pill is high, so the icon sticks out: a height of 96 gives 115.2.
float IconSize(engine::Vector2 size) { return size.y * 1.2f; }

// For a height of 96 this is 115.2 * 0.86, about 99. The factor belongs with the icon's leftward
// shift in CreateIcon; changing one alone alters the gap between icon and text.
float IconInset(engine::Vector2 size) { return IconSize(size) * 0.86f; }

engine::Image* CreatePill(engine::GameObject* parent, std::string name, engine::Vector2 size) {
    engine::Image* pill = engine::UiFactory::CreateImage(parent, std::move(name), engine::Color::White(), size, kPill);
    pill->SetGradient(engine::Color{0.06f, 0.05f, 0.2f, 0.62f}, engine::Color{0.06f, 0.05f, 0.2f, 0.42f});
    // A fixed width that does not grow with the pill.
    pill->outlineWidth = 3;
    pill->outlineColor = engine::Color{1, 1, 1, 0.14f};
    engine::Shadow shadow;
    shadow.offset = {0, size.y * 0.06f};
    shadow.blur = size.y * 0.22f;
    shadow.color = engine::Color{0.03f, 0.02f, 0.14f, 0.3f};
    pill->SetShadow(shadow);
    // A counter is a label, not a button: taps go to what is behind.
    pill->raycastTarget = false;
    return pill;
}

engine::Image* CreateIcon(engine::GameObject* pill, const std::string& sprite, engine::Vector2 size) {
    const float iconSize = IconSize(size);
    engine::Image* icon = engine::UiFactory::CreateSprite(pill, sprite, {iconSize, iconSize});
    // The negative x moves the icon out past the pill's left end, by about 25 for a height of 96.
    icon->GetComponent<engine::RectTransform>()->Place(engine::Anchor::Left, {-iconSize * 0.22f, 0},
                                                       {iconSize, iconSize});
    // The icon extends beyond the pill, and it too must not catch taps meant for what lies behind.
    icon->raycastTarget = false;
    return icon;
}

engine::Text* CreateNumber(engine::GameObject* parent, std::string text, engine::Vector2 size) {
    const float fontSize = size.y * 0.46f;
    engine::Text* number =
        engine::UiFactory::CreateText(parent, std::move(text), fontSize, engine::Color::White(), size);
    number->shadowOffset = {0, -fontSize * 0.08f};
    number->shadowColor = engine::Color{0.02f, 0.01f, 0.1f, 0.5f};
    number->autoFit = true;
    // Long amounts may shrink to 55 % of the normal size and no further: at a height of 96, from
    // about 44 down to about 24.
    number->minFontSize = fontSize * 0.55f;
    return number;
}

}  // namespace glasspin::DisplayLook
