#pragma once
// Where a UI element sits: anchors in its parent's rect, a pivot, a position and a size.
//
// Rect-transform values are in canvas units with y UP, as in most UI toolkits: anchor (0, 0) is the
// parent's lower-left corner and (1, 1) its upper-right; a positive anchored y moves up. The world
// space of the UI is screen pixels with y up from the lower-left corner of the screen; screen
// points elsewhere in the engine (input, renderer) have y down from the top-left, and the
// Screen... and Canvas... functions below speak that way.
//
//   auto* rt = go->AddComponent<RectTransform>();
//   rt->Place(Anchor::Top, {0, -160}, {900, 180});   // top-centre, 160 units below the top edge
//   rt->Stretch({40, 40}, {-40, -40});               // fill the parent, 40 units in on every side
//
// The rect transform owns its object's local position (x and y): it writes the pivot's place in
// the parent's rect there whenever a value changes and once a frame for the whole canvas. The
// object's local scale and z rotation still apply (a pressed button scales its transform). Move
// UI objects through their rect transform, and reparent them with worldPositionStays = false.
#include <array>
#include <cstdint>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/render/affine2.hpp"
#include "engine/render/rect.hpp"

namespace engine {

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class LayoutElement;
class LayoutGroup;
class RectMask;

namespace detail {
struct RectAccess;
}

// Anchor and pivot presets, y up.
namespace Anchor {
inline constexpr Vector2 BottomLeft{0, 0};
inline constexpr Vector2 Bottom{0.5f, 0};
inline constexpr Vector2 BottomRight{1, 0};
inline constexpr Vector2 Left{0, 0.5f};
inline constexpr Vector2 Center{0.5f, 0.5f};
inline constexpr Vector2 Right{1, 0.5f};
inline constexpr Vector2 TopLeft{0, 1};
inline constexpr Vector2 Top{0.5f, 1};
inline constexpr Vector2 TopRight{1, 1};
}  // namespace Anchor

class RectTransform final : public Component {
public:
    Vector2 AnchorMin() const { return anchorMin_; }
    Vector2 AnchorMax() const { return anchorMax_; }
    Vector2 Pivot() const { return pivot_; }
    // The pivot's offset from the anchor reference point (the anchors' point at the pivot's fraction).
    Vector2 AnchoredPosition() const { return anchoredPosition_; }
    // The size beyond what the anchors span of the parent (the whole size when the anchors meet).
    Vector2 SizeDelta() const { return sizeDelta_; }

    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    // Keeps the anchored position, so the rect moves around its new pivot.
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);

    // The rect's size in canvas units, and setting it with the anchors kept.
    Vector2 Size() const;
    void SetSize(Vector2 size);
    void SetSizeWithCurrentAnchors(int axis, float size);
    // Edges relative to the anchors: lower-left and upper-right.
    Vector2 OffsetMin() const { return anchoredPosition_ - Vector2{sizeDelta_.x * pivot_.x, sizeDelta_.y * pivot_.y}; }
    Vector2 OffsetMax() const {
        return anchoredPosition_ + Vector2{sizeDelta_.x * (1 - pivot_.x), sizeDelta_.y * (1 - pivot_.y)};
    }
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // Anchors and pivot at `anchor`, then the position and size: the usual way to place a widget.
    void Place(Vector2 anchor, Vector2 position, Vector2 size);
    // Anchors at the parent's corners, edges `offsetMin` (lower-left) and `offsetMax` (upper-right)
    // from them: {0,0},{0,0} covers the parent exactly.
    void Stretch(Vector2 offsetMin = {}, Vector2 offsetMax = {});

    // The rect in its own space, relative to the pivot: (x, y) is the lower-left corner, y up.
    Rect LocalRect() const;
    // Bottom-left, top-left, top-right, bottom-right, in world space (screen pixels, y up).
    std::array<Vector3, 4> WorldCorners() const;
    // The rect's bounds on the screen in pixels, y down from the top-left like the renderer's.
    Rect ScreenRect() const;
    // The rect's bounds in its root canvas, in canvas units, y down from the canvas's top-left.
    Rect CanvasRect() const;
    // A screen point (y down) in this rect's local space (y up, relative to the pivot). False when
    // the rect is squashed flat.
    bool ScreenPointToLocal(Vector2 screen, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screen) const;

    // Local space (y up) to world space (screen pixels, y up), through every parent.
    Affine2 WorldMatrix() const;
    RectTransform* ParentRect() const;
    // The root canvas above (or on) this object, or nullptr.
    Canvas* RootCanvas() const;

    // Writes the pivot's place into the object's local position, here and in every child rect.
    void SyncTransform();

protected:
    void Awake() override;

private:
    friend struct detail::RectAccess;

    // The parent's rect in its own space, or an empty rect at the origin for a root.
    Rect ParentLocalRect() const;
    Vector2 SizeIn(const Rect& parent) const;
    Vector2 PivotIn(const Rect& parent) const;
    Affine2 LocalMatrix(const Rect& parent) const;
    void Changed(bool resized);
    void SyncSelf();

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{};
    Vector2 sizeDelta_{100, 100};

    // The UI parts on the same object, kept here so the UI passes need no component searches.
    Graphic* graphic_ = nullptr;
    CanvasGroup* group_ = nullptr;
    RectMask* mask_ = nullptr;
    LayoutGroup* layoutGroup_ = nullptr;
    ContentSizeFitter* fitter_ = nullptr;
    LayoutElement* layoutElement_ = nullptr;
    Canvas* canvas_ = nullptr;

    // The parent's rect, found again only when the hierarchy has changed (see gHierarchyVersion).
    mutable RectTransform* parentRect_ = nullptr;
    mutable std::uint64_t parentVersion_ = ~std::uint64_t{0};
};

namespace detail {
// The inverse of an affine transform; false when it squashes the plane flat.
bool Invert(const Affine2& m, Affine2& out);

// For the UI's own passes: raw writes that skip the per-change sync, and the part slots.
struct RectAccess {
    static RectTransform* Of(GameObject* go);
    static void SetAxis(RectTransform& rt, int axis, float anchor, float position, float size);
    static void SetSizeAxis(RectTransform& rt, int axis, float size);
    static Graphic*& GraphicSlot(RectTransform& rt) { return rt.graphic_; }
    static CanvasGroup*& GroupSlot(RectTransform& rt) { return rt.group_; }
    static RectMask*& MaskSlot(RectTransform& rt) { return rt.mask_; }
    static LayoutGroup*& LayoutGroupSlot(RectTransform& rt) { return rt.layoutGroup_; }
    static ContentSizeFitter*& FitterSlot(RectTransform& rt) { return rt.fitter_; }
    static LayoutElement*& LayoutElementSlot(RectTransform& rt) { return rt.layoutElement_; }
    static Canvas*& CanvasSlot(RectTransform& rt) { return rt.canvas_; }
    static Vector2 SizeIn(const RectTransform& rt, const Rect& parent) { return rt.SizeIn(parent); }
    static Affine2 LocalMatrix(const RectTransform& rt, const Rect& parent) { return rt.LocalMatrix(parent); }
    static void SyncSelf(RectTransform& rt) { rt.SyncSelf(); }
    static void SetRaw(RectTransform& rt, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position,
                       Vector2 sizeDelta);
};
}  // namespace detail

}  // namespace engine
