/*
 * Maps plate depth to a physics layer and hands the engine one pair rule, Collides, for pairs that
 * involve layer 8 or above; pairs wholly below 8 are left alone.
 */
#include "game/screw/board_layers.hpp"

#include <algorithm>

#include "engine/physics3d/physics.hpp"

namespace glasspin::BoardLayers {

// Depth 18 already reaches layer 31, so 18 and 25 share it.
int GlassLayer(int plateLayer) { return std::clamp(kFirstGlass + std::max(0, plateLayer), kFirstGlass, kLastGlass); }

namespace {

bool IsGlass(int layer) { return layer >= kFirstGlass && layer <= kLastGlass; }
bool IsBoard(int layer) { return layer >= kScrew; }

bool Collides(int a, int b) {
    if (IsGlass(a) && IsGlass(b)) return a == b;
    if (IsGlass(a) || a == kShard || a == kFallingGlass) return b == kDestroyZone;
    if (IsGlass(b) || b == kShard || b == kFallingGlass) return a == kDestroyZone;
    return false;
}

}  // namespace

void SetupCollisionMatrix() {
    for (int a = 0; a < 32; ++a)
        for (int b = a; b < 32; ++b)
            if (IsBoard(a) || IsBoard(b)) engine::Physics::IgnoreLayerCollision(a, b, !Collides(a, b));
}

}  // namespace glasspin::BoardLayers
