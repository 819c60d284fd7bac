#pragma once
// The base of the layout groups, which place and size their children, and the size queries they
// and the content size fitter share.
//
// Layout runs once per axis over each canvas, width first, then height (so wrapped text knows
// its width before its height is asked): a content size fitter sizes its own rect, then a group
// arranges its children, then the children do the same, top-down. Children driven by a group are
// anchored to its top-left corner on the driven axes. A group or fitter whose inputs and outputs
// are all as its last run left them is not run again (see the keys below and layout_key.hpp).
#include <cstdint>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/ui/layout_key.hpp"

namespace engine {

class RectTransform;

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    static constexpr Padding All(float p) { return {p, p, p, p}; }
};

enum class ChildAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class LayoutGroup : public Component {
public:
    Padding padding;
    ChildAlignment childAlignment = ChildAlignment::UpperLeft;

    // The size this group asks for on an axis (0: width, 1: height), padding included.
    virtual float PreferredSize(int axis) = 0;
    // Places and sizes the children along one axis.
    virtual void Arrange(int axis) = 0;

    // What an element asks of layouts on an axis: its layout element's values, else its own
    // layout group's, else its graphic's content; 0 when nothing says.
    static float MinSize(RectTransform& rt, int axis);
    static float PreferredSizeOf(RectTransform& rt, int axis);
    static float FlexibleSize(RectTransform& rt, int axis);

    // For the layout pass, which runs a group again only when these keys change: everything
    // PreferredSize(axis) reads, everything Arrange(axis) reads, and what Arrange(axis) writes.
    // A new group must list every value its two functions read.
    virtual void AppendSizeKey(int axis, detail::LayoutKey& key) = 0;
    virtual void AppendArrangeKey(int axis, detail::LayoutKey& key) = 0;
    void AppendArrangedKey(int axis, detail::LayoutKey& key);
    // Everything PreferredSizeOf(rt, axis) reads, and what MinSize and FlexibleSize read.
    static void AppendPreferredKey(RectTransform& rt, int axis, detail::LayoutKey& key);
    static void AppendElementKey(RectTransform& rt, int axis, detail::LayoutKey& key);
    detail::LayoutMemo& Memo() { return memo_; }

    RectTransform* rectTransform() const;

protected:
    void Awake() override;
    void OnDestroy() override;

    // The children that take part: active, with a rect, not ignoring layout. Reused storage.
    const std::vector<RectTransform*>& LayoutChildren();
    // 0 at the start (left or top) of an axis, 0.5 in the middle, 1 at the end.
    float AlignmentFraction(int axis) const;
    float PaddingStart(int axis) const { return axis == 0 ? padding.left : padding.top; }
    float PaddingTotal(int axis) const { return axis == 0 ? padding.left + padding.right : padding.top + padding.bottom; }
    // Puts a child `position` units from this rect's left (axis 0) or top (axis 1) edge, `size` long.
    static void Place(RectTransform& child, int axis, float position, float size);

private:
    std::vector<RectTransform*> children_;
    // The active children with a rect, found again only when the hierarchy has changed.
    std::vector<RectTransform*> candidates_;
    std::uint64_t candidatesVersion_ = ~std::uint64_t{0};
    detail::LayoutMemo memo_;
};

}  // namespace engine
