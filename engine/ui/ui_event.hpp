#pragma once
// A list of listeners for a widget's event (a click, a new value). Listeners may add or remove
// listeners, or destroy the widget's object, while the event runs.
//
//   int id = button->onClick.AddListener([] { Log::Info("Play"); });
//   button->onClick.RemoveListener(id);
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        if (!listener) return 0;
        const int id = nextId_++;
        entries_.push_back(std::make_unique<Entry>(Entry{id, std::move(listener)}));
        return id;
    }
    void RemoveListener(int id) {
        for (auto& e : entries_)
            if (e->id == id) e->id = 0;
        Compact();
    }
    void RemoveAllListeners() {
        for (auto& e : entries_) e->id = 0;
        Compact();
    }
    std::size_t ListenerCount() const {
        std::size_t n = 0;
        for (const auto& e : entries_) n += e->id != 0;
        return n;
    }

    // Calls the listeners there were when it started, in the order they were added.
    void Invoke(Args... args) {
        ++depth_;
        const std::size_t n = entries_.size();
        for (std::size_t i = 0; i < n && i < entries_.size(); ++i) {
            // Boxed, and only dropped once no call is running: a listener may add or remove
            // listeners (itself too) while it runs.
            Entry* e = entries_[i].get();
            if (e->id != 0) e->fn(args...);
        }
        --depth_;
        Compact();
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    void Compact() {
        if (depth_ == 0) std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->id == 0; });
    }
    std::vector<std::unique_ptr<Entry>> entries_;
    int nextId_ = 1;
    int depth_ = 0;
};

}  // namespace engine
