/*
 * Guards the end of an attempt with two flags that are set here and not cleared again: one lets
 * the loss be recorded once, the other lets one scene switch through.
 */
#include "game/screw/level_attempt.hpp"


#include "game/core/data_manager.hpp"
#include "game/core/life_manager.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/services/ads_manager.hpp"
#include "game/screw/level_manager.hpp"
#include "game/screw/level_result_handover.hpp"

namespace glasspin {

void LevelAttempt::RecordClimbLoss() {
    if (climbLossRecorded) return;
    climbLossRecorded = true;
    DataManager::Ins()->OnEndLevel(false);
}

void LevelAttempt::RecordClimbWin() {
    // A revived player still has the loss on record, so the win corrects that entry instead of
    // ending the level a second time.
    if (climbLossRecorded) DataManager::Ins()->OnRevivedWin();
    else DataManager::Ins()->OnEndLevel(true);
}

bool LevelAttempt::ReloadLevel() {
    if (leaving) return false;
    // Set before the switch is asked for, so a second press finds it and returns false.
    leaving = true;
    SceneLoader::Ins()->LoadScene(SceneId::Game, SceneLoader::Mode::After);
    return true;
}

bool LevelAttempt::GoHome(bool interstitialDue, std::string_view placement) {
    if (leaving) return false;
    leaving = true;
    const auto home = [] { SceneLoader::Ins()->LoadScene(SceneId::Home, SceneLoader::Mode::After); };
    if (!interstitialDue) {
        home();
        return true;
    }
    if (DataManager::Ins()->gameData.lifeAmount > 0 || LivesUnlimited()) home();
    else AdsManager::Ins()->ShowInterstitial(placement, home);
    // Reached on both roads above, with or without the interstitial.
    LevelResultHandover::Current().ResetStreak();
    return true;
}

bool LevelAttempt::IsInterstitialDue() {
    return LevelManager::IsLeaveInterstitial() || LevelManager::IsLoseInterstitial();
}

bool LevelAttempt::LivesUnlimited() { return LifeManager::Ins()->IsUnlimited(); }

}  // namespace glasspin
