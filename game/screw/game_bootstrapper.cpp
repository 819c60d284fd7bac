/*
 * Runs the opening of the game screen as one coroutine, started from Start and spread over several
 * frames. Each notice is opened and then polled until the UI manager reports it closed, so two
 * steps never overlap. The handles are resolved only when their step is reached, because the waits
 * between them can be long.
 */
#include "game/screw/game_bootstrapper.hpp"

#include "engine/core/log.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/popup_id.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/ui_manager.hpp"
#include "game/screw/form_game.hpp"

namespace glasspin {

void GameBootstrapper::Start() { StartRoutine(Entry(this)); }

bool GameBootstrapper::TakeFeatureIntroduction(int levelIndex) {
    const int feature = GameManager::Ins()->Config().GetCurrentFeatureIndex(levelIndex);
    // A negative index means the level has no feature. It must be turned away before the casts
    // below, where -1 would become a huge index.
    if (feature < 0) return false;
    // Held by reference, so the resize and the mark change the record itself. With 3 entries and
    // feature 5 it grows to 6, and entries 3 to 5 start as not introduced.
    std::vector<bool>& introduced = DataManager::Ins()->gameData.isFeaturesIntroduceFinished;
    // A feature configured after the record was made is introduced like any other.
    if (feature >= static_cast<int>(introduced.size())) introduced.resize(static_cast<std::size_t>(feature) + 1, false);
    if (introduced[static_cast<std::size_t>(feature)]) return false;
    introduced[static_cast<std::size_t>(feature)] = true;
    return true;
}

engine::Routine GameBootstrapper::Entry(GameBootstrapper* self) {
    co_await engine::EndOfFrame();
    AudioManager::Ins()->PlayMusic(MusicId::Game);
    SceneLoader::Ins()->OpenAnimation();

    const int levelIndex = DataManager::Ins()->gameData.levelIndex;
    const GameConfig& config = GameManager::Ins()->Config();
    // The order of the tests matters: TakeFeatureIntroduction marks the feature as introduced, so
    // it may only run on a level that really unlocks one.
    if (config.IsFeatureUnlockLevel(levelIndex) && TakeFeatureIntroduction(levelIndex)) {
        if (UIManager::Ins()->OpenPopup(PopupId::UnlockFeature))
            co_await engine::Until([] { return !UIManager::Ins()->IsPopupOpen(PopupId::UnlockFeature); });
    }
    if (config.IsHardLevel(levelIndex)) {
        if (UIManager::Ins()->OpenPopup(PopupId::HardLevel))
            co_await engine::Until([] { return !UIManager::Ins()->IsPopupOpen(PopupId::HardLevel); });
    }
    if (FormGame* form = self->formGame.Get()) form->CheckShowTutorial();
    // The loop stays suspended inside the list while a popup is open, so `buttonBoosters` must not
    // be changed until `entryDone` is true.
    for (const engine::Handle<engine::GameObject>& button : self->buttonBoosters) {
        engine::GameObject* go = button.Get();
        if (!go) continue;
        engine::Log::Info(go->name);
        // The callback returns at once and tells nothing back. Whether it opened an introduction
        // is seen only from the open popup check that follows.
        if (self->checkIntroduce) self->checkIntroduce(go);
        // Two boosters unlocking on one level are introduced one after the other.
        if (UIManager::Ins()->HasOpenPopup())
            co_await engine::Until([] { return !UIManager::Ins()->HasOpenPopup(); });
    }
    self->entryDone = true;
}

}  // namespace glasspin
