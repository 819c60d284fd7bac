#pragma once
// The skeletons the reward screens and the pass use, drawn in code from the palette. The chest
// and the gift box stand on their origin (the middle of their base), about 260 pixels wide.
//
// Chest: skins "wood", "emerald", "sapphire", "amethyst", "ruby", "gold" (the six chest icons);
// animations "idle" (loop), "shake", "open" (events "lid" as the lid pops and "reward" as the
// coins fly) and "opened" (loop, the open chest glowing).
//
// Aeroplane: a toy plane facing right, its origin at its middle (about 300 pixels wide with its
// clouds); no skins; animations "fly" (loop: bobbing and rocking, the propeller whirring) and
// "clouds" (loop: clouds drifting past). They key different parts, so both play at once on two
// tracks.
//
// Gift box: skins "pink", "blue", "green"; animations "idle" (loop), "shake", "burst" (events
// "pop" and "reward") and "revealed" (loop, the light left where the box was).
#include <memory>

#include "engine/anim/skeleton_data.hpp"

namespace engine {

class StockSkeletons {
public:
    static std::shared_ptr<const SkeletonData> Chest();
    static std::shared_ptr<const SkeletonData> GiftBox();
    static std::shared_ptr<const SkeletonData> Aeroplane();
};

}  // namespace engine
