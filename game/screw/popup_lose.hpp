#pragma once
// The lose popup: it ends the attempt when the board reports a loss, names the cause with its
// picture, and offers what is left: a revive for coins or after a rewarded ad while the attempt
// has revives, or giving up (a retry below the back-home level, else the road home that costs a
// life). A streak still running is warned about once before the player gives it up.
//
// The game screen holds the popup and opens it with the cause; a second loss reported while it
// is open is ignored:
//     popupLose->Open(std::any(LoseType::bomb));
//
// A revive is paid only when it helps (KeepPlaying says so); a revive that would do nothing is
// taken off the offer and costs nothing. A rewarded ad's grant counts only for the opening it
// was asked in, once.
#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/handle.hpp"
#include "engine/tween/tween.hpp"
#include "game/core/popup_base.hpp"
#include "game/screw/screw_types.hpp"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class SkeletonAnimation;
class SkeletonData;
class Text;
}  // namespace engine

namespace glasspin {

class PopupLose : public PopupBase {
public:
    static constexpr std::string_view kCoinPlace = "popup_lose";
    static constexpr std::string_view kCoinItem = "revive";
    static constexpr std::string_view kAdPlacement = "popup_lose_revive";
    static constexpr std::string_view kAdButtonName = "button_revive_ad";
    static constexpr std::string_view kGiveUpPlacement = "popup_lose_give_up";
    // One run of the streak draining to 0, and where the description slides to show the warning.
    static constexpr float kStreakDrainSeconds = 2.833f;
    static constexpr float kWarnX = -734.0f;
    static constexpr float kWarnSeconds = 0.5f;
    static constexpr float kQuitLabelWidth = 160.0f;
    static constexpr float kGiveUpLabelWidth = 260.0f;

    engine::Handle<engine::GameObject> minusHeartObject;
    engine::Handle<engine::Text> reviveCoinPriceTmp;
    engine::Handle<engine::Text> giveUpText;
    engine::Handle<engine::RectTransform> giveUpTextTransform;
    engine::Handle<engine::GameObject> keepPlayingGroup;
    engine::Handle<engine::GameObject> holeDescription;
    engine::Handle<engine::GameObject> bombDescription;
    engine::Handle<engine::GameObject> timeDescription;
    engine::Handle<engine::GameObject> outOfMoveDescription;
    engine::Handle<engine::Text> winStreakText;
    engine::Handle<engine::RectTransform> descriptionTransform;
    engine::Handle<engine::SkeletonAnimation> hole_anim;
    engine::Handle<engine::SkeletonAnimation> bomb_anim;
    engine::Handle<engine::SkeletonAnimation> ice_anim;
    engine::Handle<engine::SkeletonAnimation> door_anim;
    engine::Handle<engine::SkeletonAnimation> lock_anim;
    bool isUnlimited = false;
    bool hasToWarnWinStreak = true;
    LoseType loseType = LoseType::out_of_space;

    // The buttons, bound to the handlers below.
    engine::Handle<engine::Button> keepPlayingCoinButton;
    engine::Handle<engine::Button> keepPlayingAdButton;
    engine::Handle<engine::Button> giveUpButton;

    // The whole popup under `parent` (the popup service's layer), hidden until opened.
    static PopupLose* Build(engine::GameObject* parent);
    // What the player reads for each cause.
    static const char* Title(LoseType loseType);
    static const char* Cause(LoseType loseType);
    // The give-up button's label: "Retry", "Quit" or "Give Up".
    static const char* GiveUpLabel(bool canBackHome, int revivesLeft);

    // `args`: the LoseType.
    void Open(const std::any& args) override;
    void Close() override;
    void OnClickKeepPlayingCoin();
    void OnClickKeepPlayingAd();
    void OnClickGiveUp();
    void GiveUp();
    void WarnWinStreak();

    // The cause of the opening that is showing, none before the first.
    std::optional<LoseType> CurrentLoseType() const { return opened ? std::optional<LoseType>(loseType) : std::nullopt; }
    bool IsStreakDraining() const { return streakDrain.IsActive(); }
    bool IsAdPending() const { return adPending; }

protected:
    void OnDestroy() override;

private:
    void ShowCause();
    void ShowOffers();
    void StartStreakDrain();
    void StopStreakDrain();
    // The revive itself, once per opening: true when it helped and the popup has closed.
    bool Revive();
    void OnAdGranted(std::uint64_t forOpening);
    void OnAdEnded(std::uint64_t forOpening);

    bool opened = false;
    // A revive that did nothing for this cause is not offered again in this attempt.
    bool reviveUseless = false;
    bool adPending = false;
    // Raised by every opening, so an ad's late grant cannot revive a later loss.
    std::uint64_t opening = 0;
    float shownStreak = 0;
    engine::TweenHandle streakDrain;
};

}  // namespace glasspin
