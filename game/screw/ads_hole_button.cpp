#include "game/screw/ads_hole_button.hpp"

#include "engine/core/log.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_tween.hpp"
#include "game/core/services/ads_manager.hpp"
#include "game/core/services/analytics_manager.hpp"
#include "game/screw/board_link.hpp"

namespace glasspin {

void AdsHoleButton::Start() { rectTF = engine::HandleOf(GetComponent<engine::RectTransform>()); }

void AdsHoleButton::ShowOffer() {
    // An offer that could open nothing would take the ad and give nothing back.
    if (granted || !BoardLink::Current().CanUnlockAdsHole()) return;
    engine::Log::Info("SHOW");
    if (!rectTF) rectTF = engine::HandleOf(GetComponent<engine::RectTransform>());
    engine::UiTween::AnchorPosX(rectTF.Get(), kShownX, kSlideSeconds).OnComplete([] {
        AnalyticsManager::Ins()->ads_reward_offer(kPlacement, kButtonName);
    });
}

void AdsHoleButton::OnClick() {
    // One ad at a time, and one hole per offer.
    if (adPending || granted) return;
    // Set before the request, so a callback that runs during the call is not overwritten
    // afterwards.
    adPending = true;
    // The callbacks may outlive the button; through the handle a late one finds null and does
    // nothing.
    const auto self = engine::HandleOf(this);
    AdsManager::Ins()->ShowRewardedAd(
        kPlacement, kButtonName,
        [self] {
            if (AdsHoleButton* button = self.Get()) button->OnGranted();
        },
        [self] {
            // Only the pending mark is cleared, so the offer can be tapped again.
            if (AdsHoleButton* button = self.Get()) button->adPending = false;
        },
        Token());
}

void AdsHoleButton::OnGranted() {
    adPending = false;
    if (granted) return;
    // The offer leaves only once its hole is open; a grant that opened nothing keeps it.
    if (!BoardLink::Current().UnlockAdsHole()) return;
    granted = true;
    gameObject()->SetActive(false);
}

}  // namespace glasspin
