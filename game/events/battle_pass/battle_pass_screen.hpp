#pragma once
// The pass screen and its parts: a header with the tier, the progress of the tier in progress
// and the season countdown; a scrolling list with one row per tier (free reward on the left, VIP
// rewards on the right) and the coin-bank row at its end; the claim counters and the claim-all
// button; the coin exchange that finishes the tier in progress; the VIP purchase; and the claim
// panel opened once after a season. Made through the popup host:
//
//     OpenPassScreen();   // or refreshes the screen already open
#include <functional>
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tween.hpp"
#include "game/core/singleton.hpp"
#include "game/core/singleton_popup.hpp"
#include "game/events/battle_pass/battle_pass_claims.hpp"
#include "game/events/battle_pass/battle_pass_models.hpp"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class ScrollView;
class SkeletonAnimation;
class Text;
}  // namespace engine

namespace glasspin {

class PopupSystemBattlePass : public VornPlugins::SingletonPopup<PopupSystemBattlePass> {};
class PopupSystemBattlePassTablet : public VornPlugins::SingletonPopup<PopupSystemBattlePassTablet> {
public:
    std::string content;
};
class PopupSystemBattlePassInfo : public VornPlugins::SingletonPopup<PopupSystemBattlePassInfo> {};
class PopupSystemBonusItemInfo : public VornPlugins::SingletonPopup<PopupSystemBonusItemInfo> {};

// A reward slot: icon and amount, in one of its looks (locked, claimable, claimed, plain); a
// slot of two or three rewards shows them side by side.
class BonusItemUI : public engine::Component {
public:
    engine::Handle<engine::Image> imgBg;
    std::vector<engine::Handle<engine::Image>> icons;
    std::vector<engine::Handle<engine::Text>> amounts;
    engine::Handle<engine::GameObject> canClaimObj;
    engine::Handle<engine::GameObject> hasClaimObj;
    engine::Handle<engine::GameObject> lockObj;
    std::vector<BonusItems> listBonusItems;
    BonusItems bonusItems;
    bool _canClaim = false;

    void SetBonusItem(const BonusItems& item, bool canClaim, bool hasClaim, bool isLock);
    void SetListBonusItem(const std::vector<BonusItems>& list, bool canClaim, bool hasClaim, bool isLock);
    void ClaimBonusItem();
    void SelectItemInfo();
    // Ends the slot's running tweens and its claimed mark's at their end values, so a new look
    // never fights an old one and the mark never stays half shown.
    void KillTweens();

private:
    void SetLook(bool canClaim, bool hasClaim, bool isLock);
};

class PopupBattlePassController;

class BattlePassCellUI : public engine::Component {
public:
    engine::Handle<BonusItemUI> freeBonusItem;
    engine::Handle<BonusItemUI> vipBonusItem;
    engine::Handle<engine::Text> lblLevel;
    // The row's stretch of the track: its fill (0 to 1, top down) and the fill's visible part.
    engine::Handle<engine::Image> imgProgress;
    engine::Handle<engine::GameObject> progressFill;
    engine::Handle<engine::GameObject> lineActive;
    engine::Handle<engine::Image> imgDot;
    // Where the aeroplane marker sits: it rides the fill's end.
    engine::Handle<engine::RectTransform> mileStoneProgress;
    // The marker shared by every row of the screen; the row it belongs to holds it.
    engine::Handle<engine::RectTransform> airPlane;
    BattlePassModel battlePassModel;
    bool hasModel = false;
    bool canClaimFreeBonus = false;
    bool canClaimVipBonus = false;

    void SetBattlePassData(const BattlePassModel& model, bool isShow);
    void ReloadUI();
    void AnimFullPass();
    void ClaimFreeBonusItem();
    void ClaimVipBonusItem();
    // The slider's value, the milestone at its end and the marker on it when this row holds it.
    float Progress() const;
    void SetProgress(float value);
    // Moves the marker under this row onto the milestone and shows it.
    void PlaceAirPlane();
};

class BattlePassBankUI : public engine::Component {
public:
    engine::Handle<engine::Text> lblGold;
    engine::Handle<engine::Text> lblProgress;
    engine::Handle<engine::Text> lblDes;
    engine::Handle<engine::Image> imgProgress;
    engine::Handle<engine::GameObject> canClaimOBj;
    engine::Handle<engine::GameObject> hasClaimOBj;
    engine::Handle<engine::GameObject> goldPassAlert;
    engine::Handle<engine::GameObject> lockObj;
    int numbGold = 0;
    bool canClaim = false;

    void ReloadData();
    void ClaimBonusBank();
};

// The claim panel shown once after a season: it collects every unclaimed reward into buckets,
// claims them and, when the next season is due, starts it once both claims have been recorded.
class PopupClaimBattlePass : public engine::Component {
public:
    std::vector<engine::Handle<BonusItemUI>> freeItemClaim;
    std::vector<engine::Handle<BonusItemUI>> vipItemClaim;
    // The panel that the close animation bounces out, and the captions of its two tracks.
    engine::Handle<engine::RectTransform> panelBox;
    engine::Handle<engine::Text> freeCaption;
    engine::Handle<engine::Text> vipCaption;
    engine::Handle<engine::Button> btnClaim;
    engine::Handle<engine::Button> btnClose;
    PassBuckets freeBuckets;
    PassBuckets vipBuckets;
    bool isClaimItem = false;
    bool isClaimFreeItems = false;
    bool isClaimVipItems = false;

    void Open();
    void ClaimAction();
    void CheckEndPass();
    // Fades the panel to nothing while it scales to 1.05 and then to 0.5, then hides it.
    void PlayCloseAnimation();

protected:
    void Update() override;

private:
    static engine::Routine IEShowListItem(PopupClaimBattlePass* self);
    static engine::Routine ClaimFreePass(PopupClaimBattlePass* self);
    static engine::Routine ClaimVipPass(PopupClaimBattlePass* self);
    static engine::Routine IEStartNewSeason(PopupClaimBattlePass* self, float delay);
    void ShowSlots(std::vector<engine::Handle<BonusItemUI>>& slots, const PassBuckets& buckets, bool locked);
    void LayOut();
    bool startingSeason = false;
};

// The claim tutorial over the pass screen: a copy of a reward slot of the list, shown
// claimable where the slot stands, over a dimmed screen. It takes no taps: one on the copy
// reaches the slot under it, and the first tap anywhere ends the tutorial.
class TutClaimBattlePass : public engine::Component {
public:
    engine::Handle<BonusItemUI> itemBonusSource;
    engine::Handle<BonusItemUI> itemBonusCopy;

    // Shows the source's reward on the copy, at the source's place.
    void Place();

protected:
    void OnEnable() override;
    void Update() override;
};

// Short notices over the pass screen: a new alert made from the template appears in the
// container and goes 1.5 s later. The template carries the text.
class TextAlert : public Singleton<TextAlert> {
public:
    // Makes one alert under the container it is given.
    std::function<engine::GameObject*(engine::GameObject* container)> txtMessAlert;
    engine::Handle<engine::GameObject> transContainer;

    void PushAlert(const std::string& alertTerm);
    // Alerts on screen now.
    int Shown() const;
};

class PopupBattlePassController : public engine::Component {
public:
    static constexpr const char* kVipProduct = "glasspin.vip_pass";
    static constexpr const char* kPurchaseFailedText = "The purchase did not go through. Please try again.";

    static PopupBattlePassController* Instance() { return instance.Get(); }

    engine::Handle<engine::Text> lblLevel;
    engine::Handle<engine::Text> lblProgress;
    engine::Handle<engine::Image> imgProgress;
    engine::Handle<engine::Text> lblTime;
    engine::Handle<engine::Text> lblTimeStart;
    engine::Handle<engine::GameObject> waitingStartObj;
    engine::Handle<engine::GameObject> vipActiveObj;
    // The header's aeroplane ("Plane" and "Cloud").
    engine::Handle<engine::SkeletonAnimation> plane;
    engine::Handle<engine::ScrollView> shopScrollRect;
    engine::Handle<engine::RectTransform> contentPanel;
    std::vector<engine::Handle<BattlePassCellUI>> listBattlePassCell;
    engine::Handle<BattlePassBankUI> bonusBankCell;
    // The marker shared with the rows.
    engine::Handle<engine::RectTransform> airPlane;
    // The ease of the scrolls.
    engine::AnimationCurve curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::Handle<engine::GameObject> notifiClaimFree;
    engine::Handle<engine::Text> lblNumbFree;
    engine::Handle<engine::GameObject> notifiClaimVip;
    engine::Handle<engine::Text> lblNumbVip;
    engine::Handle<engine::Button> btnClaimAll;
    engine::Handle<engine::GameObject> tutClaimItem;
    engine::Handle<PopupClaimBattlePass> popupClaimEndSeason;
    engine::Handle<engine::Button> goldExchange;
    engine::Handle<engine::Text> lblGoldExchange;
    engine::Handle<engine::Button> btnBuyVip;
    engine::Handle<TextAlert> textAlert;
    bool isInit = false;
    bool isClaimItem = false;
    // The first opening's scroll from the list's end to its top is running.
    bool isTutorialScrolling = false;
    // The builder of one row, for lists longer than the rows made so far.
    std::function<BattlePassCellUI*()> makeRow;

    void ReloadData();
    void ReloadNotifi();
    void InfoAction();
    void CloseAction();
    void SnapTo(engine::RectTransform* row);
    void ExchangeGoldAction();
    void ClaimAllPrize();
    // The simulated store's purchase of the VIP track.
    void BuyVipAction();
    // Coins the exchange asks for the tier in progress; 0 when no exchange can be made.
    int ExchangePrice() const;
    // The scroll position that shows a row; never divides by zero.
    static float SnapTarget(float contentHeight, float rowHeight, float rowY, float viewHeight);
    static std::string ForMatTimeCounterSeason(int seconds);

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    static engine::Routine IEStart(PopupBattlePassController* self, float delay);
    static engine::Routine SeasonCountdown(PopupBattlePassController* self);
    static engine::Routine NextSeasonCountdown(PopupBattlePassController* self);
    static engine::Routine ClaimAllRoutine(PopupBattlePassController* self);
    static engine::Routine SnapRoutine(PopupBattlePassController* self, engine::Handle<engine::RectTransform> row);

    static inline engine::Handle<PopupBattlePassController> instance;
    engine::TweenHandle scrollTween;
};

// Opens the pass screen (the tablet form on wide screens), or refreshes the one already open.
// False when no screen could be made.
bool OpenPassScreen();
// The pass screen's popup object, or null.
engine::GameObject* PassScreenObject();

// The pass's popup templates for the popup host.
void RegisterBattlePassPopups();

}  // namespace glasspin
