#pragma once
// The seasonal battle pass's manager. Exactly one exists for the whole run: the loading scene
// makes it, it registers itself as the static instance and keeps its object across scene
// switches, so it is there before the first level can be won. The win flow and the pass's own
// screens reach it through Instance():
//
//     if (BattlePassManager* pass = BattlePassManager::Instance()) pass->AddPoint(1, false);
//
// It reads the remote switch and season once the remote values have arrived, loads the pass
// record, runs the season clock on the trusted clock (running, break, next season due, reset),
// earns and applies points, levels up through the tiers and answers the claim tests and counts.
// Every change it makes to the record is saved at once.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/datetime.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "game/events/battle_pass/battle_pass_models.hpp"

namespace glasspin {

class BattlePassManager : public engine::Component {
public:
    static constexpr const char* DATA_BATTLE_PASS_SAVED = "Battle_Pass_Save";
    static constexpr const char* kShowClaimKey = "show_claim_battle_pass";
    static constexpr const char* kShowClaimKey2 = "show_claim_battle_pass2";
    static constexpr const char* kPassBuyIdsKey = "pass_buy_ids";
    static constexpr const char* kTimeWaitingKey = "time_waiting_new_season";
    // An unreadable stored record is kept under this key before a new one starts.
    static constexpr const char* kUnreadableKey = "Battle_Pass_Save_unreadable";

    // The running manager, or null before the loading scene has made it.
    static BattlePassManager* Instance() { return instance.Get(); }
    // The running manager when there is one; else a new one on an object of its own.
    static BattlePassManager* Make();

    // Absent until the remote switch has been read.
    std::optional<BattlePassConfigModel> battlePassConfigModel;
    BattlePassAssetData defaultBattlePassAssetData{DefaultBattlePassSeason()};
    BattlePassAssetData battlePassAssetData{DefaultBattlePassSeason()};
    BattlePassSaveModel battlePassSaveModel;
    std::optional<BattlePassSaveModel> dataBackup;
    bool isLoaded = false;
    // Both remote keys have been read and the record loaded.
    bool isGetRemoteConfig = false;

    const BattlePassSeasonModel& Season() const { return battlePassAssetData.battlePassSeasonModel; }
    BattlePassSeasonModel& Season() { return battlePassAssetData.battlePassSeasonModel; }
    BattlePassSaveModel& Record() { return battlePassSaveModel; }
    // The tier whose id is passID; null once every tier is completed.
    const BattlePassModel* TierInProgress() const { return Season().Tier(battlePassSaveModel.passID); }
    bool AllTiersCompleted() const { return battlePassSaveModel.passID >= Season().TierCount(); }
    int BankAmount() const;

    // Credits won points (see Earning). The win flow adds one per won level.
    void AddPoint(int numbPoint, bool updateData);
    // Points won and not yet applied; never below 0.
    int WaitingPoint() const { return battlePassSaveModel.waitingPoint; }
    // The waiting points join the tier's points, the level-up runs and the record is saved.
    void ApplyWaitingPoints();

    bool BattlePassConfigEnable() const;
    bool BonusBankActive() const;
    bool CanClaimBonusBank() const;
    void CheckBattlePassPoint();
    void CheckBattlePassData();
    int GetRemainEventTime();
    void ResetBattlePass(int season);
    void StartNewSeason();

    bool CheckCanClaimFreePassID(int id) const;
    bool CheckCanClaimVipPassID(int id) const;
    bool CheckHasClaimFreePassID(int id) const;
    bool CheckHasClaimVipPassID(int id) const;
    int CheckNotifiCanClaimFree() const;
    int CheckNotifiCanClaimVip() const;
    int CheckNotifiCanClaimItem() const;
    int CheckNotifiCanClaimWithoutBank() const;

    void GetData();
    // The record turned into text and handed to the store's writer thread, which commits it in
    // order as durably as a save that waits; false when not loaded yet. A failed commit comes
    // back through the store's background failure, as the player record's do.
    bool SaveData();
    // The same, waiting for the commit: for the pause and the quit. False when the store failed.
    bool SaveDataAndWait();

    // Debug cheats.
    void AddTestPoint();
    void FinishAllLevel();
    void EndPassTest();
    void EndPassTest2();
    void SetRemain1Day();
    void CheckEndgameClaimPoint() {}

    // The remote read and the record load, at once, for tests that drive the manager without
    // waiting for its routine's frames.
    void ReadRemoteNow();

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    static engine::Routine IEStart(BattlePassManager* self);
    static engine::Routine IEGetRemoteConfig(BattlePassManager* self);
    bool RemoteReady() const;
    void ReadRemote();
    engine::DateTime Now() const;
    void WriteSeasonDates(engine::DateTime start);
    void ReloadHomeButton();

    // A handle, so a manager destroyed with the engine reads as absent in the next run.
    static inline engine::Handle<BattlePassManager> instance;
};

// Has the loading scene make the manager with the app shell's services, and the home scene use
// the pass's button.
void RegisterBattlePassManager();

}  // namespace glasspin
