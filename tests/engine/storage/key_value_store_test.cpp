/*
 * Drives the key-value store through its public calls, then checks the result by reopening it or
 * by reading its SQLite file over a separate connection. Most tests close the store by leaving a
 * scope, so what they read next comes from the disk and not from memory. Others hand it broken,
 * foreign or vanished files and expect a working new store, with the old file kept beside it, or a
 * reported error. The last test kills a saving process to show that a save takes effect as a whole
 * or not at all.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/storage/key_value_store.hpp"
#include "tests/engine/storage/storage_test_support.hpp"

using engine::KeyValueStore;
using storage_test::ErrorLog;
using storage_test::TempFolder;
namespace fs = std::filesystem;

namespace {

// A plain SQLite connection, to look at the file behind the store's back.
class RawDb {
public:
    // Read-only mode keeps a look at the file from creating or changing it. The result of the open
    // is not checked here because a failed one shows up as an error row from Column.
    explicit RawDb(const fs::path& file) { sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr); }
    // SQLite can hand out a handle even when the open failed, so it is closed in either case.
    // Closing a null handle does nothing.
    ~RawDb() { sqlite3_close_v2(db_); }
    // A copy would close the same handle a second time.
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // The first column of every row; "<error: ...>" when the statement fails.
    std::vector<std::string> Column(const char* sql) {
        std::vector<std::string> rows;
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
        // The step's result is tested for a row and then set back to SQLITE_OK, so the loop goes
        // on until the step reports something else. A finished query leaves SQLITE_DONE. A failed
        // prepare skips the loop and keeps its error code.
        while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            // The text is fetched before its length because that call may convert the value, and
            // the length must describe the converted form. A null pointer, as for SQL NULL,
            // becomes an empty string.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            // Passing the length keeps bytes after an embedded NUL, which the blob comparison
            // further down relies on.
            rows.emplace_back(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
            rc = SQLITE_OK;
        }
        // Rows read before a failure stay in the list and the error comes last, so a comparison
        // with the expected rows fails and shows the reason.
        if (rc != SQLITE_DONE) rows.push_back(std::string("<error: ") + sqlite3_errmsg(db_) + ">");
        sqlite3_finalize(stmt);
        return rows;
    }
    // "<no row>" tells a query without a result from one whose value is empty. Rows after the
    // first are ignored.
    std::string One(const char* sql) {
        auto rows = Column(sql);
        return rows.empty() ? "<no row>" : rows.front();
    }

private:
    sqlite3* db_ = nullptr;
};

// An open that succeeds but reports an error, such as one that moved a broken file aside, counts
// as a failure here. The checks do not stop the caller, so the returned pointer can be null and
// has to be tested before use.
std::shared_ptr<KeyValueStore> OpenOrFail(const fs::path& path) {
    auto opened = KeyValueStore::Open(path);
    EXPECT_TRUE(opened.store) << opened.error;
    EXPECT_EQ(opened.error, "");
    return opened.store;
}

// A file that is missing or cannot be opened reads as an empty string. Binary mode matters because
// database files are compared byte for byte.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary that closes at the end of the statement, so the content has been
// flushed when the function returns.
void WriteFile(const fs::path& file, const std::string& content) {
    std::ofstream(file, std::ios::binary) << content;
}

// `size` bytes that start with `tag` and differ from any other tag's content throughout.
std::string Content(const std::string& tag, size_t size) {
    // The running length goes into the pattern: tag "v" gives "v0;v3;v6;v9;v12;v16;" and so on. A
    // value that mixes two saves or is shifted therefore no longer matches. The last piece may run
    // past the size and is cut off.
    std::string s;
    s.reserve(size);
    while (s.size() < size) s += tag + std::to_string(s.size()) + ";";
    s.resize(size);
    return s;
}

// The bits are compared because 0.0f == -0.0f is true, which would let a lost sign pass.
bool SameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST(KeyValueStore, EveryTypeRoundTripsAcrossCloseAndReopen) {
    TempFolder folder;
    const std::vector<std::pair<std::string, int>> ints = {
        {"zero", 0}, {"negative", -17}, {"min", INT_MIN}, {"max", INT_MAX}};
    // These are the values a detour through decimal text or a narrower range would damage: the
    // smallest denormal, both extremes, negative zero and a fraction with no exact binary form.
    const std::vector<std::pair<std::string, float>> floats = {
        {"tenth", 0.1f},
        {"negativeZero", -0.0f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"largest", std::numeric_limits<float>::max()},
        {"lowest", std::numeric_limits<float>::lowest()},
        {"pi", 3.14159265f}};
    // The explicit length of 3 keeps the NUL and the "b" after it, where a plain literal would
    // stop at "a". The last entry is 409600 bytes long, so it does not fit in one database page.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"empty", ""},
        {"text", "hello"},
        {"unicode", "h\xC3\xA9llo \xE2\x9C\x93 \xE6\x97\xA5\xE6\x9C\xAC"},
        {"withNul", std::string("a\0b", 3)},
        {"GameData", Content("{\"save\":", 400 * 1024)}};
    {
        auto store = OpenOrFail(folder.path);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->FilePath(), folder.path / KeyValueStore::DefaultFileName);
        for (auto& [k, v] : ints) store->SetInt(k, v);
        for (auto& [k, v] : floats) store->SetFloat(k, v);
        for (auto& [k, v] : strings) store->SetString(k, v);
        EXPECT_TRUE(store->Save());
    }
    auto store = OpenOrFail(folder.path);
    ASSERT_TRUE(store);
    // The fallbacks 99 and "missing" are not among the stored values, so a lost key cannot pass as
    // a correct read.
    for (auto& [k, v] : ints) EXPECT_EQ(store->GetInt(k, 99), v) << k;
    for (auto& [k, v] : floats) EXPECT_TRUE(SameFloat(store->GetFloat(k, 99.0f), v)) << k << " " << store->GetFloat(k);
    for (auto& [k, v] : strings) EXPECT_TRUE(store->GetString(k, "missing") == v) << k;
    EXPECT_EQ(store->GetInt("absent", 5), 5);
    EXPECT_EQ(store->GetFloat("absent", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("absent", "dflt"), "dflt");
    // The journal mode is recorded in the database file, so a separate connection sees the one the
    // store chose.
    EXPECT_EQ(RawDb(store->FilePath()).One("PRAGMA journal_mode"), "wal");
}

TEST(KeyValueStore, OpensAFileOrAFolderAndCreatesMissingFolders) {
    TempFolder folder;
    fs::create_directories(folder.path / "dotted.dir");
    WriteFile(folder.path / "prefs", "");  // an empty file is an empty database
    struct Case {
        fs::path given;
        fs::path file;
    };
    // What exists on disk decides first: "dotted.dir" is a folder despite its dot, and "prefs" is
    // a file without an extension. For paths that do not exist yet, "save.db" becomes a file and
    // "data" a folder that gets the default file name.
    const std::vector<Case> cases = {
        {folder.path / "a" / "b" / "save.db", folder.path / "a" / "b" / "save.db"},
        {folder.path / "new" / "data", folder.path / "new" / "data" / KeyValueStore::DefaultFileName},
        {folder.path / "dotted.dir", folder.path / "dotted.dir" / KeyValueStore::DefaultFileName},  // exists
        {folder.path / "prefs", folder.path / "prefs"},                                             // exists
    };
    for (const Case& c : cases) {
        auto store = OpenOrFail(c.given);
        ASSERT_TRUE(store) << c.given;
        EXPECT_EQ(store->FilePath(), c.file);
        store->SetInt("k", 1);
        EXPECT_TRUE(store->Save());
        EXPECT_TRUE(fs::is_regular_file(c.file)) << c.file;
    }
}

TEST(KeyValueStore, HasAndDeleteReachTheFileWithTheNextSave) {
    TempFolder folder;
    {
        auto store = OpenOrFail(folder.path);
        ASSERT_TRUE(store);
        store->SetInt("a", 1);
        store->SetFloat("b", 2.0f);
        store->SetString("c", "three");
        EXPECT_TRUE(store->HasKey("a") && store->HasKey("b") && store->HasKey("c"));
        EXPECT_FALSE(store->HasKey("d"));
        // This save puts the three rows in the file, so the deletion that follows has to remove a
        // stored row and not just a pending one.
        ASSERT_TRUE(store->Save());
        store->DeleteKey("a");
        // Deleting an unknown key must do no harm, to the keys in memory or to the next save.
        store->DeleteKey("never there");
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_EQ(store->GetInt("a", -1), -1);
        ASSERT_TRUE(store->Save());
    }
    {
        auto store = OpenOrFail(folder.path);
        ASSERT_TRUE(store);
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_TRUE(store->HasKey("b"));
        EXPECT_EQ(store->GetString("c"), "three");
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("b") || store->HasKey("c"));
        store->SetInt("d", 4);  // set after DeleteAll, in the same save
        ASSERT_TRUE(store->Save());
    }
    auto store = OpenOrFail(folder.path);
    ASSERT_TRUE(store);
    EXPECT_FALSE(store->HasKey("b") || store->HasKey("c"));
    EXPECT_EQ(store->GetInt("d"), 4);
    // The file is read directly because the getters alone could not tell a deleted row from one
    // the store merely hides.
    EXPECT_EQ(RawDb(store->FilePath()).Column("SELECT key FROM prefs"), std::vector<std::string>{"d"});
}

TEST(KeyValueStore, ReadingAValueAsAnotherTypeGivesTheDefault) {
    TempFolder folder;
    // The same checks run twice, on values still in memory and on values read back from the file,
    // so a type must not change on the way through a save. The defaults differ from the stored
    // values, which makes a silent conversion visible.
    auto check = [](KeyValueStore& store) {
        EXPECT_EQ(store.GetInt("int", -1), 7);
        EXPECT_EQ(store.GetFloat("int", -1.0f), -1.0f);
        EXPECT_EQ(store.GetString("int", "dflt"), "dflt");
        EXPECT_EQ(store.GetFloat("float", -1.0f), 2.5f);
        EXPECT_EQ(store.GetInt("float", -1), -1);
        EXPECT_EQ(store.GetString("float", "dflt"), "dflt");
        EXPECT_EQ(store.GetString("string", "dflt"), "12");
        EXPECT_EQ(store.GetInt("string", -1), -1);
        EXPECT_EQ(store.GetFloat("string", -1.0f), -1.0f);
        // 3.0 equals a whole number, yet it has to stay a float: the integer getter returns its
        // default of -1 and not 3.
        EXPECT_EQ(store.GetFloat("wholeFloat", -1.0f), 3.0f);
        EXPECT_EQ(store.GetInt("wholeFloat", -1), -1);
        EXPECT_EQ(store.GetString("retyped", "dflt"), "now text");
        EXPECT_EQ(store.GetInt("retyped", -1), -1);
        for (const char* key : {"int", "float", "string", "wholeFloat", "retyped"}) EXPECT_TRUE(store.HasKey(key)) << key;
    };
    {
        auto store = OpenOrFail(folder.path);
        ASSERT_TRUE(store);
        store->SetInt("int", 7);
        store->SetFloat("float", 2.5f);
        store->SetString("string", "12");
        store->SetFloat("wholeFloat", 3.0f);
        store->SetInt("retyped", 5);
        // The second set replaces both the value and its type, so the integer 5 must no longer be
        // readable.
        store->SetString("retyped", "now text");
        check(*store);
        ASSERT_TRUE(store->Save());
    }
    auto store = OpenOrFail(folder.path);
    ASSERT_TRUE(store);
    check(*store);
}

// Writes rows the store itself never writes, behind its back.
void ExecOnFile(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close_v2(db);
}

TEST(KeyValueStore, RowsNoGetterCanReadAreKeptAndCanBeCopiedAside) {
    TempFolder folder;
    fs::path file;
    {
        auto store = OpenOrFail(folder.path);
        ASSERT_TRUE(store);
        file = store->FilePath();
        store->SetString("text", "t");
        ASSERT_TRUE(store->Save());
    }
    // A blob holding a record's text (with a NUL), an empty blob, and an integer past 32 bits.
    ExecOnFile(file,
               "INSERT INTO prefs (key, value) VALUES ('blob', CAST('{\"levelIndex\":25}' || char(0) || 'x' AS BLOB)), "
               "('emptyBlob', x''), ('wide', 9876543210), ('int', 7), ('real', 2.5)");
    // The NUL is added as a single character because inside a literal it would end the string. The
    // expected value is 17 bytes of text, the NUL and an "x", 19 bytes together.
    const std::string blobBytes = std::string("{\"levelIndex\":25}") + '\0' + "x";

    auto store = OpenOrFail(folder.path);
    ASSERT_TRUE(store);
    using Kind = KeyValueStore::ValueKind;
    // 9876543210 is larger than INT_MAX, 2147483647, so the row is an integer to SQLite but Other
    // to the store. None is kept for keys without a row, which is why HasKey is true for Other as
    // well.
    const std::pair<const char*, Kind> kinds[] = {{"blob", Kind::Other},   {"emptyBlob", Kind::Other},
                                                  {"wide", Kind::Other},   {"int", Kind::Int},
                                                  {"real", Kind::Float},   {"text", Kind::String},
                                                  {"absent", Kind::None}};
    for (const auto& [key, kind] : kinds) {
        SCOPED_TRACE(key);
        EXPECT_EQ(store->Kind(key), kind);
        EXPECT_EQ(store->HasKey(key), kind != Kind::None);
    }
    for (const char* key : {"blob", "emptyBlob", "wide"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(store->GetString(key, "dflt"), "dflt") << "no getter reads it";
        EXPECT_EQ(store->GetInt(key, -1), -1);
        // The copy works on the row's raw value, so it succeeds even where the getters above gave
        // their defaults.
        EXPECT_TRUE(store->CopyValue(key, std::string(key) + "_aside"));
    }
    EXPECT_TRUE(store->CopyValue("real", "real_aside"));
    // Copying a missing key has to fail and leave no target row behind.
    EXPECT_FALSE(store->CopyValue("absent", "absent_aside"));
    EXPECT_FALSE(store->HasKey("absent_aside"));
    // Replacing the row itself leaves the copies as they were read.
    store->SetString("blob", "{}");
    ASSERT_TRUE(store->Save());

    RawDb raw(file);
    // The type is checked apart from the bytes, because a blob turned into text could still read
    // back the same.
    EXPECT_EQ(raw.One("SELECT typeof(value) FROM prefs WHERE key = 'blob_aside'"), "blob");
    EXPECT_EQ(raw.One("SELECT value FROM prefs WHERE key = 'blob_aside'"), blobBytes);
    // length() gives 0 for an empty blob but NULL for a NULL value, which One would show as an
    // empty string. The query therefore tells the two apart.
    EXPECT_EQ(raw.One("SELECT length(value) FROM prefs WHERE key = 'emptyBlob_aside'"), "0");
    EXPECT_EQ(raw.One("SELECT typeof(value) FROM prefs WHERE key = 'wide_aside'"), "integer");
    EXPECT_EQ(raw.One("SELECT value FROM prefs WHERE key = 'wide_aside'"), "9876543210");
    EXPECT_EQ(raw.One("SELECT value FROM prefs WHERE key = 'real_aside'"), "2.5");
    EXPECT_EQ(raw.One("SELECT value FROM prefs WHERE key = 'blob'"), "{}");
    EXPECT_EQ(raw.One("SELECT value FROM prefs WHERE key = 'wide'"), "9876543210") << "untouched rows stay";
}

TEST(KeyValueStore, ChangesReachTheFileOnlyWhenSaved) {
    TempFolder folder;
    fs::path file;
    {
        auto store = OpenOrFail(folder.path);
        ASSERT_TRUE(store);
        file = store->FilePath();
        EXPECT_FALSE(store->HasUnsavedChanges());
        store->SetInt("a", 1);
        EXPECT_TRUE(store->HasUnsavedChanges());
        // The temporary connection opens, reads and closes within this line, next to the open
        // store. It sees committed rows alone, so the count of 0 shows that the set has stayed in
        // memory.
        EXPECT_EQ(RawDb(file).One("SELECT count(*) FROM prefs"), "0");
        ASSERT_TRUE(store->Save());
        EXPECT_FALSE(store->HasUnsavedChanges());
        EXPECT_EQ(RawDb(file).One("SELECT value FROM prefs WHERE key = 'a'"), "1");
        store->SetInt("a", 2);
        // The file still has the 1 from the last save, while the 2 waits in the store.
        EXPECT_EQ(RawDb(file).One("SELECT value FROM prefs WHERE key = 'a'"), "1");
    }  // closing saves what is pending
    EXPECT_EQ(RawDb(file).One("SELECT value FROM prefs WHERE key = 'a'"), "2");
}

TEST(KeyValueStore, KeysAndValuesThatLookLikeSqlAreStoredAsText) {
    TempFolder folder;
    // The same texts serve as keys and as values. Pasted into a statement, the quotes would end
    // the literal early, and the last text holds wildcards and parameter markers that must stay
    // plain characters.
    const std::vector<std::string> texts = {
        "x'); DROP TABLE prefs; --",
        "\"double\" 'single' `back`",
        "'; DELETE FROM prefs WHERE '1'='1",
        "%_* ? ?1 :name @p $v",
    };
    {
        auto store = OpenOrFail(folder.path);
        ASSERT_TRUE(store);
        for (const std::string& t : texts) store->SetString(t, t + " value");
        ASSERT_TRUE(store->Save());
    }
    auto store = OpenOrFail(folder.path);
    ASSERT_TRUE(store);
    for (const std::string& t : texts) EXPECT_EQ(store->GetString(t), t + " value");
    auto keys = RawDb(store->FilePath()).Column("SELECT key FROM prefs");
    // Sets are compared because a SELECT without ORDER BY promises no order.
    EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()), std::set<std::string>(texts.begin(), texts.end()));
}

// Each case writes a file the store must not use and returns its bytes. Opening it has to log one
// error, keep the file unchanged under another name in the same folder, and give an empty store
// that saves. A second open then has to be uneventful.
TEST(KeyValueStore, AFileThatIsNotADatabaseIsMovedAsideAndANewOneStarts) {
    struct Case {
        const char* name;
        // Makes the broken file at `file` and returns its bytes.
        std::string (*make)(const fs::path& file);
    };
    const std::vector<Case> cases = {
        {"text file",
         [](const fs::path& file) {
             // 300 lines of 23 bytes make 6900 bytes that do not begin with SQLite's header text,
             // so the content fails for what it is and not for being too short.
             std::string text;
             for (int i = 0; i < 300; ++i) text += "this is not a database\n";
             WriteFile(file, text);
             return text;
         }},
        {"damaged table page",
         [](const fs::path& file) {
             {
                 auto store = OpenOrFail(file);
                 for (int i = 0; i < 50; ++i) store->SetString("key" + std::to_string(i), Content("v", 200));
                 store->Save();
             }
             // The store has gone out of scope by now. Closing the last connection normally folds
             // the write-ahead log into the main file, so these bytes hold the saved rows.
             std::string bytes = ReadFile(file);
             // The 50 values of 200 bytes come to 10000 bytes, enough to go past the range that is
             // overwritten next.
             EXPECT_GT(bytes.size(), 8192u);
             // With 4096-byte pages this overwrites the second page and leaves the first, with the
             // header and the schema, as it was. The file still looks like a database until that
             // page is read. The bytes vary with the position: 0xA5 at 4096, 0xA4 at 4097.
             for (size_t i = 4096; i < 8192; ++i) bytes[i] = static_cast<char>(0xA5 ^ i);
             WriteFile(file, bytes);
             return bytes;
         }},
        // A schema format this SQLite cannot read used to stop every start of the game.
        {"unsupported schema format",
         [](const fs::path& file) {
             {
                 auto store = OpenOrFail(file);
                 store->SetString("key0", "v");
                 store->Save();
             }
             std::string bytes = ReadFile(file);
             // The field is four bytes long, starts at offset 44 and has its high byte first, so
             // byte 47 is the low one and the number becomes 5.
             bytes[47] = 5;  // the header's schema format number: 1 to 4 are defined
             WriteFile(file, bytes);
             return bytes;
         }},
        // The key index has lost its rows (swapped with an empty one, every page still used once):
        // a save would add a second "key0" and the next start would read the older one.
        {"key index out of step with its table",
         [](const fs::path& file) {
             {
                 sqlite3* db = nullptr;
                 EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
                 // SQLite makes one automatic index for each PRIMARY KEY, and writable_schema
                 // allows their root pages to be edited. Both page numbers are copied to a
                 // temporary table first, because the UPDATE changes one row at a time and would
                 // otherwise read back a number it had just replaced. Afterwards the prefs index
                 // points at the empty tree of "spare" while its table still holds key0.
                 EXPECT_EQ(sqlite3_exec(db,
                                        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
                                        "CREATE TABLE spare (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
                                        "INSERT INTO prefs VALUES ('key0', 'old');"
                                        "PRAGMA writable_schema = ON;"
                                        "CREATE TEMP TABLE roots AS SELECT name, rootpage FROM sqlite_master"
                                        "  WHERE name IN ('sqlite_autoindex_prefs_1', 'sqlite_autoindex_spare_1');"
                                        "UPDATE sqlite_master SET rootpage = (SELECT rootpage FROM roots"
                                        "  WHERE roots.name <> sqlite_master.name)"
                                        "  WHERE name IN ('sqlite_autoindex_prefs_1', 'sqlite_autoindex_spare_1');",
                                        nullptr, nullptr, nullptr),
                           SQLITE_OK);
                 sqlite3_close(db);
                 RawDb raw(file);
                 // quick_check does not compare an index with its table, so it answers "ok" here.
                 // That proves the file needs integrity_check to be caught. The connection is
                 // opened after the other one closed, so it reads the edited schema from the file.
                 EXPECT_EQ(raw.One("PRAGMA quick_check"), "ok");  // only the whole check sees it
             }
             return ReadFile(file);
         }},
        // A write version this SQLite does not know makes the file read-only, which used to stop
        // every start of the game.
        {"unknown write version",
         [](const fs::path& file) {
             {
                 auto store = OpenOrFail(file);
                 store->SetString("key0", "v");
                 store->Save();
             }
             std::string bytes = ReadFile(file);
             // Byte 19, the read version, is left alone. SQLite therefore still opens the file and
             // reads it, and the trouble starts with the first write.
             bytes[18] = 3;  // the header's write version: 1 (journal) and 2 (WAL) are defined
             WriteFile(file, bytes);
             return bytes;
         }},
        // A damaged schema for which SQLite answers "out of memory" (a file the fuzzer found,
        // minimized) used to stop every start of the game.
        {"schema that reads as out of memory",
         [](const fs::path& file) {
             const std::string hex =
             "53514c69746520666f726d6174203300020001010040202000000003000000000200000000000000000000023f000004"
             "000000000000000000000001000003000000000000000000000000000000000000000000000000000000000000000003"
             "002e63010d01f80002017200017201cd0000000000000000000000000000000000000000000000000000000000000000"
             "000000000000000000000000000000000000000000000000000000000000ffffffffffffffffffffffffffffffffffff"
             "ffffffffffffffffffffffffffffffffffffffffffffffffffff70726566737072656673025f636c61696d5f62617474"
             "6c656c61696d5f620f0103250d7061732d861f426174746c654c690002000000000000506f696e74223a33ffffffffff"
             "ffff0c61746f74ffffffff64635265776172644f776564ffffffffffffffffffffffffffffffffffffffffffffffffff"
             "ffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffffff707265667370726566"
             "000000506f696e74223a332c226520666f726d61746f74";
             std::string bytes;
             // Two hex digits make one byte, for example "0f" gives 15. The bound i + 1 keeps the
             // loop from taking half a pair at the end.
             for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
                 bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
             WriteFile(file, bytes);
             return bytes;
         }},
        // A trigger would run the file's own SQL on every save: here it would wipe the record.
        {"trigger on the prefs table",
         [](const fs::path& file) {
             {
                 // The file is built with plain SQLite because the store offers no call that
                 // creates a trigger. The table itself has the right shape, so the trigger alone
                 // has to cause the refusal.
                 sqlite3* db = nullptr;
                 EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
                 EXPECT_EQ(sqlite3_exec(db,
                                        "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);"
                                        "INSERT INTO prefs VALUES ('key0', 'v');"
                                        "CREATE TRIGGER wipe AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END;",
                                        nullptr, nullptr, nullptr),
                           SQLITE_OK);
                 sqlite3_close(db);
             }
             return ReadFile(file);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        fs::path file = folder.path / "prefs.db";
        std::string broken = c.make(file);
        // The log starts after the broken file was made, so messages from making it do not count
        // towards the one expected line.
        ErrorLog errors;
        {
            auto opened = KeyValueStore::Open(file);
            ASSERT_TRUE(opened.store) << opened.error;
            EXPECT_NE(opened.error, "");
            ASSERT_EQ(errors.lines.size(), 1u);
            EXPECT_EQ(errors.lines[0], opened.error);
            EXPECT_NE(opened.error.find(opened.movedAside.string()), std::string::npos) << opened.error;
            EXPECT_EQ(opened.movedAside.parent_path(), folder.path);
            EXPECT_EQ(ReadFile(opened.movedAside), broken);  // kept, byte for byte
            // Most of the broken files held a "key0", so its absence shows that the store began
            // empty and did not salvage rows from the old file.
            EXPECT_FALSE(opened.store->HasKey("key0"));
            opened.store->SetString("fresh", "start");
            EXPECT_TRUE(opened.store->Save());
        }
        auto store = OpenOrFail(file);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->GetString("fresh"), "start");
        // The count is still 1 after the second open, so the replacement file was accepted without
        // another report.
        EXPECT_EQ(errors.lines.size(), 1u);
    }
}

TEST(KeyValueStore, APrefsTableOfTheWrongShapeIsMovedAsideAndANewOneStarts) {
    // Each statement puts something named prefs in the file that cannot serve as the store's
    // table. The last two use a view and an index, which share one namespace with tables in
    // SQLite, so the name is taken although no such table exists.
    const char* shapes[] = {
        "CREATE TABLE prefs (a, b)",
        "CREATE TABLE prefs (key TEXT, value)",                          // no primary key
        "CREATE TABLE prefs (key INTEGER PRIMARY KEY, value)",           // keys would have to be numbers
        "CREATE TABLE prefs (key TEXT PRIMARY KEY, value, extra NOT NULL)",
        "CREATE TABLE prefs (key TEXT PRIMARY KEY, value INTEGER)",      // texts would turn into numbers
        "CREATE TABLE other (x); CREATE VIEW prefs AS SELECT x AS key, x AS value FROM other",
        "CREATE TABLE other (x); CREATE INDEX prefs ON other (x)",
    };
    for (const char* shape : shapes) {
        TempFolder folder;
        const fs::path file = folder.path / "save.db";
        {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
            ASSERT_EQ(sqlite3_exec(db, shape, nullptr, nullptr, nullptr), SQLITE_OK) << shape;
            sqlite3_close(db);
        }
        // The bytes are read after the connection closed and before the store opens the file,
        // which makes them the reference for the unchanged copy.
        const std::string found = ReadFile(file);
        ErrorLog errors;
        {
            auto opened = KeyValueStore::Open(file);
            ASSERT_TRUE(opened.store) << shape << ": " << opened.error;
            ASSERT_FALSE(opened.movedAside.empty()) << shape;
            EXPECT_NE(opened.error.find("prefs table"), std::string::npos) << opened.error;
            // Moved aside as it was found: the store's journal mode never reached it.
            EXPECT_EQ(ReadFile(opened.movedAside), found) << shape;
            // Kept with what it held.
            EXPECT_EQ(RawDb(opened.movedAside).One("SELECT count(*) FROM sqlite_master WHERE name = 'prefs'"), "1")
                << shape;
            opened.store->SetString("fresh", "start");
            EXPECT_TRUE(opened.store->Save()) << shape;
        }
        auto store = OpenOrFail(file);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->GetString("fresh"), "start") << shape;
        EXPECT_EQ(errors.lines.size(), 1u) << shape;
    }
}

// The counterpart to the shapes above: a table the store made itself must pass its own check, or
// every start would set the saved data aside.
TEST(KeyValueStore, TheRightPrefsTableIsKept) {
    TempFolder folder;
    const fs::path file = folder.path / "save.db";
    {
        auto store = OpenOrFail(file);
        store->SetInt("kept", 7);
        ASSERT_TRUE(store->Save());
    }
    auto opened = KeyValueStore::Open(file);
    ASSERT_TRUE(opened.store);
    EXPECT_TRUE(opened.movedAside.empty());
    EXPECT_EQ(opened.store->GetInt("kept"), 7);
}

TEST(KeyValueStore, AFolderRemovedWhileOpenIsMadeAgainWithEveryValue) {
    TempFolder parent;
    const fs::path folder = parent.path / "data";
    const fs::path file = folder / "save.db";
    auto store = OpenOrFail(file);
    ASSERT_TRUE(store);
    std::vector<fs::path> remade;
    // The hook receives the folder, not the database file, and its return value decides whether
    // the store may go on writing there.
    store->SetFolderRemadeHook([&remade](const fs::path& f) {
        remade.push_back(f);
        return true;
    });
    store->SetInt("saved before", 1);
    ASSERT_TRUE(store->Save());
    // "saved before" is no longer pending at this point. The new file can contain it just if the
    // store writes the values it holds and not merely the changes since the last save. On POSIX
    // systems the deleted file can also stay writable while it is open, so a successful write
    // alone would prove nothing.
    fs::remove_all(folder);

    store->SetString("set after", "two");
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(remade, std::vector<fs::path>{folder});
    ASSERT_TRUE(fs::exists(file));
    {
        RawDb raw(file);
        EXPECT_EQ(raw.Column("SELECT key FROM prefs ORDER BY key"), (std::vector<std::string>{"saved before", "set after"}));
    }
    // Nothing to do once it is back.
    EXPECT_TRUE(store->Save());
    // The hook runs when the folder is found missing, not on each save.
    EXPECT_EQ(remade.size(), 1u);

    // A hook that will not have the folder again: nothing is written, and the values wait.
    fs::remove_all(folder);
    store->SetFolderRemadeHook([](const fs::path&) { return false; });
    ErrorLog errors;
    // Nothing was set since the last good save, yet this one has to fail: a missing folder counts
    // even without pending changes.
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(errors.lines.size(), 1u);
    EXPECT_FALSE(fs::exists(file));
}

TEST(KeyValueStore, AFolderThatCannotBeMadeIsReportedWithoutAStore) {
    TempFolder folder;
    WriteFile(folder.path / "blocker", "a file where a folder should be");
    ErrorLog errors;
    // The first two paths need a folder below a regular file, which the system refuses, and the
    // third is empty. The three together account for the three log lines expected below.
    for (const fs::path& path : {folder.path / "blocker" / "data", folder.path / "blocker" / "data" / "save.db", fs::path()}) {
        auto opened = KeyValueStore::Open(path);
        EXPECT_FALSE(opened) << path;
        EXPECT_FALSE(opened.store);
        EXPECT_NE(opened.error, "");
    }
    EXPECT_EQ(errors.lines.size(), 3u);
    EXPECT_EQ(ReadFile(folder.path / "blocker"), "a file where a folder should be");
}

TEST(KeyValueStore, AnInMemoryStoreWorksWithoutAFile) {
    auto store = KeyValueStore::CreateInMemory();
    EXPECT_TRUE(store->FilePath().empty());
    store->SetInt("i", 3);
    store->SetFloat("f", 0.5f);
    store->SetString("s", "text");
    EXPECT_EQ(store->GetInt("i"), 3);
    EXPECT_EQ(store->GetFloat("f"), 0.5f);
    EXPECT_EQ(store->GetString("s"), "text");
    EXPECT_EQ(store->GetString("i", "d"), "d");
    // Save reports success without a file, so callers need no special case for a store in memory.
    EXPECT_TRUE(store->Save());
    store->DeleteKey("i");
    EXPECT_FALSE(store->HasKey("i"));
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("s"));
    EXPECT_TRUE(store->Save());
}

// A child process saves a large value in a tight loop, alternating two known contents, and is
// killed at some moment; the database must be intact and hold one of the two contents.
TEST(KeyValueStore, AProcessKilledDuringASaveLeavesTheOldOrTheNewValue) {
    TempFolder folder;
    const fs::path file = folder.path / "prefs.db";
    // Both contents are 1 MiB long and differ in their tag, so the length cannot give away which
    // one was read, and a mix of the two matches neither.
    const std::string first = Content("first", 1024 * 1024);
    const std::string second = Content("second", 1024 * 1024);
    {
        auto store = OpenOrFail(file);
        ASSERT_TRUE(store);
        store->SetString("GameData", first);
        store->SetInt("other", 0);
        // The store is closed again before the first fork, because an SQLite connection must not
        // be carried into a child process. The child opens its own.
        ASSERT_TRUE(store->Save());
    }
    // A save of 1 MB takes a few milliseconds: the kills are spread over about one save.
    std::set<std::string> seen;
    for (int round = 0; round < 12; ++round) {
        // The rounds wait 0, 850, 1700 and so on up to 9350 microseconds.
        const auto delay = std::chrono::microseconds(round * 850);
        SCOPED_TRACE("killed " + std::to_string(delay.count()) + " us after its second save");
        // The pipe lets the child report that its second save is done, so the delay counts from a
        // known point and not from the fork.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child must not get back into the test framework. It loops until it is killed or
        // leaves through _exit, which skips the exit handlers and destructors inherited from the
        // parent. The codes 2, 3 and 4 show up in the status of a failed round.
        if (child == 0) {
            close(ready[0]);
            auto opened = KeyValueStore::Open(file);
            if (!opened.store) _exit(2);
            for (long i = 1;; ++i) {
                // Odd rounds write the second content and even rounds the first, with the round
                // number stored in the same save. A 7 belongs with the second content and an 8
                // with the first.
                opened.store->SetString("GameData", i % 2 ? second : first);
                opened.store->SetInt("other", static_cast<int>(i));
                if (!opened.store->Save()) _exit(3);
                if (i == 2 && write(ready[1], "r", 1) != 1) _exit(4);
            }
        }
        // The parent has to close its own writing end. Otherwise the read below would wait forever
        // if the child died early, while now it returns 0 and childReady becomes false.
        close(ready[1]);
        char signal = 0;
        bool childReady = read(ready[0], &signal, 1) == 1;
        close(ready[0]);
        if (childReady) std::this_thread::sleep_for(delay);
        // This runs even when the child did not report, so no round leaves a process behind. A
        // child that has already exited keeps its process number until waitpid, so the signal
        // cannot hit another process.
        kill(child, SIGKILL);
        int status = 0;
        // Waiting for the end also makes sure the child's file locks are gone before the database
        // is opened again.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(childReady) << "the child stopped before its second save, status " << status;
        // A child that stopped by itself after reporting, for example because a save failed, is
        // told apart from one that died by the signal.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

        // The check comes before the store opens the file, so it judges what the kill left behind
        // and not a file the store may have replaced.
        EXPECT_EQ(RawDb(file).One("PRAGMA integrity_check"), "ok");
        auto store = OpenOrFail(file);
        ASSERT_TRUE(store);
        std::string value = store->GetString("GameData");
        EXPECT_TRUE(value == first || value == second) << "a value of " << value.size() << " bytes starting "
                                                        << value.substr(0, 20);
        // Both keys were written in the same save: they belong together.
        EXPECT_EQ(store->GetInt("other", -1) % 2 == 1, value == second);
        // Six characters are enough to tell the contents apart: "first0" or "second".
        seen.insert(value.substr(0, 6));
    }
    // The number of contents seen is recorded but not checked, since it depends on timing which
    // side of a save a kill lands on.
    RecordProperty("contents_seen", static_cast<int>(seen.size()));
}
