#pragma once
// The popup framework's templates, registered in code by name: packaged host templates (the
// "PopupManager" host is built in) and the popup templates a host copies from.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
}

namespace VornPlugins {

class BasePopup;

// One popup template: how to make a copy of it under a parent, and which popup type it makes.
struct PopupTemplate {
    std::string name;
    // Makes the copy under `parent` and returns its popup component.
    std::function<BasePopup*(engine::GameObject* parent)> instantiate;
    // Throws a null pointer of the made type, so `IsOfType` can ask "is it a T?" (bases count)
    // without making a copy.
    std::function<void()> raiseType;

    template <class T>
    bool IsOfType() const {
        if (!raiseType) return false;
        try {
            raiseType();
        } catch (T*) {
            return true;
        } catch (...) {
        }
        return false;
    }

    template <class P>
    static PopupTemplate Of(std::string name, std::function<P*(engine::GameObject* parent)> build) {
        PopupTemplate t;
        t.name = std::move(name);
        t.instantiate = [build = std::move(build)](engine::GameObject* parent) -> BasePopup* { return build(parent); };
        t.raiseType = [] { throw static_cast<P*>(nullptr); };
        return t;
    }
};

class HostTemplates {
public:
    using HostBuild = std::function<engine::GameObject*()>;

    // Packaged host templates by name; "PopupManager" is there from the start.
    static void RegisterHost(const std::string& name, HostBuild build);
    static void UnregisterHost(const std::string& name);
    static bool HasHost(const std::string& name);
    // A new copy of the host template, or nullptr when there is none of that name.
    static engine::GameObject* InstantiateHost(const std::string& name);

    // The popup templates the packaged host lists, in registration order. A template of a name
    // already registered replaces it in place.
    static void RegisterPopup(PopupTemplate popupTemplate);
    static const std::vector<PopupTemplate>& Popups();

    // Back to the built-in host template and no popup templates.
    static void Reset();
};

}  // namespace VornPlugins
