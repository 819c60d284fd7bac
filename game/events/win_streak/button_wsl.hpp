#pragma once
// The win-streak ladder's home entry: the streak, the time left in the period, a first-time
// hand, and the count animation the home start sequence plays after a won level.
#include "engine/core/datetime.hpp"
#include <string>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace glasspin {

class GiftBoxRewardCinematic;

class ButtonWSL : public engine::Component {
public:
    engine::Handle<engine::GameObject> handObject;
    engine::Handle<engine::RectTransform> collectTransform;
    engine::Handle<engine::RectTransform> iconTransform;
    engine::Handle<engine::Text> winAmountText;
    engine::Handle<engine::Text> timeCounterText;
    engine::Handle<GiftBoxRewardCinematic> rewardCinematic;
    engine::DateTime now;

    bool IsNextStreakAnimationComplete() const { return animationComplete; }
    void NextStreakAnimation();
    void OnClick();
    // The countdown text for `left` of the period.
    static std::string TimeLeftText(engine::TimeSpan left);
    // Builds the entry under `parent` at `position` (bottom-right anchored).
    static ButtonWSL* Build(engine::GameObject* parent, engine::Vector2 position, GiftBoxRewardCinematic* show);

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Hide();
    void FinishCount();
    static engine::Routine CountRoutine(ButtonWSL* self);
    bool animationComplete = false;
    bool counting = false;
};

}  // namespace glasspin
