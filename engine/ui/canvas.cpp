/*
 * Keeps a root canvas's rect and scale matched to the screen and registers it with Ui while
 * enabled. Refresh does the fitting and runs from Awake and OnEnable as well as each frame. A
 * nested canvas skips both the registration and the fitting.
 */
#include "engine/ui/canvas.hpp"

#include <cmath>

#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui.hpp"

namespace engine {

float Canvas::ComputeScaleFactor(Vector2 screen, Vector2 reference, float match) {
    // Sizes of zero or less would break the division or the logarithm, so they give a neutral
    // factor.
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) return 1.0f;
    const float logW = std::log2(screen.x / reference.x);
    const float logH = std::log2(screen.y / reference.y);
    // Width ratio 2 and height ratio 1 at match 0.5 blend logs 1 and 0 into 0.5, a factor of about
    // 1.41.
    return std::exp2(Mathf::Lerp(logW, logH, match));
}

bool Canvas::IsRoot() const {
    GameObject* p = gameObject()->Parent();
    return !p || !detail::RectAccess::Of(p);
}

RectTransform* Canvas::rectTransform() const { return detail::RectAccess::Of(gameObject()); }

void Canvas::Awake() {
    RectTransform* rt = gameObject()->GetOrAddComponent<RectTransform>();
    detail::RectAccess::CanvasSlot(*rt) = this;
    Refresh();
}

void Canvas::OnEnable() {
    if (IsRoot()) {
        Ui::Register(this);
        registered_ = true;
    }
    Refresh();
}

void Canvas::OnDisable() {
    // The flag, not IsRoot, decides here, since the object may have been reparented since
    // OnEnable.
    if (registered_) Ui::Unregister(this);
    registered_ = false;
}

void Canvas::OnDestroy() {
    // The slot is cleared only while it still points here, so another canvas that took it over
    // keeps its entry.
    if (RectTransform* rt = rectTransform(); rt && detail::RectAccess::CanvasSlot(*rt) == this)
        detail::RectAccess::CanvasSlot(*rt) = nullptr;
}

void Canvas::Refresh() {
    if (!IsRoot()) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const Vector2 screen = Ui::ScreenSize();
    scaleFactor_ = ComputeScaleFactor(screen, referenceResolution, matchWidthOrHeight);
    // A 720x1440 screen with a 1080 wide reference at match 0 has factor 2/3, so the canvas
    // measures 1080x2160 units.
    size_ = screen / scaleFactor_;
    Transform& t = gameObject()->transform();
    const bool moved = rt->SizeDelta() != size_ || rt->AnchoredPosition() != screen * 0.5f ||
                       rt->AnchorMin() != Vector2{} || rt->AnchorMax() != Vector2{} ||
                       rt->Pivot() != Anchor::Center;
    const Vector3 scale{scaleFactor_, scaleFactor_, 1};
    if (t.LocalScale() != scale) t.SetLocalScale(scale);
    if (moved) {
        // The canvas sits on the screen itself: its parent space is screen pixels, y up.
        detail::RectAccess::SetRaw(*rt, {}, {}, Anchor::Center, screen * 0.5f, size_);
        rt->SyncTransform();
    }
}

}  // namespace engine
