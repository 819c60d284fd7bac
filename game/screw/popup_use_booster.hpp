#pragma once
// The use popup of a booster: "USE" uses one (the opener does it on StartUse), "MORE" opens the
// buy-more popup and flies the bought boosters in, and the ad button wins one that is used at
// once. The board's extra-hole spot opens the extra hole's one.
#include <string>

#include "engine/core/handle.hpp"
#include "game/core/event.hpp"
#include "game/core/popup_base.hpp"
#include "game/core/popup_id.hpp"
#include "game/screw/collect_booster_animator.hpp"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace glasspin {

class PopupUseBooster : public PopupBase {
public:
    engine::Handle<engine::GameObject> amountObject;
    engine::Handle<engine::GameObject> plusObject;
    engine::Handle<engine::Text> buttonName;
    engine::Handle<engine::Text> amountTmp;
    engine::Handle<engine::GameObject> claimAdObject;
    engine::Handle<CollectBoosterAnimator> collectBoosterAnimator;
    CollectBoosterAnimator::IconTemplate iconPrefab;
    engine::Handle<engine::RectTransform> useTransform;
    std::string popupName;
    std::string boosterName;
    int useAdTime = 0;
    Event<> StartUse;

    void Open(const std::any& args) override;
    void Close() override;
    virtual int GetAmount() const = 0;
    virtual PopupId GetPopupMoreId() const = 0;
    // One more booster straight into the record: no change event, no analytics.
    virtual void ClaimBoosterAd() = 0;
    bool IsAdUsed() const { return useAdTime > 0; }
    virtual void UseBooster();
    void OnClickUse();
    virtual void OnClickClaimAd();
    void OnClickClose();
    void UpdateAmount();

    std::string AdButtonName() const { return "button_claim_booster_" + boosterName + "_ad"; }
    bool IsAdPending() const { return adPending; }

protected:
    // Shows the ad and runs `granted` once it is earned; a failed ad changes nothing.
    void ShowAd(std::function<void()> granted, std::function<void()> failed);
    void OnAdGranted();

private:
    bool adPending = false;
};

class PopupUseExtraHole : public PopupUseBooster {
public:
    engine::Handle<engine::GameObject> buttonUseObject;
    // The coming use is the one a granted ad pays for.
    bool isAd = false;

    PopupUseExtraHole();
    int GetAmount() const override;
    PopupId GetPopupMoreId() const override { return PopupId::MoreExtraHole; }
    void ClaimBoosterAd() override;
    // Opens the next extra hole (counted on the level unless an ad paid for it); tells the
    // opener only when one opened.
    void UseBooster() override;
    void OnClickClaimAd() override;
};
class PopupUseBreakGlass : public PopupUseBooster {
public:
    PopupUseBreakGlass();
    int GetAmount() const override;
    PopupId GetPopupMoreId() const override { return PopupId::MoreBreakGlass; }
    void ClaimBoosterAd() override;
};
class PopupUseDualBox : public PopupUseBooster {
public:
    PopupUseDualBox();
    int GetAmount() const override;
    PopupId GetPopupMoreId() const override { return PopupId::MoreDualBox; }
    void ClaimBoosterAd() override;
};
class PopupUseFreezeTime : public PopupUseBooster {
public:
    PopupUseFreezeTime();
    int GetAmount() const override;
    PopupId GetPopupMoreId() const override { return PopupId::MoreFreezeTime; }
    void ClaimBoosterAd() override;
};
class PopupUseMagnet : public PopupUseBooster {
public:
    PopupUseMagnet();
    int GetAmount() const override;
    PopupId GetPopupMoreId() const override { return PopupId::MoreMagnet; }
    void ClaimBoosterAd() override;
};

}  // namespace glasspin
