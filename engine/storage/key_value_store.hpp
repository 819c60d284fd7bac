#pragma once
// The player's key-value store ("player prefs") on one SQLite database file.
//
// Buffered writes: SetInt/SetFloat/SetString, DeleteKey and DeleteAll change the store in memory
// at once (every Get and HasKey sees the change), and nothing reaches the file until Save().
// Save() writes every pending change in one transaction, so it is atomic: a process killed
// (or a machine that loses power) during a save leaves the file with either all the values of
// the previous save or all the new ones, never a mix and never a broken database. The journal
// is in WAL mode with synchronous=FULL, so a save that returned true also survives a power cut.
// Destroying the store saves what is still pending (like a phone's prefs on quit); changes that
// were never saved are lost when the process dies.
//
// Values are typed: a key holds an int, a float or a string, and reading it as another type
// gives the default, as a missing key does. Setting a key of another type replaces it. A row of
// the file that holds none of the three (a blob, an integer beyond 32 bits) is kept as it is:
// it reads as the default through every getter, HasKey sees it, and CopyValue can keep it aside.
//
// Nothing here throws: failures are logged with Log::Error and reported through return values.
// The store is safe to use from several threads; SQLite is only ever given bound parameters.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>
#include <set>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
public:
    // The file name used when Open is given a folder.
    static constexpr std::string_view DefaultFileName = "player_prefs.db";

    struct OpenResult {
        std::shared_ptr<KeyValueStore> store;  // null when no store could be opened
        // What went wrong, already logged; empty when all went well. It is also set next to a
        // working store when a broken file was moved aside and a new database started.
        std::string error;
        std::filesystem::path movedAside;  // where that broken file went; empty when none was
        explicit operator bool() const { return store != nullptr; }
    };

    // Opens the database, creating it and its folders when missing. `path` names the database
    // file when it is an existing file or, when nothing is there yet, has an extension
    // ("saves/prefs.db"); else it is a folder and the file is DefaultFileName inside it
    // ("saves", an existing "saves.v2" folder). A file that is not a database, is corrupt
    // (the whole integrity check, indexes too), or holds what the store cannot use (another
    // "prefs", a trigger, a schema or header this SQLite cannot read or write) is renamed, as it
    // was found, to "<file>.broken-<UTC date and time>" (with its -wal and -shm files) and a new
    // database is started in its place; it is never deleted.
    static OpenResult Open(const std::filesystem::path& path);

    // A store that only lives in memory: Save() succeeds and writes nothing. For tests and as
    // the fallback when no file can be opened.
    static std::shared_ptr<KeyValueStore> CreateInMemory();

    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string value);

    // Each returns `defaultValue` when the key is missing or holds another type.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    bool HasKey(std::string_view key) const;

    enum class ValueKind { None, Int, Float, String, Other };
    // What `key` holds: None when missing; Other for a row that is no int, float or string.
    ValueKind Kind(std::string_view key) const;
    // Sets `to` to the value of `from` as it stands, whatever its kind (written with the next
    // Save). False, nothing changed, when `from` is missing.
    bool CopyValue(std::string_view from, std::string_view to);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every pending change in one transaction. Returns false (and logs) when the write
    // failed; the file then still holds the previous save and the changes stay pending, so a
    // later Save() tries again. Nothing pending, or an in-memory store: returns true at once.
    // Background saves queued before it are committed first.
    bool Save();

    // The same save without the wait: the pending changes are taken now, in this call, and one
    // writer thread commits them in the order they were queued, each in its own transaction
    // with the same durability. A failed background save leaves its keys pending again (a later
    // save writes their newest values) and is reported by TakeBackgroundFailure.
    void SaveInBackground();
    // Waits until every queued background save is committed or has failed. False when one
    // failed since the last TakeBackgroundFailure.
    bool Flush();
    // The error of a background save that failed since the last call, already logged; empty
    // when none did.
    std::string TakeBackgroundFailure();

    // Save() makes the database again when its file, or the folder it was in, has been removed
    // since it was opened: the folder is made, `hook` (when set) is asked whether to go on,
    // and every value of the store is written into the new file.
    void SetFolderRemadeHook(std::function<bool(const std::filesystem::path& folder)> hook);

    bool HasUnsavedChanges() const;
    // The database file; empty for an in-memory store.
    const std::filesystem::path& FilePath() const { return file_; }

private:
    // A row kept exactly as read because no getter can read it.
    struct Blob {
        std::string bytes;
    };
    using Value = std::variant<int, float, std::string, std::int64_t, Blob>;

    // The changes of one save, taken from the store at the moment of the save.
    struct Batch {
        bool clearAll = false;
        std::vector<std::pair<std::string, std::optional<Value>>> rows;  // none: delete the key
        bool Empty() const { return !clearAll && rows.empty(); }
    };

    KeyValueStore() = default;
    Batch TakeBatchLocked();                  // under mutex_
    std::string WriteBatch(const Batch& b);   // under dbMutex_; the error text, empty on success
    void Requeue(const Batch& b);             // a failed batch's keys are pending again
    std::string SaveNow();                    // the whole synchronous save; the error text
    bool RemakeIfGone();                      // a removed file or folder made again; false on failure
    void WriterLoop();
    std::string PrepareStatements();
    std::string ReopenLocked();  // a new connection to file_ that writes everything at the next save
    void MarkChanged(std::string_view key);
    void Close();

    mutable std::mutex mutex_;   // entries_, changed_, clearAll_
    std::mutex dbMutex_;         // the connection and its statements
    std::map<std::string, Value, std::less<>> entries_;
    std::set<std::string, std::less<>> changed_;  // keys set or deleted since the last save
    bool clearAll_ = false;                       // DeleteAll since the last save

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteOne_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    std::function<bool(const std::filesystem::path&)> folderRemade_;

    // The writer thread and its queue, started by the first background save.
    std::mutex queueMutex_;
    std::condition_variable queueChanged_;
    std::deque<Batch> queue_;
    bool writing_ = false;
    bool stopping_ = false;
    std::string backgroundFailure_;
    std::thread writer_;
};

}  // namespace engine
