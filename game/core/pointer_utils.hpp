#pragma once
// Whether the pointer is over a UI object of a given layer, e.g. to ignore board taps under a button.
#include <vector>

#include "engine/ui/ui.hpp"

namespace glasspin::PointerUtils {

bool IsOverUI(int UILayer);
bool IsOverUI(int UILayer, const std::vector<engine::RaycastResult>& hits);
// Every UI object under the pointer, topmost first.
std::vector<engine::RaycastResult> GetEventSystemRaycastResults();

}  // namespace glasspin::PointerUtils
