#pragma once
// What the framework's three popup hosts share: a canvas, the popup templates, a parent for new
// popups, a dimmer and the stack of popups shown through `BasePopup::Show`.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "game/core/base_popup.hpp"
#include "game/core/host_templates.hpp"
#include "game/core/singleton.hpp"

namespace engine {
class Canvas;
}

namespace VornPlugins {

class PopupHost : public engine::Component {
public:
    engine::Canvas* canvas = nullptr;
    bool usingDefaultTransparent = true;
    std::vector<PopupTemplate> prefabs;
    engine::GameObject* transparent = nullptr;
    std::shared_ptr<PopupStack> popupStacks = std::make_shared<PopupStack>();
    engine::Transform* parent = nullptr;
    int defaultSortingOrder = 0;

    // A new copy of the first template that is a T, under `parent`, on every call; nullptr (after
    // an error) when no template is. Whether a hidden copy goes away is its own `_destroy` setting.
    template <class T>
    T* CheckInstancePopupPrebab() {
        for (const PopupTemplate& t : prefabs) {
            if (!t.IsOfType<T>()) continue;
            return dynamic_cast<T*>(CopyOf(t));
        }
        engine::Log::Error("No popup template of type " + TypeLabel<T>() + " in " + gameObject()->name);
        return nullptr;
    }

    void ChangeTransparentOrder(engine::Transform* top, bool active);
    // Hides the top popup of the stack (or the dimmer when it is empty); true while popups remain.
    bool SequenceHidePopup();
    void SetSortingOrder(int order);
    void ResetOrder();
    void ReloadCamera() {}

protected:
    void Awake() override;

    // The host of type T: the one registered, else one found in the loaded scenes, else a copy of
    // the packaged template "PopupManager"; nullptr after an error when that fails too.
    template <class T>
    static T* FindOrLoad(engine::Handle<T>& registered) {
        if (T* h = registered.Get()) return h;
        if (T* found = engine::Engine::Current().FindObjectOfType<T>(true)) {
            registered = engine::HandleOf(found);
            return found;
        }
        return LoadResource<T>("PopupManager");
    }

public:
    // A copy of the packaged template `name`, named "[name]" and kept across scene switches.
    template <class T>
    static T* LoadResource(const std::string& name) {
        engine::GameObject* copy = HostTemplates::InstantiateHost(name);
        if (!copy) {
            engine::Log::Error("Missing packaged popup template " + name);
            return nullptr;
        }
        copy->name = "[" + name + "]";
        engine::Engine::Current().DontDestroyOnLoad(copy);
        T* found = copy->GetComponent<T>();
        if (!found) {
            engine::Log::Error("The packaged popup template " + name + " has no " + TypeLabel<T>());
            engine::Object::Destroy(copy);
        }
        return found;
    }

private:
    template <class T>
    static std::string TypeLabel() {
        return glasspin::TypeNameOf<T>();
    }
    BasePopup* CopyOf(const PopupTemplate& t);
};

}  // namespace VornPlugins
