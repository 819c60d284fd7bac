/*
 * Each function wraps one property of a UI component in a getter and a setter for Tween::To, then
 * makes that component the tween's target. The lambdas hold raw pointers, so SetTarget is what
 * ties the tween's life to the component's; a new function here needs it too. The null check comes
 * first because the lambdas use the pointer unchecked.
 */
#include "engine/ui/ui_tween.hpp"

#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::UiTween {

TweenHandle AnchorPos(RectTransform* rect, Vector2 end, float duration) {
    if (!rect) return {};
    return Tween::To([rect] { return rect->AnchoredPosition(); }, [rect](Vector2 v) { rect->SetAnchoredPosition(v); },
                     end, duration)
        .SetTarget(rect);
}

TweenHandle AnchorPosX(RectTransform* rect, float end, float duration) {
    if (!rect) return {};
    // The setter reads y afresh on each step and changes only x, so this can run beside AnchorPosY
    // on the same rect. AnchorPos writes both axes and would compete with either.
    return Tween::To([rect] { return rect->AnchoredPosition().x; },
                     [rect](float x) { rect->SetAnchoredPosition({x, rect->AnchoredPosition().y}); }, end, duration)
        .SetTarget(rect);
}

TweenHandle AnchorPosY(RectTransform* rect, float end, float duration) {
    if (!rect) return {};
    return Tween::To([rect] { return rect->AnchoredPosition().y; },
                     [rect](float y) { rect->SetAnchoredPosition({rect->AnchoredPosition().x, y}); }, end, duration)
        .SetTarget(rect);
}

TweenHandle Size(RectTransform* rect, Vector2 end, float duration) {
    if (!rect) return {};
    return Tween::To([rect] { return rect->Size(); }, [rect](Vector2 s) { rect->SetSize(s); }, end, duration)
        .SetTarget(rect);
}

TweenHandle SizeDelta(RectTransform* rect, Vector2 end, float duration) {
    if (!rect) return {};
    return Tween::To([rect] { return rect->SizeDelta(); }, [rect](Vector2 s) { rect->SetSizeDelta(s); }, end, duration)
        .SetTarget(rect);
}

TweenHandle Fade(Graphic* graphic, float alpha, float duration) {
    if (!graphic) return {};
    return Tween::To([graphic] { return graphic->Alpha(); }, [graphic](float a) { graphic->SetAlpha(a); }, alpha,
                     duration)
        .SetTarget(graphic);
}

TweenHandle Fade(CanvasGroup* group, float alpha, float duration) {
    if (!group) return {};
    // Changes the group's own alpha and leaves the colours of the graphics under it as they are.
    return Tween::To([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, alpha, duration)
        .SetTarget(group);
}

TweenHandle ColorTo(Graphic* graphic, Color end, float duration) {
    if (!graphic) return {};
    // Writes the whole colour, alpha included, so running it together with Fade on the same
    // graphic makes the two overwrite each other's alpha.
    return Tween::To([graphic] { return graphic->color; }, [graphic](Color c) { graphic->color = c; }, end, duration)
        .SetTarget(graphic);
}

TweenHandle FillAmount(Image* image, float to, float duration) {
    if (!image) return {};
    return Tween::To([image] { return image->fillAmount; }, [image](float f) { image->fillAmount = f; }, to, duration)
        .SetTarget(image);
}

}  // namespace engine::UiTween
