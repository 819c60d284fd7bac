/*
 * Runs the home start as one coroutine that waits for each show before the next begins, and
 * settles the level chest through the saved record. Start launches Run, which calls
 * StartLevelChest and reaches the live events through the shared hooks. The chest's debt lives in
 * levelChestOwed: it is filled and saved first, then shortened and saved again as the show reports
 * credits. Run looks its handles up again after waits, since a pause may outlast the objects
 * behind them.
 */
#include "game/home/home_bootstrapper.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_config.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/popup_id.hpp"
#include "game/core/popup_templates.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/services/analytics_manager.hpp"
#include "game/core/ui_manager.hpp"
#include "game/home/gift_box_reward_cinematic.hpp"
#include "game/home/home_hooks.hpp"
#include "game/home/level_progress.hpp"

namespace glasspin {
namespace {

GameData& gameData() { return DataManager::Ins()->gameData; }

// Matches a chest entry to the kind the show reports as credited. Life pairs with InfiniteLife,
// because StartLevelChest hands Life rewards to AddInfiniteLife. An unlisted type matches nothing,
// so a credit never removes it.
bool Owes(LCRewardType owed, RewardKind kind) {
    switch (owed) {
        case LCRewardType::Coin: return kind == RewardKind::Coin;
        case LCRewardType::ExtraHole: return kind == RewardKind::ExtraHole;
        case LCRewardType::Hammer: return kind == RewardKind::Hammer;
        case LCRewardType::DoubleToolbox: return kind == RewardKind::DoubleToolbox;
        case LCRewardType::Life: return kind == RewardKind::InfiniteLife;
        case LCRewardType::Magnet: return kind == RewardKind::Magnet;
        default: return false;
    }
}

void PlayHomeMusic() {
    AudioManager* audio = AudioManager::Ins();
    // Coming from the loading scene the home loop is already on; starting it again would jump
    // back to its first bar.
    const AudioClipRef* home = audio->musicById.Find(MusicId::Home);
    if (home && *home && audio->musicSource.IsPlaying() && audio->musicSource.Clip() == *home) return;
    audio->PlayMusic(MusicId::Home);
}

}  // namespace

bool HomeBootstrapper::StartLevelChest(GiftBoxRewardCinematic* show) {
    DataManager* data = DataManager::Ins();
    GameData& record = data->gameData;
    const GameConfig& config = GameManager::Ins()->Config();
    // levelIndex already points at the next level, so with levelIndex 5 the level won is 4, and a
    // record at 0 gives -1 and is turned away. The paid mark keeps a second home start after the
    // same win from filling the list again.
    const int won = record.levelIndex - 1;
    if (record.isNewLevelAnimation && won >= 0 && config.IsLevelChest(won) && record.levelChestPaidLevel != won) {
        // Taken before anything of it is credited, and saved with that mark: a kill from here
        // on finds the chest owed, never lost and never paid again.
        record.levelChestPaidLevel = won;
        record.levelChestOwed = config.GetLCRewardSet(won).rewards;
        data->SaveData();
    }
    // With no show the entries stay in the record, so a later home start can still play them.
    if (record.levelChestOwed.empty() || !show) return false;
    show->SetupCinematic(kLevelChestPlacement, 0, 1);
    // Runs at a credit, which may come long after this call, so it fetches the data manager again
    // instead of keeping a reference. Saving after each removal means that a restart halfway finds
    // only what is still uncredited.
    show->SetCreditListener([](RewardKind kind, int) {
        if (!DataManager::HasInstance()) return;
        DataManager* d = DataManager::Ins();
        std::erase_if(d->gameData.levelChestOwed, [kind](const LCRewardConfig& r) { return Owes(r.type, kind); });
        d->SaveData();
    });
    // The listener shrinks this same vector, so the show is started only after the loop has
    // finished walking it.
    for (const LCRewardConfig& reward : record.levelChestOwed) {
        switch (reward.type) {
            case LCRewardType::Coin: show->AddCoin(reward.amount); break;
            case LCRewardType::ExtraHole: show->AddExtraHole(reward.amount); break;
            case LCRewardType::Hammer: show->AddHammer(reward.amount); break;
            case LCRewardType::DoubleToolbox: show->AddDoubleToolbox(reward.amount); break;
            case LCRewardType::Life: show->AddInfiniteLife(reward.amount); break;
            case LCRewardType::Magnet: show->AddMagnet(reward.amount); break;
            default: engine::Log::Error("Invalid type"); break;
        }
    }
    // A reward of no known kind can never be credited: it leaves the list now.
    std::erase_if(record.levelChestOwed, [](const LCRewardConfig& r) {
        // The range test agrees with the switch above only while the six known types lie together
        // in the enum, from Coin to Magnet.
        return r.type < LCRewardType::Coin || r.type > LCRewardType::Magnet;
    });
    show->StartCinematic();
    return true;
}

void HomeBootstrapper::Start() { StartRoutine(Run(this)); }

engine::Routine HomeBootstrapper::Run(HomeBootstrapper* self) {
    HomeHooks& hooks = HomeHooks::Get();
    // 1
    hooks.screwCollection->Init();
    co_await engine::EndOfFrame();
    // 2
    AnalyticsManager::Ins()->SetUserProperty(UserProperty::level, gameData().levelIndex + 1);
    PlayHomeMusic();
    SceneLoader::Ins()->OpenAnimation();
    if (LevelProgress* path = self->levelProgress.Get()) path->Initialize();
    co_await engine::EndOfFrame();
    co_await engine::EndOfFrame();
    // 3: the chest (also one a killed run left owed), then the path's step.
    GiftBoxRewardCinematic* show = self->rewardCinematic.Get();
    // The handle is read afresh at each check, so a show destroyed midway ends the wait instead of
    // holding up the start.
    if (StartLevelChest(show)) co_await engine::Until([self] {
        GiftBoxRewardCinematic* s = self->rewardCinematic.Get();
        return !s || s->IsComplete();
    });
    if (LevelProgress* path = self->levelProgress.Get(); path && !path->IsNextLevelAnimationComplete())
        path->NextLevelAnimation();
    // 4: the blocker raised here is lowered once, at step 6, whatever the ladder says by then.
    const bool streakBlocked = hooks.winStreak->CanClaimReward();
    if (streakBlocked) UIManager::Ins()->EnableBlocker();
    co_await engine::Until([self] {
        LevelProgress* p = self->levelProgress.Get();
        return !p || p->IsNextLevelAnimationComplete();
    });
    // 5
    hooks.winStreak->NextStreakAnimation();
    co_await engine::Until([&hooks] { return hooks.winStreak->IsNextStreakAnimationComplete(); });
    // 6
    if (streakBlocked) UIManager::Ins()->DisableBlocker();
    // Asked again here, because the count played in step 5 may have changed the answer since
    // streakBlocked was taken.
    if (hooks.winStreak->CanClaimReward()) {
        hooks.winStreak->OpenRewardPopup(self->rewardCinematic.Get());
        co_await engine::Until([&hooks] { return !hooks.winStreak->IsRewardPopupOpen(); });
    }
    // 7
    if (gameData().isShowIntroduceSC) {
        gameData().isShowIntroduceSC = false;
        if (PopupTemplates::Has(PopupTemplateName(PopupId::SCIntroduce))) {
            UIManager::Ins()->OpenPopup(PopupId::SCIntroduce);
            co_await engine::Until([] { return !UIManager::Ins()->IsPopupOpen(PopupId::SCIntroduce); });
        }
    }
    // 8
    if (hooks.screwCollection->CanCollect()) {
        hooks.screwCollection->StartCollect();
        co_await engine::Until([&hooks] { return hooks.screwCollection->IsCollectComplete(); });
    }
    // 9
    UIManager::Ins()->EnableBlocker();
    co_await engine::Seconds(1.0);
    // 10
    hooks.climb->CheckEvent();
    self->done = true;
}

}  // namespace glasspin
