/*
 * Captures the save database of a paused game as a killed process would leave it, and puts it back
 * for a later start. PauseAndTake pauses the game, reads the committed rows and uses them as the
 * key of the state: new rows get a folder with copies of the database files, known rows only raise
 * a counter and have their owed answer compared. Restore copies such a folder into a data folder.
 * The Holdings functions measure and compare what a player has before and after.
 */
#include "tests/harness/kill_anywhere.hpp"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <atomic>
#include <functional>
#include <random>
#include <regex>
#include <system_error>

namespace glasspin::harness {
namespace {

constexpr const char* kDatabase = "glasspin.db";
// The database and the journal files SQLite keeps beside it in WAL mode.
constexpr const char* kDatabaseFiles[] = {"glasspin.db", "glasspin.db-wal", "glasspin.db-shm"};

// The start-up stamps the record with times read from the real clock (the start-time wait), which
// differ from run to run: the digest leaves every date and time out.
std::size_t ContentDigest(const std::string& rows) {
    // For example 2026-01-05T10:00:00.25 becomes T, so two states that differ only in their times
    // share a digest, although PauseAndTake, which compares the full rows, keeps them apart.
    static const std::regex stamp(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d+)?)");
    return std::hash<std::string>{}(std::regex_replace(rows, stamp, "T"));
}

}  // namespace

Holdings Holdings::operator+(const Holdings& o) const {
    // The values are matched by position, so their order must follow the fields of Holdings.
    return {coins + o.coins,       extraHoles + o.extraHoles, hammers + o.hammers, doubleBoxes + o.doubleBoxes,
            freezes + o.freezes,   magnets + o.magnets,       lives + o.lives,     unlimitedSeconds + o.unlimitedSeconds};
}

Holdings HoldingsOf(GameData& record, engine::DateTime now) {
    Holdings h;
    h.coins = record.coinAmount;
    h.extraHoles = record.extraHoleAmount;
    h.hammers = record.breakGlassAmount;
    h.doubleBoxes = record.dualBoxAmount;
    h.freezes = record.freezeTimeAmount;
    h.magnets = record.magnetAmount;
    h.lives = record.lifeAmount;
    const double left = (record.LifeUnlimitedTime() - now).TotalSeconds();
    // A deadline already past counts as 0, not as negative time; otherwise seconds are rounded, so
    // 59.6 gives 60.
    h.unlimitedSeconds = left > 0 ? static_cast<int>(std::lround(left)) : 0;
    return h;
}

std::string Describe(const Holdings& h) {
    return "coins " + std::to_string(h.coins) + ", extra holes " + std::to_string(h.extraHoles) + ", hammers " +
           std::to_string(h.hammers) + ", double boxes " + std::to_string(h.doubleBoxes) + ", freezes " +
           std::to_string(h.freezes) + ", magnets " + std::to_string(h.magnets) + ", lives " + std::to_string(h.lives) +
           ", unlimited " + std::to_string(h.unlimitedSeconds) + " s";
}

bool SameHoldings(const Holdings& got, const Holdings& want, int slackSeconds) {
    Holdings a = got;
    Holdings b = want;
    // Having unlimited lives and having none never match, however small the gap: 0 against 30
    // fails within a slack of 120, while 3600 against 3500 passes.
    const bool unlimited = (a.unlimitedSeconds == 0) == (b.unlimitedSeconds == 0) &&
                           std::abs(a.unlimitedSeconds - b.unlimitedSeconds) <= slackSeconds;
    // Cleared in the copies, so that the exact comparison below covers just the other fields.
    a.unlimitedSeconds = b.unlimitedSeconds = 0;
    return unlimited && a == b;
}

MemoryFolder::MemoryFolder(const std::string& prefix) {
    static std::atomic<int> counter{0};
    std::error_code ec;
    const std::filesystem::path memory = "/dev/shm";
    const std::filesystem::path base =
        std::filesystem::is_directory(memory, ec) ? memory : std::filesystem::temp_directory_path();
    std::random_device random;
    // The counter separates folders within a process, and the process id and random number
    // separate those of different runs.
    path = base / (prefix + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" + std::to_string(random()));
    std::filesystem::create_directories(path);
}

MemoryFolder::~MemoryFolder() {
    // The error is dropped because a destructor must not throw.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

KillSnapshots::KillSnapshots(std::filesystem::path liveDataDir) : live_(std::move(liveDataDir)) {}

std::string KillSnapshots::CommittedRows(const std::filesystem::path& dataDir) {
    const std::filesystem::path file = dataDir / kDatabase;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return {};
    sqlite3* db = nullptr;
    std::string rows;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        // Sorting by key gives equal content equal text, whatever the order of writing. quote()
        // turns each value into an SQL literal, so NULL, numbers, text and blobs stay distinct and
        // a blob's zero bytes cannot cut the string short.
        if (sqlite3_prepare_v2(db, "SELECT key, quote(value) FROM prefs ORDER BY key", -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                rows += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
                rows += '=';
                rows += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
                rows += '\n';
            }
        }
        sqlite3_finalize(stmt);
    }
    // SQLite needs the handle closed even when opening failed; rows is then still empty.
    sqlite3_close(db);
    return rows;
}

bool KillSnapshots::PauseAndTake(GameHarness& game, const Holdings& owed, bool claimAgain) {
    // The pause comes first so that pending saves are on disk before the rows are read, and it
    // lasts until the files are copied.
    game.World().SendApplicationPause(true);
    const std::string rows = CommittedRows(live_);
    bool consistent = true;
    if (auto it = seen_.find(rows); it != seen_.end()) {
        // Written again, but nothing that a later start could tell apart: no new copy.
        State& state = states_[it->second];
        ++state.moments;
        // The first answer stays stored; a different one is only reported through the result.
        consistent = state.owed == owed && state.claimAgain == claimAgain;
    } else {
        // The folder is named after the state's index: the first is 0, the next 1.
        State state{store_.path / std::to_string(states_.size()), owed, claimAgain, 1, ContentDigest(rows)};
        std::filesystem::create_directories(state.folder);
        for (const char* name : kDatabaseFiles) {
            std::error_code ec;
            if (std::filesystem::exists(live_ / name, ec))
                std::filesystem::copy_file(live_ / name, state.folder / name, std::filesystem::copy_options::overwrite_existing);
        }
        // Must come before the push_back, while the size is still the new state's index.
        seen_.emplace(rows, states_.size());
        states_.push_back(std::move(state));
    }
    game.World().SendApplicationPause(false);
    return consistent;
}

void KillSnapshots::Restore(std::size_t i, const std::filesystem::path& dataDir) const {
    // Expects an existing folder without earlier database files: a journal the state lacks is
    // skipped, not deleted from dataDir. An index out of range throws.
    for (const char* name : kDatabaseFiles) {
        std::error_code ec;
        const std::filesystem::path from = states_.at(i).folder / name;
        if (std::filesystem::exists(from, ec))
            std::filesystem::copy_file(from, dataDir / name, std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace glasspin::harness
