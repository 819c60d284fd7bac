#pragma once
// A screen-space canvas: the root of a UI tree, scaled from a reference resolution.
//
// The scale factor blends the width ratio and the height ratio in log space by
// `matchWidthOrHeight` (0: follow the width, 1: follow the height), so a 1080x1920 design keeps its
// proportions on any screen. The canvas's rect covers the screen; its size in canvas units is the
// screen divided by the scale factor. Canvases draw by sorting order (higher on top); a canvas
// under another canvas's object is an ordinary part of that one.
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"

namespace engine {

class RectTransform;

class Canvas final : public Component {
public:
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.0f;
    int sortingOrder = 0;

    static float ComputeScaleFactor(Vector2 screen, Vector2 reference, float match);

    float ScaleFactor() const { return scaleFactor_; }
    // The canvas's size in canvas units.
    Vector2 Size() const { return size_; }
    bool IsRoot() const;
    RectTransform* rectTransform() const;

    // Fits the canvas to the screen; the UI does this every frame.
    void Refresh();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float scaleFactor_ = 1.0f;
    Vector2 size_{1080, 1920};
    bool registered_ = false;
};

}  // namespace engine
