#pragma once
// The buy-more popup of a booster: three for coins, or one for a rewarded ad while the level's
// shared allowance of booster ads lasts. A purchase tells the opener (BoosterCollected) and
// closes 0.25 s later; until the popup is opened again it takes no second purchase.
#include <string>

#include "engine/core/handle.hpp"
#include "engine/core/routine.hpp"
#include "game/core/event.hpp"
#include "game/core/popup_base.hpp"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace glasspin {

class PopupMoreBooster : public PopupBase {
public:
    static constexpr float kCloseDelay = 0.25f;
    static constexpr int kCoinAmount = 3;
    static constexpr int kAdAmount = 1;

    engine::Handle<engine::Text> coinPriceText;
    engine::Handle<engine::GameObject> moreByAdsButton;
    // The analytics item and place of the popup's changes; the place is also the ad placement.
    std::string boosterName;
    std::string popupName;
    Event<> BoosterCollected;

    void Open(const std::any& args) override;
    void Close() override;
    virtual int GetCoinPrice() const = 0;
    virtual void MoreBooster();
    virtual void MoreBoosterByAds();
    void OnClickClose();
    void OnClickUseCoin();
    void OnClickAds();

    // The rewarded ad's button name.
    std::string AdButtonName() const { return "button_claim_" + boosterName; }
    bool IsAdPending() const { return adPending; }

protected:
    // Credits `amount` boosters through the data manager with `popupName` as the place.
    virtual void Credit(int amount) = 0;

private:
    void Collected();

    bool purchased = false;
    bool adPending = false;
    engine::RoutineHandle closeTask;
};

class PopupMoreExtraHole : public PopupMoreBooster {
public:
    PopupMoreExtraHole();
    int GetCoinPrice() const override;

protected:
    void Credit(int amount) override;
};
class PopupMoreBreakGlass : public PopupMoreBooster {
public:
    PopupMoreBreakGlass();
    int GetCoinPrice() const override;

protected:
    void Credit(int amount) override;
};
class PopupMoreDualBox : public PopupMoreBooster {
public:
    PopupMoreDualBox();
    int GetCoinPrice() const override;

protected:
    void Credit(int amount) override;
};
class PopupMoreFreezeTime : public PopupMoreBooster {
public:
    PopupMoreFreezeTime();
    int GetCoinPrice() const override;

protected:
    void Credit(int amount) override;
};
class PopupMoreMagnet : public PopupMoreBooster {
public:
    PopupMoreMagnet();
    int GetCoinPrice() const override;

protected:
    void Credit(int amount) override;
};

}  // namespace glasspin
