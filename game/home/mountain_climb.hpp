#pragma once
// The climb on the home screen: its button, the entry popup with its search, the rules panel,
// the board that replays the race, the fail notice and the chest's payment. The controller is
// the hub; the start sequence reaches it through HomeHooks::climb (MountainClimbHook).
//
//     MountainClimbController::Ins()->CheckEvent();     // the start sequence's last step
//     controller->OpenPopupClimbEvent(false);           // the board, opened by the player
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/core/random.hpp"
#include "game/core/popup_base.hpp"
#include "game/core/singleton.hpp"
#include "game/home/climb_race.hpp"
#include "game/home/home_hooks.hpp"
#include "game/home/random_name_selector.hpp"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace glasspin {

class GiftBoxRewardCinematic;

class PopupMountainClimb;
class PopupMountainClimbEnter;
class PopupFail;
class PopupClimbInfo;
class ButtonMountainClimb;

class MountainClimbController : public Singleton<MountainClimbController> {
public:
    static constexpr const char* kChestPlacement = "popup_treasure_climb";

    engine::Handle<PopupMountainClimb> popupMountainClimb;
    engine::Handle<PopupMountainClimbEnter> popupMountainClimb_Enter;
    engine::Handle<PopupClimbInfo> popupInfo;
    engine::Handle<PopupFail> popupFail;
    engine::Handle<ButtonMountainClimb> buttonClimb;
    engine::Handle<GiftBoxRewardCinematic> rewardCinematic;
    RandomNameSelector nameSelector;
    bool isSessionEnded = false;
    bool blockOpenEvent = false;

    PopupMountainClimb* PopupMountainClimb_() const { return popupMountainClimb.Get(); }

    void CheckEvent();
    void CheckResult();
    void OpenPopupInfo();
    void ClosePopupInfo();
    void OpenPopupClimbEvent(bool isOpenForResult);
    void OpenPopupEnter();
    void ClosePopupEnter() { blockOpenEvent = true; }
    std::vector<OpponentClimbData> GenerateNewOpponentDatas();
    // Takes the chest of `rank` into the record together with the session's reset (one save),
    // then shows and credits it.
    void OnRewarded(int rank);
    void OpenPopupFail(MountainClimbFailType failType);
    void OnPlayerFailed(MountainClimbFailType failType);
    // Shows what of a taken chest is still to be credited (a run killed during its show).
    // False when nothing is owed.
    bool ResumeOwedChest();

    // Builds the climb's objects into the home canvas `root` and takes the home `button`.
    static MountainClimbController* Build(engine::GameObject* root, engine::Button* button,
                                          GiftBoxRewardCinematic* show);

protected:
    void Start() override;
    void Update() override;
};

class ButtonMountainClimb : public engine::Component {
public:
    engine::Handle<engine::Text> timeLeft_txt;
    engine::Handle<engine::GameObject> hand_UI;

    void SetupActive();
    void OnClick();

protected:
    void Start() override { SetupActive(); }
    void Update() override;
};

class PopupClimbInfo : public PopupBase {
public:
    static constexpr const char* kRules =
        "Climb the mountain in a race against nine players!\n"
        "Every level you win takes you one step up.\n"
        "Red steps are one-shot: lose a level there and you fall.\n"
        "The first three to reach the top win the chests.\n"
        "Three entries a day; a climb ends at midnight.";
    void Close() override;
};

class PopupMountainClimbEnter : public PopupBase {
public:
    engine::Handle<engine::Text> timeLeft_txt;
    engine::Handle<engine::Text> enter_count_left_txt;
    engine::Handle<engine::Text> findOpponent_txt;
    engine::Handle<engine::GameObject> Ui_group;
    bool inCreasing = false;
    float initValue = 0;

    void Open(const std::any& args) override;
    void EnterButton();
    void CloseButton() { Close(); }
    void EnterEvent();

protected:
    void Update() override;
};

class PopupFail : public PopupBase {
public:
    static constexpr const char* kOutTop = "Three climbers reached the top first. Better luck next climb!";
    static constexpr const char* kOneShot = "You lost on a one-shot step and fell off the mountain!";
    static constexpr const char* kNewDay = "A new day began: today's climb is over.";
    std::array<engine::Handle<engine::GameObject>, 3> fail_descriptions;
    void Open(const std::any& args) override;
    void ContinueButton() { Close(); }
};

// One climber on the board: index 0 is the player, 1 to 9 the opponents.
struct ClimbToken {
    engine::Handle<engine::RectTransform> rect;
    int index = 0;
    int currentStep = 0;
    bool isFailed = false;
    int y_offset = 0;
    // The running jump or fall.
    engine::Vector2 from, to;
    float moveStart = -1;
    bool falling = false;
};

class PopupMountainClimb : public PopupBase {
public:
    std::array<engine::Vector2, climb::kTopStep + 1> list_base{};
    std::array<engine::Vector2, climb::kChests> list_chest{};
    std::array<ClimbToken, climb::kOpponents + 1> tokens;
    std::array<engine::Handle<engine::Text>, climb::kChests> chestLabels;
    engine::Handle<engine::GameObject> closeButton;
    engine::Handle<engine::RectTransform> tokenLayer;
    bool isNewDay = false;
    bool isResulting = false;

    void Open(const std::any& args) override;
    void InfoButton();
    void CloseButton();
    // Test operations, only while the board is shown.
    void WinStep();
    void LoseStep();
    void ReachTop(int rank);

    bool IsReplaying() const { return replaying; }
    const ClimbRace& Race() const { return race; }
    // Where token `index` stands on `step` (or on chest `rank` when rank ≥ 0).
    engine::Vector2 TokenPosition(int index, int step, int yOffset, int rank = -1) const;
    // The chest labels of rank: "x2", "+30m", ...
    static std::string RewardText(const MountainClimbReward& reward);
    void SetupReward();

protected:
    void Update() override;

private:
    void PlaceTokens();
    void StartReplay();
    void Finish();
    ClimbRace race;
    float clock = 0;
    std::array<std::size_t, climb::kOpponents + 1> nextMove{};
    bool replaying = false;
    bool decided = false;
};

// The climb's part of the home start sequence.
struct MountainClimbHook : ClimbHook {
    void CheckEvent() override;
};

}  // namespace glasspin
