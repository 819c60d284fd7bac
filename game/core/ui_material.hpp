#pragma once
// The few material settings the UI effects change: a main-texture offset and the stencil test.
// Our renderer has no shader materials, so the effects keep these records and draw by them.
#include "engine/core/math.hpp"

namespace glasspin {

struct UiMaterial {
    static constexpr int kStencilAlways = 8;
    static constexpr int kStencilNotEqual = 6;

    engine::Vector2 mainTextureOffset{};
    int stencilComp = kStencilAlways;  // "_StencilComp"
};

}  // namespace glasspin
