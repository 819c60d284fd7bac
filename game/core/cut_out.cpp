/*
 * Paints a flat overlay with a hole the shape of another rect, using fills alone. Draw converts
 * the mask's screen rect into its own drawing space, clips it, fills four bands around it and then
 * patches the corners of a rounded hole. With no mask, no rect of its own or no overlap, it fills
 * the whole rect. The material methods only describe the stencil setting; Draw does not consult
 * them.
 */
#include "game/core/cut_out.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform.hpp"

namespace glasspin {

UiMaterial CutOut::GetModifiedMaterial(const UiMaterial& baseMaterial) const {
    UiMaterial copy = baseMaterial;
    copy.stencilComp = UiMaterial::kStencilNotEqual;
    return copy;
}

// An explicit hole wins over the parent. At the root of the hierarchy the result is null, which
// Draw takes as nothing to cut.
engine::RectTransform* CutOut::Mask() const {
    if (hole) return hole;
    engine::GameObject* up = gameObject()->Parent();
    return up ? up->GetComponent<engine::RectTransform>() : nullptr;
}

void CutOut::Draw(engine::Renderer& renderer, const engine::Rect& rect, float inheritedAlpha) {
    const engine::Color c = DrawColor(inheritedAlpha);
    engine::RectTransform* mask = Mask();
    engine::RectTransform* own = rectTransform();
    if (!mask || !own) {
        renderer.FillRect(rect, c);
        return;
    }
    // The mask's screen rect in this rect's drawing space (y down from its top-left).
    const engine::Rect me = own->ScreenRect(), m = mask->ScreenRect();
    // The scale from screen units to drawing units, or 1 where a side is empty, which avoids a
    // division by zero. If 200 screen units are drawn 100 wide, sx is 0.5, and a mask 40 to the
    // right and 60 wide lands 20 to the right and 30 wide.
    const float sx = me.width > 0 ? rect.width / me.width : 1, sy = me.height > 0 ? rect.height / me.height : 1;
    engine::Rect h{rect.x + (m.x - me.x) * sx, rect.y + (m.y - me.y) * sy, m.width * sx, m.height * sy};
    float radius = 0;
    if (auto* shape = mask->gameObject()->GetComponent<engine::Image>()) {
        radius = shape->shape == engine::ImageShape::Ellipse ? std::min(h.width, h.height) / 2 : shape->cornerRadius * sx;
    }
    // Half the shorter side is the most a corner can take before neighbouring arcs would cross.
    radius = std::clamp(radius, 0.0f, std::min(h.width, h.height) / 2);

    const float left = rect.x, top = rect.y, right = rect.x + rect.width, bottom = rect.y + rect.height;
    const float hl = std::max(left, h.x), ht = std::max(top, h.y);
    const float hr = std::min(right, h.x + h.width), hb = std::min(bottom, h.y + h.height);
    if (hr <= hl || hb <= ht) {
        renderer.FillRect(rect, c);
        return;
    }
    // The top and bottom bands take the full width and the side bands only the hole's height. No
    // area is filled twice, which would show as a darker strip in a translucent colour.
    renderer.FillRect({left, top, rect.width, ht - top}, c);
    renderer.FillRect({left, hb, rect.width, bottom - hb}, c);
    renderer.FillRect({left, ht, hl - left, hb - ht}, c);
    renderer.FillRect({hr, ht, right - hr, hb - ht}, c);
    if (radius <= 0.5f) return;
    // The corners of a rounded hole: each the square corner less a quarter circle.
    const engine::Vector2 corners[4] = {{hl, ht}, {hr, ht}, {hr, hb}, {hl, hb}};
    // Signs that point from each corner into the hole, in the same order as `corners`, with y
    // growing downwards.
    const engine::Vector2 inward[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    constexpr int kSteps = 12;
    for (int k = 0; k < 4; ++k) {
        const engine::Vector2 corner = corners[k];
        const engine::Vector2 centre = corner + engine::Vector2{inward[k].x * radius, inward[k].y * radius};
        // One buffer serves each corner and each draw, so its storage is reused.
        fillet_.clear();
        fillet_.push_back(corner);
        // The arc runs from the hole's vertical side (a = 0) to its horizontal side (a = a quarter
        // turn), in 13 points. Joined to the corner point they enclose the sliver between the
        // square corner and the curve.
        for (int s = 0; s <= kSteps; ++s) {
            const float a = static_cast<float>(s) / kSteps * engine::Mathf::PI / 2;
            fillet_.push_back(centre + engine::Vector2{-inward[k].x * std::cos(a) * radius, 0} +
                              engine::Vector2{0, -inward[k].y * std::sin(a) * radius});
        }
        renderer.FillPolygon(fillet_, c);
    }
}

}  // namespace glasspin
