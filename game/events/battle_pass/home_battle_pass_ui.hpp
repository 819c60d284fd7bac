#pragma once
// The pass on the home screen: one button under the climb entry. It shows once the pass is on
// and the player far enough, a lock until the unlock level, the points of the tier in progress
// as a bar and a fraction, a badge with the number of claimable rewards, and the season
// countdown on the trusted clock. After a won level it flies the waiting points into the bar.
// A tap opens the rules popup the first time and the pass screen afterwards.
#include <string>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class SkeletonAnimation;
class Text;
}  // namespace engine

namespace glasspin {

class HomeBattlePassUI : public engine::Component {
public:
    static constexpr const char* kLockedText = "Complete {0} more levels to unlock ZERUDO VUDU";

    static HomeBattlePassUI* Instance() { return instance.Get(); }

    engine::Handle<engine::GameObject> btnBattlePass;
    engine::Handle<engine::Image> imgProgress;
    engine::Handle<engine::Text> lblProgress;
    engine::Handle<engine::GameObject> notifiObj;
    engine::Handle<engine::Text> lblNumPrize;
    engine::Handle<engine::Text> lblTime;
    engine::Handle<engine::RectTransform> claimPointTrans;
    engine::Handle<engine::RectTransform> desTrans;
    engine::Handle<engine::GameObject> tutBattlePass;
    // The button's aeroplane ("Plane" and "Cloud").
    engine::Handle<engine::SkeletonAnimation> plane;
    int levelShow = 5;
    engine::Handle<engine::GameObject> lockObj;
    engine::Handle<engine::Text> lblLevelUnLock;
    engine::Handle<engine::RectTransform> descriptionHolder;
    engine::Handle<engine::Text> descriptionText;
    bool isUnlock = false;

    void CheckPoint();
    void ReloadNotifi();
    void BattlePassAction();
    // "05", "00:02:05", "02:00:05", "1d1h".
    static std::string ForMatTimeCounterSeason(int seconds);
    // The fly-in has ended (or none was due).
    bool IsCheckPointComplete() const { return !flying; }

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static engine::Routine StartUp(HomeBattlePassUI* self);
    static engine::Routine ShowTutorial(HomeBattlePassUI* self);
    static engine::Routine IECounterEnd(HomeBattlePassUI* self);
    static engine::Routine IECounterStart(HomeBattlePassUI* self);
    void ShowProgress(bool startUp);
    void StartCountdown(bool withTutorial);
    void HideDescription();

    static inline engine::Handle<HomeBattlePassUI> instance;
    engine::RoutineHandle descriptionCoroutine;
    bool flying = false;
};

// The home tutorial: the screen dimmed, a copy of the pass button over the real one with the
// season's time left on it, and a line of help. It takes no taps: one on the copy reaches the
// button under it, and the first tap anywhere puts the tutorial away until the next home visit.
class TutBattlePassControl : public engine::Component {
public:
    engine::Handle<engine::RectTransform> btnHomeBattlePass;
    engine::Handle<engine::RectTransform> homteTembBattlePass;
    engine::Handle<engine::Text> lblTime;

    static std::string ForMatTimeCounterSeason(int seconds);
    // Puts the copy on the button and shows the time left once.
    void Place();

protected:
    void OnEnable() override;
    void Update() override;
};

// A further pass button (on the boosters page) that shows by the home button's rule and opens the
// pass as the home button does.
class HomeBattlePassUIControl : public engine::Component {
public:
    engine::Handle<engine::GameObject> btnBattlePass;
    int levelShow = 5;
    engine::Handle<engine::GameObject> lockObj;
    engine::Handle<engine::RectTransform> descriptionHolder;
    engine::Handle<engine::Text> descriptionText;

    void BattlePassAction();
    // The start-up has decided whether the button shows.
    bool IsDecided() const { return decided; }

protected:
    void Start() override;
    void OnDisable() override;

private:
    static engine::Routine StartUp(HomeBattlePassUIControl* self);
    engine::RoutineHandle descriptionCoroutine;
    bool decided = false;
};

// The rules popup: its explanations appear one by one; closing it the first time marks the
// tutorial done and opens the pass screen.
class PopupBattlePassInfo : public engine::Component {
public:
    static PopupBattlePassInfo* Instance() { return instance.Get(); }
    std::vector<engine::Handle<engine::GameObject>> canvasItemInfo;
    std::vector<engine::Handle<engine::GameObject>> imgArrowCanvas;
    engine::Handle<engine::GameObject> btnClose;
    engine::Handle<engine::RectTransform> centerTrans;
    engine::Handle<engine::GameObject> btnCloseBg;

    void CloseAction();
    // The content's scale for a screen of this width over height.
    static float ScaleForAspect(float aspect);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static engine::Routine Reveal(PopupBattlePassInfo* self);
    static inline engine::Handle<PopupBattlePassInfo> instance;
    bool closing = false;
};

// Opens the rules popup unless one is already open; false when none could be made.
bool OpenBattlePassInfo();

// Makes the home hook use the pass's button and fly-in.
void RegisterBattlePassHome();

}  // namespace glasspin
