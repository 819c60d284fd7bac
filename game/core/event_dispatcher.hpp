#pragma once
// A global registry of notice listeners, emptied at every scene switch.
#include <any>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace glasspin {

// Notice kinds. 0, 1, 2, 4 and 5 are reserved.
enum class EventId : int {
    ClosePopupSpin = 3,  // the spin popup closed; the home spin button refreshes
};

class EventDispatcher {
public:
    using Callback = std::function<void(const std::any&)>;

    // A callback together with what it is bound to, so that a listener can unregister with a
    // callback built the same way as the one it registered.
    struct Listener {
        const void* owner = nullptr;
        std::string operation;
        Callback callback;

        Listener() = default;
        Listener(const void* ownerObject, std::string operationKey, Callback fn)
            : owner(ownerObject), operation(std::move(operationKey)), callback(std::move(fn)) {}

        // Binds a member function; the member pointer itself is the operation key.
        template <class T>
        static Listener Bind(T* object, void (T::*method)(const std::any&)) {
            return Listener(object, MethodKey<T>(method), [object, method](const std::any& p) { (object->*method)(p); });
        }
        template <class T>
        static Listener Bind(const T* object, void (T::*method)(const std::any&) const) {
            return Listener(object, MethodKey<T>(method), [object, method](const std::any& p) { (object->*method)(p); });
        }

        // Equal when bound to the same object and the same operation.
        bool operator==(const Listener& other) const { return owner == other.owner && operation == other.operation; }

    private:
        template <class T, class M>
        static std::string MethodKey(M method) {
            // The type name keeps keys of different classes apart; the bytes tell methods apart.
            std::string key = std::string("method:") + typeid(T).name() + ':';
            char bytes[sizeof(M)];
            std::memcpy(bytes, &method, sizeof(M));
            key.append(bytes, sizeof(M));
            return key;
        }
    };

    // Appends; the same listener may be added more than once and is then called once per registration.
    static void RegisterListener(EventId eventId, Listener listener);
    // Removes the last listener equal to `listener`. The entry stays even when its list empties.
    static void UnregisterListener(EventId eventId, const Listener& listener);
    // Calls the listeners registered when the dispatch starts, in registration order. An entry
    // whose list is empty is removed instead.
    static void DispatchEvent(EventId eventId, const std::any& parameter = {});
    static void ClearAllListeners();

    static bool HasEntry(EventId eventId);
    static std::size_t ListenerCount(EventId eventId);

private:
    struct Entry {
        std::vector<Listener> listeners;
    };
    static std::map<EventId, Entry>& eventListeners();
};

}  // namespace glasspin
