#pragma once
// A game screen that records what the board asks of it; a win or a loss ends the level as the
// popups do. Registered for its lifetime.
#include <string>
#include <vector>

#include "game/screw/core_manager.hpp"
#include "game/screw/game_screen.hpp"

namespace glasspin::testing {

class RecordingScreen final : public GameScreen {
public:
    RecordingScreen() { GameScreen::Register(this); }
    ~RecordingScreen() override { GameScreen::Unregister(this); }
    RecordingScreen(const RecordingScreen&) = delete;
    RecordingScreen& operator=(const RecordingScreen&) = delete;

    void Open_PopupWin(int durationSeconds) override {
        wins.push_back(durationSeconds);
        End();
    }
    void Open_PopupLose(LoseType loseType) override {
        loses.push_back(loseType);
        End();
    }
    void ShowOutOfMoveWarning() override { ++outOfMoveWarnings; }
    void ShowAlert(std::string_view text) override { alerts.emplace_back(text); }
    void SetupBooster() override { ++setupBoosterCalls; }
    void SetDualBoxButtonEnabled(bool enabled) override { dualBoxButton.push_back(enabled); }
    void ShowAdsHoleOffer() override { ++adsHoleOffers; }
    void ReviveTimer() override { ++reviveTimers; }

    std::vector<int> wins;
    std::vector<LoseType> loses;
    int outOfMoveWarnings = 0;
    std::vector<std::string> alerts;
    int setupBoosterCalls = 0;
    std::vector<bool> dualBoxButton;
    int adsHoleOffers = 0;
    int reviveTimers = 0;
    // Off: the level goes on after a result, so the board can be looked at past it.
    bool endsLevel = true;

private:
    void End() const {
        if (endsLevel && CoreManager::HasInstance()) CoreManager::Ins()->isEndGame = true;
    }
};

}  // namespace glasspin::testing
