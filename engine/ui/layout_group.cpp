/*
 * Holds what layout groups share: collecting the children to lay out, reading the sizes an element
 * asks for, and writing a child's place on one axis. Sizes are resolved recursively, since a child
 * that is itself a group answers through its own PreferredSize. The key methods mirror those
 * reads, so the layout pass can tell when a result may have changed; the two sides have to be
 * edited together.
 */
#include "engine/ui/layout_group.hpp"

#include <algorithm>

#include "engine/ui/graphic.hpp"
#include "engine/ui/layout_element.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {
namespace {

LayoutElement* ElementOf(RectTransform& rt) {
    // A disabled element counts as none at all, so its sizes and its ignoreLayout have no effect.
    LayoutElement* e = detail::RectAccess::LayoutElementSlot(rt);
    return e && e->Enabled() ? e : nullptr;
}

}  // namespace

void LayoutGroup::Awake() {
    RectTransform* rt = gameObject()->GetOrAddComponent<RectTransform>();
    detail::RectAccess::LayoutGroupSlot(*rt) = this;
    children_.reserve(16);
    candidates_.reserve(16);
}

void LayoutGroup::OnDestroy() {
    // The slot is cleared only while it still points here, so another group registered on the same
    // rect is left in place.
    if (RectTransform* rt = rectTransform(); rt && detail::RectAccess::LayoutGroupSlot(*rt) == this)
        detail::RectAccess::LayoutGroupSlot(*rt) = nullptr;
}

RectTransform* LayoutGroup::rectTransform() const { return detail::RectAccess::Of(gameObject()); }

float LayoutGroup::MinSize(RectTransform& rt, int axis) {
    if (LayoutElement* e = ElementOf(rt); e && e->Min(axis) >= 0) return e->Min(axis);
    return 0.0f;
}

float LayoutGroup::PreferredSizeOf(RectTransform& rt, int axis) {
    float v = -1;
    // An element's own setting wins over a nested group, and a group over a graphic. An unset
    // (negative) preferred size falls through to the content.
    if (LayoutElement* e = ElementOf(rt); e && e->Preferred(axis) >= 0) {
        v = e->Preferred(axis);
    } else if (LayoutGroup* g = detail::RectAccess::LayoutGroupSlot(rt); g && g->Enabled()) {
        v = g->PreferredSize(axis);
    } else if (Graphic* gr = detail::RectAccess::GraphicSlot(rt); gr && gr->Enabled()) {
        const Vector2 p = gr->PreferredSize();
        v = axis == 0 ? p.x : p.y;
    }
    // MinSize is never below 0, so this also turns the -1 of an element without any content size
    // into 0.
    return std::max(v, MinSize(rt, axis));
}

void LayoutGroup::AppendElementKey(RectTransform& rt, int axis, detail::LayoutKey& key) {
    LayoutElement* e = ElementOf(rt);
    key.AddBool(e != nullptr);
    if (!e) return;
    key.AddBool(e->ignoreLayout);
    key.AddFloat(e->Min(axis));
    key.AddFloat(e->Preferred(axis));
    key.AddFloat(e->Flexible(axis));
}

void LayoutGroup::AppendPreferredKey(RectTransform& rt, int axis, detail::LayoutKey& key) {
    // The same branches as PreferredSizeOf.
    AppendElementKey(rt, axis, key);
    // With a preferred size set, the content is never read, so leaving it out avoids needless
    // layout when it changes.
    if (LayoutElement* e = ElementOf(rt); e && e->Preferred(axis) >= 0) return;
    if (LayoutGroup* g = detail::RectAccess::LayoutGroupSlot(rt); g && g->Enabled()) {
        // The word marks which branch supplied the inputs, so a switch from group to graphic shows
        // up in the key.
        key.AddWord(1);
        g->AppendSizeKey(axis, key);
    } else if (Graphic* gr = detail::RectAccess::GraphicSlot(rt); gr && gr->Enabled()) {
        key.AddWord(2);
        gr->AppendLayoutKey(key);
    } else {
        key.AddWord(0);
    }
}

void LayoutGroup::AppendArrangedKey(int axis, detail::LayoutKey& key) {
    for (RectTransform* c : LayoutChildren()) {
        key.AddPointer(c);
        const int a = axis;
        auto pick = [a](Vector2 v) { return a == 0 ? v.x : v.y; };
        key.AddFloat(pick(c->AnchorMin()));
        key.AddFloat(pick(c->AnchorMax()));
        key.AddFloat(pick(c->AnchoredPosition()));
        key.AddFloat(pick(c->SizeDelta()));
    }
}

float LayoutGroup::FlexibleSize(RectTransform& rt, int axis) {
    if (LayoutElement* e = ElementOf(rt); e && e->Flexible(axis) >= 0) return e->Flexible(axis);
    return 0.0f;
}

const std::vector<RectTransform*>& LayoutGroup::LayoutChildren() {
    // The active children with a rect are gathered again only after the hierarchy version has
    // moved.
    if (candidatesVersion_ != detail::gHierarchyVersion) {
        candidates_.clear();
        for (GameObject* child : gameObject()->Children()) {
            if (!child->ActiveSelf()) continue;
            if (RectTransform* rt = detail::RectAccess::Of(child)) candidates_.push_back(rt);
        }
        candidatesVersion_ = detail::gHierarchyVersion;
    }
    children_.clear();
    for (RectTransform* rt : candidates_) {
        // ignoreLayout is a plain field whose change moves no version, so it is checked on every
        // call.
        if (LayoutElement* e = ElementOf(*rt); e && e->ignoreLayout) continue;
        children_.push_back(rt);
    }
    // Each call refills this same vector, so a caller must not call again while looping over the
    // result.
    return children_;
}

float LayoutGroup::AlignmentFraction(int axis) const {
    const int i = static_cast<int>(childAlignment);
    // Alignments are numbered row by row in threes: value 5 is column 2, row 1, giving 1.0 across
    // and 0.5 down.
    const int k = axis == 0 ? i % 3 : i / 3;
    return static_cast<float>(k) * 0.5f;
}

void LayoutGroup::Place(RectTransform& child, int axis, float position, float size) {
    // Position is the distance of the child's near edge from the parent's left or top; the pivot
    // turns it into an anchored position. Vertically the anchor is the top and y points up, hence
    // the minus: position 20, size 50 and a centred pivot give 45 across and -45 down.
    const Vector2 pivot = child.Pivot();
    if (axis == 0) detail::RectAccess::SetAxis(child, 0, 0.0f, position + pivot.x * size, size);
    else detail::RectAccess::SetAxis(child, 1, 1.0f, -(position + (1.0f - pivot.y) * size), size);
}

}  // namespace engine
