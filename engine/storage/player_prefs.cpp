#include "engine/storage/player_prefs.hpp"

#include <mutex>
#include <utility>

namespace engine {
namespace {

struct PrefsState {
    std::mutex mutex;
    std::shared_ptr<KeyValueStore> store;
};

// Never destroyed: a store still installed at exit is not closed from a static destructor,
// when the log it would report to may already be gone. What it saved is on disk either way.
PrefsState& State() {
    static auto* state = new PrefsState();
    return *state;
}

}  // namespace

void PlayerPrefs::Install(std::shared_ptr<KeyValueStore> store) {
    std::shared_ptr<KeyValueStore> previous;
    {
        PrefsState& s = State();
        std::lock_guard lock(s.mutex);
        previous = std::exchange(s.store, std::move(store));
    }
    // `previous` is released here, outside the lock: a file store saves its pending changes.
}

std::shared_ptr<KeyValueStore> PlayerPrefs::Store() {
    PrefsState& s = State();
    std::lock_guard lock(s.mutex);
    if (!s.store) s.store = KeyValueStore::CreateInMemory();
    return s.store;
}

}  // namespace engine
