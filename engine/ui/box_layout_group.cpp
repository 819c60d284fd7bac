/*
 * Lays out children in a row or column one axis at a time, treating the axis they flow along
 * differently from the one across it. PreferredSize totals the children and Arrange positions
 * them, both starting from ChildSize. Each has a matching key method that records the inputs it
 * reads, so a new input to either calculation belongs in its key too.
 */
#include "engine/ui/box_layout_group.hpp"

#include <algorithm>

#include "engine/ui/rect_transform.hpp"

namespace engine {

// A controlled child's current size is not read here: Arrange sets it, so reading it back would
// feed the last result into the next.
float BoxLayoutGroup::ChildSize(RectTransform& child, int axis) const {
    if (Controls(axis)) return PreferredSizeOf(child, axis);
    const Vector2 s = child.Size();
    return axis == 0 ? s.x : s.y;
}

void BoxLayoutGroup::AppendChildSizeKey(RectTransform& child, int axis, detail::LayoutKey& key) const {
    if (Controls(axis)) {
        AppendPreferredKey(child, axis, key);
    } else {
        const Vector2 s = child.Size();
        key.AddFloat(axis == 0 ? s.x : s.y);
    }
}

void BoxLayoutGroup::AppendSizeKey(int axis, detail::LayoutKey& key) {
    const auto& kids = LayoutChildren();
    // True for height in a column and width in a row. Spacing is keyed only then, because across
    // the flow it does not affect the size.
    const bool along = (axis == 1) == vertical_;
    key.AddBool(along);
    if (along) key.AddFloat(spacing);
    key.AddFloat(PaddingTotal(axis));
    key.AddBool(Controls(axis));
    key.AddInt(static_cast<int>(kids.size()));
    for (RectTransform* c : kids) {
        key.AddPointer(c);
        AppendChildSizeKey(*c, axis, key);
    }
}

void BoxLayoutGroup::AppendArrangeKey(int axis, detail::LayoutKey& key) {
    RectTransform* self = rectTransform();
    key.AddPointer(self);
    if (!self) return;
    const auto& kids = LayoutChildren();
    const Vector2 own = self->Size();
    key.AddFloat(axis == 0 ? own.x : own.y);
    key.AddBool(vertical_);
    key.AddBool(reverseArrangement);
    key.AddFloat(spacing);
    key.AddFloat(PaddingStart(axis));
    key.AddFloat(PaddingTotal(axis));
    key.AddFloat(AlignmentFraction(axis));
    key.AddBool(Controls(axis));
    key.AddBool(Expands(axis));
    key.AddInt(static_cast<int>(kids.size()));
    for (RectTransform* c : kids) {
        key.AddPointer(c);
        key.AddVector(c->Pivot());
        AppendElementKey(*c, axis, key);
        AppendChildSizeKey(*c, axis, key);
    }
}

float BoxLayoutGroup::PreferredSize(int axis) {
    const auto& kids = LayoutChildren();
    const bool along = (axis == 1) == vertical_;
    float total = 0;
    for (RectTransform* c : kids) {
        const float s = ChildSize(*c, axis);
        total = along ? total + s : std::max(total, s);
    }
    // Three children of 20 with spacing 5 and total padding 10 give 60 + 10 + 10 = 80. The size
    // check also keeps the unsigned subtraction from wrapping when there are no children.
    if (along && kids.size() > 1) total += spacing * static_cast<float>(kids.size() - 1);
    return total + PaddingTotal(axis);
}

void BoxLayoutGroup::Arrange(int axis) {
    RectTransform* self = rectTransform();
    if (!self) return;
    const auto& kids = LayoutChildren();
    if (kids.empty()) return;
    const Vector2 own = self->Size();
    const float inner = (axis == 0 ? own.x : own.y) - PaddingTotal(axis);
    const float align = AlignmentFraction(axis);
    const bool control = Controls(axis), expand = Expands(axis);
    const int n = static_cast<int>(kids.size());

    if ((axis == 1) != vertical_) {
        // Across the flow: each child on its own, aligned in the inner extent.
        for (RectTransform* c : kids) {
            float size = ChildSize(*c, axis);
            // The minimum wins over a smaller inner extent, so the child may overhang: inner 100,
            // minimum 120 and alignment 0.5 shift it by -10.
            if (control && (expand || FlexibleSize(*c, axis) > 0)) size = std::max(inner, MinSize(*c, axis));
            Place(*c, axis, PaddingStart(axis) + (inner - size) * align, size);
        }
        return;
    }

    float total = spacing * static_cast<float>(n - 1), flexTotal = 0;
    for (RectTransform* c : kids) {
        total += ChildSize(*c, axis);
        flexTotal += std::max(FlexibleSize(*c, axis), expand ? 1.0f : 0.0f);
    }
    const float extra = inner - total;
    const bool share = extra > 0 && flexTotal > 0;
    // Shared space fills the whole extent, so there is nothing left to align. Otherwise the block
    // moves as one, and a negative extra makes it overflow according to the alignment.
    float position = PaddingStart(axis) + (share ? 0.0f : extra * align);
    for (int k = 0; k < n; ++k) {
        RectTransform& c = *kids[static_cast<std::size_t>(reverseArrangement ? n - 1 - k : k)];
        const float size = ChildSize(c, axis);
        float slot = size;
        // The weight must match the one summed into flexTotal, or the slots would not fill the
        // extent. With inner 100, sizes 20 and 30, spacing 10 and weights 1 and 3, the extra 40
        // splits into 10 and 30, giving slots of 30 and 60.
        if (share) slot += extra * std::max(FlexibleSize(c, axis), expand ? 1.0f : 0.0f) / flexTotal;
        // A controlled child fills its slot; another keeps its size, aligned inside it.
        if (control) Place(c, axis, position, slot);
        else Place(c, axis, position + (slot - size) * align, size);
        position += slot + spacing;
    }
}

}  // namespace engine
