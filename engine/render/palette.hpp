/*
 * Holds the fixed colours for backgrounds, panels, buttons and screws as compile-time constants,
 * plus pure functions that derive shades from them. Darker and Lighter both go through Mix, moving
 * a colour towards black or white while keeping its alpha, so one base colour can give its own
 * edges and highlights.
 */
#pragma once
// The one palette everything on screen is drawn from.
#include "engine/core/math.hpp"

namespace engine::Palette {

inline constexpr Color BackgroundTop = Color::Hex(0x2B2D6E);
inline constexpr Color BackgroundBottom = Color::Hex(0x4B3F9E);
inline constexpr Color Panel = Color::Hex(0xFFFFFF);
inline constexpr float PanelRadius = 24.0f;
inline constexpr Color Header = Color::Hex(0xFF8A3D);
inline constexpr Color ButtonGreen = Color::Hex(0x3CC46A);
inline constexpr Color ButtonGreenEdge = Color::Hex(0x2A9A4F);
inline constexpr Color ButtonBlue = Color::Hex(0x3C7BE8);
inline constexpr Color ButtonBlueEdge = Color::Hex(0x2A5CB8);
inline constexpr Color Shadow = Color{0.08f, 0.06f, 0.22f, 0.35f};
inline constexpr Color Ink = Color::Hex(0x3A3560);  // dark text on white panels

// Screw colours a to j.
inline constexpr Color ScrewRed = Color::Hex(0xE8423F);
inline constexpr Color ScrewBlue = Color::Hex(0x3C7BE8);
inline constexpr Color ScrewGreen = Color::Hex(0x39B54A);
inline constexpr Color ScrewYellow = Color::Hex(0xF6C532);
inline constexpr Color ScrewPurple = Color::Hex(0x9B51E0);
inline constexpr Color ScrewOrange = Color::Hex(0xF2852E);
inline constexpr Color ScrewPink = Color::Hex(0xF06EAA);
inline constexpr Color ScrewCyan = Color::Hex(0x2CC4D6);
inline constexpr Color ScrewBrown = Color::Hex(0x9A6B46);
inline constexpr Color ScrewGrey = Color::Hex(0x8E9AAF);
// Indexed 0 to 9 in the order above, so index 3 gives ScrewYellow. Reordering the entries
// recolours whatever picks by index.
inline constexpr Color Screws[10] = {ScrewRed,    ScrewBlue, ScrewGreen, ScrewYellow, ScrewPurple,
                                     ScrewOrange, ScrewPink, ScrewCyan,  ScrewBrown,  ScrewGrey};

// Colour helpers for shading a base colour.
inline constexpr Color Mix(Color a, Color b, float t) {
    // t is not clamped: 0 gives a, 1 gives b, and values outside that range overshoot. Mixing 0.2
    // towards 1.0 with t = 0.25 gives 0.4.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
// The black target borrows c.a, so just the colour channels move: 0.8 becomes 0.6 at the default
// t.
inline constexpr Color Darker(Color c, float t = 0.25f) { return Mix(c, Color{0, 0, 0, c.a}, t); }
inline constexpr Color Lighter(Color c, float t = 0.25f) { return Mix(c, Color{1, 1, 1, c.a}, t); }
inline constexpr Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }
inline constexpr Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace engine::Palette
