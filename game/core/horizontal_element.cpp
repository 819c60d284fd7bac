/*
 * Joins its group when enabled, leaves it when disabled, and carries out the group's placements as
 * a half-second slide or an immediate jump. Joining only lists the element; it moves when the
 * group next lays out. A disabled element ignores both kinds of placement.
 */
#include "game/core/horizontal_element.hpp"

#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_tween.hpp"
#include "game/core/horizontal_group.hpp"

namespace glasspin {

void HorizontalElement::OnEnable() {
    isDisabled = false;
    if (group) group->OnElementEnabled(this);
    engine::Transform& t = Placed();
    originalScale = t.LocalScale();
    t.SetLocalScale(engine::Vector3::Zero());
    engine::Tween::Scale(t, originalScale, 0.5f).SetEase(engine::Ease::OutBack);
}

void HorizontalElement::OnDisable() {
    isDisabled = true;
    if (group) group->OnElementDisabled(this);
    moveTween.Kill();
}

float HorizontalElement::LocalX() const {
    engine::Transform& t = Placed();
    if (auto* rect = t.gameObject().GetComponent<engine::RectTransform>()) return rect->AnchoredPosition().x;
    return t.LocalPosition().x;
}

void HorizontalElement::MoveLocalX(float x) {
    if (isDisabled) return;
    moveTween.Kill();
    engine::Transform& t = Placed();
    if (auto* rect = t.gameObject().GetComponent<engine::RectTransform>()) moveTween = engine::UiTween::AnchorPosX(rect, x, 0.5f);
    else moveTween = engine::Tween::LocalMoveX(t, x, 0.5f);
    // Captures a handle instead of this, so a completion that arrives after the element is gone
    // finds it empty and does nothing.
    moveTween.OnComplete([h = engine::HandleOf(this)] {
        if (h) h->onMoveComplete.Invoke();
    });
}

void HorizontalElement::ChangeLocalX(float x) {
    if (isDisabled) return;
    moveTween.Kill();
    engine::Transform& t = Placed();
    if (auto* rect = t.gameObject().GetComponent<engine::RectTransform>()) {
        rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
    } else {
        engine::Vector3 p = t.LocalPosition();
        p.x = x;
        t.SetLocalPosition(p);
    }
    // A jump reports completion as well, at once, so listeners hear of both kinds of placement.
    onMoveComplete.Invoke();
}

}  // namespace glasspin
