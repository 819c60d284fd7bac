/*
 * Registers the host as the shared instance when it wakes, so Instance can find it.
 */
#include "game/core/in_game_popup_controller.hpp"

namespace VornPlugins {

InGamePopupController* InGamePopupController::Instance() { return FindOrLoad(mInstance); }

void InGamePopupController::Awake() {
    PopupHost::Awake();
    mInstance = engine::HandleOf(this);
}

}  // namespace VornPlugins
