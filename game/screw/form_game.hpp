#pragma once
// The game screen of the screw puzzle: the level label, the hard-level look, the banner inset,
// the tutorials, the booster buttons' availability, the alert box, the countdown, and the doors
// to the win and lose popups. The board asks it for these through GameScreen; it registers
// itself as the current screen while it lives.
//
// The game scene builds it once its board is made:
//     BuildGameScreen();
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "game/core/singleton.hpp"
#include "game/screw/booster_button_state.hpp"
#include "game/screw/game_screen.hpp"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace glasspin {

class AdsHoleButton;
class OutOfMoveWarning;
class PopupLose;
class PopupWin;
class TextAlertGame;
class Timer;

// A background's look: a vertical gradient.
struct ImageLook {
    engine::Color top;
    engine::Color bottom;
};

class FormGame : public Singleton<FormGame>, public GameScreen {
public:
    // From level 11 on a replay button is offered.
    static constexpr int kReplayFromLevelIndex = 10;
    // Where the bottom bar sits with the ads removed.
    static constexpr float kBottomBarNoBanner = 50.0f;
    // Between the banner's room and the bar: a tap meant for a booster must not land on the ad.
    static constexpr float kBannerClearance = 24.0f;

    engine::Handle<engine::Text> leveltxt;
    std::vector<engine::Handle<engine::GameObject>> featureTutorials;  // one per configured feature
    engine::Handle<engine::GameObject> level1Tutorial;
    engine::Handle<TextAlertGame> alert;
    engine::Handle<engine::GameObject> hardPatternObject;
    engine::Handle<engine::Image> barBackground;
    engine::Handle<engine::Image> levelBackground;
    engine::Handle<engine::Image> levelBackground2;
    ImageLook hardBarSprite;
    ImageLook hardLevelSprite;
    ImageLook hardLevelSprite2;
    engine::Handle<engine::GameObject> oneShotWarning;
    engine::Handle<engine::GameObject> replayBtn;
    engine::Handle<PopupWin> popupWin;
    engine::Handle<PopupLose> popupLose;
    engine::Handle<OutOfMoveWarning> outOfMoveWarning;
    engine::Handle<AdsHoleButton> adsHoleOffer;
    engine::Handle<engine::RectTransform> bottomBarTransform;
    engine::Handle<engine::RectTransform> bannerBackgroundTransform;
    engine::Handle<engine::GameObject> bannerCover;
    engine::Handle<Timer> timer;
    // The double-toolbox and extra-hole buttons' on/off state: the booster bar's buttons once it
    // is built (they live and die with this screen), plain flags before.
    BoosterButtonState* buttonDualBox = &dualBoxFlag;
    BoosterButtonState* buttonExtraHole = &extraHoleFlag;

    void UpdatePositionWithBanner();
    void CheckShowTutorial();
    void OnClickReplay();

    // ---- GameScreen ----
    void Open_PopupWin(int duration) override;
    void Open_PopupLose(LoseType loseType) override;
    void ShowOutOfMoveWarning() override;
    void ShowAlert(std::string_view text) override;
    void SetupBooster() override;
    void SetDualBoxButtonEnabled(bool enabled) override;
    void ShowAdsHoleOffer() override;
    void ReviveTimer() override;

    // "Level\n{0}" with the 1-based level.
    static std::string LevelLabel(int levelIndex);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    BoosterButtonState dualBoxFlag;
    BoosterButtonState extraHoleFlag;
    // The record has no notice for removed ads; the inset follows the flag when it changes.
    bool shownRemoveAds = false;
    bool reloading = false;
};

// Builds the game screen into the current (game) scene: its canvas, the form with the countdown,
// the warnings and the buttons, the win and lose popups on the popup service's layer, the popup
// templates of the scene entry, and the entry sequence. Returns the form.
FormGame* BuildGameScreen();

}  // namespace glasspin
