/*
 * Runs battle pass seasons from a remote definition and a saved record. A start-up routine waits
 * for the remote values, takes over the switch and the season, loads the record, applies points
 * left waiting once the switch is on, and then checks the season clock. Won points pass through
 * AddPoint into waitingPoint, from there into numbPoint, and the level-up turns them into
 * completed tiers by raising passID. Claim tests, counts and the bank are worked out from passID,
 * the claimed lists and levelPass. Saving is refused until GetData has run, so the record has to
 * be loaded before a change can last.
 */
#include "game/events/battle_pass/battle_pass_manager.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/platform/remote_config_service.hpp"
#include "engine/storage/player_prefs.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/date_time_utils.hpp"
#include "game/core/game_data.hpp"
#include "game/core/game_loader.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/life_manager.hpp"
#include "game/core/services/analytics_manager.hpp"
#include "game/events/battle_pass/home_battle_pass_ui.hpp"

namespace glasspin {
namespace {

using engine::DateTime;
using engine::TimeSpan;

void Trace(std::string_view text) { engine::Log::Info(text); }

// "<label><seconds>", formatted in place: the home's countdown asks every second.
void TraceSeconds(const char* label, long long seconds) {
    // The longest label used here has 17 characters and a long long needs at most 20, so 38 bytes
    // with the terminator fit; snprintf would cut a longer label rather than overrun.
    char line[64];
    std::snprintf(line, sizeof line, "%s%lld", label, seconds);
    Trace(line);
}

// Whole seconds from `from` to `to`, truncated toward zero.
long long SecondsBetween(DateTime from, DateTime to) {
    return static_cast<long long>((to - from).Ticks() / TimeSpan::TicksPerSecond);
}

// Whole seconds left until `to`, rounded up: a moment still ahead is at least one second away,
// so a countdown never reads 0 while its moment has not come.
int SecondsLeft(DateTime now, DateTime to) {
    const std::int64_t ticks = (to - now).Ticks();
    // Adding one tick less than a second before dividing rounds up: 1.2 seconds left gives 2,
    // exactly 1 gives 1. The clamp below then lifts a moment already past to 1.
    const std::int64_t secs = (ticks + TimeSpan::TicksPerSecond - 1) / TimeSpan::TicksPerSecond;
    return static_cast<int>(std::clamp<std::int64_t>(secs, 1, 1'000'000'000));
}

// Clamped while still 64 bits wide, because dates far apart differ by more seconds than an int
// holds. The sign survives, which callers of GetRemainEventTime depend on.
int ClampSeconds(long long s) { return static_cast<int>(std::clamp<long long>(s, -1'000'000'000, 1'000'000'000)); }

// Dereferences the data manager, so callers test DataManager::HasInstance() first, as
// BattlePassConfigEnable and ResetBattlePass do.
GameData& gameData() { return DataManager::Ins()->gameData; }

}  // namespace

BattlePassManager* BattlePassManager::Make() {
    if (BattlePassManager* running = Instance()) return running;
    return engine::GameObject::Create("BattlePassManager")->AddComponent<BattlePassManager>();
}

void BattlePassManager::Awake() {
    // Registered as soon as it is made, not at its first frame, so a second make in the same
    // frame already finds it.
    if (BattlePassManager* running = Instance(); running && running != this) {
        engine::Log::Warning("A second BattlePassManager was refused; the running one stays");
        Destroy(this);
        return;
    }
    instance = engine::HandleOf(this);
    engine::Engine::Current().DontDestroyOnLoad(gameObject());
}

void BattlePassManager::Start() {
    // A duplicate refused in Awake must not run the start-up routine as well, or points would be
    // applied and the season checked by two managers.
    if (Instance() != this) return;
    StartRoutine(IEStart(this));
}

// A paused app may be killed without another word: the record is on disk before the pause returns.
void BattlePassManager::OnApplicationPause(bool paused) {
    if (paused) SaveDataAndWait();
}

void BattlePassManager::OnApplicationQuit() { SaveDataAndWait(); }

DateTime BattlePassManager::Now() const {
    // Without a game manager the answer is a default DateTime, not the present time.
    return GameManager::HasInstance() ? GameManager::Ins()->Now() : DateTime{};
}

// ---- start-up and the remote read ----

engine::Routine BattlePassManager::IEStart(BattlePassManager* self) {
    // Three frames pass before the first remote check, and IEGetRemoteConfig adds one of its own
    // before it starts polling once a second.
    for (int i = 0; i < 3; ++i) co_await engine::EndOfFrame();
    co_await IEGetRemoteConfig(self);
    // While the switch is off the routine keeps looking every 5 seconds, so a later ReadRemoteNow
    // that turns it on is still noticed. Once on, the season check runs one time and the routine
    // ends.
    while (true) {
        if (self->battlePassConfigModel && self->battlePassConfigModel->status == 1) {
            // Points left waiting by an earlier run are applied before the season check. A reset
            // does not clear waitingPoint, so with the order swapped they would count towards the
            // new season instead of the one they were won in.
            if (self->battlePassSaveModel.waitingPoint >= 1) self->ApplyWaitingPoints();
            co_await engine::Seconds(1.0);
            self->CheckBattlePassData();
            co_return;
        }
        co_await engine::Seconds(5.0);
    }
}

bool BattlePassManager::RemoteReady() const {
    return AnalyticsManager::HasInstance() && AnalyticsManager::Ins()->is_remote_config_success;
}

engine::Routine BattlePassManager::IEGetRemoteConfig(BattlePassManager* self) {
    co_await engine::EndOfFrame();
    while (!self->RemoteReady()) co_await engine::Seconds(1.0);
    co_await engine::EndOfFrame();
    self->ReadRemote();
}

void BattlePassManager::ReadRemoteNow() { ReadRemote(); }

void BattlePassManager::ReadRemote() {
    engine::RemoteConfigService& remote = engine::RemoteConfigService::Instance();
    const std::string config = remote.GetValue("battle_pass_config_data").StringValue();
    Trace("battle_passConfig: " + config);
    // An empty or unreadable text becomes a default config with status 0, which means off. After
    // this line the optional holds a value, so "read but off" differs from "not read yet".
    battlePassConfigModel = ParseBattlePassConfig(config).value_or(BattlePassConfigModel{});

    const std::string prize = remote.GetValue("battle_pass_prize_data").StringValue();
    Trace("battle_pass_prize_data: " + prize);
    // An empty value keeps the season already held, which is the built-in one on a first read. A
    // text that is present but refused goes back to the built-in season, even if an earlier remote
    // one was in use.
    if (!prize.empty()) {
        std::string error;
        if (auto season = ParseBattlePassSeason(prize, error)) {
            battlePassAssetData.battlePassSeasonModel = std::move(*season);
        } else {
            engine::Log::Error("battle_pass_prize_data refused, the built-in season is used: " + error);
            battlePassAssetData = defaultBattlePassAssetData;
        }
    }
    // ParseBattlePassSeason has patched a remote season already; this call covers the built-in or
    // kept one, and a second pass changes nothing.
    PatchZeroRequirements(Season());
    // The record is in before anyone is told the pass is ready, so no reader sees a blank one.
    GetData();
    isGetRemoteConfig = true;
}

// ---- the record ----

void BattlePassManager::GetData() {
    isLoaded = true;
    // The record in memory is dropped before loading, so changes not yet saved are lost if this
    // runs again. With no stored key the blank record stands, and its empty start date makes
    // GetRemainEventTime begin a season.
    battlePassSaveModel = {};
    if (engine::PlayerPrefs::HasKey(DATA_BATTLE_PASS_SAVED)) {
        std::string error;
        const std::string text = engine::PlayerPrefs::GetString(DATA_BATTLE_PASS_SAVED);
        if (engine::PlayerPrefs::Kind(DATA_BATTLE_PASS_SAVED) != engine::KeyValueStore::ValueKind::String) {
            error = "the stored value is not text";
        }
        if (error.empty() && !battlePassSaveModel.FromJson(text, error)) battlePassSaveModel = {};
        if (!error.empty()) {
            engine::Log::Error("Load Data Error: " + error);
            // The next SaveData overwrites the main key, so the unreadable value is copied aside
            // and committed first; otherwise it would be gone for good.
            engine::PlayerPrefs::CopyValue(DATA_BATTLE_PASS_SAVED, kUnreadableKey);
            engine::PlayerPrefs::Save();
        }
    }
    dataBackup = battlePassSaveModel;
}

bool BattlePassManager::SaveData() {
    // A pause or quit can come before the remote values have arrived. Writing then would replace
    // the stored record with a blank one.
    if (!isLoaded) return false;
    dataBackup = battlePassSaveModel;
    engine::PlayerPrefs::SetString(DATA_BATTLE_PASS_SAVED, battlePassSaveModel.ToJson());
    engine::PlayerPrefs::SaveInBackground();
    return true;
}

bool BattlePassManager::SaveDataAndWait() {
    // SaveData only queues the write; Flush waits for it and tells whether it reached the disk.
    // False therefore means either not loaded yet or a failed commit.
    if (!SaveData()) return false;
    if (engine::PlayerPrefs::Flush()) return true;
    engine::Log::Error("Save Data Error: the store could not write to disk");
    return false;
}

// ---- switch, bank ----

bool BattlePassManager::BattlePassConfigEnable() const {
    if (!isGetRemoteConfig || !battlePassConfigModel || battlePassConfigModel->status != 1) return false;
    if (!DataManager::HasInstance()) return false;
    // levelIndex counts from 0 and levelRequest from 1: a levelRequest of 10 is met from
    // levelIndex 9 on.
    return gameData().levelIndex + 1 >= battlePassConfigModel->levelRequest;
}

// Tells whether the bank is filling, which needs the switch on, every tier completed and the bank
// not yet claimed. CanClaimBonusBank asks instead whether something is in it, and leaves the
// switch out.
bool BattlePassManager::BonusBankActive() const {
    return isLoaded && battlePassSaveModel.claimBonusBank == 0 && AllTiersCompleted() && BattlePassConfigEnable();
}

bool BattlePassManager::CanClaimBonusBank() const {
    const long long banked = static_cast<long long>(Season().battlePassBankModel.requestVaue) * battlePassSaveModel.levelPass;
    return battlePassSaveModel.claimBonusBank == 0 && banked > 0 && AllTiersCompleted();
}

int BattlePassManager::BankAmount() const {
    // Multiplied as long long, since levelPass times the coins could overflow an int. With the
    // built-in 20 coins and cap of 500, 10 points bank 200 and 25 fill it. ValidateSeason refuses
    // a negative maxValue, which keeps the clamp's bounds in order.
    const long long banked = static_cast<long long>(battlePassSaveModel.levelPass) * Season().battlePassBankModel.requestVaue;
    return static_cast<int>(std::clamp<long long>(banked, 0, Season().battlePassBankModel.maxValue));
}

// ---- earning and level-up ----

void BattlePassManager::AddPoint(int numbPoint, bool updateData) {
    if (!BattlePassConfigEnable()) return;
    BattlePassSaveModel& r = battlePassSaveModel;
    bool changed = false;
    // Tested before the level-up below, so the points that complete the last tier do not fill the
    // bank; the ones won after it do.
    if (BonusBankActive() && numbPoint > 0) {
        r.levelPass += numbPoint;
        changed = true;
    }
    if (r.Status() == BattlePassSeasonStatus::SeasonRunning) {
        const int n = numbPoint + r.waitingPoint;
        const int before = r.waitingPoint;
        // A negative numbPoint can take waiting points away but not below 0. With 2 waiting,
        // AddPoint(1, false) leaves 3 waiting and saves, while AddPoint(1, true) applies all 3
        // now.
        r.waitingPoint = std::max(n, 0);
        changed = changed || r.waitingPoint != before;
        if (n > 0 && updateData) {
            ApplyWaitingPoints();
            // ApplyWaitingPoints has saved the record, including a levelPass raised above, so the
            // save at the end is not needed.
            return;
        }
    }
    // Saved at once: a won point must not wait for a save of the pass that may never come
    // before the app is killed.
    if (changed) SaveData();
}

// Moves the waiting points into three counters: numbPoint, which the level-up spends, and
// seasonPoint and totalPoint, which it leaves alone. A season reset clears seasonPoint but keeps
// totalPoint.
void BattlePassManager::ApplyWaitingPoints() {
    BattlePassSaveModel& r = battlePassSaveModel;
    const int w = r.waitingPoint;
    r.numbPoint += w;
    r.seasonPoint += w;
    r.totalPoint += w;
    // Cleared before the save, so the stored record never holds the points both as applied and as
    // waiting, which would count them twice at the next start.
    r.waitingPoint = 0;
    CheckBattlePassPoint();
    SaveData();
}

// numbPoint is the progress within the current tier, so each completed tier takes its requirement
// off and the rest carries over. With requirements 3, 3, 3 and 7 points at tier 0: 7 - 3 = 4, 4 -
// 3 = 1, and it stops at passID 2 with 1 point. Past the last tier Tier() returns null and
// leftover points stay. Callers save afterwards.
void BattlePassManager::CheckBattlePassPoint() {
    BattlePassSaveModel& r = battlePassSaveModel;
    const BattlePassModel* tier = Season().Tier(r.passID);
    while (tier && r.numbPoint >= tier->requestValue) {
        r.numbPoint -= tier->requestValue;
        r.passID += 1;
        BattlePassModel* next = const_cast<BattlePassModel*>(Season().Tier(r.passID));
        // A tier asking for 0 would be completed the moment it is reached. The patch is written
        // into the held season, not into a copy, so the rest of the pass reads the same
        // requirement.
        if (next && next->id > 0 && next->requestValue == 0) next->requestValue = kZeroRequirementPatch;
        tier = next;
    }
}

// ---- the season clock ----

void BattlePassManager::WriteSeasonDates(DateTime start) {
    // The time of day is dropped, so a season begun in the afternoon counts from that midnight.
    // With 30 days and a break of 2, a start on day 0 ends on day 30 and the next is due on day
    // 32.
    const DateTime end = start.Date() + TimeSpan::FromDays(Season().duartion);
    const DateTime next = end + TimeSpan::FromDays(Season().timeBreak);
    battlePassSaveModel.startBattlePassDay = DateTimeUtils::DateTimeToString(start.Date());
    battlePassSaveModel.endBattlePassDay = DateTimeUtils::DateTimeToString(end);
    battlePassSaveModel.nextBattlePassDay = DateTimeUtils::DateTimeToString(next);
}

// A positive result counts down to the season's end, or to the next start during the break; 0 or
// less means the next season is due. Callers read the sign, so the branches for moments still
// ahead use SecondsLeft, which is at least 1. It also moves status along and may reset and save.
int BattlePassManager::GetRemainEventTime() {
    BattlePassSaveModel& r = battlePassSaveModel;
    const bool missing = r.startBattlePassDay.empty();
    if (missing) ResetBattlePass(0);
    auto start = DateTimeUtils::TryParse(r.startBattlePassDay);
    auto end = DateTimeUtils::TryParse(r.endBattlePassDay);
    auto next = DateTimeUtils::TryParse(r.nextBattlePassDay);
    const DateTime now = Now();
    // The comparisons below need all three dates, so one that does not parse is enough to start a
    // fresh season. They are parsed again because the reset has just rewritten them.
    if (missing || !start || !end || !next) {
        ResetBattlePass(0);
        start = DateTimeUtils::TryParse(r.startBattlePassDay);
        end = DateTimeUtils::TryParse(r.endBattlePassDay);
        next = DateTimeUtils::TryParse(r.nextBattlePassDay);
        // The new season (or the repaired dates) is saved now, not left for a save that a kill
        // would never see.
        SaveData();
    }
    TraceSeconds("timeRemainStart: ", static_cast<long long>(SecondsBetween(now, *start)));
    TraceSeconds("timeRemain: ", static_cast<long long>(SecondsBetween(now, *end)));
    TraceSeconds("timeNextEvent: ", static_cast<long long>(SecondsBetween(now, *next)));
    if (*start > now) {
        // The clock reads before the season began (a device clock behind after a failed time
        // fetch): the season is left as it is, never wiped for having "run out".
        return r.Status() == BattlePassSeasonStatus::SeasonRunning ? SecondsLeft(now, *end) : SecondsLeft(now, *next);
    }
    if (*end > now) {
        r.status = static_cast<int>(BattlePassSeasonStatus::SeasonRunning);
        return SecondsLeft(now, *end);
    }
    if (!(*next > now)) {
        r.status = static_cast<int>(BattlePassSeasonStatus::NextSeasonDue);
        // Overdue time comes back negative: 90 seconds late gives -90, and less than a full second
        // late gives 0, which still reads as due.
        return std::min(0, ClampSeconds(SecondsBetween(now, *next)));
    }
    // Saved on the change from running to break only, so a countdown asking every second does not
    // write the record each time.
    if (r.Status() == BattlePassSeasonStatus::SeasonRunning) {
        r.status = static_cast<int>(BattlePassSeasonStatus::SeasonBreak);
        SaveData();
    }
    return SecondsLeft(now, *next);
}

void BattlePassManager::CheckBattlePassData() {
    // The clock has to run before the claim count: it sets status, and CheckNotifiCanClaimItem
    // counts the bank only when status is above 0.
    const int remain = GetRemainEventTime();
    Trace("remainTime: " + std::to_string(remain));
    BattlePassSaveModel& r = battlePassSaveModel;
    if (remain <= 0) {
        const int claimable = CheckNotifiCanClaimItem();
        Trace("_numbItem " + std::to_string(claimable));
        // With rewards still to claim, the finished season is held as NextSeasonDue so the player
        // can collect them; a reset here would clear them. With nothing to claim, or the pass
        // switched off, the next season begins at once.
        if (claimable > 0 && BattlePassConfigEnable()) {
            r.status = static_cast<int>(BattlePassSeasonStatus::NextSeasonDue);
            engine::PlayerPrefs::SetInt(kShowClaimKey, 0);
            engine::PlayerPrefs::SetInt(kShowClaimKey2, 0);
        } else {
            ResetBattlePass(0);
            CheckBattlePassPoint();
        }
        SaveData();
        return;
    }
    const BattlePassModel* tier = TierInProgress();
    bool completed = false;
    // Catches a record whose points already meet the tier, for instance 4 points saved towards a
    // requirement of 5 that the remote season has since lowered to 4.
    while (tier && r.numbPoint >= tier->requestValue) {
        r.numbPoint -= tier->requestValue;
        r.passID += 1;
        completed = true;
        tier = Season().Tier(r.passID);
    }
    if (completed) SaveData();
}

// Starts a season from today in memory and wipes the old one's tiers, purchases, claims and bank.
// waitingPoint, totalPoint, finishedTut and owedRewards carry over. The pass record itself is not
// written here, so each caller has to call SaveData afterwards; the argument is ignored.
void BattlePassManager::ResetBattlePass(int /*season*/) {
    Trace("ResetBattlePass");
    BattlePassSaveModel& r = battlePassSaveModel;
    WriteSeasonDates(Now());
    r.claimBonusBank = 0;
    r.numbPoint = 0;
    r.seasonPoint = 0;
    r.passID = 0;
    r.status = 0;
    r.buyVipPass = 0;
    r.buyUltimatePass = 0;
    r.levelPass = 0;
    r.season += 1;
    r.freeBonusClaimed.clear();
    r.vipBonusClaimed.clear();
    engine::PlayerPrefs::SetInt(kShowClaimKey, 0);
    engine::PlayerPrefs::SetInt(kShowClaimKey2, 0);
    engine::PlayerPrefs::SetString(kTimeWaitingKey, "");
    engine::PlayerPrefs::SetString(kPassBuyIdsKey, "");
    if (DataManager::HasInstance() && gameData().bonusLifeFlyPass > 0) {
        // The bonus is zeroed before GetMaxLife is asked, and lives above that maximum are taken
        // back: 8 lives with a maximum of 5 lose 3.
        gameData().bonusLifeFlyPass = 0;
        if (LifeManager::HasInstance()) {
            const int excess = gameData().lifeAmount - LifeManager::Ins()->GetMaxLife();
            if (excess > 0) LifeManager::Ins()->RemoveLives(excess);
        }
        DataManager::Ins()->SaveData();
    }
    engine::PlayerPrefs::SaveInBackground();
}

void BattlePassManager::StartNewSeason() {
    ResetBattlePass(0);
    CheckBattlePassData();
    // The season check saves only when it changed something more; the reset itself is kept.
    SaveData();
}

// ---- claim tests and counts ----

bool BattlePassManager::CheckCanClaimFreePassID(int id) const {
    const BattlePassModel* tier = Season().Tier(id);
    if (!tier || battlePassSaveModel.HasClaimedFree(id)) return false;
    if (id < battlePassSaveModel.passID) return true;
    // A tier still in progress can be claimed once its points are in, even if the level-up has not
    // yet raised passID.
    return id == battlePassSaveModel.passID && battlePassSaveModel.numbPoint >= tier->requestValue;
}

bool BattlePassManager::CheckCanClaimVipPassID(int id) const {
    // The VIP row needs the purchase first. Its claims are listed apart from the free ones, so
    // claiming one row leaves the other open.
    if (battlePassSaveModel.buyVipPass == 0) return false;
    const BattlePassModel* tier = Season().Tier(id);
    if (!tier || battlePassSaveModel.HasClaimedVip(id)) return false;
    if (id < battlePassSaveModel.passID) return true;
    return id == battlePassSaveModel.passID && battlePassSaveModel.numbPoint >= tier->requestValue;
}

bool BattlePassManager::CheckHasClaimFreePassID(int id) const { return battlePassSaveModel.HasClaimedFree(id); }

bool BattlePassManager::CheckHasClaimVipPassID(int id) const { return battlePassSaveModel.HasClaimedVip(id); }

int BattlePassManager::CheckNotifiCanClaimFree() const {
    // passID can exceed the tier count when a new definition has fewer tiers: a saved 10 against 8
    // tiers counts as 8. With 8 done and 5 claimed, 3 remain.
    const int done = std::min(Season().TierCount(), battlePassSaveModel.passID);
    return std::max(0, done - static_cast<int>(battlePassSaveModel.freeBonusClaimed.size()));
}

int BattlePassManager::CheckNotifiCanClaimVip() const {
    if (battlePassSaveModel.buyVipPass == 0) return 0;
    const int done = std::min(Season().TierCount(), battlePassSaveModel.passID);
    return std::max(0, done - static_cast<int>(battlePassSaveModel.vipBonusClaimed.size()));
}

int BattlePassManager::CheckNotifiCanClaimItem() const {
    int n = CheckNotifiCanClaimFree() + CheckNotifiCanClaimVip();
    const BattlePassSaveModel& r = battlePassSaveModel;
    const long long banked = static_cast<long long>(Season().battlePassBankModel.requestVaue) * r.levelPass;
    // The bank adds one claim, whatever its amount, once the season has left the running state and
    // the VIP pass is bought.
    if (r.claimBonusBank == 0 && banked > 0 && AllTiersCompleted() && r.status > 0 && r.buyVipPass != 0) n += 1;
    return n;
}

int BattlePassManager::CheckNotifiCanClaimWithoutBank() const {
    const int done = std::min(Season().TierCount(), battlePassSaveModel.passID);
    // Counts both rows whether or not the VIP pass is bought: 5 tiers done with 3 free claims
    // gives 2 * 5 - 3 = 7.
    return 2 * done - static_cast<int>(battlePassSaveModel.freeBonusClaimed.size() + battlePassSaveModel.vipBonusClaimed.size());
}

// ---- debug cheats ----

void BattlePassManager::AddTestPoint() {
    BattlePassSaveModel& r = battlePassSaveModel;
    // Goes straight to the tier's points, past the remote switch and waitingPoint that AddPoint
    // respects.
    r.numbPoint += 10;
    r.seasonPoint += 10;
    r.totalPoint += 10;
    if (BonusBankActive()) r.levelPass += 10;
    // The level-up, except that a later tier of requirement 0 reached here asks for 500.
    const BattlePassModel* tier = Season().Tier(r.passID);
    while (tier && r.numbPoint >= tier->requestValue) {
        r.numbPoint -= tier->requestValue;
        r.passID += 1;
        BattlePassModel* next = const_cast<BattlePassModel*>(Season().Tier(r.passID));
        if (next && next->id > 0 && next->requestValue == 0) next->requestValue = 500;
        tier = next;
    }
    SaveData();
    ReloadHomeButton();
}

void BattlePassManager::FinishAllLevel() {
    // passID equal to the tier count is what AllTiersCompleted tests, so this also opens the bank
    // when the pass is enabled.
    battlePassSaveModel.passID = Season().TierCount();
    SaveData();
    ReloadHomeButton();
}

void BattlePassManager::EndPassTest() {
    const DateTime today = Now().Date();
    // Ending at today's midnight puts the end in the past and the next start tomorrow, so the
    // check that follows finds the break.
    battlePassSaveModel.endBattlePassDay = DateTimeUtils::DateTimeToString(today);
    battlePassSaveModel.nextBattlePassDay = DateTimeUtils::DateTimeToString(today + TimeSpan::FromDays(1));
    CheckBattlePassData();
    SaveData();
    ReloadHomeButton();
}

void BattlePassManager::EndPassTest2() {
    const DateTime today = Now().Date();
    // Both dates are now past, so the check finds the next season due and either holds for claims
    // or resets.
    battlePassSaveModel.endBattlePassDay = DateTimeUtils::DateTimeToString(today - TimeSpan::FromDays(1));
    battlePassSaveModel.nextBattlePassDay = DateTimeUtils::DateTimeToString(today);
    CheckBattlePassData();
    SaveData();
    ReloadHomeButton();
}

void BattlePassManager::SetRemain1Day() {
    const DateTime today = Now().Date();
    // The end is tomorrow's midnight, so at 18:00 six hours remain, not a full day. During a break
    // this sets the season running again.
    battlePassSaveModel.endBattlePassDay = DateTimeUtils::DateTimeToString(today + TimeSpan::FromDays(1));
    battlePassSaveModel.nextBattlePassDay = DateTimeUtils::DateTimeToString(today + TimeSpan::FromDays(2));
    CheckBattlePassData();
    SaveData();
    ReloadHomeButton();
}

void BattlePassManager::ReloadHomeButton() {
    if (HomeBattlePassUI* button = HomeBattlePassUI::Instance()) button->ReloadNotifi();
}

void RegisterBattlePassManager() {
    // Make returns the running manager if there is one, so calling this maker again adds no second
    // one.
    RegisterPersistentService("BattlePassManager", [] { BattlePassManager::Make(); });
    RegisterBattlePassHome();
}

}  // namespace glasspin
