/*
 * Moves screws through the player record: wins wait in scScrewCollecting, counting turns them into
 * scScrewCollected, and a filled milestone goes to scRewardOwed until it is credited. Init and
 * AddScrews both start a new week when the stored reset time has passed. A bar takes the count
 * with TryBeginCount, then loops over NextStep followed by ApplyPartial or TakeMilestone, and lets
 * go with EndCount.
 */
#include "game/events/screw_collection/sc_manager.hpp"

#include <algorithm>

#include "game/core/data_manager.hpp"
#include "game/core/game_manager.hpp"

namespace glasspin {
namespace {

GameData& Record() { return DataManager::Ins()->gameData; }
const GameConfig& Config() { return GameManager::Ins()->Config(); }

const void*& Owner() {
    static const void* owner = nullptr;
    return owner;
}

void NewWeek(engine::DateTime now) {
    GameData& d = Record();
    // Screws won before the reset but never counted belong to the player: they open the new
    // week. Screws won after the last milestone had no milestone to go to and are dropped.
    const int carried = Config().IsSCComplete(d.scRewardIndex) ? 0 : d.scScrewCollecting;
    d.SCResetTime(SCManager::GetStartOfNextMonday(now));
    // The old index was needed for carried above, so it is reset only now. scRewardOwed is left
    // alone, so rewards already earned survive the new week.
    d.scRewardIndex = 0;
    d.scScrewCollected = 0;
    d.scScrewCollecting = carried;
    d.isShowIntroduceSC = true;
}

}  // namespace

engine::DateTime SCManager::GetStartOfNextMonday(engine::DateTime d) {
    const int dayOfWeek = static_cast<int>(d.DayOfWeek());
    // Counts Sunday as 0: Sunday gives 8 % 7 = 1, Wednesday 5, and Monday 0, which becomes 7.
    int n = (8 - dayOfWeek) % 7;
    if (n == 0) n = 7;
    return d.Date().AddDays(n);
}

bool SCManager::Init(engine::DateTime now) {
    if (!Config().scConfig.IsEnabled(Record().levelIndex)) return false;
    if (Record().SCResetTime() < now) NewWeek(now);
    return true;
}

bool SCManager::AddScrews(int levelIndex, int screwCount, engine::DateTime now) {
    if (!Config().scConfig.IsEnabled(levelIndex)) return false;
    GameData& d = Record();
    if (d.SCResetTime() < now) NewWeek(now);
    d.scScrewCollecting = GameData::AddCount(d.scScrewCollecting, screwCount);
    return true;
}

bool SCManager::IsComplete() { return Config().IsSCComplete(Record().scRewardIndex); }

bool SCManager::CanCollect() {
    if (!Record().scRewardOwed.empty()) return true;
    return !IsComplete() && Current() != nullptr && Record().scScrewCollecting > 0;
}

const SCRewardConfig* SCManager::Current() {
    const auto& milestones = Config().scConfig.RewardConfigs;
    const int i = Record().scRewardIndex;
    if (i < 0 || i >= static_cast<int>(milestones.size())) return nullptr;
    return &milestones[static_cast<std::size_t>(i)];
}

// Asking again as the current owner succeeds; another bar is refused until EndCount.
bool SCManager::TryBeginCount(const void* owner) {
    if (Owner() && Owner() != owner) return false;
    Owner() = owner;
    return true;
}

void SCManager::EndCount(const void* owner) {
    if (Owner() == owner) Owner() = nullptr;
}

bool SCManager::IsCounting() { return Owner() != nullptr; }

SCManager::Step SCManager::NextStep() {
    const GameData& d = Record();
    const SCRewardConfig* milestone = Current();
    if (!milestone) return {d.scScrewCollected, d.scScrewCollected, false};
    const int total = GameData::AddCount(d.scScrewCollected, d.scScrewCollecting);
    // With 30 collected, 50 waiting and a milestone of 60, the step is 30 to 60 with reward set;
    // the other 20 wait for the next step.
    if (total >= milestone->ScrewCount) return {d.scScrewCollected, milestone->ScrewCount, true};
    return {d.scScrewCollected, total, false};
}

void SCManager::ApplyPartial(int to) {
    GameData& d = Record();
    d.scScrewCollected = to;
    d.scScrewCollecting = 0;
}

void SCManager::TakeMilestone() {
    const SCRewardConfig* milestone = Current();
    if (!milestone) return;
    DataManager* data = DataManager::Ins();
    GameData& d = data->gameData;
    const int total = GameData::AddCount(d.scScrewCollected, d.scScrewCollecting);
    d.scRewardOwed.push_back(*milestone);
    // Uses the total from before these resets: 80 against 60 leaves 20 waiting for the next
    // milestone.
    d.scScrewCollecting = std::max(0, total - milestone->ScrewCount);
    d.scScrewCollected = 0;
    d.scRewardIndex += 1;
    data->SaveData();
}

}  // namespace glasspin
