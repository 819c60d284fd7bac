/*
 * Draws a skeleton or a particle emitter as part of a UI graphic. Each Show call stores a closure
 * in draw, replacing the earlier one, and Draw runs it with the faded alpha. The closure holds a
 * handle, so a destroyed target draws nothing.
 */
#include "engine/anim/anim_graphic.hpp"

#include "engine/anim/particle_emitter.hpp"
#include "engine/anim/skeleton_animation.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

AnimGraphic::AnimGraphic() { raycastTarget = false; }

void AnimGraphic::ShowSkeleton(SkeletonAnimation* skeleton, Vector2 foot, float scale) {
    draw = [h = HandleOf(skeleton), foot, scale](Renderer& r, const Rect& rect, float alpha) {
        SkeletonAnimation* s = h.Get();
        if (!s) return;
        // The colour is restored after drawing, or the fade would compound: at alpha 0.5 the
        // second frame would already show 0.25.
        const Color own = s->color;
        s->color.a *= alpha;
        s->DrawAt(r, Affine2::Translate(rect.At(foot.x, foot.y)) * Affine2::Scale(scale));
        s->color = own;
    };
}

void AnimGraphic::ShowParticles(ParticleEmitter* particles) {
    draw = [h = HandleOf(particles)](Renderer& r, const Rect& rect, float alpha) {
        ParticleEmitter* p = h.Get();
        if (!p) return;
        const Color own = p->settings.tint;
        p->settings.tint.a *= alpha;
        p->DrawAt(r, Affine2::Translate(rect.Min()));
        p->settings.tint = own;
    };
}

void AnimGraphic::Draw(Renderer& renderer, const Rect& rect, float inheritedAlpha) {
    const float alpha = DrawColor(inheritedAlpha).a;
    if (draw && alpha > 0.002f) draw(renderer, rect, alpha);
}

}  // namespace engine
