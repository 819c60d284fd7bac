#include "game/events/battle_pass/battle_pass_overlay.hpp"

#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui.hpp"

namespace glasspin {

void PlaceOver(engine::RectTransform* copy, const engine::RectTransform* source) {
    if (!copy || !source) return;
    engine::Ui::UpdateLayout();
    engine::RectTransform* parent = copy->ParentRect();
    engine::Vector2 local{};
    if (!parent || !parent->ScreenPointToLocal(source->ScreenRect().Center(), local)) return;
    // The point is relative to the parent's pivot; a centred anchor sits at the parent's middle.
    const engine::Rect area = parent->LocalRect();
    const engine::Vector2 middle{area.x + area.width * 0.5f, area.y + area.height * 0.5f};
    copy->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    copy->SetPivot({0.5f, 0.5f});
    copy->SetSizeDelta(source->Size());
    copy->SetAnchoredPosition(local - middle);
}

}  // namespace glasspin
