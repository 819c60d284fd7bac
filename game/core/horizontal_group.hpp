#pragma once
// A row of same-sized elements centred on 0, ordered by their sibling index.
#include <vector>

#include "engine/core/object.hpp"

namespace glasspin {

class HorizontalElement;

class HorizontalGroup : public engine::Component {
public:
    float spacing = 0.0f;
    float size = 100.0f;
    std::vector<HorizontalElement*> elements;

    // `element` jumps to its place, the others slide.
    void Reorder(HorizontalElement* element);
    // Every element jumps.
    void Reorder();
    // The local x of element i of n.
    float PlaceOf(int index, int count) const;

    void OnElementEnabled(HorizontalElement* element);
    void OnElementDisabled(HorizontalElement* element);

private:
    void Layout(HorizontalElement* jumping, bool allJump);
};

}  // namespace glasspin
