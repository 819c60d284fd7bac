#pragma once
// Overrides the sizes a layout group or a content size fitter reads from an element.
// Negative values mean "not set": the element's own content (text, a nested group) decides.
#include "engine/core/object.hpp"

namespace engine {

class LayoutElement final : public Component {
public:
    // Left alone by layout groups (e.g. a badge placed by hand over a row).
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    // Shares of the space left over once every element has its preferred size.
    float flexibleWidth = -1, flexibleHeight = -1;

    float Min(int axis) const { return axis == 0 ? minWidth : minHeight; }
    float Preferred(int axis) const { return axis == 0 ? preferredWidth : preferredHeight; }
    float Flexible(int axis) const { return axis == 0 ? flexibleWidth : flexibleHeight; }

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine
