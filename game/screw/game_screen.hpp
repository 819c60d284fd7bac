#pragma once
// What the board asks of the screen around it (popups, warnings, buttons, the countdown).
// The game screen registers itself; until one does, a plain default keeps the board playable:
// it logs the request, marks the level ended on a win or a loss and opens nothing.
#include <string_view>

#include "game/screw/screw_types.hpp"

namespace glasspin {

class GameScreen {
public:
    // What the default screen was last asked to show: the win or the loss of the attempt.
    struct Result {
        enum class Kind { None, Win, Lose };
        Kind kind = Kind::None;
        int durationSeconds = 0;
        LoseType loseType = LoseType::out_of_space;
    };

    virtual ~GameScreen() = default;
    virtual void Open_PopupWin(int durationSeconds) = 0;
    virtual void Open_PopupLose(LoseType loseType) = 0;
    virtual void ShowOutOfMoveWarning() = 0;
    virtual void ShowAlert(std::string_view text) = 0;
    // Re-evaluates the booster buttons.
    virtual void SetupBooster() = 0;
    // The double-toolbox button.
    virtual void SetDualBoxButtonEnabled(bool enabled) = 0;
    // The rewarded ad-hole offer.
    virtual void ShowAdsHoleOffer() = 0;
    // The countdown's revive (adds the revive time).
    virtual void ReviveTimer() = 0;

    // The registered screen, else the default.
    static GameScreen& Current();
    static void Register(GameScreen* screen);
    // Only unregisters `screen` if it is the registered one.
    static void Unregister(GameScreen* screen);

    // The default screen's record of the last win or loss; cleared when a play core starts.
    static const Result& LastResult();
    static void ClearLastResult();
};

}  // namespace glasspin
