#pragma once
// The lose-a-life popup (PopupId::LoseLife): the confirmation before an attempt is given up,
// left or replayed at the price of a life. The argument names the road: Lose (from the lose
// popup, revives still left), BackHome (from the pause popup, after a move) or Replay (the game
// screen's replay button, after a move).
//
//     UIManager::Ins()->OpenPopup(PopupId::LoseLife, LeaveType::BackHome);
//
// A replay with fewer than two lives first opens the more-lives popup over this one; the next
// press replays. With unlimited lives a replay asks for nothing and takes nothing.
#include <any>
#include <string_view>

#include "engine/core/handle.hpp"
#include "game/core/popup_base.hpp"
#include "game/screw/screw_types.hpp"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace glasspin {

class PopupLoseLife : public PopupBase {
public:
    static constexpr std::string_view kLeavePlacement = "popup_lose_life_leave";
    static constexpr std::string_view kLosePlacement = "popup_lose_life_lose";
    static constexpr float kWarnX = -734.0f;
    static constexpr float kWarnSeconds = 0.5f;

    engine::Handle<engine::GameObject> thumbnail;
    engine::Handle<engine::GameObject> thumbnailUnlimitedLife;
    engine::Handle<engine::GameObject> thumbnailReplay;
    engine::Handle<engine::GameObject> thumbnailReplay_UnlimitedLife;
    engine::Handle<engine::Text> title_tmp;
    engine::Handle<engine::Text> button_label_tmp;
    engine::Handle<engine::RectTransform> thumbnailTransform;
    bool isUnlimited = false;
    bool hasToWarnWinStreak = true;
    LeaveType leaveType = LeaveType::None;
    bool lifeRestored = false;

    // The streak's count on the warning's badge.
    engine::Handle<engine::Text> winStreakText;
    engine::Handle<engine::Button> leaveButton;
    engine::Handle<engine::Button> closeButton;

    static void RegisterTemplate();
    static PopupLoseLife* Build(engine::GameObject* parent);

    // `args`: the LeaveType.
    void Open(const std::any& args) override;
    void OnClickLeave();
    void OnClickClose();
    void Leave();
    void WarnWinStreak();

private:
    void Replay();
    void GoHome();
};

}  // namespace glasspin
