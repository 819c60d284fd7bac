/*
 * Registers the mask in its rect transform's slot and, on destruction, clears the slot only if it
 * still holds this mask.
 */
#include "engine/ui/rect_mask.hpp"

#include "engine/ui/rect_transform.hpp"

namespace engine {

void RectMask::Awake() {
    RectTransform* rt = gameObject()->GetOrAddComponent<RectTransform>();
    detail::RectAccess::MaskSlot(*rt) = this;
}

void RectMask::OnDestroy() {
    if (RectTransform* rt = detail::RectAccess::Of(gameObject()); rt && detail::RectAccess::MaskSlot(*rt) == this)
        detail::RectAccess::MaskSlot(*rt) = nullptr;
}

}  // namespace engine
