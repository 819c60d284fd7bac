/*
 * Blends a colour towards opaque black and splits a colour into channel shares, by plain
 * arithmetic on values with no shared state.
 */
#include "game/core/color_extensions.hpp"

namespace glasspin::ColorExtensions {

engine::Color Blacken(engine::Color color) {
    constexpr float kAmount = 0.6f;
    const float keep = 1.0f - kAmount;
    // An alpha of 0.5 becomes 0.5 + 0.5 * 0.6 = 0.8.
    return {color.r * keep, color.g * keep, color.b * keep, color.a + (1.0f - color.a) * kAmount};
}

engine::Vector3 RGBPercent(engine::Color color) {
    const float sum = color.r + color.g + color.b;
    if (engine::Mathf::Approximately(sum, 0.0f)) return {1.0f / 3.0f, 1.0f / 3.0f, 1.0f / 3.0f};
    return {color.r / sum, color.g / sum, color.b / sum};
}

}  // namespace glasspin::ColorExtensions
