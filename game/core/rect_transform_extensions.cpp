/*
 * Sets one coordinate of a UI rectangle at a time by reading the current pair, swapping in the new
 * component and writing the whole pair back, so the other axis keeps its value.
 */
#include "game/core/rect_transform_extensions.hpp"

#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"

namespace glasspin {

void ChangeAnchorPosX(engine::RectTransform& r, float x) { r.SetAnchoredPosition({x, r.AnchoredPosition().y}); }
void ChangeAnchorPosY(engine::RectTransform& r, float y) { r.SetAnchoredPosition({r.AnchoredPosition().x, y}); }
void ChangeAnchorMinX(engine::RectTransform& r, float x) { r.SetAnchorMin({x, r.AnchorMin().y}); }
void ChangeAnchorMinY(engine::RectTransform& r, float y) { r.SetAnchorMin({r.AnchorMin().x, y}); }
void ChangeAnchorMaxX(engine::RectTransform& r, float x) { r.SetAnchorMax({x, r.AnchorMax().y}); }
void ChangeAnchorMaxY(engine::RectTransform& r, float y) { r.SetAnchorMax({r.AnchorMax().x, y}); }
void ChangeSizeDeltaX(engine::RectTransform& r, float x) { r.SetSizeDelta({x, r.SizeDelta().y}); }
void ChangeSizeDeltaY(engine::RectTransform& r, float y) { r.SetSizeDelta({r.SizeDelta().x, y}); }
void ChangeLeft(engine::RectTransform& r, float left) { r.SetOffsetMin({left, r.OffsetMin().y}); }
void ChangeBottom(engine::RectTransform& r, float bottom) { r.SetOffsetMin({r.OffsetMin().x, bottom}); }
// The sign flip turns an inset into an offset: right = 20 is stored as x = -20, and right = 0 puts
// no offset on that side.
void ChangeRight(engine::RectTransform& r, float right) { r.SetOffsetMax({-right, r.OffsetMax().y}); }
void ChangeTop(engine::RectTransform& r, float top) { r.SetOffsetMax({r.OffsetMax().x, -top}); }

void ChangeAlpha(engine::Graphic& graphic, float alpha) {
    // An out-of-range value is dropped, not clamped: 1.2 leaves the old alpha in place, while 0
    // and 1 themselves are accepted.
    if (alpha < 0.0f || alpha > 1.0f) return;
    graphic.color.a = alpha;
}

}  // namespace glasspin
