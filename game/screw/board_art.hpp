#pragma once
// How the screw board looks: every piece drawn in code from the palette. All positions and sizes
// are in screen pixels (the board's views project their world state through the camera first).
#include <optional>
#include <span>

#include "engine/core/math.hpp"
#include "engine/render/rect.hpp"
#include "game/screw/screw_types.hpp"

namespace engine {
class Renderer;
}

namespace glasspin::board_art {

engine::Color ScrewColorValue(ScrewColor color);
// The tint of a plate of `layer` when the level does not keep its own colours (deeper is darker).
engine::Color PlateColorForLayer(int layer);

struct PlateLook {
    std::span<const engine::Vector2> outline;  // convex, screen pixels
    std::span<const engine::Vector2> holes;    // centres of the plate's holes
    float holeRadius = 10;
    engine::Color color;                       // the plate colour, drawn at 55 % opacity
    int layer = 0;                             // deeper layers are drawn darker
    float fade = 1;                            // 0..1, multiplies the opacity (breaking, falling)
};
void DrawPlate(engine::Renderer& r, const PlateLook& look);

struct ScrewLook {
    engine::Vector2 center;
    float radius = 18;
    ScrewColor color = ScrewColor::a;
    ScrewType type = ScrewType::Normal;  // Heart carries a heart mark
    float slotDegrees = 0;               // rotation of the slot on the head
    float lift = 0;                      // 0 seated .. 1 lifted: a larger, offset shadow
    float flash = 0;                     // 0..1, a white pulse of the blocked flash
    // Under glass: drawn over the glass in its own colour, dimmed and ringed, so it reads as
    // covered without taking the glass's tint.
    bool covered = false;
};
void DrawScrew(engine::Renderer& r, const ScrewLook& look);

// A spare hole on the board, or a box hole. A heart hole shows a heart rim in `rimColor`.
struct HoleLook {
    engine::Vector2 center;
    float radius = 20;
    ScrewType type = ScrewType::Normal;
    std::optional<ScrewColor> rimColor;
};
void DrawHole(engine::Renderer& r, const HoleLook& look);
// A spare hole that is not open yet (extra hole or ad hole): a dimmed hole with a lock or a play mark.
void DrawClosedHole(engine::Renderer& r, engine::Vector2 center, float radius, bool adOffer);

struct BoxLook {
    engine::Rect rect;  // the box body
    ScrewColor color = ScrewColor::a;
    float lid = 0;      // 0 open .. 1 closed
};
void DrawBox(engine::Renderer& r, const BoxLook& look);
void DrawBoxLid(engine::Renderer& r, const BoxLook& look);

// The conveyor strip the boxes slide on.
void DrawConveyor(engine::Renderer& r, const engine::Rect& strip);
// The same with the belt's ribs moved by `scroll` pixels, to show it running.
void DrawConveyor(engine::Renderer& r, const engine::Rect& strip, float scroll);
// The board under the plates and the spare-hole tray.
void DrawBoard(engine::Renderer& r, const engine::Rect& board, const engine::Rect& tray);

void DrawHammer(engine::Renderer& r, engine::Vector2 head, float size, float degrees);
void DrawShard(engine::Renderer& r, std::span<const engine::Vector2> outline, engine::Color color, float fade);
// The burst of the hammer's impact, 0..1 through its life.
void DrawImpact(engine::Renderer& r, engine::Vector2 center, float size, float t);

}  // namespace glasspin::board_art
