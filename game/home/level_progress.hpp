#pragma once
// The home page's level path: one milestone per level in a window around the current one, passed
// levels filled, the current one highlighted, hard levels drawn apart, one-shot levels marked and
// a chest on every coming chest level. After a won level it plays the step to the new level: the
// path scrolls one step in 3 s while the passed milestone fills and the reached one grows.
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/tween/ease.hpp"
#include "engine/tween/tween.hpp"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace glasspin {

class LevelProgress;

class LevelMilestoneBase : public engine::Component {
public:
    float normalScale = 1;
    float highlightScale = 1.3f;
    engine::Handle<engine::RectTransform> myTransform;
    engine::Handle<engine::RectTransform> progressTransform;
    engine::Handle<engine::RectTransform> milestoneTransform;
    engine::Handle<engine::Text> levelTmp;
    engine::Handle<engine::Image> fillImage;
    engine::Handle<engine::Image> milestoneImage;
    engine::Handle<engine::GameObject> levelChest;
    LevelProgress* levelProgress = nullptr;
    int index = 0;
    int order = 0;

    virtual void Init(int levelIndex, int currentIndex, int order, LevelProgress* owner);
    virtual void PassingAnimation(float duration);
    virtual void ReachingAnimation(float duration);
    virtual void ProgressPassingAnimation(float duration);
    // The step height: every milestone stands this far above the one before.
    float ProgressHeight() const;
    void SpawnLevelChest();
    // The node's look set to `to` at once, with a copy in `from` fading out over it.
    void SwitchMilestoneAnimation(float duration, int from, int to);

    // The node looks: passed, current, coming, one-shot.
    enum Look { Previous = 0, Current = 1, Next = 2, OneShot = 3 };
    void SetLook(int look);
    int LookShown() const { return look; }

protected:
    virtual engine::Color LookColor(int look) const;
    int look = Next;
};

class NormalMilestone : public LevelMilestoneBase {
public:
    void Init(int levelIndex, int currentIndex, int order, LevelProgress* owner) override;
    void PassingAnimation(float duration) override;
    void ReachingAnimation(float duration) override;
};

class HardMilestone : public LevelMilestoneBase {
public:
    void Init(int levelIndex, int currentIndex, int order, LevelProgress* owner) override;
    void PassingAnimation(float duration) override;
    void ReachingAnimation(float duration) override;

protected:
    engine::Color LookColor(int look) const override;
};

class LevelProgress : public engine::Component {
public:
    static constexpr float kStepHeight = 190;

    int topThreshold = 60;
    int bottomThreshold = 15;
    int maxExceeding = 5;
    float animationDuration = 3;
    engine::Handle<engine::RectTransform> content;
    engine::AnimationCurve animationCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    engine::Handle<LevelMilestoneBase> passingMilestone;
    engine::Handle<LevelMilestoneBase> reachingMilestone;
    std::vector<engine::Handle<LevelMilestoneBase>> milestones;

    bool IsNextLevelAnimationComplete() const { return isNextLevelAnimationComplete; }
    // The level shown as current while building (the won level while a step is pending).
    int CurrentIndex() const { return current; }

    void Initialize();
    void NextLevelAnimation();
    LevelMilestoneBase* MilestoneOf(int levelIndex) const;

private:
    LevelMilestoneBase* Make(int levelIndex, bool hard);
    bool isNextLevelAnimationComplete = true;
    int current = 0;
};

}  // namespace glasspin
