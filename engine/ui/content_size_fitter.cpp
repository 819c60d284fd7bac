/*
 * Resizes its own object's rect to a minimum or preferred size, separately on each axis. While
 * alive it is registered in a slot on the RectTransform. One key method describes what Apply reads
 * and the other the size it leaves behind.
 */
#include "engine/ui/content_size_fitter.hpp"

#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

void ContentSizeFitter::Awake() {
    // The slot lives on the RectTransform, so one has to exist first. If several fitters share an
    // object, the last to awake holds the slot.
    RectTransform* rt = gameObject()->GetOrAddComponent<RectTransform>();
    detail::RectAccess::FitterSlot(*rt) = this;
}

void ContentSizeFitter::OnDestroy() {
    // Clears the slot only if it still points here, so a fitter that registered later stays
    // registered.
    if (RectTransform* rt = detail::RectAccess::Of(gameObject()); rt && detail::RectAccess::FitterSlot(*rt) == this)
        detail::RectAccess::FitterSlot(*rt) = nullptr;
}

void ContentSizeFitter::Apply(int axis) {
    const FitMode mode = Fit(axis);
    if (mode == FitMode::Unconstrained) return;
    RectTransform* rt = detail::RectAccess::Of(gameObject());
    if (!rt) return;
    const float size = mode == FitMode::MinSize ? LayoutGroup::MinSize(*rt, axis) : LayoutGroup::PreferredSizeOf(*rt, axis);
    detail::RectAccess::SetSizeAxis(*rt, axis, size);
}

void ContentSizeFitter::AppendInputKey(int axis, detail::LayoutKey& key) {
    const FitMode mode = Fit(axis);
    key.AddInt(static_cast<int>(mode));
    // The mode is already in the key, so switching to or from Unconstrained still changes it.
    if (mode == FitMode::Unconstrained) return;
    RectTransform* rt = detail::RectAccess::Of(gameObject());
    key.AddPointer(rt);
    if (!rt) return;
    // SetSizeAxis keeps the anchors, so the parent's size is read too.
    const RectTransform* parent = rt->ParentRect();
    auto pick = [axis](Vector2 v) { return axis == 0 ? v.x : v.y; };
    key.AddFloat(parent ? pick(parent->Size()) : 0.0f);
    key.AddFloat(pick(rt->AnchorMin()));
    key.AddFloat(pick(rt->AnchorMax()));
    if (mode == FitMode::MinSize) LayoutGroup::AppendElementKey(*rt, axis, key);
    else LayoutGroup::AppendPreferredKey(*rt, axis, key);
}

void ContentSizeFitter::AppendOutputKey(int axis, detail::LayoutKey& key) {
    if (Fit(axis) == FitMode::Unconstrained) return;  // writes nothing
    RectTransform* rt = detail::RectAccess::Of(gameObject());
    key.AddPointer(rt);
    if (rt) key.AddFloat(axis == 0 ? rt->SizeDelta().x : rt->SizeDelta().y);
}

}  // namespace engine
