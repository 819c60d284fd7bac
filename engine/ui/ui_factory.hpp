#pragma once
// Ready-made widgets in the game's look: every screen is built from these in code.
//
//   Canvas* canvas = UiFactory::CreateCanvas("Popup", 10);
//   Image* panel = UiFactory::CreatePanel(canvas->gameObject(), {900, 1000});
//   UiFactory::CreateHeader(panel->gameObject(), "Settings");
//   Button* ok = UiFactory::CreateButton(panel->gameObject(), "OK", ButtonLook::Green);
//   ok->rectTransform()->Place(Anchor::Bottom, {0, 70}, {440, 150});
//
// Each function makes a new object under `parent` (nullptr: a new root) placed at the parent's
// centre with the given size; move it with its rect transform.
#include <string>

#include "engine/core/math.hpp"
#include "engine/render/palette.hpp"

namespace engine {

class Button;
class Canvas;
class GameObject;
class Image;
class RectTransform;
class ScrollView;
class Slider;
class Text;
class TextField;
class Toggle;

// Pill buttons with a darker bottom edge: green for play and claim, blue for the rest.
enum class ButtonLook { Green, Blue };

// The UI's colours beyond the main palette.
namespace UiColors {
inline constexpr Color Ink = Palette::Ink;                 // text on white
inline constexpr Color MutedInk = Color::Hex(0x8C86B0);    // placeholders, secondary text
inline constexpr Color Row = Color::Hex(0xF3F1FB);         // list rows and wells on a panel
inline constexpr Color Track = Color::Hex(0xE3DFF4);       // empty slider and bar tracks
inline constexpr Color FieldEdge = Color::Hex(0xD9D3F1);
inline constexpr Color ButtonText = Color::White();
inline constexpr Color TextEdge = Color::Hex(0x2E2A5A);    // outline of white text
}  // namespace UiColors

class UiFactory {
public:
    static Canvas* CreateCanvas(std::string name = "Canvas", int sortingOrder = 0);
    // An empty rect, e.g. to group widgets.
    static RectTransform* CreateRect(GameObject* parent, std::string name, Vector2 size = {100, 100});
    // A plain shape: a rounded rect (cornerRadius) in one colour.
    static Image* CreateImage(GameObject* parent, std::string name, Color color, Vector2 size = {100, 100},
                              float cornerRadius = 0);
    // A named drawing from the render registry ("coin", "heart", "gear"...).
    static Image* CreateSprite(GameObject* parent, std::string sprite, Vector2 size);
    static Text* CreateText(GameObject* parent, std::string text, float fontSize = 44, Color color = UiColors::Ink,
                            Vector2 size = {600, 80});
    // White text with a dark outline and drop, for coloured backgrounds.
    static Text* CreateTitle(GameObject* parent, std::string text, float fontSize = 64, Vector2 size = {700, 100});
    // A popup panel: white, 24-unit corners, a soft shadow.
    static Image* CreatePanel(GameObject* parent, Vector2 size);
    // An orange header across the top of a panel with a title; returns the title.
    static Text* CreateHeader(GameObject* panel, std::string title, float height = 140);
    // A close button at the right end of the header CreateHeader made on `panel`, inside the band,
    // with the header's title kept clear of it (`title` is what CreateHeader returned).
    static Button* CreateHeaderClose(GameObject* panel, Text* title, float height = 140);
    static Button* CreateButton(GameObject* parent, std::string label, ButtonLook look, Vector2 size = {440, 150});
    // A button showing just a drawing, e.g. "close" or "gear".
    static Button* CreateIconButton(GameObject* parent, std::string sprite, Vector2 size = {110, 110});
    // A switch: a pill track with a sliding white knob.
    static Toggle* CreateToggle(GameObject* parent, bool on, Vector2 size = {150, 84});
    static Slider* CreateSlider(GameObject* parent, float value, Vector2 size = {560, 44});
    // A clipped scroll area whose content stacks its children top to bottom (or left to right),
    // sized to fit them. Add rows to Content().
    static ScrollView* CreateScrollView(GameObject* parent, Vector2 size, bool vertical = true);
    static TextField* CreateTextField(GameObject* parent, std::string placeholder, Vector2 size = {600, 110});
    // An icon and a number on a dark pill, e.g. the coin counter; returns the number's text.
    static Text* CreateCounter(GameObject* parent, std::string icon, std::string value, Vector2 size = {300, 96});
    // A rounded progress bar: a track and a horizontally filled bar; returns the fill image.
    static Image* CreateProgressBar(GameObject* parent, float amount, Color from, Color to, Vector2 size = {560, 48});
};

}  // namespace engine
