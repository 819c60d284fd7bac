/*
 * Awake runs the base set-up, then records this host in the handle Instance starts from.
 */
#include "game/core/splash_popup_controller.hpp"

namespace VornPlugins {

SplashPopupController* SplashPopupController::Instance() { return FindOrLoad(mInstance); }

void SplashPopupController::Awake() {
    PopupHost::Awake();
    mInstance = engine::HandleOf(this);
}

}  // namespace VornPlugins
