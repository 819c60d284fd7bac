#pragma once
// The popup host the game uses (the battle pass opens its popups through it). The instance is
// the registered one, else one found in the loaded scenes, else a copy of the template "PopupManager".
#include "engine/core/handle.hpp"
#include "game/core/popup_host.hpp"

namespace VornPlugins {

class InGamePopupController : public PopupHost {
public:
    // nullptr only when no host exists and the packaged template is missing (after an error).
    static InGamePopupController* Instance();
    static bool HasInstance() { return mInstance.Get() != nullptr; }
    // A new popup of type T from the host's templates; nullptr when there is no host or no
    // template of that type.
    template <class T>
    static T* CreateNewInstance() {
        InGamePopupController* host = Instance();
        return host ? host->template CheckInstancePopupPrebab<T>() : nullptr;
    }
    static InGamePopupController* Preload() { return Instance(); }

protected:
    void Awake() override;

private:
    static inline engine::Handle<InGamePopupController> mInstance;
};

}  // namespace VornPlugins
