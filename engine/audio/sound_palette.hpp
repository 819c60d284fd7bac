#pragma once
// The game's sounds and music loops, every one synthesized in code from a recipe below: short,
// soft and distinct. Clips are rendered on first use and kept for the rest of the run.
//
//     std::shared_ptr<const AudioClip> ping = SoundPalette::Get("glass_ping");
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/synth.hpp"

namespace engine {

class SoundPalette {
public:
    // Every recipe, effects first and then the music loops ("loop_..."), in a fixed order.
    static const std::vector<ClipRecipe>& Recipes();
    // The named clip; null when no recipe has that name.
    static std::shared_ptr<const AudioClip> Get(std::string_view name);
};

}  // namespace engine
