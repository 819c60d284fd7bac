#pragma once
// The host `BasePopup`'s stack logic reports to (dimmer placement, sorting order, the stack).
// Only the registered instance counts: a newer one replaces (and destroys) the older.
#include "engine/core/handle.hpp"
#include "game/core/popup_host.hpp"

namespace VornPlugins {

class PopupManager : public PopupHost {
public:
    // The registered instance, or nullptr; it is never searched for or made.
    static PopupManager* Instance() { return mInstance.Get(); }

protected:
    void Awake() override;

private:
    static inline engine::Handle<PopupManager> mInstance;
};

}  // namespace VornPlugins
