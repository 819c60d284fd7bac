/*
 * Registers a graphic in its object's rect transform slot, creating the transform if needed, and
 * works out the final draw colour.
 */
#include "engine/ui/graphic.hpp"

#include "engine/core/log.hpp"
#include "engine/render/palette.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

void Graphic::Awake() {
    RectTransform* rt = gameObject()->GetOrAddComponent<RectTransform>();
    rect_ = HandleOf(rt);
    Graphic*& slot = detail::RectAccess::GraphicSlot(*rt);
    // The first graphic keeps the slot. A later one still holds rect_, which is why OnDestroy
    // compares before clearing.
    if (slot && slot != this) {
        Log::Warning("'" + gameObject()->name + "' has a second graphic; only the first is drawn");
        return;
    }
    slot = this;
}

void Graphic::OnDestroy() {
    if (RectTransform* rt = rect_.Get(); rt && detail::RectAccess::GraphicSlot(*rt) == this)
        detail::RectAccess::GraphicSlot(*rt) = nullptr;
}

Color Graphic::DrawColor(float inheritedAlpha) const {
    Color c = Palette::Multiply(color, stateTint_);
    c.a *= inheritedAlpha;
    return c;
}

}  // namespace engine
