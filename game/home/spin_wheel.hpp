#pragma once
// The daily prize wheel of the home page. The day's first spin is paid for by a rewarded ad;
// after it the popup stays open in the bonus-spin mode, whose own Spin again button starts the
// day's second spin with larger prizes. The wheel stops on a segment drawn by weight; its prize
// goes to the home screen's reward show.
//
// A spin is taken in the frame it starts: the day's flag clears and the drawn prize is saved
// as owed before the wheel turns, so a kill during the turn or the show pays it exactly once.
#include <any>
#include <string_view>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "game/core/popup_base.hpp"
#include "game/core/reward_configs.hpp"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace glasspin {

class RewardCinematic;

inline constexpr const char* kSpinPlacement = "popup_spin";
inline constexpr const char* kSpinAdButton = "button_spin_ad";

class FortuneWheel : public engine::Component {
public:
    engine::Handle<engine::RectTransform> wheelTransform;
    int spinCount = 5;
    float spinDuration = 2.0f;
    // One weight per segment; all 0 makes every segment equally likely.
    std::vector<int> probabilities{10, 8, 10, 14, 8, 20, 10, 20};
    bool isComplete = false;
    int index = -1;

    // Draws the segment and turns the wheel onto it.
    void StartSpinning();
    bool IsComplete() const { return isComplete; }
    int Index() const { return index; }

    // Where a turn from `current` degrees ends: at least `spinCount` whole turns forward from
    // the current angle taken into 0..360, with `index` of `segments` under the pointer.
    static float TargetAngle(float current, int index, int segments, int spinCount);
};

// The wheel's rim lights: "idle" blinks slowly, "spin" chases round.
class WheelBorder : public engine::Component {
public:
    std::vector<engine::Handle<engine::Image>> bulbs;
    void Play(std::string_view state);
    bool IsSpinning() const { return spinning; }

protected:
    void Update() override;

private:
    bool spinning = false;
    float clock = 0;
};

struct SpinPrize {
    LCRewardType type = LCRewardType::None;
    int amount = 0;
};

class PopupSpin : public PopupBase {
public:
    static constexpr int kSegments = 8;
    static constexpr float kBackdropAlpha = 200.0f / 255.0f;

    engine::Handle<FortuneWheel> fortuneWheel;
    engine::Handle<engine::RectTransform> titleTransform;
    engine::Handle<engine::RectTransform> wheelTransform;
    engine::Handle<engine::RectTransform> buttonTransform;
    engine::Handle<WheelBorder> wheelBorderAnimatorAd;
    engine::Handle<WheelBorder> wheelBorderAnimatorSecond;
    engine::Handle<WheelBorder> wheelBorderAnimator;
    engine::Handle<engine::GameObject> adObjs;
    engine::Handle<engine::GameObject> secondObjs;
    std::vector<engine::Handle<engine::Text>> segmentLabels;
    engine::Handle<RewardCinematic> rewardCinematic;

    static PopupSpin* Build(engine::GameObject* parent);
    void Open(const std::any& args) override;
    void Close() override;
    void OnClickClose();
    // The ad spin: a rewarded ad, and the spin when it is granted.
    void OnClickSpinAd();
    // The second spin of the day, from the bonus-spin mode's button.
    void OnClickSecondSpin();
    void UpdateMode();
    bool IsSpinning() const { return spinning; }
    // Adds the prize of segment `index` of the column chosen by `adSpin` to the show.
    static void SetupRewardByWheelIndex(int index, bool adSpin, RewardCinematic* show);
    // The prize of a segment on the ad spin's column or the second spin's; false outside 0..7.
    static bool PrizeOf(int index, bool adSpin, SpinPrize& prize);

private:
    void StartSpin(bool adSpin);
    static engine::Routine SpinRoutine(PopupSpin* self, bool adSpin);
    static engine::Routine OpenAnimation(PopupSpin* self);
    bool spinning = false;
};

// The home button: shown while a spin of the day is left.
class ButtonSpin : public engine::Component {
public:
    void UpdateState(const std::any& = {});
    void OnClick();

protected:
    void Start() override;
    void OnDestroy() override;
};

}  // namespace glasspin
