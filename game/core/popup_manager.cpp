/*
 * Registers itself after the base setup, first destroying the object of any other live instance.
 */
#include "game/core/popup_manager.hpp"

namespace VornPlugins {

void PopupManager::Awake() {
    PopupHost::Awake();
    if (PopupManager* earlier = mInstance.Get(); earlier && earlier != this)
        engine::Object::Destroy(earlier->gameObject());
    mInstance = engine::HandleOf(this);
}

}  // namespace VornPlugins
