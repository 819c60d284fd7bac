/*
 * Registers the fitter in its RectTransform's slot and, on request, measures the content through
 * LayoutGroup and writes the result back as the rect's size on one axis.
 */
#include "engine/ui/content_size_fitter.hpp"

#include "engine/ui/layout_group.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

void ContentSizeFitter::Awake() {
    RectTransform* rt = gameObject()->GetOrAddComponent<RectTransform>();
    detail::RectAccess::FitterSlot(*rt) = this;
}

void ContentSizeFitter::OnDestroy() {
    if (RectTransform* rt = detail::RectAccess::Of(gameObject()); rt && detail::RectAccess::FitterSlot(*rt) == this)
        detail::RectAccess::FitterSlot(*rt) = nullptr;
}

void ContentSizeFitter::Apply(int axis) {
    const FitMode mode = Fit(axis);
    // An unconstrained axis is left untouched, so the rect keeps the size set elsewhere.
    if (mode == FitMode::Unconstrained) return;
    RectTransform* rt = detail::RectAccess::Of(gameObject());
    if (!rt) return;
    // Unconstrained has already returned, so the other branch means PreferredSize.
    const float size = mode == FitMode::MinSize ? LayoutGroup::MinSize(*rt, axis) : LayoutGroup::PreferredSizeOf(*rt, axis);
    detail::RectAccess::SetSizeAxis(*rt, axis, size);
}

}  // namespace engine
