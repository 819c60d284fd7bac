#pragma once
// The win popup: the one place a won screw level leaves the puzzle. Opening ends the level,
// hands the result to the climb, the interstitial counter, analytics and the live events, and
// offers the coins: a plain claim, or from level 10 on a claim multiplied by the band where the
// sweeping bar stands, paid by a rewarded ad. The claim's coins fly to the purse; the first one
// to land credits them, the last one takes the player to the next level.
//
// The game screen holds the popup and opens it (it is not one of the popup service's ids):
//     popupWin->Open(std::any(secondsPlayed));
//
// A pause or a quit while it is open completes the win in the record before writing it, as far
// as the claim has not: the coins are credited and the level raised, once each, and a claim made
// afterwards only tops the coins up to what it pays.
#include <any>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/handle.hpp"
#include "game/core/event.hpp"
#include "game/core/popup_base.hpp"
#include "game/screw/win_claim_guard.hpp"

namespace engine {
class Button;
class GameObject;
class ParticleEmitter;
class SkeletonAnimation;
class SkeletonData;
class RectTransform;
class Text;
}  // namespace engine

namespace glasspin {

class NewFeature;
class PopupWinMulti;

class PopupWin : public PopupBase {
public:
    static constexpr std::string_view kPlacement = "popup_win";
    static constexpr std::string_view kMultiButtonName = "button_claim_win_multi";
    // The streak badge's opening animation, after which it idles.
    static constexpr float kBadgeOpenSeconds = 0.833f;
    static constexpr float kContentDelay = 0.25f;
    // The panel's stack, in canvas units: rows top to bottom under the header, this far apart.
    static constexpr float kRowGap = 30.0f;
    static constexpr float kPanelCentreY = -40.0f;
    // The coin counter floats this far above the panel.
    static constexpr float kPurseGap = 30.0f;

    engine::Handle<engine::Text> coinRewardAmountTmp;
    engine::Handle<engine::Text> coinRewardMultiAmountTmp;
    engine::Handle<NewFeature> newFeature;
    engine::Handle<PopupWinMulti> multi;
    engine::Handle<engine::GameObject> newFeatureParentObject;
    engine::Handle<engine::GameObject> multiParentObject;
    engine::Handle<engine::GameObject> verticalObject;
    engine::Handle<engine::ParticleEmitter> normalCoinParticle;
    engine::Handle<engine::ParticleEmitter> multiCoinParticle;
    engine::Handle<engine::SkeletonAnimation> ws;
    engine::Handle<engine::Text> wsAmount;
    engine::Handle<engine::GameObject> screwAmount_obj;
    engine::Handle<engine::Text> screwCollected_tmp;
    float multiplier = 1.0f;

    // The two claim buttons, bound to OnClickClaim and OnClickClaimMulti.
    engine::Handle<engine::Button> claimButton;
    engine::Handle<engine::Button> claimMultiButton;

    // The whole popup under `parent` (the popup service's layer), hidden until opened.
    static PopupWin* Build(engine::GameObject* parent);
    // The badge skeleton: "Open" (kBadgeOpenSeconds) and "Idle" (loop).
    static std::shared_ptr<const engine::SkeletonData> StreakBadge();

    // `args`: the whole seconds played, as an int (or its text).
    void Open(const std::any& args) override;
    void OnClickClaim();
    void OnClickClaimMulti();

    bool WasOpened() const { return opened; }
    int WonLevelIndex() const { return wonLevelIndex; }
    const WinClaimGuard& Claim() const { return claim; }
    // The coins a claim at `claimMultiplier` pays, truncated.
    static int AmountFor(float claimMultiplier, int baseAmount);
    // A bar position in no band pays the plain amount.
    static float PayableMultiplier(float barMultiplier);

protected:
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void ShowMultiAmount(float barMultiplier);
    void OnMultiGranted(float pressedMultiplier);
    void OnMultiFailed();
    void ClaimReward(float claimMultiplier);
    void OnFirstCoin();
    void OnLastCoin();
    // The pause and quit road: the win's coins and level into the record, then a save.
    void CompleteInRecord();
    void ShowStreak();
    void ShowScrews();
    // Stacks the rows that are shown (a hidden row leaves no hole), sizes the panel to them and
    // puts the coin counter above it.
    void ArrangeContent();

    engine::Handle<engine::RectTransform> panelRect;
    engine::Handle<engine::RectTransform> headerRect;
    engine::Handle<engine::RectTransform> rewardRect;
    engine::Handle<engine::RectTransform> purseRect;

    WinClaimGuard claim;
    bool opened = false;
    int wonLevelIndex = 0;
    Event<float>::Id updatingListener = 0;
    Event<float>::Id stoppedListener = 0;
};

}  // namespace glasspin
