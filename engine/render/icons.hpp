#pragma once
// The built-in icon art behind Drawables: coin, heart, ticket, the boosters, six chest skins,
// gift, lock, gear, close, play and a few UI pieces, all vector shapes from the palette.
#include <span>

#include "engine/render/drawables.hpp"

namespace engine {

class Icons {
public:
    struct Entry {
        const char* name;
        Drawables::DrawFn draw;
    };
    static std::span<const Entry> BuiltIn();
};

}  // namespace engine
