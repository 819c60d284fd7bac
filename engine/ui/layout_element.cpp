/*
 * Registers the element in its rect transform's slot, where layout code finds it, and clears the
 * slot on destruction only if still its own.
 */
#include "engine/ui/layout_element.hpp"

#include "engine/ui/rect_transform.hpp"

namespace engine {

void LayoutElement::Awake() {
    RectTransform* rt = gameObject()->GetOrAddComponent<RectTransform>();
    detail::RectAccess::LayoutElementSlot(*rt) = this;
}

void LayoutElement::OnDestroy() {
    if (RectTransform* rt = detail::RectAccess::Of(gameObject());
        rt && detail::RectAccess::LayoutElementSlot(*rt) == this)
        detail::RectAccess::LayoutElementSlot(*rt) = nullptr;
}

}  // namespace engine
