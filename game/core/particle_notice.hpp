#pragma once
// The arrival notices of the reward particles: a listener list that can hand a copy of its
// listeners to another notice (the spawner gives each new particle the ones present then).
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace glasspin {

class ParticleNotice {
public:
    using Listener = std::function<void()>;
    using Id = std::uint64_t;

    Id Add(Listener listener) {
        if (!listener) return 0;
        entries_.push_back({++lastId_, std::move(listener)});
        return lastId_;
    }
    bool Remove(Id id) { return std::erase_if(entries_, [id](const Entry& e) { return e.id == id; }) > 0; }
    void Clear() { entries_.clear(); }
    std::size_t Count() const { return entries_.size(); }
    void CopyTo(ParticleNotice& other) const {
        for (const Entry& e : entries_) other.Add(e.fn);
    }
    // Calls the listeners there were when it began; they may change the list meanwhile.
    void Invoke() const {
        std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot) e.fn();
    }

private:
    struct Entry {
        Id id;
        Listener fn;
    };
    std::vector<Entry> entries_;
    Id lastId_ = 0;
};

}  // namespace glasspin
