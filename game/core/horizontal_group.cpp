/*
 * Keeps the list of enabled elements and, on a reorder, sorts it by sibling index and gives each
 * element its x in the row. Enabling or disabling an element changes only the list; the places
 * change at the next Reorder.
 */
#include "game/core/horizontal_group.hpp"

#include <algorithm>

#include "game/core/horizontal_element.hpp"

namespace glasspin {

// With size 100, spacing 10 and three elements the row is 320 wide, so the places are -110, 0 and
// 110.
float HorizontalGroup::PlaceOf(int index, int count) const {
    const float n = static_cast<float>(count);
    return static_cast<float>(index) * (size + spacing) + size / 2 - (n * size + (n - 1) * spacing) / 2;
}

void HorizontalGroup::Layout(HorizontalElement* jumping, bool allJump) {
    if (elements.empty()) return;
    std::stable_sort(elements.begin(), elements.end(), [](const HorizontalElement* a, const HorizontalElement* b) {
        return a->SiblingIndex() < b->SiblingIndex();
    });
    const int n = static_cast<int>(elements.size());
    for (int i = 0; i < n; ++i) {
        HorizontalElement* e = elements[static_cast<std::size_t>(i)];
        if (allJump || e == jumping) e->ChangeLocalX(PlaceOf(i, n));
        else e->MoveLocalX(PlaceOf(i, n));
    }
}

void HorizontalGroup::Reorder(HorizontalElement* element) { Layout(element, false); }

void HorizontalGroup::Reorder() { Layout(nullptr, true); }

void HorizontalGroup::OnElementEnabled(HorizontalElement* element) {
    // An element listed twice would count twice in the row and be sent to two places.
    if (std::find(elements.begin(), elements.end(), element) == elements.end()) elements.push_back(element);
}

void HorizontalGroup::OnElementDisabled(HorizontalElement* element) { std::erase(elements, element); }

}  // namespace glasspin
