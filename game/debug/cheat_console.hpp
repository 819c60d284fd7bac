#pragma once
// The testers' cheat console: a small floating button that opens a panel of cheats (a level to
// load, coins, boosters, screws, music, hiding the screen, a win, the daily challenge's win and
// record, the battle pass's and the climb board's test steps, the jump and crash-report tests),
// a strip of booster cheats over a level in play and a frame-rate label. It exists only in a run
// started with --cheats; one console serves the whole run.
//
//     if (options.cheats) CheatConsole::Create();
//     CheatConsole::Instance()->Panel()->OnClickAddCoin("500");
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"

namespace engine {
class Button;
class Text;
class TextField;
}  // namespace engine

namespace glasspin {

class CheatBoosterConsole;
class CheatButton;
class CheatConsole;
class CrashReportTest;
class FPSDisplay;
class Test;
class UIManager;

// The panel's commands. Every typed number is a whole number or the command does nothing;
// every change goes through the record's and the services' own change methods. Each returns
// whether it did something.
class CheatPanel final : public engine::Component {
public:
    static constexpr int kMaxLevel = 10000;
    static constexpr int kMaxAmount = 1'000'000;

    CheatConsole* cheatConsole = nullptr;
    engine::Handle<engine::TextField> levelInputField, coinInputField, booster1InputField, booster2InputField,
        booster3InputField, screwInputField;
    // The jump test's piece, shown on the panel.
    engine::Handle<Test> jumpTest;
    // The buttons greyed where their command cannot act, with the test of where it can.
    std::vector<std::pair<engine::Handle<engine::Button>, bool (*)()>> gated;
    engine::Handle<engine::Text> crashLabel;

    // The whole text as an integer, else nothing.
    static std::optional<int> ParseNumber(std::string_view text);

    bool OnClickLoadLevel(std::string_view text);
    bool OnClickAddCoin(std::string_view text);
    bool OnClickBooster1(std::string_view text);  // extra holes
    bool OnClickBooster2(std::string_view text);  // hammers
    bool OnClickBooster3(std::string_view text);  // double toolboxes
    bool OnClickscrew(std::string_view text);
    bool OnClickOnOffMusic();
    bool OnClickShowAndHideUI();
    bool OnClickWin();
    bool OnClickWinChallenge();
    bool OnClickClearChallengeData();
    // The battle pass's test operations, once its record is loaded.
    bool Add10PointFlyPass();
    bool FinishFlyPass();
    bool EndFlyPassAndWaiting();
    bool EndFlyPassAndNext();
    // The climb board's test steps, in the home scene with the board shown.
    bool WinStep();
    bool LoseStep();
    bool ReachTop(int rank);  // 0, 1 or 2
    bool ReachTop1() { return ReachTop(0); }
    bool ReachTop2() { return ReachTop(1); }
    bool ReachTop3() { return ReachTop(2); }
    // The testers' tools on the panel: the jump of its test piece, and the crash-report test
    // switched on or off (it raises a test error on every 61st frame while on).
    bool OnClickJumpTest();
    bool ToggleCrashReportTest();
    bool IsCrashReportTestOn() const;

    // Whether a command can do something where the game is now (its button is greyed otherwise).
    static bool CanWin();
    static bool CanWinChallenge();
    static bool CanUsePass();
    static bool CanStepClimb();

private:
    engine::Handle<CrashReportTest> crashTest;
};

class CheatConsole final : public engine::Component {
public:
    // The floating button fades out when not in use; it still takes taps where it stands.
    bool isHideButton = true;
    engine::Handle<CheatButton> cheatButton;
    engine::Handle<engine::GameObject> cheatPanel;
    engine::Handle<CheatBoosterConsole> boosterConsole;
    engine::Handle<FPSDisplay> fpsDisplay;

    // The run's console, made on the first call and kept across scene switches.
    static CheatConsole* Create();
    // The console of this run, or null when the run has none.
    static CheatConsole* Instance();

    bool IsHideButton() const { return isHideButton; }
    CheatPanel* Panel() const;
    // While open the panel counts as an open popup of the scene's popup service, so the board
    // under it takes no taps and the countdowns wait.
    void OpenCheatPanel();
    void CloseCheatPanel();
    bool IsPanelOpen() const;
    // Greys the commands that cannot act where the game is now.
    void RefreshButtons();

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void CountOn(UIManager* manager);
    void Uncount();
    engine::Handle<UIManager> countedOn;
};

}  // namespace glasspin
