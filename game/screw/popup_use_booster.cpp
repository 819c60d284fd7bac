/*
 * Drives the booster popups: a shared base chooses between using a booster, buying more and
 * watching an ad, while each subclass supplies its names and its counter in the game data. A use
 * goes from OnClickUse through UseBooster to the StartUse event and then Close. A granted ad first
 * credits one booster and then takes the same road. The extra hole replaces UseBooster, because it
 * opens the hole itself before telling anyone.
 */
#include "game/screw/popup_use_booster.hpp"

#include "engine/ui/text.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/services/ads_manager.hpp"
#include "game/core/transform_extensions.hpp"
#include "game/core/ui_manager.hpp"
#include "game/screw/booster_names.hpp"
#include "game/screw/core_manager.hpp"
#include "game/screw/popup_more_booster.hpp"

namespace glasspin {
namespace {

GameData& gameData() { return DataManager::Ins()->gameData; }

using TransformExtensions::SetActive;

}  // namespace

void PopupUseBooster::Open(const std::any& args) {
    PopupBase::Open(args);
    UpdateAmount();
}

// The count decides the whole look: 3 shows the number and "USE", 0 shows the plus sign and
// "MORE". It has to be called again after each change of the count, as nothing here watches the
// game data.
void PopupUseBooster::UpdateAmount() {
    const int amount = GetAmount();
    SetActive(amountObject, amount > 0);
    SetActive(plusObject, amount <= 0);
    if (engine::Text* label = buttonName.Get()) label->text = amount > 0 ? "USE" : "MORE";
    if (engine::Text* text = amountTmp.Get()) text->text = std::to_string(amount);
}

void PopupUseBooster::Close() {
    // Listeners last for one opening. Without this, reopening the popup would also run what an
    // earlier opener had attached.
    StartUse.Clear();
    PopupBase::Close();
}

void PopupUseBooster::OnClickClose() { Close(); }

void PopupUseBooster::UseBooster() {
    // Raised before Close, which clears the event and would leave nobody to call.
    StartUse.Invoke();
    Close();
}

void PopupUseBooster::OnClickUse() {
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    // A click that comes after closing must not count, or the extra hole's popup could open a
    // second hole.
    if (!IsOpen()) return;
    if (GetAmount() > 0) {
        UseBooster();
        return;
    }
    auto* more = UIManager::Ins()->OpenPopup<PopupMoreBooster>(GetPopupMoreId());
    if (!more) return;
    const auto self = engine::HandleOf(this);
    more->BoosterCollected.Add([self] {
        PopupUseBooster* popup = self.Get();
        if (!popup) return;
        AudioManager::Ins()->PlaySound(SoundId::ClaimBooster, 100);
        CollectBoosterAnimator* animator = popup->collectBoosterAnimator.Get();
        // Without an animator the count is refreshed at once. With one, the new count waits until
        // the icons have flown in, and the blocker stays up in the meantime.
        if (!animator) {
            popup->UpdateAmount();
            return;
        }
        UIManager::Ins()->EnableBlocker();
        animator->Init(popup->iconPrefab, popup->useTransform.Get());
        animator->PlayCollectMultiple(PopupMoreBooster::kCoinAmount, [self] {
            // The blocker is lifted before the popup is looked up, so input comes back even if the
            // popup was destroyed during the flight.
            if (UIManager::HasInstance()) UIManager::Ins()->DisableBlocker();
            if (PopupUseBooster* p = self.Get()) p->UpdateAmount();
        });
    });
}

void PopupUseBooster::ShowAd(std::function<void()> granted, std::function<void()> failed) {
    if (!IsOpen() || adPending) return;
    // Set before the ad is requested, so a callback that runs inside the call clears the flag for
    // good instead of having it set again afterwards.
    adPending = true;
    const auto self = engine::HandleOf(this);
    AdsManager::Ins()->ShowRewardedAd(
        popupName, AdButtonName(),
        [self, granted = std::move(granted)] {
            PopupUseBooster* popup = self.Get();
            if (!popup) return;
            popup->adPending = false;
            // Earned after the popup was closed some other way: the ad still pays its booster.
            if (granted) granted();
        },
        [self, failed = std::move(failed)] {
            PopupUseBooster* popup = self.Get();
            if (!popup) return;
            popup->adPending = false;
            if (failed) failed();
        },
        Token());
}

void PopupUseBooster::OnAdGranted() {
    ++useAdTime;
    // Credited before the use, so a count of 0 is already 1 when StartUse is raised.
    ClaimBoosterAd();
    UseBooster();
}

void PopupUseBooster::OnClickClaimAd() {
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    const auto self = engine::HandleOf(this);
    ShowAd(
        [self] {
            if (PopupUseBooster* popup = self.Get()) popup->OnAdGranted();
        },
        nullptr);
}

// ---- extra hole: the one the board's spot opens ----

PopupUseExtraHole::PopupUseExtraHole() {
    popupName = BoosterNames::kUseExtraHole;
    boosterName = BoosterNames::kExtraHole;
}
int PopupUseExtraHole::GetAmount() const { return gameData().extraHoleAmount; }
void PopupUseExtraHole::ClaimBoosterAd() { ++gameData().extraHoleAmount; }

void PopupUseExtraHole::OnClickClaimAd() {
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    const auto self = engine::HandleOf(this);
    ShowAd(
        [self] {
            PopupUseExtraHole* popup = self.Get();
            if (!popup) return;
            // Marked before OnAdGranted, because that call reaches UseBooster, which reads the
            // mark to choose which way the hole is opened.
            popup->isAd = true;
            popup->OnAdGranted();
        },
        [self] {
            // Only the use the granted ad pays for is an ad use.
            if (PopupUseExtraHole* popup = self.Get()) popup->isAd = false;
        });
}

void PopupUseExtraHole::UseBooster() {
    bool opened = false;
    if (CoreManager* core = CoreManager::Find()) {
        if (isAd) {
            isAd = false;
            opened = core->UnlockAdsHole();
        } else {
            opened = core->ExtraHoleBooster();
        }
    }
    // Cleared here too for the case where no CoreManager was found; otherwise the ad's mark would
    // carry over to the next ordinary use.
    isAd = false;
    // Nothing opened (every extra hole is open): nothing is used, so nothing is spent.
    if (opened) StartUse.Invoke();
    Close();
}

PopupUseBreakGlass::PopupUseBreakGlass() {
    popupName = BoosterNames::kUseHammer;
    boosterName = BoosterNames::kHammer;
}
int PopupUseBreakGlass::GetAmount() const { return gameData().breakGlassAmount; }
void PopupUseBreakGlass::ClaimBoosterAd() { ++gameData().breakGlassAmount; }

PopupUseDualBox::PopupUseDualBox() {
    popupName = BoosterNames::kUseDoubleToolbox;
    boosterName = BoosterNames::kDoubleToolbox;
}
int PopupUseDualBox::GetAmount() const { return gameData().dualBoxAmount; }
void PopupUseDualBox::ClaimBoosterAd() { ++gameData().dualBoxAmount; }

PopupUseFreezeTime::PopupUseFreezeTime() {
    popupName = BoosterNames::kUseFreezeTime;
    boosterName = BoosterNames::kFreezeTime;
}
int PopupUseFreezeTime::GetAmount() const { return gameData().freezeTimeAmount; }
void PopupUseFreezeTime::ClaimBoosterAd() { ++gameData().freezeTimeAmount; }

PopupUseMagnet::PopupUseMagnet() {
    popupName = BoosterNames::kUseMagnet;
    boosterName = BoosterNames::kMagnet;
}
int PopupUseMagnet::GetAmount() const { return gameData().magnetAmount; }
void PopupUseMagnet::ClaimBoosterAd() { ++gameData().magnetAmount; }

}  // namespace glasspin
