#pragma once
// One attempt at a screw level, as the lose, lose-a-life and pause popups end it: the climb's
// loss recorded once however many roads ask, one scene switch however often a button is
// pressed, and the two ways out (the level again, or home after a loss or a leave). It is a
// component of the game scene, so a new scene starts a new attempt.
//
//     LevelAttempt* attempt = LevelAttempt::Ins();
//     attempt->RecordClimbLoss();
//     attempt->GoHome(LevelAttempt::IsInterstitialDue(), "popup_lose_give_up");
#include <string_view>

#include "game/core/singleton.hpp"

namespace glasspin {

class LevelAttempt : public Singleton<LevelAttempt> {
public:
    // DataManager::OnEndLevel(false), the first time only.
    void RecordClimbLoss();
    bool ClimbLossRecorded() const { return climbLossRecorded; }
    // The win of this attempt; after a recorded loss (a revive) the loss is taken back.
    void RecordClimbWin();

    // A scene switch has been asked for; every later road does nothing.
    bool IsLeaving() const { return leaving; }

    // The game scene again (Retry, Replay). False when a switch was already asked for.
    bool ReloadLevel();
    // Home after a loss or a leave. When an interstitial is due the streak is reset, and only a
    // player left without a life (and not on unlimited lives) sees the interstitial `placement`
    // before the switch. False when a switch was already asked for.
    bool GoHome(bool interstitialDue, std::string_view placement);

    // An interstitial is due after a leave or after a loss.
    static bool IsInterstitialDue();
    // Lives are unlimited at this moment.
    static bool LivesUnlimited();

private:
    bool climbLossRecorded = false;
    bool leaving = false;
};

}  // namespace glasspin
