/*
 * Sells boosters for coins or for a rewarded ad. PopupMoreBooster holds the whole flow, and five
 * subclasses supply the names, the coin price and the data manager call that credits the booster.
 * Both ways of buying set purchased, credit the amount and end in Collected, which tells the
 * listeners and schedules the close. purchased limits an opening to one purchase, while adPending
 * keeps a second ad from being requested during the first.
 */
#include "game/screw/popup_more_booster.hpp"

#include <algorithm>

#include "engine/ui/text.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/schedule_utils.hpp"
#include "game/core/services/ads_manager.hpp"
#include "game/screw/booster_names.hpp"
#include "game/screw/core_manager.hpp"

namespace glasspin {
namespace {

DataManager& data() { return *DataManager::Ins(); }
const GameConfig& gameConfig() { return GameManager::Ins()->Config(); }

// Without a CoreManager there is no allowance to draw on, so the count is 0: the ad button is
// hidden and OnClickAds refuses.
int AdsLeft() {
    const CoreManager* core = CoreManager::Find();
    return core ? core->moreBoosterByAdsLeft : 0;
}

}  // namespace

void PopupMoreBooster::Open(const std::any& args) {
    // Read before the base class opens the popup. Opening one that is already open must keep
    // purchased and the pending close, or a second purchase would fit into the closing delay.
    const bool reopened = IsOpen();
    PopupBase::Open(args);
    if (!reopened) {
        // A popup closed by hand within the 0.25 s still has its close scheduled; left alone, that
        // task would shut the new opening.
        ScheduleUtils::StopTask(closeTask);
        purchased = false;
    }
    if (engine::Text* price = coinPriceText.Get()) price->text = std::to_string(GetCoinPrice());
    if (engine::GameObject* ads = moreByAdsButton.Get()) ads->SetActive(AdsLeft() > 0);
}

void PopupMoreBooster::Close() {
    // Listeners last for one opening, so an opener has to subscribe again each time.
    BoosterCollected.Clear();
    PopupBase::Close();
}

void PopupMoreBooster::OnClickClose() {
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    Close();
}

void PopupMoreBooster::OnClickUseCoin() {
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    // One purchase per opening: the popup is on its way out.
    if (!IsOpen() || purchased) return;
    const int price = GetCoinPrice();
    if (data().gameData.coinAmount < price) return;
    // Payment comes first: if the data manager refuses the change, no booster is credited.
    if (!data().ChangeCoinAmount(-price, popupName, boosterName)) return;
    MoreBooster();
}

void PopupMoreBooster::OnClickAds() {
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    if (!IsOpen() || purchased || adPending || AdsLeft() <= 0) return;
    adPending = true;
    // The popup may be destroyed while the ad runs, so the callbacks hold a handle and do nothing
    // once it is empty.
    const auto self = engine::HandleOf(this);
    AdsManager::Ins()->ShowRewardedAd(
        popupName, AdButtonName(),
        [self] {
            PopupMoreBooster* popup = self.Get();
            if (!popup) return;
            popup->adPending = false;
            // A coin purchase is still possible while the ad runs. It has then used up this
            // opening, so the grant neither credits a booster nor lowers the allowance.
            if (popup->purchased) return;
            if (CoreManager* core = CoreManager::Find()) core->moreBoosterByAdsLeft = std::max(core->moreBoosterByAdsLeft - 1, 0);
            popup->MoreBoosterByAds();
        },
        [self] {
            if (PopupMoreBooster* popup = self.Get()) popup->adPending = false;
        },
        Token());
}

void PopupMoreBooster::MoreBooster() {
    purchased = true;
    Credit(kCoinAmount);
    Collected();
}

void PopupMoreBooster::MoreBoosterByAds() {
    purchased = true;
    Credit(kAdAmount);
    Collected();
}

void PopupMoreBooster::Collected() {
    BoosterCollected.Invoke();
    ScheduleUtils::StopTask(closeTask);
    closeTask = ScheduleUtils::DelayTask(kCloseDelay, [self = engine::HandleOf(this)] {
        if (PopupMoreBooster* popup = self.Get()) popup->Close();
    });
}

// ---- the five ----

PopupMoreExtraHole::PopupMoreExtraHole() {
    boosterName = BoosterNames::kExtraHole;
    popupName = BoosterNames::kMoreExtraHole;
}
int PopupMoreExtraHole::GetCoinPrice() const { return gameConfig().extraHoleCoinPrice; }
void PopupMoreExtraHole::Credit(int amount) { data().ChangeExtraHoleAmount(amount, popupName); }

// This booster goes by breakGlass in the config but by hammer in the names and the saved amounts.
PopupMoreBreakGlass::PopupMoreBreakGlass() {
    boosterName = BoosterNames::kHammer;
    popupName = BoosterNames::kMoreHammer;
}
int PopupMoreBreakGlass::GetCoinPrice() const { return gameConfig().breakGlassCoinPrice; }
void PopupMoreBreakGlass::Credit(int amount) { data().ChangeHammerAmount(amount, popupName); }

// Likewise, the config's dualBox is the double toolbox in the names and the data.
PopupMoreDualBox::PopupMoreDualBox() {
    boosterName = BoosterNames::kDoubleToolbox;
    popupName = BoosterNames::kMoreDoubleToolbox;
}
int PopupMoreDualBox::GetCoinPrice() const { return gameConfig().dualBoxCoinPrice; }
void PopupMoreDualBox::Credit(int amount) { data().ChangeDoubleToolboxAmount(amount, popupName); }

PopupMoreFreezeTime::PopupMoreFreezeTime() {
    boosterName = BoosterNames::kFreezeTime;
    popupName = BoosterNames::kMoreFreezeTime;
}
int PopupMoreFreezeTime::GetCoinPrice() const { return gameConfig().freezeTimeCoinPrice; }
void PopupMoreFreezeTime::Credit(int amount) { data().ChangeFreezeTimeAmount(amount, popupName); }

PopupMoreMagnet::PopupMoreMagnet() {
    boosterName = BoosterNames::kMagnet;
    popupName = BoosterNames::kMoreMagnet;
}
int PopupMoreMagnet::GetCoinPrice() const { return gameConfig().magnetPrice; }
void PopupMoreMagnet::Credit(int amount) { data().ChangeMagnetAmount(amount, popupName); }

}  // namespace glasspin
