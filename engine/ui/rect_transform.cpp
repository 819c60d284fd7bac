/*
 * Turns anchors, pivot, anchored position and size delta into rects, matrices and the object's
 * local position. Sizes and matrices are worked out from these fields on demand, up the chain of
 * parent rects, and only the parent pointer is cached. The public setters store new values and end
 * in Changed, which rewrites the local position here and, unless only the anchored position moved,
 * in the child rects too. The RectAccess writers at the end store the same fields without that
 * step, so their caller has to sync afterwards.
 */
#include "engine/ui/rect_transform.hpp"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/ui/canvas.hpp"
#include "engine/ui/ui.hpp"

namespace engine {
namespace {

Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

}  // namespace

void RectTransform::Awake() { SyncSelf(); }

void RectTransform::SetAnchorMin(Vector2 v) {
    // Returning early on an equal value spares the walk over the child rects that Changed(true)
    // starts.
    if (anchorMin_ == v) return;
    anchorMin_ = v;
    Changed(true);
}

void RectTransform::SetAnchorMax(Vector2 v) {
    if (anchorMax_ == v) return;
    anchorMax_ = v;
    Changed(true);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (anchorMin_ == min && anchorMax_ == max) return;
    anchorMin_ = min;
    anchorMax_ = max;
    Changed(true);
}

void RectTransform::SetPivot(Vector2 v) {
    if (pivot_ == v) return;
    pivot_ = v;
    Changed(true);
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
    if (anchoredPosition_ == v) return;
    anchoredPosition_ = v;
    // A move leaves LocalRect as it was, and the children are placed from that alone, so their
    // local positions still hold.
    Changed(false);
}

void RectTransform::SetSizeDelta(Vector2 v) {
    if (sizeDelta_ == v) return;
    sizeDelta_ = v;
    Changed(true);
}

// Recurses to the root, since the parent's rect needs its own parent's size in turn. Code that
// already holds the parent's rect can call SizeIn and skip the climb.
Vector2 RectTransform::Size() const { return SizeIn(ParentLocalRect()); }

void RectTransform::SetSize(Vector2 size) {
    const Vector2 parent = ParentLocalRect().Size();
    // SizeIn solved for the size delta. With anchors 0 to 1 across an 800-wide parent, a size of
    // 700 stores -100, and SizeIn gives 800 - 100 = 700 back.
    sizeDelta_ = size - Mul(anchorMax_ - anchorMin_, parent);
    Changed(true);
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    const Vector2 parent = ParentLocalRect().Size();
    if (axis == 0) sizeDelta_.x = size - (anchorMax_.x - anchorMin_.x) * parent.x;
    else sizeDelta_.y = size - (anchorMax_.y - anchorMin_.y) * parent.y;
    Changed(true);
}

void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 d = v - OffsetMin();
    // The upper-right offset must stay put while the lower-left one moves. With pivot 0.5, size
    // delta 100 and position 0, moving the offset from -50 to -30 makes d 20, the size 80 and the
    // position 10, so the far edge is still at 50.
    sizeDelta_ -= d;
    anchoredPosition_ += Mul(d, Vector2{1 - pivot_.x, 1 - pivot_.y});
    Changed(true);
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 d = v - OffsetMax();
    sizeDelta_ += d;
    anchoredPosition_ += Mul(d, pivot_);
    Changed(true);
}

void RectTransform::Place(Vector2 anchor, Vector2 position, Vector2 size) {
    anchorMin_ = anchorMax_ = pivot_ = anchor;
    anchoredPosition_ = position;
    sizeDelta_ = size;
    Changed(true);
}

void RectTransform::Stretch(Vector2 offsetMin, Vector2 offsetMax) {
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    // With the anchors at the corners the offsets alone set the edges.
    sizeDelta_ = offsetMax - offsetMin;
    // Position is the pivot's place between the two offsets: insets of 40 and -40 give a size
    // delta of -80 and, with a centred pivot, 40 - 40 = 0.
    anchoredPosition_ = offsetMin + Mul(sizeDelta_, pivot_);
    Changed(true);
}

Rect RectTransform::ParentLocalRect() const {
    if (const RectTransform* p = ParentRect()) return p->LocalRect();
    // For a root the anchors then span nothing, so its size is the size delta alone.
    return {};
}

Vector2 RectTransform::SizeIn(const Rect& parent) const {
    return Mul(anchorMax_ - anchorMin_, parent.Size()) + sizeDelta_;
}

Vector2 RectTransform::PivotIn(const Rect& parent) const {
    const Vector2 lo = parent.Min() + Mul(anchorMin_, parent.Size());
    const Vector2 hi = parent.Min() + Mul(anchorMax_, parent.Size());
    // For example, in an 800-wide parent with a centred pivot, anchors 0.25 and 0.75 fall at -200
    // and 200; a pivot of 0.5 lands at 0, and an anchored position of 30 moves it to 30.
    return lo + Mul(hi - lo, pivot_) + anchoredPosition_;
}

Affine2 RectTransform::LocalMatrix(const Rect& parent) const {
    const Transform& t = gameObject()->transform();
    const Vector3 s = t.LocalScale();
    const float z = t.LocalEulerAngles().z;
    // Points are scaled first, then rotated, then moved, so both turn about the pivot, the origin
    // of local space. The place comes from PivotIn rather than the stored local position, so the
    // matrix is right even before a sync.
    Affine2 m = Affine2::Translate(PivotIn(parent));
    if (z != 0.0f) m = m * Affine2::Rotate(z);
    if (s.x != 1.0f || s.y != 1.0f) m = m * Affine2::Scale(Vector2{s.x, s.y});
    return m;
}

Rect RectTransform::LocalRect() const {
    const Vector2 size = Size();
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

RectTransform* RectTransform::ParentRect() const {
    // Every size is worked out from the parents', so this is asked all the time.
    if (parentVersion_ != detail::gHierarchyVersion) {
        GameObject* p = gameObject()->Parent();
        // Only the direct parent counts: one without a rect gives nullptr, which is cached as
        // well, and makes this rect a root.
        parentRect_ = p ? detail::RectAccess::Of(p) : nullptr;
        parentVersion_ = detail::gHierarchyVersion;
    }
    return parentRect_;
}

Canvas* RectTransform::RootCanvas() const {
    const RectTransform* top = this;
    while (const RectTransform* p = top->ParentRect()) top = p;
    // Only the topmost rect's canvas is returned; a canvas lower in the chain is passed over.
    return top->canvas_;
}

Affine2 RectTransform::WorldMatrix() const {
    const RectTransform* p = ParentRect();
    if (!p) return LocalMatrix({});
    return p->WorldMatrix() * LocalMatrix(p->LocalRect());
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    const Affine2 m = WorldMatrix();
    const Rect r = LocalRect();
    const Vector2 c[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    std::array<Vector3, 4> out;
    for (int i = 0; i < 4; ++i) out[i] = Vector3(m.Apply(c[i]));
    return out;
}

Rect RectTransform::ScreenRect() const {
    const float h = Ui::ScreenSize().y;
    const auto c = WorldCorners();
    // Flipping y swaps top and bottom, so the bounds are taken after the flip, starting from a
    // real corner rather than zero.
    Vector2 lo{c[0].x, h - c[0].y}, hi = lo;
    for (const Vector3& w : c) {
        lo = {std::min(lo.x, w.x), std::min(lo.y, h - w.y)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, h - w.y)};
    }
    return Rect::MinMax(lo, hi);
}

Rect RectTransform::CanvasRect() const {
    Canvas* canvas = RootCanvas();
    if (!canvas) return ScreenRect();
    RectTransform* root = canvas->rectTransform();
    Affine2 toCanvas;
    if (!root || !detail::Invert(root->WorldMatrix(), toCanvas)) return {};
    const Rect cr = root->LocalRect();
    // Going through world space and back cancels whatever scale and rotation the root canvas has,
    // which leaves canvas units.
    const Affine2 m = toCanvas * WorldMatrix();
    const Rect r = LocalRect();
    const Vector2 c[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    Vector2 lo{}, hi{};
    for (int i = 0; i < 4; ++i) {
        const Vector2 p = m.Apply(c[i]);
        // From the canvas's own space (y up, about its pivot) to y down from its top-left.
        const Vector2 q{p.x - cr.x, cr.y + cr.height - p.y};
        if (i == 0) lo = hi = q;
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    return Rect::MinMax(lo, hi);
}

bool RectTransform::ScreenPointToLocal(Vector2 screen, Vector2& local) const {
    Affine2 inv;
    if (!detail::Invert(WorldMatrix(), inv)) return false;
    local = inv.Apply({screen.x, Ui::ScreenSize().y - screen.y});
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
    Vector2 local;
    // A rect squashed flat has no inverse and so contains no point.
    return ScreenPointToLocal(screen, local) && LocalRect().Contains(local);
}

void RectTransform::Changed(bool resized) {
    if (!resized) {
        SyncSelf();
        return;
    }
    SyncTransform();
}

void RectTransform::SyncSelf() {
    Transform& t = gameObject()->transform();
    const Vector2 p = PivotIn(ParentLocalRect());
    const Vector3 old = t.LocalPosition();
    // Only x and y belong to the rect; z keeps the value the object had.
    t.SetLocalPosition({p.x, p.y, old.z});
}

void RectTransform::SyncTransform() {
    SyncSelf();
    // The children's places depend on this rect's size and pivot.
    for (GameObject* child : gameObject()->Children())
        if (RectTransform* rt = detail::RectAccess::Of(child)) rt->SyncTransform();
}

namespace detail {

bool Invert(const Affine2& m, Affine2& out) {
    const float det = m.a * m.d - m.b * m.c;
    // On failure `out` is left untouched. `m` and `out` must be different objects, because out.a
    // is written before m.a is read.
    if (std::fabs(det) < 1e-12f) return false;
    const float k = 1.0f / det;
    out.a = m.d * k;
    out.b = -m.b * k;
    out.c = -m.c * k;
    out.d = m.a * k;
    out.tx = -(out.a * m.tx + out.c * m.ty);
    out.ty = -(out.b * m.tx + out.d * m.ty);
    return true;
}

RectTransform* RectAccess::Of(GameObject* go) {
    if (!go) return nullptr;
    // RectTransform is final, so the exact type is the cast, without dynamic_cast's search of the
    // class tree: this runs for every rect of every pass.
    for (const auto& c : go->Components()) {
        Component* p = c.get();
        if (typeid(*p) != typeid(RectTransform)) continue;
        // A destroyed rect can still be in the list, so the search goes on to a live one.
        if (auto* rt = static_cast<RectTransform*>(p); !rt->IsDestroyed()) return rt;
    }
    return nullptr;
}

// Both anchors meet on this axis, so `size` is the whole length whatever the parent's size. The
// pivot and the other axis are left alone.
void RectAccess::SetAxis(RectTransform& rt, int axis, float anchor, float position, float size) {
    if (axis == 0) {
        rt.anchorMin_.x = rt.anchorMax_.x = anchor;
        rt.anchoredPosition_.x = position;
        rt.sizeDelta_.x = size;
    } else {
        rt.anchorMin_.y = rt.anchorMax_.y = anchor;
        rt.anchoredPosition_.y = position;
        rt.sizeDelta_.y = size;
    }
}

void RectAccess::SetSizeAxis(RectTransform& rt, int axis, float size) {
    const Vector2 parent = rt.ParentLocalRect().Size();
    if (axis == 0) rt.sizeDelta_.x = size - (rt.anchorMax_.x - rt.anchorMin_.x) * parent.x;
    else rt.sizeDelta_.y = size - (rt.anchorMax_.y - rt.anchorMin_.y) * parent.y;
}

void RectAccess::SetRaw(RectTransform& rt, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 position,
                        Vector2 sizeDelta) {
    rt.anchorMin_ = anchorMin;
    rt.anchorMax_ = anchorMax;
    rt.pivot_ = pivot;
    rt.anchoredPosition_ = position;
    rt.sizeDelta_ = sizeDelta;
}

}  // namespace detail

}  // namespace engine
