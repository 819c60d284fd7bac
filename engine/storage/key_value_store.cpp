#include "engine/storage/key_value_store.hpp"

#include <sqlite3.h>

#include <climits>
#include <cstdint>
#include <ctime>
#include <system_error>
#include <utility>

#include "engine/core/log.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {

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
    explicit operator bool() const { return code != SQLITE_OK; }
    // The file is not a database, or is one that is damaged.
    bool Broken() const { return (code & 0xFF) == SQLITE_NOTADB || (code & 0xFF) == SQLITE_CORRUPT; }
};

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

std::string ColumnString(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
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

    // The first statement that reads the file is where "not a database" shows up.
    std::string mode;
    if (Failure f = QueryText(db, "PRAGMA journal_mode=WAL", mode)) return fail(f);
    if (mode != "wal") Log::Warning("KeyValueStore: " + Quote(file) + " runs in journal mode " + mode + ", not wal");
    if (Failure f = Exec(db, "PRAGMA synchronous=FULL")) return fail(f);
    if (Failure f = Exec(db, kCreateTable)) return fail(f);
    std::string check;
    if (Failure f = QueryText(db, "PRAGMA quick_check", check)) return fail(f);
    if (check != "ok") return fail({SQLITE_CORRUPT, "quick_check: " + check});

    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return fail(LastFailure(db, rc, "read"));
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
    Failure readFailure = rc == SQLITE_DONE ? Failure{} : LastFailure(db, rc, "read");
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
    for (auto [sql, stmt] : {std::pair{kUpsert, &store->upsert_}, std::pair{kDeleteOne, &store->deleteOne_},
                             std::pair{kDeleteAll, &store->deleteAll_}}) {
        int rc = sqlite3_prepare_v2(store->db_, sql, -1, stmt, nullptr);
        if (rc != SQLITE_OK) {
            Failure f = LastFailure(store->db_, rc, sql);
            store.reset();
            return failed("cannot open " + Quote(file) + ": " + f.message);
        }
    }
    result.store = std::move(store);
    return result;
}

std::shared_ptr<KeyValueStore> KeyValueStore::CreateInMemory() {
    return std::shared_ptr<KeyValueStore>(new KeyValueStore());
}

KeyValueStore::~KeyValueStore() {
    std::string error;
    {
        std::lock_guard lock(mutex_);
        error = SaveLocked();
        Close();
    }
    if (!error.empty()) Log::Error(error);
}

void KeyValueStore::Close() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(deleteOne_);
    sqlite3_finalize(deleteAll_);
    upsert_ = deleteOne_ = deleteAll_ = nullptr;
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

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
    changed_.clear();
    clearAll_ = db_ != nullptr;
}

bool KeyValueStore::HasUnsavedChanges() const {
    std::lock_guard lock(mutex_);
    return clearAll_ || !changed_.empty();
}

bool KeyValueStore::Save() {
    std::string error;
    {
        std::lock_guard lock(mutex_);
        error = SaveLocked();
    }
    if (error.empty()) return true;
    Log::Error(error);  // outside the lock: a log listener may use the store
    return false;
}

std::string KeyValueStore::SaveLocked() {
    if (!db_ || (!clearAll_ && changed_.empty())) return {};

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
    if (!failure && clearAll_) failure = run(deleteAll_);
    for (auto key = changed_.begin(); !failure && key != changed_.end(); ++key) {
        auto entry = entries_.find(*key);
        if (entry == entries_.end()) {
            bindText(deleteOne_, 1, *key);
            failure = run(deleteOne_);
            continue;
        }
        bindText(upsert_, 1, *key);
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
            entry->second);
        failure = run(upsert_);
    }
    if (!failure) failure = Exec(db_, "COMMIT");
    if (failure) {
        if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
        return "KeyValueStore: saving " + Quote(file_) + " failed, the previous save stays: " + failure.message;
    }
    changed_.clear();
    clearAll_ = false;
    return {};
}

}  // namespace engine
