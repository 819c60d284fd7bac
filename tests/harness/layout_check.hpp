#pragma once
// Checks what a player sees of the screen as it stands: the UI tree of every root canvas and the
// board under it. Each rule gives one line per fault, naming the objects, so a failing screen
// says what to move.
//
// Rules:
// - a text fits its rect at the size it is drawn, and no picture lies on its letters;
// - an interactive widget a tap can reach stays on the canvas, clear of the other widgets and of
//   every other picture of its screen or popup, with room around it;
// - a popup's panel (the image UiFactory::CreatePanel makes, named "Panel") is never shown with
//   nothing but its header, holds its content without long empty bands, and nothing of the popup
//   straddles its edge;
// - with no popup open, nothing of the game screen covers a box, the spare-hole tray, a plate
//   or a screw.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/rect.hpp"

namespace glasspin::layout {

struct Fault {
    std::string rule;
    std::string detail;
};

// A board element the player must see, in screen pixels.
struct BoardPart {
    std::string name;
    engine::Rect rect;
};

// The boxes, the spare-hole tray, the plates and the screws of the game scene; none elsewhere.
std::vector<BoardPart> BoardParts();

// Every rule on the screen as the last layout pass left it.
std::vector<Fault> CheckScreen();
// Only the panel rule that holds on every frame of an opening: a shown panel is never empty.
std::vector<Fault> CheckPanelsShowContent();
// Screws under glass keep their own hue: samples the drawn frame (`pixels`, 0xAARRGGBB rows of
// `frameWidth`, the playfield at `origin`) at every covered screw. `covered` counts them.
std::vector<Fault> CheckCoveredScrewColours(const std::vector<std::uint32_t>& pixels, int frameWidth,
                                            engine::Vector2 origin, int& covered);

std::string Describe(const std::vector<Fault>& faults);

}  // namespace glasspin::layout
