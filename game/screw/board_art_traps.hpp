#pragma once
// How the traps look, in screen pixels like the rest of the board art.
#include <span>

#include "engine/core/math.hpp"

namespace engine {
class Renderer;
}

namespace glasspin::board_art {

// Ice over a screw: three pieces (those still whole), the crack burst of the piece that just broke.
void DrawIce(engine::Renderer& r, engine::Vector2 center, float radius, const bool (&whole)[3], int burstPiece,
             float burstT);
// A door over a screw; `open` 0 shut .. 1 swung aside.
void DrawDoor(engine::Renderer& r, engine::Vector2 center, float radius, float open);
// The chain wound round a chained screw, with the number of detaches left.
void DrawChainKnot(engine::Renderer& r, engine::Vector2 center, float radius, int left);
// One link of a chain; odd links are seen edge on.
void DrawChainLink(engine::Renderer& r, engine::Vector2 center, float size, float degrees, bool edgeOn, float fade);
// The colour of key and lock pair `id` (cycled through the table).
engine::Color KeyLockColor(int id);
std::size_t KeyLockColorCount();
void DrawKey(engine::Renderer& r, engine::Vector2 center, float size, float degrees, engine::Color color);
// A padlock over a screw; `open` lifts the shackle.
void DrawLock(engine::Renderer& r, engine::Vector2 center, float radius, engine::Color color, float open);
// A rope through the given points; `stretch` 0 slack .. 1 taut thins and reddens it.
void DrawRope(engine::Renderer& r, std::span<const engine::Vector2> points, float width, float stretch);

}  // namespace glasspin::board_art
