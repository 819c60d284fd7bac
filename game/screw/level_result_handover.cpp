#include "game/screw/level_result_handover.hpp"

#include <utility>

#include "game/core/data_manager.hpp"
#include "game/core/game_manager.hpp"
#include "game/events/battle_pass/battle_pass_end_game_ui.hpp"
#include "game/events/battle_pass/battle_pass_manager.hpp"

namespace glasspin {
namespace {

std::shared_ptr<LevelResultHandover>& Installed() {
    static std::shared_ptr<LevelResultHandover> installed;
    return installed;
}

}  // namespace

LevelResultHandover& LevelResultHandover::Current() {
    static RecordLevelResultHandover fallback;
    if (const auto& installed = Installed()) return *installed;
    return fallback;
}

void LevelResultHandover::Install(std::shared_ptr<LevelResultHandover> handover) {
    Installed() = std::move(handover);
}

void RecordLevelResultHandover::AddBattlePassPoint(int /*levelIndex*/) {
    // The pass keeps it as a waiting point (saved at once) while its season runs.
    if (BattlePassManager* pass = BattlePassManager::Instance()) pass->AddPoint(1, false);
    // The widget over the win popup flies the waiting points into the pass.
    BattlePassEndGameUI::Show();
}

std::optional<int> RecordLevelResultHandover::CountStreakWin(int levelIndex) {
    GameData& data = DataManager::Ins()->gameData;
    const GameConfig& config = GameManager::Ins()->Config();
    if (levelIndex < config.wslEnableLevel - 1 || IsStreakCompleted() || data.isDelayNewWS) return std::nullopt;
    data.wslWinAmount += 1;
    data.isPopupScrollAnimation = false;
    return data.wslWinAmount;
}

std::optional<int> RecordLevelResultHandover::AddScrewsToCollection(int levelIndex, int screwCount) {
    if (!GameManager::Ins()->Config().scConfig.IsEnabled(levelIndex)) return std::nullopt;
    int& collecting = DataManager::Ins()->gameData.scScrewCollecting;
    collecting = GameData::AddCount(collecting, screwCount);
    return screwCount;
}

bool RecordLevelResultHandover::IsStreakCompleted() {
    return DataManager::Ins()->gameData.wslWinAmount >= GameManager::Ins()->Config().wslReward.StepAmount();
}

void RecordLevelResultHandover::ResetStreak() {
    GameData& data = DataManager::Ins()->gameData;
    data.wslWinAmount = 0;
    data.wslWinAmountHome = 0;
    data.wslWinAmountPopup = 0;
}

}  // namespace glasspin
