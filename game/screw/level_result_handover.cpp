/*
 * Passes a level's results on to the battle pass, the win streak and the screw collection through
 * a replaceable handover object. Callers fetch it with Current, which gives the installed one or a
 * built-in default that calls the event managers directly.
 */
#include "game/screw/level_result_handover.hpp"

#include <utility>

#include "game/core/data_manager.hpp"
#include "game/core/game_manager.hpp"
#include "game/events/battle_pass/battle_pass_end_game_ui.hpp"
#include "game/events/battle_pass/battle_pass_manager.hpp"
#include "game/events/screw_collection/sc_manager.hpp"
#include "game/events/win_streak/wsl_manager.hpp"

namespace glasspin {
namespace {

// A function-local static exists from its first use, so Install also works during static
// initialisation.
std::shared_ptr<LevelResultHandover>& Installed() {
    static std::shared_ptr<LevelResultHandover> installed;
    return installed;
}

}  // namespace

// Fetch the reference anew for each use: a later Install may destroy the object behind it.
LevelResultHandover& LevelResultHandover::Current() {
    static RecordLevelResultHandover fallback;
    if (const auto& installed = Installed()) return *installed;
    return fallback;
}

void LevelResultHandover::Install(std::shared_ptr<LevelResultHandover> handover) {
    Installed() = std::move(handover);
}

// Without a pass manager the point is dropped, but the widget is still asked to show.
void RecordLevelResultHandover::AddBattlePassPoint(int /*levelIndex*/) {
    // The pass keeps it as a waiting point (saved at once) while its season runs.
    if (BattlePassManager* pass = BattlePassManager::Instance()) pass->AddPoint(1, false);
    // The widget over the win popup flies the waiting points into the pass.
    BattlePassEndGameUI::Show();
}

std::optional<int> RecordLevelResultHandover::CountStreakWin(int levelIndex) {
    // CountWin has to run first, so that the amount read below already includes this win.
    if (!WSLManager::CountWin(levelIndex)) return std::nullopt;
    return DataManager::Ins()->gameData.wslWinAmount;
}

std::optional<int> RecordLevelResultHandover::AddScrewsToCollection(int levelIndex, int screwCount) {
    if (!SCManager::AddScrews(levelIndex, screwCount, GameManager::Ins()->Now())) return std::nullopt;
    return screwCount;
}

bool RecordLevelResultHandover::IsStreakCompleted() { return WSLManager::IsCompleted(); }

void RecordLevelResultHandover::ResetStreak() { WSLManager::OnLose(); }

}  // namespace glasspin
