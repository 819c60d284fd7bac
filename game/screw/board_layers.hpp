#pragma once
// The physics layers of the screw board and the collision matrix between them.
//
// Plates of different depths must never touch: a falling plate would otherwise come to rest on
// the plates (or screws) behind it. So each plate layer gets a physics layer of its own; plates of
// one layer still knock into each other and into the destroy zone below the screen. A plate that
// has lost its last screw falls on a layer of its own that meets only the destroy zone: resting on
// a held plate of its layer, it would cover the screws behind it for good. Screws and trap
// blockers never collide at all; they are only found by rays and overlap probes.
namespace glasspin::BoardLayers {

inline constexpr int kScrew = 8;
inline constexpr int kTrap = 9;
inline constexpr int kDestroyZone = 10;
// Broken plate pieces: they fall through everything but the destroy zone.
inline constexpr int kShard = 11;
// A plate without screws on its way down; it still covers what lies behind it.
inline constexpr int kFallingGlass = 12;
// Plate layer L lives on physics layer kFirstGlass + L; deeper plates share the last one.
inline constexpr int kFirstGlass = 13;
inline constexpr int kLastGlass = 31;

// The UI's objects keep the default layer: a pointer over any of them is over the UI.
inline constexpr int kUI = 0;

inline constexpr int kScrewMask = 1 << kScrew;
inline constexpr int kTrapMask = 1 << kTrap;
// Every plate, held or falling: what the screws' cover probe and the hammer's pick look for.
inline constexpr int kGlassMask = static_cast<int>(~0u << kFallingGlass);

// The physics layer of a plate of `plateLayer` (0 nearest the viewer).
int GlassLayer(int plateLayer);

// Sets the matrix above; idempotent, called when the game scene is built.
void SetupCollisionMatrix();

}  // namespace glasspin::BoardLayers
