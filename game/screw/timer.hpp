#pragma once
// The level countdown. It runs on frame time while no popup is open and the level has not
// ended, opens the lose popup with out_of_time once it runs out, and can be revived with more
// time. The freeze-time booster stops it for GameConfig::freezeDuration seconds, with snow, a
// flying energy ball and a bar that empties over the freeze.
#include <functional>

#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace glasspin {

class ClockAnimation;

class Timer : public engine::Component {
public:
    static constexpr float kBallFlightSeconds = 0.5f;
    static constexpr float kFadeSeconds = 1.0f;

    float levelDuration = 180.0f;  // replaced by GameConfig::levelDuration when it starts
    float reviveDuration = 60.0f;
    engine::Handle<engine::Text> countdownTmp;
    engine::Handle<engine::CanvasGroup> freezeGroup;
    engine::Handle<engine::CanvasGroup> freezeGroup2;
    engine::Handle<engine::GameObject> snowEffect;
    engine::Handle<engine::GameObject> freezeProgressObject;
    engine::Handle<engine::Image> freezeFillImage;
    engine::Handle<engine::GameObject> ballObject;
    engine::Handle<engine::RectTransform> freezeEnergyBallTransform;
    engine::Handle<engine::RectTransform> freezeTimeButtonTransform;
    engine::Handle<engine::GameObject> explodeObject;
    engine::Handle<ClockAnimation> clock;
    engine::Handle<engine::RectTransform> myTransform;

    float counter = 0.0f;
    float freezeCounter = -1.0f;  // 0 or below: not frozen
    float totalLevelDuration = 0.0f;
    std::function<void()> OnUnfreeze;

    // Stops the level time for the freeze duration; `onUnfreeze` runs once when it ends.
    void FreezeTime(std::function<void()> onUnfreeze);
    void UnfreezeTime();
    // After out_of_time: more time, and the played time counts from the new total.
    void Revive();
    // Whole seconds used so far.
    int CountPlayedTime() const;
    void Count() { isCounting = true; }
    void Pause() { isCounting = false; }
    bool IsFrozen() const { return freezeCounter > 0; }
    bool IsCounting() const { return isCounting; }

    // "03:00": minutes and seconds, colon style.
    static std::string Label(float seconds);

protected:
    void Start() override;
    void Update() override;

private:
    void ShowCounter();
    // The clock's hands turn only while the level's time runs.
    void SyncClock(bool running);
    void OnBallArrived();

    bool isCounting = true;
    // The whole seconds on the label, so it is rewritten only when they change.
    int shownSeconds = -1;
};

}  // namespace glasspin
