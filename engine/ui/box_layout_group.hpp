#pragma once
// Children in a column (VerticalLayoutGroup, top to bottom) or a row (HorizontalLayoutGroup,
// left to right), with padding, spacing and an alignment for the block.
//
// With childControl... the group sets the children's sizes on that axis (their preferred sizes,
// plus a share of the leftover space by their flexible sizes); without it they keep their own.
// childForceExpand... gives every child at least a flexible share of 1, so the leftover space is
// spread over all of them: a controlled child grows, an uncontrolled one is spaced out.
#include <vector>

#include "engine/ui/layout_group.hpp"

namespace engine {

class BoxLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    // Last child first.
    bool reverseArrangement = false;

    bool IsVertical() const { return vertical_; }
    float PreferredSize(int axis) override;
    void Arrange(int axis) override;
    void AppendSizeKey(int axis, detail::LayoutKey& key) override;
    void AppendArrangeKey(int axis, detail::LayoutKey& key) override;

protected:
    explicit BoxLayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool Controls(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
    bool Expands(int axis) const { return axis == 0 ? childForceExpandWidth : childForceExpandHeight; }
    float ChildSize(RectTransform& child, int axis) const;
    void AppendChildSizeKey(RectTransform& child, int axis, detail::LayoutKey& key) const;

    bool vertical_;
};

class VerticalLayoutGroup final : public BoxLayoutGroup {
public:
    VerticalLayoutGroup() : BoxLayoutGroup(true) {}
};

class HorizontalLayoutGroup final : public BoxLayoutGroup {
public:
    HorizontalLayoutGroup() : BoxLayoutGroup(false) {}
};

}  // namespace engine
