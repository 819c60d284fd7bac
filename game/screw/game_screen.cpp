#include "game/screw/game_screen.hpp"

#include <string>

#include "engine/core/log.hpp"
#include "game/screw/core_manager.hpp"

namespace glasspin {
namespace {

GameScreen* gRegistered = nullptr;
GameScreen::Result gLastResult;

// Keeps the board playable without a screen: it logs what it is asked and ends the level on a
// win or a loss, as the popups would, so the board stops.
class DefaultGameScreen final : public GameScreen {
public:
    void Open_PopupWin(int durationSeconds) override {
        engine::Log::Info("Open_PopupWin: " + std::to_string(durationSeconds) + " s");
        if (!EndLevel()) return;
        gLastResult = {Result::Kind::Win, durationSeconds, LoseType::out_of_space};
    }
    void Open_PopupLose(LoseType loseType) override {
        engine::Log::Info("Open_PopupLose: " + std::string(Name(loseType)));
        if (!EndLevel()) return;
        gLastResult = {Result::Kind::Lose, 0, loseType};
    }
    void ShowOutOfMoveWarning() override { engine::Log::Info("ShowOutOfMoveWarning"); }
    void ShowAlert(std::string_view text) override { engine::Log::Info("ShowAlert: " + std::string(text)); }
    void SetupBooster() override { engine::Log::Debug("SetupBooster"); }
    void SetDualBoxButtonEnabled(bool enabled) override {
        engine::Log::Debug(enabled ? "SetDualBoxButtonEnabled: true" : "SetDualBoxButtonEnabled: false");
    }
    void ShowAdsHoleOffer() override { engine::Log::Info("ShowAdsHoleOffer"); }
    void ReviveTimer() override { engine::Log::Info("ReviveTimer"); }

private:
    // Like a popup that is already open, a second result of the same attempt is ignored.
    static bool EndLevel() {
        if (!CoreManager::HasInstance()) return true;
        CoreManager* core = CoreManager::Ins();
        if (core->isEndGame) return false;
        core->isEndGame = true;
        return true;
    }
};

DefaultGameScreen& Default() {
    static DefaultGameScreen screen;
    return screen;
}

}  // namespace

GameScreen& GameScreen::Current() { return gRegistered ? *gRegistered : Default(); }

void GameScreen::Register(GameScreen* screen) { gRegistered = screen; }

void GameScreen::Unregister(GameScreen* screen) {
    if (gRegistered == screen) gRegistered = nullptr;
}

const GameScreen::Result& GameScreen::LastResult() { return gLastResult; }

void GameScreen::ClearLastResult() { gLastResult = {}; }

}  // namespace glasspin
