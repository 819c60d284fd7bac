#pragma once
// Sizes its own rect to what its content asks for: the preferred size of its layout group (from
// the children) or of its text. A scroll view's content usually has one, with a layout group.
#include "engine/core/object.hpp"
#include "engine/ui/layout_key.hpp"

namespace engine {

class RectTransform;

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter final : public Component {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    FitMode Fit(int axis) const { return axis == 0 ? horizontalFit : verticalFit; }
    // Sets the rect's size on one axis; the UI's layout pass calls this.
    void Apply(int axis);
    // For the layout pass, which applies a fitter again only when these change: what Apply(axis)
    // reads and what it writes.
    void AppendInputKey(int axis, detail::LayoutKey& key);
    void AppendOutputKey(int axis, detail::LayoutKey& key);
    detail::LayoutMemo& Memo() { return memo_; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    detail::LayoutMemo memo_;
};

}  // namespace engine
