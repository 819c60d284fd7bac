/*
 * Keeps a booster button's lock, count and look in step with the saved game data, and turns a tap
 * into a use or a purchase. Start subscribes to the subclass's count event and OnDestroy drops it.
 * A tap that passes the gates in OnClick goes to the subclass's ExecuteBooster when the count is
 * above 0, otherwise to the buy-more popup, whose BoosterCollected event leads to
 * FlyBoughtBoosters. Callbacks capture a handle, not the button itself, because they can run after
 * the button is gone.
 */
#include "game/screw/button_booster_base.hpp"

#include "engine/core/log.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/transform_extensions.hpp"
#include "game/core/ui_manager.hpp"
#include "game/screw/board_refs.hpp"
#include "game/screw/level_controller.hpp"
#include "game/screw/level.hpp"
#include "game/screw/popup_introduce_booster.hpp"
#include "game/screw/popup_more_booster.hpp"

namespace glasspin {
namespace {

int LevelIndex() { return DataManager::Ins()->gameData.levelIndex; }

using TransformExtensions::SetActive;

// Screws still on the plates: with none a booster has nothing to act on.
bool ScrewsLeft() {
    const Level* level = CurrentLevel();
    return level && level->HasScrewsOnPlates();
}

}  // namespace

std::string ButtonBoosterBase::UnlockLabel(int unlockLevel) { return "Level " + std::to_string(unlockLevel); }

// The level index counts from 0 and unlock levels from 1: with unlock level 5, index 3 is still
// locked and index 4 is open.
bool ButtonBoosterBase::IsUnlocked() const { return LevelIndex() >= GetUnlockLevel() - 1; }

void ButtonBoosterBase::Start() {
    const auto self = engine::HandleOf(this);
    amountListener = AmountChanged().Add([self] {
        if (ButtonBoosterBase* button = self.Get()) button->UpdateAmount();
    });
    const bool unlocked = IsUnlocked();
    SetActive(lockObject, !unlocked);
    SetActive(unlockObject, unlocked);
    if (engine::Text* label = unlockLevelText.Get(); label && !unlocked) label->text = UnlockLabel(GetUnlockLevel());
    // isEnable starts true even on a locked button, so the lock has to be tested as well to give
    // it the disabled look.
    SetLook(unlocked && isEnable);
    UpdateAmount();
}

void ButtonBoosterBase::OnDestroy() {
    // The id is 0 when Start never subscribed. The data manager may already be gone at shutdown,
    // and its event with it.
    if (amountListener && DataManager::HasInstance()) AmountChanged().Remove(amountListener);
    amountListener = 0;
}

void ButtonBoosterBase::UpdateAmount() {
    const int amount = GetAmount();
    SetActive(amountObject, amount > 0);
    SetActive(plusObject, amount <= 0);
    if (engine::Text* text = amountTmp.Get()) text->text = std::to_string(amount);
}

void ButtonBoosterBase::SetLook(bool usable) {
    engine::Image* background = backgroundImage.Get();
    if (!background) return;
    const ImageLook& look = usable ? enableSprite : disableSprite;
    background->SetGradient(look.top, look.bottom);
}

void ButtonBoosterBase::Enable() {
    // A locked button ignores the switch, so its flag and its disabled look stay as they were.
    if (!IsUnlocked()) return;
    isEnable = true;
    SetLook(true);
}

void ButtonBoosterBase::Disable() {
    if (!IsUnlocked()) return;
    isEnable = false;
    SetLook(false);
}

void ButtonBoosterBase::CheckIntroduce() {
    engine::Log::Info(std::string("Introduced: ") + (IsIntroduceFinished() ? "True" : "False"));
    engine::Log::Info("Level index: " + std::to_string(LevelIndex()));
    engine::Log::Info("Unlock level index: " + std::to_string(GetUnlockLevel() - 1));
    // Opens on the exact level only: unlock level 5 matches index 4, and at index 5 the
    // introduction no longer opens, even if it was never shown.
    if (IsIntroduceFinished() || GetUnlockLevel() != LevelIndex() + 1) return;
    auto* popup = UIManager::Ins()->OpenPopup<PopupIntroduceBooster>(GetPopupIntroduceId());
    if (!popup) return;
    const auto self = engine::HandleOf(this);
    popup->GetItClicked.Add([self] {
        ButtonBoosterBase* button = self.Get();
        CollectBoosterAnimator* animator = button ? button->collectBoosterAnimator.Get() : nullptr;
        if (!animator) return;
        animator->Init(button->iconPrefab, button->iconTransform.Get());
        animator->PlayCollectSingle([] { AudioManager::Ins()->PlaySound(SoundId::ClaimBooster, 100); });
    });
}

void ButtonBoosterBase::OnClick() {
    // Disable alone does not stop a tap here; TakesTap, true by default, is where a subclass
    // refuses one.
    if (!TakesTap()) return;
    if (!IsUnlocked() || !ScrewsLeft()) return;
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    if (GetAmount() > 0) {
        ExecuteBooster();
        return;
    }
    auto* popup = UIManager::Ins()->OpenPopup<PopupMoreBooster>(GetPopupMoreId());
    if (!popup) return;
    const auto self = engine::HandleOf(this);
    popup->BoosterCollected.Add([self] {
        if (ButtonBoosterBase* button = self.Get()) button->FlyBoughtBoosters();
    });
}

void ButtonBoosterBase::FlyBoughtBoosters() {
    AudioManager::Ins()->PlaySound(SoundId::ClaimBooster, 100);
    CollectBoosterAnimator* animator = collectBoosterAnimator.Get();
    if (!animator) {
        UpdateAmount();
        return;
    }
    // Input stays blocked until the flight's callback lifts it, so the path without an animator
    // must return before this line.
    UIManager::Ins()->EnableBlocker();
    animator->Init(iconPrefab, iconTransform.Get());
    const auto self = engine::HandleOf(this);
    animator->PlayCollectMultiple(PopupMoreBooster::kCoinAmount, [self] {
        if (UIManager::HasInstance()) UIManager::Ins()->DisableBlocker();
        if (ButtonBoosterBase* button = self.Get()) button->UpdateAmount();
    });
}

}  // namespace glasspin
