#pragma once
// Plain change events on services: listeners subscribe with a callback and get an id back,
// which unsubscribes them again.
//
//     coinListener = dataManager->CoinAmountChanged.Add([this] { Refresh(); });  // an Event<>::Id
//     ...
//     if (DataManager::HasInstance()) DataManager::Ins()->CoinAmountChanged.Remove(coinListener);
//
// Raising is synchronous and main-thread only. A listener may add or remove listeners (itself
// included) while the event is being raised: one removed during the call is not called any
// more, one added during the call is first called on the next raise.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace glasspin {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    // 0 is never handed out, so it can mean "not subscribed".
    using Id = std::uint64_t;

    Event() = default;
    // Copying a record that holds an event must not copy its listeners along.
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    Id Add(Handler handler) {
        if (!handler) return 0;
        auto entry = std::make_shared<Entry>(Entry{++lastId_, std::move(handler), true});
        entries_.push_back(entry);
        return entry->id;
    }

    // False when no listener has that id (already removed, or never added).
    bool Remove(Id id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->alive = false;
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }

    void Clear() {
        for (auto& entry : entries_) entry->alive = false;
        entries_.clear();
    }

    std::size_t Count() const { return entries_.size(); }

    void Invoke(Args... args) const {
        if (entries_.empty()) return;
        // A snapshot, so listeners may change the list while they are called.
        std::vector<std::shared_ptr<Entry>> snapshot = entries_;
        for (const auto& entry : snapshot) {
            if (entry->alive) entry->handler(args...);
        }
    }

private:
    struct Entry {
        Id id;
        Handler handler;
        bool alive;
    };

    std::vector<std::shared_ptr<Entry>> entries_;
    Id lastId_ = 0;
};

}  // namespace glasspin
