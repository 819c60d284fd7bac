#pragma once
// What a kill -9 leaves of a running game: the app's pause path (every save waits for the disk),
// then the save database and its journal files copied byte for byte while the game still holds
// them open, as the dead process would leave them; then the game resumes. Each distinct saved
// state is kept once, with what a player killed at that moment is owed, to be booted again later.
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game/core/game_data.hpp"
#include "tests/harness/game_harness.hpp"

namespace glasspin::harness {

// What the player holds of everything a claim can pay.
struct Holdings {
    int coins = 0;
    int extraHoles = 0;
    int hammers = 0;
    int doubleBoxes = 0;
    int freezes = 0;
    int magnets = 0;
    int lives = 0;
    // Unlimited lives still to run, in seconds.
    int unlimitedSeconds = 0;

    Holdings operator+(const Holdings& o) const;
    bool operator==(const Holdings& o) const = default;
};

// The record's holdings; the unlimited lives counted from `now`.
Holdings HoldingsOf(GameData& record, engine::DateTime now);
std::string Describe(const Holdings& h);
// Equal, the unlimited lives within `slackSeconds` (they run on while the game does).
bool SameHoldings(const Holdings& got, const Holdings& want, int slackSeconds = 120);

// A new, empty folder, removed with all it holds, in memory where the system has a memory file
// system (/dev/shm), else in the temporary folder. A kill -9 loses nothing the page cache holds, so
// the disk's syncs prove nothing here, and on a disk they cost more than the rest of the run.
struct MemoryFolder {
    std::filesystem::path path;
    explicit MemoryFolder(const std::string& prefix);
    ~MemoryFolder();
    MemoryFolder(const MemoryFolder&) = delete;
    MemoryFolder& operator=(const MemoryFolder&) = delete;
};

class KillSnapshots {
public:
    explicit KillSnapshots(std::filesystem::path liveDataDir);

    // Pauses the game as the app does on going to the background, takes the database as a kill
    // now would leave it, and resumes. A saved state seen before is not copied again. `owed` is
    // what a player killed now must hold after the next start, claiming again first when
    // `claimAgain` (the claim had not landed: it must still be there to take); false when an
    // earlier moment left the same saved state with another answer (one saved game cannot owe two
    // things).
    bool PauseAndTake(GameHarness& game, const Holdings& owed, bool claimAgain = false);

    std::size_t Count() const { return states_.size(); }
    const Holdings& Owed(std::size_t i) const { return states_[i].owed; }
    bool ClaimAgain(std::size_t i) const { return states_[i].claimAgain; }
    // How many moments left this state.
    int Moments(std::size_t i) const { return states_[i].moments; }
    // A digest of the state's saved content: the same in every run that leaves that state.
    std::size_t Digest(std::size_t i) const { return states_[i].digest; }
    // Copies state `i`'s database files into `dataDir`.
    void Restore(std::size_t i, const std::filesystem::path& dataDir) const;

    // The committed rows of the database in `dataDir`, read through a connection of its own
    // (read-only: nothing is checkpointed); empty when there is no database.
    static std::string CommittedRows(const std::filesystem::path& dataDir);

private:
    struct State {
        std::filesystem::path folder;
        Holdings owed;
        bool claimAgain = false;
        int moments = 0;
        std::size_t digest = 0;
    };
    std::filesystem::path live_;
    MemoryFolder store_{"glasspin_kill_states"};
    std::map<std::string, std::size_t> seen_;
    std::vector<State> states_;
};

}  // namespace glasspin::harness
