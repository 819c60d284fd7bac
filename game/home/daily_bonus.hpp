#pragma once
// The home page's daily bonus: a button with a dot while a free reward can be taken, and a
// popup with one free coin slot on an hourly cooldown (a few times a day) and a ladder of ad
// slots claimed strictly in order, one of which grants unlimited-life time. The reward show
// presents and credits a claimed reward; the popup hides meanwhile and comes back after it.
//
// A slot is taken, in the record and on screen, in the frame its claim starts: the count or
// the ad index moves on and the reward is saved as owed before the show credits anything, so a
// second tap, a late ad grant or a kill during the show can never pay it twice. Cooldowns and
// days run on the trusted clock.
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/datetime.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "game/core/event.hpp"
#include "game/core/popup_base.hpp"
#include "game/core/reward_configs.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace glasspin {

class RewardCinematic;
class PopupDailyBonus2;

enum class DailyBonus2RewardType { None = -1, Coin = 0, InfiniteLife = 1 };

inline constexpr const char* kDailyBonusPlacement = "popup_daily_bonus";
inline constexpr const char* kDailyBonusAdButton = "popup_daily_bonus_claim_ad";

// The base of a slot: its amount, kind and label.
class DailyBonus2Reward : public engine::Component {
public:
    engine::Handle<engine::Text> amountText;
    engine::Handle<engine::Image> icon;
    int amount = 0;
    DailyBonus2RewardType rewardType = DailyBonus2RewardType::None;
    engine::Handle<PopupDailyBonus2> popup;

    virtual void Init(int value, DailyBonus2RewardType type, PopupDailyBonus2* owner);
    virtual void ClaimReward() = 0;
    // "150" for coins, "15m" for 900 s of unlimited lives.
    static std::string AmountLabel(int value, DailyBonus2RewardType type);
};

class DailyBonus2FreeReward : public DailyBonus2Reward {
public:
    enum class State { Claim, Cooldown, Claimed };

    engine::Handle<engine::GameObject> cooldown;
    engine::Handle<engine::GameObject> claim;
    engine::Handle<engine::GameObject> claimed;
    engine::Handle<engine::Text> cooldownText;
    bool isCooldown = false;
    engine::DateTime nextFreeRewardTime;

    void Init(int value, DailyBonus2RewardType type, PopupDailyBonus2* owner) override;
    void ClaimReward() override;
    void OnClickClaim();
    void SetActive(engine::GameObject* target);
    State CurrentState() const { return state; }

    // The countdown: hours, minutes and seconds from an hour up, minutes and seconds from a
    // minute up, seconds below.
    static std::string CooldownText(engine::TimeSpan left);

protected:
    void Update() override;

private:
    void ShowState(State s);
    void ShowCooldownUntil(engine::DateTime until);
    State state = State::Claim;
};

class DailyBonus2AdReward : public DailyBonus2Reward {
public:
    engine::Handle<engine::GameObject> freeDisable;  // locked
    engine::Handle<engine::GameObject> freeEnable;   // claimable
    engine::Handle<engine::GameObject> claimed;
    engine::Handle<engine::GameObject> indicator;     // the next slot to claim
    int slotIndex = 0;

    void ClaimReward() override;
    void OnClickClaim();
    // The rewarded ad of this slot has been earned.
    void OnRewardGranted();
    void SetActive(engine::GameObject* target);
    void EnableFree();
    void EnableClaimed();
    void SetActiveIndicator(bool on);
    // This slot may be claimed now: it is the next one of the day and no claim is running.
    bool IsClaimable() const;
};

class PopupDailyBonus2 : public PopupBase {
public:
    static constexpr int kAdSlots = 4;
    static constexpr float kBackdropAlpha = 200.0f / 255.0f;

    float animationDuration = 0.5f;
    engine::Handle<DailyBonus2FreeReward> freeReward;
    std::vector<engine::Handle<DailyBonus2AdReward>> adRewards;
    engine::Handle<RewardCinematic> rewardCinematic;
    Event<> OnClose;

    static PopupDailyBonus2* Build(engine::GameObject* parent);
    // args: an engine::Handle<RewardCinematic>; the home form's show when none is given.
    void Open(const std::any& args) override;
    void Close() override;
    void OnClickClose();
    // Starts the claim of a slot that has just been marked taken: the reward is saved as owed,
    // the popup hides, the show credits it, then `onClaimed` and the popup comes back. False
    // (nothing happens) while another claim runs or the popup is not open.
    bool ClaimReward(int value, DailyBonus2RewardType type, DailyBonus2AdReward* adReward,
                     std::function<void()> onClaimed);
    void NextAdReward(DailyBonus2AdReward* adReward);
    bool CanClaim() const { return IsOpen() && !claiming; }
    bool IsClaiming() const { return claiming; }

    // Why the config cannot run the popup (a reward table shorter than its slots, a bad
    // amount or count), or empty when it can.
    static std::string RefusalOf(const DailyBonus2Config& config);

private:
    static engine::Routine ClaimRoutine(PopupDailyBonus2* self, int value, DailyBonus2RewardType type,
                                        engine::Handle<DailyBonus2AdReward> adReward, std::function<void()> onClaimed);
    bool claiming = false;
};

// The home page's button: hidden below its unlock level, the hand on the unlock level itself
// until the first tap, a dot while a free claim is due. The day's first tap offers the card
// pick first; the daily bonus popup follows when it has closed.
class ButtonDailyBonus : public engine::Component {
public:
    engine::Handle<engine::GameObject> tutorialHand;
    engine::Handle<engine::GameObject> notification;

    // Run once when the button is made.
    void Initialize();
    void UpdateNotification();
    void OnPopupClose() { UpdateNotification(); }
    void OnClick();
    // Whether the dot shows for this record on the trusted clock.
    static bool HasNotification(struct GameData& data, const class GameConfig& config, engine::DateTime now);

private:
    void OpenDailyBonus();
    static engine::Routine AfterCardPick(ButtonDailyBonus* self);
};

}  // namespace glasspin
