// A player record that someone or something else wrote: rows of another type, counts out of
// range, dates no clock can hold, text too deep to parse. Nothing the player owns is lost, and
// nothing the game adds afterwards leaves an int.
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/storage/key_value_store.hpp"
#include "engine/storage/player_prefs.hpp"
#include "game/core/data_manager.hpp"
#include "tests/game/core/captured_log.hpp"
#include "tests/game/core/records_test_support.hpp"

namespace glasspin {
namespace {

using engine::DateTime;
using engine::KeyValueStore;
using engine::LogLevel;
using engine::PlayerPrefs;
using testing::CapturedLog;
using testing::RecordsTest;
using testing::TempFolder;

// Each case of a table is a start of its own: a new engine, new services, a new in-memory store.
class HostileRecordTest : public RecordsTest {
protected:
    // The driver is built on the engine it is handed, so it is destroyed before the engine and
    // rebuilt after it. Installing null in between takes away the store of the previous case, so
    // no row written there reaches the next one.
    void RestartRecord() {
        driver.reset();
        world.reset();
        PlayerPrefs::Install(nullptr);
        world = std::make_unique<engine::Engine>();
        driver = std::make_unique<engine::HeadlessDriver>(*world);
    }
};

// rfind with position 0 can match only at the very start, so a line that merely contains the
// prefix further on does not count. The level must match too: the same words logged as a warning
// do not pass for an error.
bool Logged(const CapturedLog& log, LogLevel level, const std::string& prefix) {
    for (const auto& [l, text] : log.lines)
        if (l == level && text.rfind(prefix, 0) == 0) return true;
    return false;
}

// Runs one statement on the database file behind the store's back.
void Exec(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // Opened without SQLITE_OPEN_CREATE, so a wrong path fails here instead of leaving a new empty
    // database behind. A failing ASSERT returns from this helper only; the calling test runs on.
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // The message is allocated by SQLite and must go back through sqlite3_free, after the line
    // above has streamed it. On success it is still null, which sqlite3_free accepts.
    sqlite3_free(error);
    sqlite3_close_v2(db);
}

// The type and the bytes of one row, as SQLite holds them.
std::pair<std::string, std::string> Row(const std::filesystem::path& file, const std::string& key) {
    // Reads through a connection of its own, so the result is what the file holds and not what a
    // store object remembers. A missing row comes back as "<no row>", which keeps it apart from a
    // row with an empty value.
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    std::pair<std::string, std::string> out{"<no row>", ""};
    if (sqlite3_prepare_v2(db, "SELECT typeof(value), value FROM prefs WHERE key = ?1", -1, &stmt, nullptr) ==
        SQLITE_OK) {
        // SQLITE_TRANSIENT makes SQLite take its own copy of the key.
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            out.first = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            // For a number SQLite hands out its text form here, so the integer 25 reads as the two
            // bytes "25"; the type in the first column tells it from a text "25". The pointer is
            // null for an empty blob, and it belongs to the statement, so the bytes are copied
            // before the finalize below.
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, 1));
            out.second = bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 1))) : "";
        }
    }
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
    return out;
}

// The stored type decides, not the content: even a blob with exactly the bytes of a good record is
// refused. Each refused row has to turn up under another key with its type and bytes unchanged,
// while a new record takes its place under the usual key.
TEST_F(HostileRecordTest, ARecordRowThatIsNoTextIsKeptAsideAsItStands) {
    GameData owned;
    owned.levelIndex = 25;
    owned.coinAmount = 12345;
    const std::string ownedText = owned.ToJson();
    struct Case {
        const char* label;
        std::string value;  // an SQL literal
        const char* type;
        std::string bytes;
    };
    const Case cases[] = {
        {"a blob holding the record's text", "CAST(?1 AS BLOB)", "blob", ownedText},
        {"an integer", "25", "integer", "25"},
        {"an integer past 32 bits", "12345678901", "integer", "12345678901"},
        {"a real", "12345.5", "real", "12345.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempFolder folder;
        std::filesystem::path file;
        {
            // Letting the store create the file gives the prefs table its real layout. The row
            // "other" is there to show that moving the bad record leaves its neighbours alone. The
            // block ends the use of this store before the file is edited directly.
            auto created = KeyValueStore::Open(folder.path);
            ASSERT_TRUE(created);
            file = created.store->FilePath();
            created.store->SetString("other", "kept");
            ASSERT_TRUE(created.store->Save());
        }
        std::string value = c.value;
        // Only the blob case contains ?1. Its two characters are replaced by the quoted JSON,
        // which gives CAST('{...}' AS BLOB); the number literals go into the statement as they
        // are.
        if (const auto at = value.find("?1"); at != std::string::npos) value.replace(at, 2, "'" + ownedText + "'");
        Exec(file, "INSERT INTO prefs (key, value) VALUES ('GameData', " + value + ")");

        RestartRecord();
        auto opened = KeyValueStore::Open(folder.path);
        ASSERT_TRUE(opened);
        PlayerPrefs::Install(opened.store);
        CapturedLog log;
        Data().LoadData();
        EXPECT_TRUE(Logged(log, LogLevel::Error, "Load Data Error: "));
        EXPECT_EQ(Data().gameData.levelIndex, 0) << "a new record is started";
        // The save puts a proper text row under the usual key. After it the store is uninstalled
        // and released, so that the checks below read the finished file.
        ASSERT_TRUE(Data().SaveData());
        PlayerPrefs::Install(nullptr);
        opened.store.reset();

        // The key ends in the time of the load. No frame is run between the load and this line, so
        // Now() still gives that same time.
        const std::string aside =
            std::string(DataManager::UnreadablePrefix) + DateTimeUtils::DateTimeToString(Game().Now());
        EXPECT_EQ(Row(file, aside), std::make_pair(std::string(c.type), c.bytes)) << "kept exactly as it was";
        EXPECT_EQ(Row(file, "GameData").first, "text");
        EXPECT_EQ(Row(file, "other").second, "kept");
    }
}

// The brackets balance, so depth alone makes this text unreadable. The level 40 at its front is
// not picked out of it: the new record starts at level 0 and the full text is kept under the other
// key.
TEST_F(HostileRecordTest, AStoredRecordTooDeepToParseIsKeptAside) {
    const std::string deep = R"({"levelIndex": 40, "userName": )" + std::string(70000, '[') + std::string(70000, ']') + "}";
    PlayerPrefs::SetString(DataManager::Key, deep);
    CapturedLog log;
    Data().LoadData();
    EXPECT_TRUE(Logged(log, LogLevel::Error, "Load Data Error: the stored text cannot be read: it nests deeper"));
    const std::string aside = std::string(DataManager::UnreadablePrefix) + DateTimeUtils::DateTimeToString(Game().Now());
    EXPECT_EQ(PlayerPrefs::GetString(aside), deep);
    EXPECT_EQ(Data().gameData.levelIndex, 0);
}

// Negative counts rise to 0 and counts past the top drop to MaxCount. dcRewardCollectedIndex is
// the exception with a floor of -1, so -7 becomes -1 while a stored -1 is left as it is.
TEST_F(HostileRecordTest, CountsOutOfRangeAreBroughtIntoRangeAtLoad) {
    struct Case {
        const char* field;
        long long stored;
        int loaded;
    };
    const int top = GameData::MaxCount;
    const Case cases[] = {
        {"coinAmount", -100, 0},
        {"levelIndex", -3, 0},
        {"levelIndex", INT_MAX, top},
        {"ticketAmount", -1, 0},
        {"magnetAmount", INT_MIN, 0},
        {"lifeAmount", -5, 0},
        {"bonusLifeFlyPass", INT_MAX, top},
        {"rewardedAdsWatchedAmount", -2, 0},
        {"dcRewardCollectedIndex", -7, -1},
        {"dcRewardCollectedIndex", -1, -1},
        {"userPosition", -1, 0},
        {"enterLeft", -3, 0},
        {"avatarIndex", -1, 0},
        {"wslWinAmount", INT_MAX, top},
        {"scRewardIndex", -4, 0},
        {"scScrewCollecting", INT_MAX, top},
        {"scScrewCollected", -9, 0},
        {"coinAmount", top, top},
        {"coinAmount", 12345, 12345},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.stored));
        RestartRecord();
        // The value is put into the JSON of a default record, so it reaches the load exactly as
        // the table gives it. One field is changed per case, apart from the date.
        nlohmann::ordered_json record = nlohmann::ordered_json::parse(GameData().ToJson());
        record["lastAppOpenTime"] = DateTimeUtils::DateTimeToString(Game().Now());  // no new day
        record[c.field] = c.stored;
        PlayerPrefs::SetString(DataManager::Key, record.dump());
        CapturedLog log;

        Data().LoadData();

        const nlohmann::ordered_json loaded = nlohmann::ordered_json::parse(Data().gameData.ToJson());
        EXPECT_EQ(loaded[c.field].get<long long>(), c.loaded);
        // A warning is expected exactly when the value had to change; -1 for
        // dcRewardCollectedIndex loads silently. The space after the field name stops a longer
        // name with the same beginning from matching.
        EXPECT_EQ(Logged(log, LogLevel::Warning, "The player record's " + std::string(c.field) + " "),
                  c.stored != c.loaded);
    }
}

// The repair comes before the win is added: -100 loads as 0, so a win of 10 leaves 10 and not -90.
TEST_F(HostileRecordTest, ACoinCountThatArrivedNegativeTakesTheNextWin) {
    GameData stored;
    stored.coinAmount = -100;
    StoreRecord(stored);
    Data().LoadData();
    EXPECT_TRUE(Data().ChangeCoinAmount(10, "win"));
    EXPECT_EQ(Data().gameData.coinAmount, 10);
}

// Covers three ways to add at the limit: what the load itself adds, the end of a level, and
// AddCount called directly.
TEST_F(HostileRecordTest, AdditionsToCountsAtTheTopStayWithinRange) {
    GameData stored;
    stored.LastAppOpenTime(DateTime(2025, 5, 1, 12, 0, 0));  // a new day and a new month
    stored.daysPlayedAmount = INT_MAX;
    stored.dcSeason = INT_MAX;
    stored.levelEnded_count = INT_MAX;
    stored.isInSession = true;  // and an offline credit of many levels
    StoreRecord(stored);

    Data().LoadData();
    GameData& d = Data().gameData;
    EXPECT_EQ(d.daysPlayedAmount, GameData::MaxCount);
    EXPECT_EQ(d.dcSeason, GameData::MaxCount);
    EXPECT_EQ(d.levelEnded_count, GameData::MaxCount);
    Data().OnEndLevel(true);
    EXPECT_EQ(d.levelEnded_count, GameData::MaxCount);
    // Unlike the counters, a coin change that would pass the top is refused whole. The amount is
    // not cut down to what would fit, so the total stays 0.
    EXPECT_FALSE(Data().ChangeCoinAmount(GameData::MaxCount + 1)) << "no total past the top";
    EXPECT_EQ(d.coinAmount, 0);

    // The amount is a long long and the sum is cut to 0..MaxCount. INT_MAX + INT_MAX is
    // 4294967294, too large for a 32-bit int, and gives MaxCount; 5 - 9 is -4 and gives 0.
    const struct {
        int count;
        long long amount;
        int sum;
    } sums[] = {{0, 1, 1},
                {GameData::MaxCount, 1, GameData::MaxCount},
                {INT_MAX, INT_MAX, GameData::MaxCount},
                {5, -9, 0},
                {INT_MIN, -1, 0},
                {7, 3, 10}};
    for (const auto& s : sums) EXPECT_EQ(GameData::AddCount(s.count, s.amount), s.sum) << s.count << " + " << s.amount;
}

// The readable window starts with 1970 and ends before 2200. The rows stand one second apart at
// both ends: 1969-12-31T23:59:59 fails and 1970-01-01T00:00:00 passes, 2199-12-31T23:59:59 passes
// and 2200-01-01T00:00:00 fails.
TEST_F(HostileRecordTest, SavedDatesOutsideTheWindowReadAsTheFallbackAndNeverWrap) {
    struct Case {
        const char* text;
        bool readable;
    };
    const Case cases[] = {
        {"9999-12-31T23:59:59.9999999", false}, {"2262-04-12T00:00:00", false}, {"2200-01-01T00:00:00", false},
        {"0001-01-01T00:00:00", false},         {"1677-09-21T00:00:00", false}, {"1969-12-31T23:59:59", false},
        {"12/31/9999 11:59:59 PM", false},      {"1970-01-01T00:00:00", true},  {"2199-12-31T23:59:59", true},
        {"2025-06-10T11:00:00", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RestartRecord();
        GameData stored;
        stored.lifeUnlimitedTime = c.text;
        stored.lifeRegenTime = c.text;
        stored.lastAppOpenTime = c.text;
        StoreRecord(stored);
        CapturedLog log;
        Data().LoadData();
        GameData& d = Data().gameData;
        const DateTime expected = c.readable ? *DateTimeUtils::TryParse(c.text) : DateTimeUtils::OriginalTime();
        EXPECT_EQ(d.LifeUnlimitedTime(), expected);
        EXPECT_EQ(d.LifeRegenTime(), expected);
        // Three fields carry the same text, so a bad one gives three errors in all, counting the
        // load and the reads above together. A field that is read again does not log again.
        EXPECT_EQ(log.Count(LogLevel::Error, "Parse time failed"), c.readable ? 0 : 3);
        if (!c.readable) {
            EXPECT_EQ(d.lifeRegenTime, GameData::OriginalTimeText()) << "the field is repaired";
        }
    }
}

}  // namespace
}  // namespace glasspin
