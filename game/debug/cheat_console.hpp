#pragma once
// The testers' cheat console: a small floating button that opens a panel of cheats (a level to
// load, coins, boosters, screws, music, a win, the daily challenge's record, the climb board's
// steps). It exists only in a run started with --cheats; one console serves the whole run.
//
//     if (options.cheats) CheatConsole::Create();
//     CheatConsole::Instance()->panel.OnClickAddCoin("500");
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Button;
class TextField;
}  // namespace engine

namespace glasspin {

class CheatConsole;

// The panel's commands. Every typed number is a whole number or the command does nothing;
// every change goes through the record's change methods.
class CheatPanel {
public:
    static constexpr int kMaxLevel = 10000;
    static constexpr int kMaxAmount = 1'000'000;

    CheatConsole* console = nullptr;

    // The whole text as an integer, else nothing.
    static std::optional<int> ParseNumber(std::string_view text);

    // Each returns whether it did something.
    bool OnClickLoadLevel(std::string_view text);
    bool OnClickAddCoin(std::string_view text);
    bool OnClickBooster1(std::string_view text);  // extra holes
    bool OnClickBooster2(std::string_view text);  // hammers
    bool OnClickBooster3(std::string_view text);  // double toolboxes
    bool OnClickscrew(std::string_view text);
    bool OnClickOnOffMusic();
    bool OnClickShowAndHideUI();
    bool OnClickWin();
    bool OnClickClearChallengeData();
    // The climb board's test steps, in the home scene with the board shown.
    bool WinStep();
    bool LoseStep();
    bool ReachTop(int rank);
};

class CheatConsole : public engine::Component {
public:
    CheatPanel panel;
    engine::Handle<engine::GameObject> cheatButton;
    engine::Handle<engine::GameObject> cheatPanel;
    engine::Handle<engine::TextField> levelInputField, coinInputField, booster1InputField, booster2InputField,
        booster3InputField, screwInputField;

    // The run's console, made on the first call and kept across scene switches.
    static CheatConsole* Create();
    // The console of this run, or null when the run has none.
    static CheatConsole* Instance();

    void OpenCheatPanel();
    void CloseCheatPanel();
    bool IsPanelOpen() const;

    // Where a floating button of `button` size at `at` snaps to, 10 units inside the nearest
    // edge of a `canvas` (anchored coordinates, origin at the centre).
    static engine::Vector2 FindSnapPosition(engine::Vector2 at, engine::Vector2 button, engine::Vector2 canvas);

protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace glasspin
