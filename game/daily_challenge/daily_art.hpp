#pragma once
// How the daily-challenge board looks, every piece drawn in code from the palette. Positions and
// sizes are screen pixels; the pieces project their world state through the camera first.
#include <span>

#include "engine/core/math.hpp"

namespace engine {
class Renderer;
}

namespace glasspin::daily_art {

// The plate a layer's nuts sit on: a rounded band joining neighbouring nuts. `brightness` is 1
// for a playable or solved layer and falls toward 0 for layers still below.
struct PlateLook {
    std::span<const engine::Vector2> centers;
    float cell = 40;         // pixels between neighbouring nuts
    float brightness = 1;
    int index = 0;           // deeper layers sit on darker plates
};
void DrawPlate(engine::Renderer& r, const PlateLook& look);

struct NutLook {
    engine::Vector2 center;
    float radius = 20;
    engine::Color color = engine::Color::White();  // as shown (darkened for inactive layers)
    engine::Vector2 shadowOffset{2, 3};            // pixels; zero when the shadow sits under the nut
    float glow = 0;                                // 0..1 highlight pulse
};
void DrawNut(engine::Renderer& r, const NutLook& look);

struct RainbowLook {
    engine::Vector2 center;
    float radius = 20;   // already scaled by the nut's shrink
    float shade = 1;     // 1 full colour, lower darkens
    bool badge = false;  // the ad badge of a locked nut
    float glow = 0;
};
void DrawRainbowNut(engine::Renderer& r, const RainbowLook& look);

struct BoltLook {
    engine::Vector2 threadBase;  // where the thread leaves the nut
    engine::Vector2 head;        // the head's centre
    float radius = 14;           // the head
    engine::Color color = engine::Color::White();
    float degrees = 0;           // the head's turn on screen
    float lift = 0;              // 0 seated .. 1 fully lifted: a larger, softer shadow
};
void DrawBolt(engine::Renderer& r, const BoltLook& look);

// The tap burst, t from 0 to 1 through its life.
void DrawClick(engine::Renderer& r, engine::Vector2 center, float radius, float t);

}  // namespace glasspin::daily_art
