#include "engine/storage/key_value_store.hpp"

#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdint>
#include <ctime>
#include <system_error>
#include <utility>

#include "engine/core/log.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {

// The value column has no declared type, so SQLite keeps the storage class that was bound. A float
// 2.0 stays a REAL and comes back as a float; with an INTEGER column it would turn into an integer
// and lose its type.
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)";
constexpr const char* kUpsert = "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)";
constexpr const char* kDeleteOne = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM prefs";

std::string Quote(const fs::path& p) {
    std::string quoted = "\"";
    quoted += p.string();
    quoted += '"';
    return quoted;
}

// A SQLite failure: the result code and the text that goes with it.
struct Failure {
    int code = SQLITE_OK;
    std::string message;
    // Reading what the file holds failed for what it holds (a schema this SQLite cannot read,
    // an object it cannot compile), not for the disk or another process.
    bool unusable = false;
    explicit operator bool() const { return code != SQLITE_OK; }
    // The file is not a database, is one that is damaged, or holds what the store cannot use.
    bool Broken() const { return unusable || (code & 0xFF) == SQLITE_NOTADB || (code & 0xFF) == SQLITE_CORRUPT; }
};

// A failure while the file's own content is read: one whose code blames the content (not the
// disk, a lock or the memory) makes the file unusable, so it is moved aside and not left to stop
// every later start. SQLite answers "out of memory" for some damaged schemas too; from a file
// this small that is what it means.
Failure Reading(Failure f, const fs::path& file) {
    constexpr std::uintmax_t kSmallFile = 64u << 20;
    if ((f.code & 0xFF) == SQLITE_NOMEM) {
        std::error_code ec;
        const std::uintmax_t size = fs::file_size(file, ec);
        if (!ec && size <= kSmallFile) f.unusable = true;
        return f;
    }
    switch (f.code & 0xFF) {
        case SQLITE_ERROR:
        case SQLITE_FORMAT:
        case SQLITE_SCHEMA:
        case SQLITE_MISMATCH:
        case SQLITE_RANGE:
        case SQLITE_CONSTRAINT:
        case SQLITE_TOOBIG: f.unusable = true; break;
        default: break;
    }
    return f;
}

// The text belongs to the connection's most recent call, so this must run before the statement is
// finalized or the connection closed. Without a connection only the general text for the code is
// available.
Failure LastFailure(sqlite3* db, int code, std::string_view doing) {
    std::string text(doing);
    text += ": ";
    text += db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return {code, std::move(text)};
}

Failure Exec(sqlite3* db, const char* sql) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? Failure{} : LastFailure(db, rc, sql);
}

// Runs a statement that returns one text column and keeps the first row.
Failure QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            out = text ? reinterpret_cast<const char*>(text) : "";
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            out.clear();
            rc = SQLITE_OK;
        }
    }
    Failure failure = rc == SQLITE_OK ? Failure{} : LastFailure(db, rc, sql);
    sqlite3_finalize(stmt);
    return failure;
}

// The explicit length keeps text with a zero byte inside whole. It is asked for after
// sqlite3_column_text, which may convert the value first. NULL gives an empty string.
std::string ColumnString(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

// A "prefs" the store cannot use (another kind of object, other columns, another key) makes the
// file as unusable as a damaged one: it is moved aside like one. No "prefs" at all is fine.
Failure CheckPrefsShape(sqlite3* db) {
    auto wrong = [](std::string what) { return Failure{SQLITE_CORRUPT, "the prefs table " + what}; };
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT type FROM sqlite_master WHERE name = 'prefs' COLLATE NOCASE", -1, &stmt,
                                nullptr);
    if (rc != SQLITE_OK) return LastFailure(db, rc, "schema");
    std::string kind;
    bool found = false;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        found = true;
        kind = ColumnString(stmt, 0);
        if (kind != "table") break;
    }
    Failure failure = rc == SQLITE_DONE || rc == SQLITE_ROW ? Failure{} : LastFailure(db, rc, "schema");
    sqlite3_finalize(stmt);
    if (failure || !found) return failure;
    if (kind != "table") return wrong("is a " + kind + ", not a table");

    rc = sqlite3_prepare_v2(db, "SELECT name, type, pk FROM pragma_table_info('prefs')", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return LastFailure(db, rc, "schema");
    int columns = 0;
    bool key = false;
    bool value = false;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        ++columns;
        const std::string name = ColumnString(stmt, 0);
        std::string type = ColumnString(stmt, 1);
        for (char& c : type) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const int pk = sqlite3_column_int(stmt, 2);
        if (name == "key") key = type == "TEXT" && pk == 1;
        // No declared type: values keep the type they were written with.
        if (name == "value") value = type.empty() && pk == 0;
    }
    failure = rc == SQLITE_DONE ? Failure{} : LastFailure(db, rc, "schema");
    sqlite3_finalize(stmt);
    if (failure) return failure;
    if (columns != 2 || !key || !value) return wrong("is not (key TEXT PRIMARY KEY, value)");
    // A trigger would run SQL of the file's own on every save, behind the store's back.
    std::string triggers;
    if (Failure f = QueryText(db, "SELECT count(*) FROM sqlite_master WHERE type = 'trigger'", triggers)) return f;
    if (triggers != "0") return wrong("has triggers");
    return {};
}

// One open connection with the schema in place and every row read.
template <class Value>
struct Connection {
    sqlite3* db = nullptr;
    std::map<std::string, Value, std::less<>> entries;
};

template <class Value, class Blob>
Failure Connect(const fs::path& file, Connection<Value>& out) {
    sqlite3* db = nullptr;
    auto fail = [&](Failure failure) {
        sqlite3_close_v2(db);
        return failure;
    };
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(LastFailure(db, rc, "open"));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 1000);  // another process holding the file: wait a little, not long

    // The file is only read until it has passed every check: one the store cannot use is moved
    // aside exactly as it was found. The first statement that reads it is where "not a
    // database" shows up.
    if (Failure f = CheckPrefsShape(db)) return fail(Reading(f, file));
    std::string check;
    // The whole check, indexes against their table too: a key index that has lost a row lets a
    // save add a second row of that key, and the next start would read the older one. The
    // store's file holds a few rows, so the check costs next to nothing.
    if (Failure f = QueryText(db, "PRAGMA integrity_check(1)", check)) return fail(Reading(f, file));
    if (check != "ok") return fail({SQLITE_CORRUPT, "integrity_check: " + check});
    std::string mode;
    // A file this process may write that SQLite, having read it, still takes as read-only is
    // marked so in its own header (a write version this SQLite does not know): the file is
    // unusable, not the disk, and would refuse every save.
    if (sqlite3_db_readonly(db, "main") == 1 && ::access(file.c_str(), W_OK) == 0)
        return fail({SQLITE_READONLY, "the file's header makes it read-only", true});
    if (Failure f = QueryText(db, "PRAGMA journal_mode=WAL", mode)) return fail(f);
    if (mode != "wal") Log::Warning("KeyValueStore: " + Quote(file) + " runs in journal mode " + mode + ", not wal");
    if (Failure f = Exec(db, "PRAGMA synchronous=FULL")) return fail(f);
    if (Failure f = Exec(db, kCreateTable)) return fail(Reading(f, file));
    // The statements the store saves with compile now: one the file's schema breaks is found
    // while the file can still be moved aside.
    for (const char* sql : {kUpsert, kDeleteOne, kDeleteAll}) {
        sqlite3_stmt* probe = nullptr;
        const int prepared = sqlite3_prepare_v2(db, sql, -1, &probe, nullptr);
        sqlite3_finalize(probe);
        if (prepared != SQLITE_OK) return fail(Reading(LastFailure(db, prepared, sql), file));
    }

    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return fail(Reading(LastFailure(db, rc, "read"), file));
    int unreadable = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::string key = ColumnString(stmt, 0);
        switch (sqlite3_column_type(stmt, 1)) {
            case SQLITE_INTEGER: {
                sqlite3_int64 v = sqlite3_column_int64(stmt, 1);
                if (v >= INT_MIN && v <= INT_MAX) {
                    out.entries.emplace(std::move(key), static_cast<int>(v));
                } else {
                    out.entries.emplace(std::move(key), static_cast<std::int64_t>(v));
                    ++unreadable;
                }
                break;
            }
            case SQLITE_FLOAT: out.entries.emplace(std::move(key), static_cast<float>(sqlite3_column_double(stmt, 1))); break;
            case SQLITE_TEXT: out.entries.emplace(std::move(key), ColumnString(stmt, 1)); break;
            default: {
                // A blob (a NULL breaks the schema's NOT NULL and cannot be here).
                const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, 1));
                const auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1));
                out.entries.emplace(std::move(key), Blob{bytes ? std::string(bytes, size) : std::string()});
                ++unreadable;
                break;
            }
        }
    }
    Failure readFailure = rc == SQLITE_DONE ? Failure{} : Reading(LastFailure(db, rc, "read"), file);
    sqlite3_finalize(stmt);
    if (readFailure) return fail(readFailure);
    if (unreadable > 0) {
        Log::Warning("KeyValueStore: " + Quote(file) + " has " + std::to_string(unreadable) +
                     " value(s) that are not an int, a float or a string; they are kept but read as missing");
    }
    out.db = db;
    return {};
}

// Renames a broken database (and its -wal and -shm files, which must not be replayed into the
// new one) to "<file>.broken-<date>-<time>[-n]". Returns the new name, or empty on failure.
fs::path MoveAside(const fs::path& file, std::string& error) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    std::string base = file.string() + ".broken-" + stamp;
    fs::path aside = base;
    std::error_code ec;
    // The rename could replace an existing target, so taken names are passed over: the plain stamp
    // first, then -2, -3 and so on. A leftover -wal counts as taken too, since it would end up
    // beside the wrong database.
    for (int n = 2; fs::exists(aside, ec) || fs::exists(aside.string() + "-wal", ec); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    fs::rename(file, aside, ec);
    if (ec) {
        error = "cannot rename it to " + Quote(aside) + ": " + ec.message();
        return {};
    }
    for (const char* companion : {"-wal", "-shm"}) {
        fs::path from = file.string() + companion;
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, aside.string() + companion, ec);
        // The database itself has already moved at this point. Failing here keeps Open from
        // starting a new one beside the old -wal or -shm file.
        if (ec) {
            error = "cannot rename " + Quote(from) + ": " + ec.message();
            return {};
        }
    }
    return aside;
}

fs::path ResolveFile(const fs::path& path) {
    std::error_code ec;
    fs::file_status status = fs::status(path, ec);
    // The folder test comes before the extension test, so that an existing folder with a dot in
    // its name is not taken for a file.
    if (fs::is_directory(status)) return path / KeyValueStore::DefaultFileName;
    if (fs::exists(status) || path.has_extension()) return path;
    return path / KeyValueStore::DefaultFileName;
}

}  // namespace

KeyValueStore::OpenResult KeyValueStore::Open(const fs::path& path) {
    OpenResult result;
    auto failed = [&](std::string error) {
        result.error = "KeyValueStore: " + std::move(error);
        Log::Error(result.error);
        return result;
    };
    if (path.empty()) return failed("no path given");
    fs::path file = ResolveFile(path);
    std::error_code ec;
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
        if (ec) return failed("cannot create the folder " + Quote(file.parent_path()) + ": " + ec.message());
    }

    Connection<Value> connection;
    Failure failure = Connect<Value, Blob>(file, connection);
    if (failure && failure.Broken()) {
        std::string moveError;
        fs::path aside = MoveAside(file, moveError);
        if (aside.empty()) {
            return failed(Quote(file) + " is not a usable database (" + failure.message + ") and " + moveError);
        }
        result.movedAside = aside;
        result.error = "KeyValueStore: " + Quote(file) + " is not a usable database (" + failure.message +
                       "); moved it to " + Quote(aside) + " and started a new one";
        Log::Error(result.error);
        failure = Connect<Value, Blob>(file, connection);
    }
    if (failure) {
        std::string earlier = result.error.empty() ? "" : result.error + "; then ";
        result.error.clear();
        return failed(earlier + "cannot open " + Quote(file) + ": " + failure.message);
    }

    std::shared_ptr<KeyValueStore> store(new KeyValueStore());
    store->file_ = file;
    store->db_ = connection.db;
    store->entries_ = std::move(connection.entries);
    if (std::string error = store->PrepareStatements(); !error.empty()) {
        store.reset();
        return failed("cannot open " + Quote(file) + ": " + error);
    }
    result.store = std::move(store);
    return result;
}

std::string KeyValueStore::PrepareStatements() {
    for (auto [sql, stmt] : {std::pair{kUpsert, &upsert_}, std::pair{kDeleteOne, &deleteOne_},
                             std::pair{kDeleteAll, &deleteAll_}}) {
        int rc = sqlite3_prepare_v2(db_, sql, -1, stmt, nullptr);
        if (rc != SQLITE_OK) return LastFailure(db_, rc, sql).message;
    }
    return {};
}

std::string KeyValueStore::ReopenLocked() {
    Connection<Value> connection;
    if (Failure f = Connect<Value, Blob>(file_, connection)) return f.message;
    Close();
    db_ = connection.db;
    if (std::string error = PrepareStatements(); !error.empty()) {
        Close();
        return error;
    }
    // The new file holds nothing: everything the store has goes into it.
    clearAll_ = true;
    for (const auto& [key, value] : entries_) changed_.insert(key);
    return {};
}

void KeyValueStore::SetFolderRemadeHook(std::function<bool(const fs::path&)> hook) {
    std::lock_guard lock(mutex_);
    folderRemade_ = std::move(hook);
}

std::shared_ptr<KeyValueStore> KeyValueStore::CreateInMemory() {
    return std::shared_ptr<KeyValueStore>(new KeyValueStore());
}

KeyValueStore::~KeyValueStore() {
    Flush();
    {
        std::lock_guard lock(queueMutex_);
        stopping_ = true;
    }
    queueChanged_.notify_all();
    if (writer_.joinable()) writer_.join();
    const std::string error = SaveNow();
    {
        std::scoped_lock lock(mutex_, dbMutex_);
        Close();
    }
    if (!error.empty()) Log::Error(error);
}

// Finalizing or closing null does nothing, so this also fits an in-memory store and one whose
// statements were only partly prepared.
void KeyValueStore::Close() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(deleteOne_);
    sqlite3_finalize(deleteAll_);
    upsert_ = deleteOne_ = deleteAll_ = nullptr;
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Call with mutex_ held. Only the key is noted and its value is looked up at save time, so three
// SetInt calls on one key cost one write of the last value. The find avoids building a std::string
// for a key already noted.
void KeyValueStore::MarkChanged(std::string_view key) {
    if (db_ && changed_.find(key) == changed_.end()) changed_.emplace(key);
}

void KeyValueStore::SetInt(std::string_view key, int value) {
    std::lock_guard lock(mutex_);
    entries_.insert_or_assign(std::string(key), value);
    MarkChanged(key);
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
    std::lock_guard lock(mutex_);
    entries_.insert_or_assign(std::string(key), value);
    MarkChanged(key);
}

void KeyValueStore::SetString(std::string_view key, std::string value) {
    std::lock_guard lock(mutex_);
    entries_.insert_or_assign(std::string(key), std::move(value));
    MarkChanged(key);
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    const int* v = it == entries_.end() ? nullptr : std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    const float* v = it == entries_.end() ? nullptr : std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    const std::string* v = it == entries_.end() ? nullptr : std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

bool KeyValueStore::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return entries_.find(key) != entries_.end();
}

KeyValueStore::ValueKind KeyValueStore::Kind(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end()) return ValueKind::None;
    switch (it->second.index()) {
        case 0: return ValueKind::Int;
        case 1: return ValueKind::Float;
        case 2: return ValueKind::String;
        default: return ValueKind::Other;
    }
}

bool KeyValueStore::CopyValue(std::string_view from, std::string_view to) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(from);
    if (it == entries_.end()) return false;
    Value copy = it->second;
    entries_.insert_or_assign(std::string(to), std::move(copy));
    MarkChanged(to);
    return true;
}

void KeyValueStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    entries_.erase(it);
    MarkChanged(key);
}

void KeyValueStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    entries_.clear();
    // Emptying the table covers the earlier notes. Keys set afterwards are noted again and written
    // after the DELETE: SetInt a, DeleteAll, SetInt b saves as one delete and one insert of b.
    changed_.clear();
    clearAll_ = db_ != nullptr;
}

bool KeyValueStore::HasUnsavedChanges() const {
    std::lock_guard lock(mutex_);
    return clearAll_ || !changed_.empty();
}

bool KeyValueStore::RemakeIfGone() {
    std::function<bool(const fs::path&)> hook;
    bool gone = false;
    {
        std::lock_guard lock(mutex_);
        std::error_code ec;
        gone = !file_.empty() && !fs::exists(file_, ec);
        hook = folderRemade_;
    }
    if (!gone) return true;
    // The file (or its whole folder) was removed while the store was open: what would be
    // written now would go into a file nobody can open again. Make the folder and a new file.
    Flush();
    std::string error;
    const fs::path folder = file_.parent_path();
    std::error_code ec;
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (ec) {
        error = "KeyValueStore: " + Quote(file_) + " is gone and its folder cannot be made again: " + ec.message();
    } else if (hook && !hook(folder)) {
        error = "KeyValueStore: " + Quote(file_) + " is gone and its folder cannot be taken again";
    } else {
        std::scoped_lock lock(mutex_, dbMutex_);
        if (std::string failure = ReopenLocked(); !failure.empty())
            error = "KeyValueStore: " + Quote(file_) + " is gone and cannot be made again: " + failure;
    }
    if (!error.empty()) {
        Log::Error(error);
        return false;
    }
    Log::Warning("KeyValueStore: " + Quote(file_) + " was removed while the game ran; made it again");
    return true;
}

bool KeyValueStore::Save() {
    // Whatever was queued before this save is older: it is committed first.
    Flush();
    if (!RemakeIfGone()) return false;
    const std::string error = SaveNow();
    if (error.empty()) return true;
    Log::Error(error);  // outside the lock: a log listener may use the store
    return false;
}

std::string KeyValueStore::SaveNow() {
    Batch batch;
    {
        std::lock_guard lock(mutex_);
        batch = TakeBatchLocked();
    }
    if (batch.Empty()) return {};
    std::string error;
    {
        std::lock_guard lock(dbMutex_);
        error = WriteBatch(batch);
    }
    if (!error.empty()) Requeue(batch);
    return error;
}

void KeyValueStore::SaveInBackground() {
    if (!RemakeIfGone()) {
        std::lock_guard lock(queueMutex_);
        if (backgroundFailure_.empty()) backgroundFailure_ = "KeyValueStore: " + Quote(file_) + " cannot be made again";
        return;
    }
    Batch batch;
    {
        std::lock_guard lock(mutex_);
        batch = TakeBatchLocked();
    }
    if (batch.Empty()) return;
    {
        std::lock_guard lock(queueMutex_);
        queue_.push_back(std::move(batch));
        if (!writer_.joinable()) writer_ = std::thread([this] { WriterLoop(); });
    }
    queueChanged_.notify_all();
}

void KeyValueStore::WriterLoop() {
    std::unique_lock lock(queueMutex_);
    for (;;) {
        queueChanged_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, with nothing left to write
        Batch batch = std::move(queue_.front());
        queue_.pop_front();
        writing_ = true;
        lock.unlock();
        std::string error;
        {
            std::lock_guard db(dbMutex_);
            error = WriteBatch(batch);
        }
        if (!error.empty()) {
            Requeue(batch);
            Log::Error(error);
        }
        lock.lock();
        writing_ = false;
        if (!error.empty() && backgroundFailure_.empty()) backgroundFailure_ = error;
        queueChanged_.notify_all();
    }
}

bool KeyValueStore::Flush() {
    std::unique_lock lock(queueMutex_);
    queueChanged_.wait(lock, [this] { return queue_.empty() && !writing_; });
    return backgroundFailure_.empty();
}

std::string KeyValueStore::TakeBackgroundFailure() {
    std::lock_guard lock(queueMutex_);
    return std::exchange(backgroundFailure_, {});
}

KeyValueStore::Batch KeyValueStore::TakeBatchLocked() {
    Batch batch;
    if (!db_ || (!clearAll_ && changed_.empty())) return batch;
    batch.clearAll = clearAll_;
    batch.rows.reserve(changed_.size());
    for (const std::string& key : changed_) {
        auto entry = entries_.find(key);
        batch.rows.emplace_back(key, entry == entries_.end() ? std::nullopt : std::optional<Value>(entry->second));
    }
    changed_.clear();
    clearAll_ = false;
    return batch;
}

void KeyValueStore::Requeue(const Batch& batch) {
    std::lock_guard lock(mutex_);
    // The keys are written again with their newest values; a later DeleteAll already covers them.
    if (batch.clearAll && db_) clearAll_ = true;
    for (const auto& row : batch.rows) MarkChanged(row.first);
}

std::string KeyValueStore::WriteBatch(const Batch& batch) {
    if (!db_) return "KeyValueStore: " + Quote(file_) + " is not open";

    // Steps one prepared statement with its parameters bound, then resets it.
    auto run = [this](sqlite3_stmt* stmt) {
        int rc = sqlite3_step(stmt);
        Failure f = rc == SQLITE_DONE ? Failure{} : LastFailure(db_, rc, sqlite3_sql(stmt));
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        return f;
    };
    auto bindText = [](sqlite3_stmt* stmt, int index, std::string_view text) {
        return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    };

    Failure failure = Exec(db_, "BEGIN IMMEDIATE");
    if (!failure && batch.clearAll) failure = run(deleteAll_);
    for (auto row = batch.rows.begin(); !failure && row != batch.rows.end(); ++row) {
        if (!row->second) {
            bindText(deleteOne_, 1, row->first);
            failure = run(deleteOne_);
            continue;
        }
        bindText(upsert_, 1, row->first);
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int> || std::is_same_v<T, std::int64_t>) {
                    sqlite3_bind_int64(upsert_, 2, v);
                } else if constexpr (std::is_same_v<T, float>) {
                    sqlite3_bind_double(upsert_, 2, static_cast<double>(v));
                } else if constexpr (std::is_same_v<T, Blob>) {
                    sqlite3_bind_blob64(upsert_, 2, v.bytes.data(), v.bytes.size(), SQLITE_STATIC);
                } else {
                    bindText(upsert_, 2, v);
                }
            },
            *row->second);
        failure = run(upsert_);
    }
    if (!failure) failure = Exec(db_, "COMMIT");
    if (failure) {
        if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
        return "KeyValueStore: saving " + Quote(file_) + " failed, the previous save stays: " + failure.message;
    }
    return {};
}

}  // namespace engine
