#pragma once
// Base of the service and scene components: `AudioManager::Ins()` finds or makes the one instance.
#include <string>
#include <typeinfo>

#include "engine/core/engine.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"

namespace glasspin {

namespace detail {
// The demangled name without its namespaces or enclosing classes ("glasspin::UIManager" -> "UIManager").
std::string UnqualifiedTypeName(const std::type_info& type);
}  // namespace detail

template <class T>
std::string TypeNameOf() {
    return detail::UnqualifiedTypeName(typeid(T));
}

// A second instance in a scene is tolerated: `Ins` keeps returning the first one it cached.
template <class T>
class Singleton : public engine::Component {
public:
    // Cached instance, else one found in the loaded scenes, else a new per-scene object
    // named "<Type> (Singleton)". Never null while an engine exists.
    static T* Ins() {
        if (T* cached = m_Ins.Get()) return cached;
        engine::Engine& engine = engine::Engine::Current();
        if (T* found = engine.FindObjectOfType<T>()) {
            m_Ins = engine::HandleOf(found);
            return found;
        }
        // Not kept across scenes on purpose: it goes with the scene that asked for it.
        engine::GameObject* object = engine::GameObject::Create(TypeNameOf<T>() + " (Singleton)");
        T* made = object->AddComponent<T>();
        m_Ins = engine::HandleOf(made);
        return made;
    }

    // Never searches or creates, so teardown code can ask without summoning a new service.
    static bool HasInstance() { return m_Ins.Get() != nullptr; }

protected:
    Singleton() = default;

private:
    // A handle, so an instance destroyed with its scene reads as absent.
    static inline engine::Handle<T> m_Ins;
};

}  // namespace glasspin
