#pragma once
// Puts an animation's drawing into the UI's draw order: the canvas draws it where an image would
// be, inside the object's rect (y down from the rect's top-left, as Graphic::Draw has it), faded
// by the canvas groups above. It takes no pointers unless raycastTarget is set again.
//
//   chestObject->AddComponent<AnimGraphic>()->ShowSkeleton(chest, {0.5f, 1.0f}, 1.2f);
//
//   // Coins over a rect stretched across the canvas: positions are canvas units, y down.
//   coinsObject->AddComponent<AnimGraphic>()->ShowParticles(coins);
//   coins->SetOrigin([chestRect] { return chestRect->CanvasRect().Center(); });
//   coins->SetAttractor([purseRect] { return purseRect->CanvasRect().Center(); });
#include <functional>

#include "engine/ui/graphic.hpp"

namespace engine {

class ParticleEmitter;
class SkeletonAnimation;

class AnimGraphic : public Graphic {
public:
    // Draws into `rect` at `alpha` (the graphic's colour alpha times the groups above).
    using DrawFn = std::function<void(Renderer&, const Rect& rect, float alpha)>;

    AnimGraphic();

    DrawFn draw;

    // The skeleton's origin at `foot` (0..1 of the rect, y down), `scale` canvas units per pixel.
    void ShowSkeleton(SkeletonAnimation* skeleton, Vector2 foot = {0.5f, 1.0f}, float scale = 1.0f);
    // The particles in the rect's space.
    void ShowParticles(ParticleEmitter* particles);

    void Draw(Renderer& renderer, const Rect& rect, float inheritedAlpha) override;
};

}  // namespace engine
