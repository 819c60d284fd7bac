#pragma once
// The win-streak ladder popup: the steps with their chests, the player's marker climbing from
// the step it last showed to the current streak, and the claim of a reached chest through the
// gift-box show. Made anew on every open and destroyed on close.
#include <any>
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/routine.hpp"
#include "game/core/popup_base.hpp"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace glasspin {

class GiftBoxRewardCinematic;

class PopupWSL : public PopupBase {
public:
    static constexpr float footHeight = 140;
    static constexpr float stepHeight = 131;
    static constexpr float topHeight = 120;
    static constexpr const char* kPlacement = "popup_win_streak_ladder";

    float transitionDuration = 1.0f;
    float resetDelay = 1.0f;
    engine::Handle<engine::CanvasGroup> mainCanvasGroup;
    engine::Handle<engine::RectTransform> indicator;
    engine::Handle<engine::RectTransform> content;
    engine::Handle<engine::RectTransform> ladder;
    engine::Handle<engine::RectTransform> progressTransform;
    engine::Handle<engine::RectTransform> maskTransform;
    engine::Handle<engine::RectTransform> bubbleHolder;
    engine::Handle<engine::Text> indicatorIndexText;
    engine::Handle<engine::Text> timeText;
    bool isFirstOpen = true;
    int totalStepAmount = 0;
    engine::Handle<GiftBoxRewardCinematic> rewardCinematic;

    static PopupWSL* Build(engine::GameObject* parent);
    void Open(const std::any& args) override;
    void OnClickClose();
    void OnClickInfo();
    // Hands the owed ladder rewards to `show`, each leaving the owed list as it is credited.
    static bool PayOwed(GiftBoxRewardCinematic* show);
    // The content's y that brings step `n` to the middle of the ladder, as far as it scrolls.
    float GetContentPosY(int n) const;
    bool IsClaiming() const { return claiming; }
    // A chest's reward label: coins plain, boosters "x{0}", unlimited lives as a duration.
    static std::string AmountText(int type, int amount);
    // "1h30m", "2m30s", "1h"; the empty text for 0.
    static std::string GetDurationString(int seconds);

protected:
    void Update() override;
    void OnDisable() override;

private:
    void SetupCurrentPosition();
    void BuildStep(int index);
    void SetMarker(float y, int number);
    void RaiseBlocker();
    void LowerBlocker();
    void CheckClaimReward();
    static engine::Routine PreviewRoutine(PopupWSL* self);
    static engine::Routine ClimbRoutine(PopupWSL* self);
    static engine::Routine ClaimRoutine(PopupWSL* self);
    engine::Handle<engine::RectTransform> trackTransform;
    unsigned bubbleSerial = 0;
    int blocks = 0;
    bool claiming = false;
    bool previewing = false;
};

}  // namespace glasspin
