#pragma once
// A second host of the same kind, for a splash layer; nothing in the game uses it yet. Its
// instance is found the same way as InGamePopupController's, from the same packaged template.
#include "engine/core/handle.hpp"
#include "game/core/popup_host.hpp"

namespace VornPlugins {

class SplashPopupController : public PopupHost {
public:
    // nullptr only when no host exists and the packaged template is missing (after an error).
    static SplashPopupController* Instance();
    static bool HasInstance() { return mInstance.Get() != nullptr; }
    // A new popup of type T from the host's templates; nullptr when there is no host or no
    // template of that type.
    template <class T>
    static T* CreateNewInstance() {
        SplashPopupController* host = Instance();
        return host ? host->template CheckInstancePopupPrebab<T>() : nullptr;
    }
    static SplashPopupController* Preload() { return Instance(); }

protected:
    void Awake() override;

private:
    static inline engine::Handle<SplashPopupController> mInstance;
};

}  // namespace VornPlugins
