#pragma once
// Tweens of UI values, built on Tween::To with the UI component as the tween's target: destroying
// the component (or its object) kills the tween, and Tween::Kill(component) finds it.
//
//   UiTween::AnchorPos(panel->rectTransform(), {0, 0}, 0.35f).SetEase(Ease::OutBack);
//   UiTween::Fade(group, 0.0f, 0.2f).OnComplete([go] { go->SetActive(false); });
//
// They run in scaled time like every tween; add .SetUpdate(true) for UI that moves while the
// game is paused. A null component gives a handle that does nothing.
#include "engine/core/math.hpp"
#include "engine/tween/tween.hpp"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

namespace UiTween {

TweenHandle AnchorPos(RectTransform* rect, Vector2 end, float duration);
TweenHandle AnchorPosX(RectTransform* rect, float end, float duration);
TweenHandle AnchorPosY(RectTransform* rect, float end, float duration);
// The rect's size (its sizeDelta plus what the anchors span), with the anchors kept.
TweenHandle Size(RectTransform* rect, Vector2 end, float duration);
TweenHandle SizeDelta(RectTransform* rect, Vector2 end, float duration);

// The alpha of an image's or a text's colour.
TweenHandle Fade(Graphic* graphic, float alpha, float duration);
TweenHandle Fade(CanvasGroup* group, float alpha, float duration);
TweenHandle ColorTo(Graphic* graphic, Color end, float duration);
TweenHandle FillAmount(Image* image, float to, float duration);

}  // namespace UiTween

}  // namespace engine
