#pragma once
// The one key-value store of the player, reachable from anywhere in the game code.
//
// The game opens its store at start-up and installs it; until then (and in tests that install
// nothing) every call goes to an in-memory store, so no file is needed. The store's rules hold
// here too: writes are buffered until Save(), values are typed (see key_value_store.hpp).
// PlayerPrefs never saves by itself: call Save() on pause and quit. Install(nullptr) drops the
// installed store (which saves what is pending) and goes back to a new, empty in-memory store.
#include <memory>
#include <string>
#include <string_view>

#include "engine/storage/key_value_store.hpp"

namespace engine {

class PlayerPrefs {
public:
    static void Install(std::shared_ptr<KeyValueStore> store);
    // The store in use: the installed one, else the in-memory fallback.
    static std::shared_ptr<KeyValueStore> Store();

    static void SetInt(std::string_view key, int value) { Store()->SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store()->SetFloat(key, value); }
    static void SetString(std::string_view key, std::string value) { Store()->SetString(key, std::move(value)); }
    static int GetInt(std::string_view key, int defaultValue = 0) { return Store()->GetInt(key, defaultValue); }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) { return Store()->GetFloat(key, defaultValue); }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Store()->GetString(key, defaultValue);
    }
    static bool HasKey(std::string_view key) { return Store()->HasKey(key); }
    static KeyValueStore::ValueKind Kind(std::string_view key) { return Store()->Kind(key); }
    static bool CopyValue(std::string_view from, std::string_view to) { return Store()->CopyValue(from, to); }
    static void DeleteKey(std::string_view key) { Store()->DeleteKey(key); }
    static void DeleteAll() { Store()->DeleteAll(); }
    static bool Save() { return Store()->Save(); }
};

}  // namespace engine
