#pragma once
// A popup of which the game keeps one: the instance set when it was made, else one found in the
// loaded scenes, else a copy from the registered PopupManager's templates.
#include "engine/core/engine.hpp"
#include "engine/core/handle.hpp"
#include "game/core/base_popup.hpp"
#include "game/core/popup_manager.hpp"

namespace VornPlugins {

template <class T>
class SingletonPopup : public BasePopup {
public:
    // nullptr (after an error from the host) when no template makes a T, or no PopupManager exists.
    static T* Instance() {
        if (T* set = _instance.Get()) return set;
        if (T* found = engine::Engine::Current().FindObjectOfType<T>(true)) {
            _instance = engine::HandleOf(found);
            return found;
        }
        PopupManager* manager = PopupManager::Instance();
        if (!manager) {
            engine::Log::Error("No PopupManager to make a popup from");
            return nullptr;
        }
        T* made = manager->template CheckInstancePopupPrebab<T>();
        if (made) _instance = engine::HandleOf(made);
        return made;
    }

private:
    static inline engine::Handle<T> _instance;
};

}  // namespace VornPlugins
