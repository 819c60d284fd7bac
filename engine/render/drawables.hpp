#pragma once
// Named drawings that stand in for sprites: each name maps to a small function that paints
// into a rect from the palette. The built-in icon set is registered on first use.
//
//   Drawables::Draw(renderer, "coin", rect, tint);
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/render/rect.hpp"

namespace engine {

class Renderer;

class Drawables {
public:
    // Paints into `rect`, multiplied by `tint`. Icons keep a square, centred in the rect; UI
    // pieces (panel, header, buttons) stretch to fill it.
    using DrawFn = void (*)(Renderer& renderer, const Rect& rect, Color tint);

    static void Register(std::string name, DrawFn draw);
    // False (and nothing drawn) for an unknown name.
    static bool Draw(Renderer& renderer, std::string_view name, const Rect& rect, Color tint = Color::White());
    static bool Has(std::string_view name);
    // Every registered name, sorted.
    static std::vector<std::string> Names();

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    static std::unordered_map<std::string, DrawFn, Hash, std::equal_to<>>& Table();
};

}  // namespace engine
