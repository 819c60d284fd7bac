/*
 * Keeps the listeners in one static map from event id to an ordered list, shared by the static
 * methods here. Registering creates an entry on demand; unregistering can leave it empty, and the
 * next dispatch of that id drops it.
 */
#include "game/core/event_dispatcher.hpp"

namespace glasspin {

std::map<EventId, EventDispatcher::Entry>& EventDispatcher::eventListeners() {
    static std::map<EventId, Entry> map;
    return map;
}

void EventDispatcher::RegisterListener(EventId eventId, Listener listener) {
    eventListeners()[eventId].listeners.push_back(std::move(listener));
}

void EventDispatcher::UnregisterListener(EventId eventId, const Listener& listener) {
    auto it = eventListeners().find(eventId);
    if (it == eventListeners().end()) return;
    auto& list = it->second.listeners;
    // Searches from the back, so of two equal registrations the later one goes. A reverse
    // iterator's base() points one past its element, hence the std::next before erasing.
    for (auto l = list.rbegin(); l != list.rend(); ++l) {
        if (*l == listener) {
            list.erase(std::next(l).base());
            return;
        }
    }
}

void EventDispatcher::DispatchEvent(EventId eventId, const std::any& parameter) {
    auto it = eventListeners().find(eventId);
    if (it == eventListeners().end()) return;
    if (it->second.listeners.empty()) {
        eventListeners().erase(it);
        return;
    }
    // A copy: listeners may register, unregister or clear while being called.
    const std::vector<Listener> snapshot = it->second.listeners;
    // A listener unregistered during this loop is still called, since the copy holds it.
    for (const Listener& l : snapshot)
        if (l.callback) l.callback(parameter);
}

void EventDispatcher::ClearAllListeners() { eventListeners().clear(); }

bool EventDispatcher::HasEntry(EventId eventId) { return eventListeners().count(eventId) > 0; }

std::size_t EventDispatcher::ListenerCount(EventId eventId) {
    auto it = eventListeners().find(eventId);
    return it == eventListeners().end() ? 0 : it->second.listeners.size();
}

}  // namespace glasspin
