/*
 * Raycasts the UI at the mouse position and looks for a hit on the given layer. The one-argument
 * IsOverUI raycasts anew per call; the other reuses hits already gathered.
 */
#include "game/core/pointer_utils.hpp"

#include "engine/core/object.hpp"
#include "engine/input/input.hpp"

namespace glasspin::PointerUtils {

bool IsOverUI(int UILayer) { return IsOverUI(UILayer, GetEventSystemRaycastResults()); }

bool IsOverUI(int UILayer, const std::vector<engine::RaycastResult>& hits) {
    // A hit counts even below others, and the layer is compared as a number, not a mask.
    for (const engine::RaycastResult& hit : hits)
        if (hit.gameObject && hit.gameObject->layer == UILayer) return true;
    return false;
}

std::vector<engine::RaycastResult> GetEventSystemRaycastResults() {
    std::vector<engine::RaycastResult> hits;
    engine::Ui::RaycastAll(engine::Input::MousePosition(), hits);
    return hits;
}

}  // namespace glasspin::PointerUtils
