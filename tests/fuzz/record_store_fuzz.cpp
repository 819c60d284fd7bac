// The player's store opened on any file: it always opens (a file it cannot use is moved aside
// whole, never lost), and the records it holds go through the records' reader.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/storage/key_value_store.hpp"
#include "tests/fuzz/record_checks.hpp"

using namespace glasspin;
using glasspin::fuzz::Check;
namespace fs = std::filesystem;

namespace {

// The keys of the player record (DataManager::Key) and the battle pass record.
constexpr const char* kRecordKeys[] = {"GameData", "Battle_Pass_Save"};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    const fs::path& folder = fuzz::TempFolder();
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    const fs::path file = folder / std::string(engine::KeyValueStore::DefaultFileName);
    const std::string bytes = fuzz::Text(data, size);
    {
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    engine::KeyValueStore::OpenResult opened = engine::KeyValueStore::Open(file);
    Check(opened.store != nullptr, "the store did not open on a file it can replace");
    if (!opened.movedAside.empty()) {
        // What the player had is kept, byte for byte, for a later look.
        Check(ReadFile(opened.movedAside) == bytes, "a file moved aside is not the file that was there");
    }
    engine::KeyValueStore& store = *opened.store;
    for (const char* key : kRecordKeys) {
        if (store.Kind(key) == engine::KeyValueStore::ValueKind::String) {
            const std::string text = store.GetString(key);
            fuzz::CheckGameDataText(text);
            fuzz::CheckBattlePassText(text);
        }
        // A value that is no text is kept aside as it stands, as the loaders do.
        if (store.HasKey(key)) Check(store.CopyValue(key, std::string(key) + "_unreadable"), "a value cannot be kept");
    }
    store.SetString("GameData", GameData().ToJson());
    Check(store.Save(), "the store cannot save over the file it opened");
    opened.store.reset();

    // What was saved opens again as it was written.
    engine::KeyValueStore::OpenResult reopened = engine::KeyValueStore::Open(file);
    Check(reopened.store != nullptr && reopened.movedAside.empty(), "a saved store does not open again");
    Check(reopened.store->GetString("GameData") == GameData().ToJson(), "a saved record reads back as another");
    return 0;
}
