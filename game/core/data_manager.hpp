#pragma once
// Owner of the player record. It loads the record once at start-up (with the new-day and
// new-month resets and the climb's offline credit), writes it on the save occasions, and changes
// coins, tickets and boosters through change methods that refuse a negative total, raise the
// change event and report to analytics. Every other field is read and written directly:
//
//     GameData& data = DataManager::Ins()->gameData;
//
// Nothing is saved by a change; it goes out with the next save occasion (pause, quit, before
// every scene load, and the named occasions that call SaveData).
#include <string>
#include <string_view>

#include "game/core/event.hpp"
#include "game/core/game_data.hpp"
#include "game/core/singleton.hpp"

namespace glasspin {

class DataManager : public Singleton<DataManager> {
public:
    // The key-value entry that holds the record's JSON text.
    static constexpr std::string_view Key = "GameData";
    // An unreadable stored record is kept under this prefix followed by the time it was found.
    static constexpr std::string_view UnreadablePrefix = "GameData_unreadable_";

    // The record. Until LoadData it holds a new record's values, and it is never saved before.
    GameData gameData;
    // The main level and the day of the month of the game being played; not saved.
    int playingLevelindex = 0;
    int dailyChallengeDay = 0;

    Event<> CoinAmountChanged;
    Event<> TicketAmountChanged;
    Event<> ExtraHoleAmountChanged;
    Event<> BreakGlassAmountChanged;
    Event<> DualBoxAmountChanged;
    Event<> FreezeTimeAmountChanged;
    Event<> MagnetAmountChanged;

    // What the player is told, once per run, when a save fails (a read-only save file, a full
    // disk): the game goes on, but what is won from now on is lost when it ends.
    static constexpr std::string_view kSaveFailedNotice = "Your progress cannot be saved.";

    bool IsLoaded() const { return isLoaded; }
    // Whether a save has failed in this run, and whether the player has been told.
    bool HasSaveFailed() const { return saveFailed; }
    bool SaveFailureNoticeShown() const { return saveNoticeShown; }

    // Once, at start-up. Later calls do nothing: loading again would credit the offline time
    // twice and throw away what changed since.
    void LoadData();
    // Writes the record and asks the store to put it on disk. Before LoadData it writes
    // nothing. False when the write failed (logged; the next occasion tries again).
    // Hands the record to the store's writer thread: false only when it could not be written
    // as text; a failed commit shows later through the save-failed notice.
    bool SaveData();
    // SaveData, then waits for the writer: for the pause and the quit, after which the process
    // may be gone. False when the record is not on disk.
    bool SaveDataAndWait();

    // Each returns whether the change was taken. A change that would leave a negative total is
    // refused (logged, no event); the analytics report goes out either way.
    // Coins report only when `place` is given.
    bool ChangeCoinAmount(int amount, std::string_view place = {}, std::string_view item_name = {});
    // Tickets report nothing.
    bool ChangeTicketAmount(int amount, std::string_view place = {});
    bool ChangeExtraHoleAmount(int amount, std::string_view place = {});
    bool ChangeHammerAmount(int amount, std::string_view place = {});
    bool ChangeDoubleToolboxAmount(int amount, std::string_view place = {});
    bool ChangeFreezeTimeAmount(int amount, std::string_view place = {});
    bool ChangeMagnetAmount(int amount, std::string_view place = {});

    // A main level ended: during a climb session its result is queued for the climb.
    void OnEndLevel(bool isWin);
    // A level won after its loss was recorded and the player revived: the revive is honoured,
    // so the loss is no fall; the level still counts for the opponents as two.
    void OnRevivedWin();
    // Clears the climb session's state.
    void ResetClimbEventData();

protected:
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    // The record a first start gets: one false flag per feature configured now.
    static GameData NewRecord();
    // Keeps the unreadable stored record, text or not, under a key of its own, which nothing
    // overwrites.
    static void KeepUnreadable();
    static bool ChangeAmount(int& field, int amount, const Event<>& changed);
    bool ChangeBooster(int GameData::*field, int amount, const Event<>& changed, std::string_view booster,
                       std::string_view place);
    void ApplyStartOfRun();

    void OnSaveFailed();
    // Between a pause and the resume, and from the quit on, every save waits for the disk.
    bool pausing = false;
    // A background commit that failed since the last look becomes the save-failed notice.
    void CheckBackgroundSave();

    bool isLoaded = false;
    bool saveFailed = false;
    bool saveNoticeShown = false;
};

}  // namespace glasspin
