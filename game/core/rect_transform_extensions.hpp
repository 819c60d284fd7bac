#pragma once
// One-axis setters for UI rectangles, and alpha changes of UI graphics.
#include "engine/core/math.hpp"

namespace engine {
class Graphic;
class RectTransform;
}  // namespace engine

namespace glasspin {

void ChangeAnchorPosX(engine::RectTransform& r, float x);
void ChangeAnchorPosY(engine::RectTransform& r, float y);
void ChangeAnchorMinX(engine::RectTransform& r, float x);
void ChangeAnchorMinY(engine::RectTransform& r, float y);
void ChangeAnchorMaxX(engine::RectTransform& r, float x);
void ChangeAnchorMaxY(engine::RectTransform& r, float y);
void ChangeSizeDeltaX(engine::RectTransform& r, float x);
void ChangeSizeDeltaY(engine::RectTransform& r, float y);
// Edges: lower-left offset x = left, lower-left offset y = bottom, upper-right x = -right, upper-right y = -top.
void ChangeLeft(engine::RectTransform& r, float left);
void ChangeBottom(engine::RectTransform& r, float bottom);
void ChangeRight(engine::RectTransform& r, float right);
void ChangeTop(engine::RectTransform& r, float top);

// Sets the alpha, keeping r, g and b, only for a value within 0 to 1; any other value changes nothing.
void ChangeAlpha(engine::Graphic& graphic, float alpha);

}  // namespace glasspin
