#pragma once
// One daily challenge from the moment its scene opens until it is won or given up: the level of
// the chosen day, its stage on the board, the stage countdown, the out-of-moves notice, loss,
// revive and win, the month's bookkeeping in the player record and the three daily-challenge
// analytics events. The screen parts listen to its events.
#include <optional>

#include "engine/core/handle.hpp"
#include "engine/core/routine.hpp"
#include "game/core/event.hpp"
#include "game/core/singleton.hpp"
#include "game/daily_challenge/board_listener.hpp"
#include "game/daily_challenge/level_info.hpp"

namespace engine {
class Text;
}

namespace glasspin {

class Board;
struct GameData;

enum class CauseOfFailure : int { None = -1, Move = 0, Time = 1 };

class DCLevelManager final : public Singleton<DCLevelManager>, public BoardListener {
public:
    static constexpr const char* OutOfMovesFormat = "Out of moves.\nGame over in {0}s.";
    static constexpr int NoticeSeconds = 10;

    Event<> OnStart, OnPause, OnContinue, OnLose, OnRevive, OnWin, OnNoMoreMovesAvailable, OnHaveMovesAvailable;
    Event<int> OnUpdateCountdown;

    float floatCountdown = -1;
    engine::Handle<engine::GameObject> outOfMoves;
    engine::Handle<engine::Text> outOfMovesText;
    engine::Handle<Board> board;
    // The month's levels; none reads the shipped file when the level is loaded.
    std::optional<LevelWrapper> levelWrapper;

    int day = 1;
    int stageIndex = 0;
    int intCountdown = 0;
    int reviveCount = 0;
    float startLevelTime = 0;
    CauseOfFailure causeOfFailure = CauseOfFailure::None;
    LevelInfo levelInfo;
    StageInfo stageInfo;
    // The month of the day's date, as year * 12 + month - 1: a win counts in that month only.
    int levelMonth = 0;

    bool IsNoMoreMovesAvailable() const;
    int ReviveCount() const { return reviveCount; }
    // Lost and not yet revived: a second loss is not counted while the lose popup is up.
    bool IsLost() const { return lost; }
    bool IsWon() const { return won; }
    // The level index of the day's date among `levelCount` levels.
    int LevelIndex() const { return levelIndex; }

    void LoadLevel();
    void LoadStage();
    void StartStage();
    void PauseStage();
    void ContinueStage();
    void LoseStage(CauseOfFailure cause);
    void LoseLevel();
    void Revive();
    // Whether a revive would leave the player something to do: after a loss by moves (or by time
    // while out of moves) only when a rainbow nut can still be unlocked for it.
    bool CanReviveHelp() const;
    void WinStage() override;
    void WinLevel();
    void NoMoreMovesAvailable() override;
    void HaveMoveAvailable() override;
    void Swapping();
    bool IsWinInterstitial() const;
    bool IsLoseInterstitial() const;
    bool IsBackHomeInterstitial() const;
    void UpdateCountdown();

    // The day handed over by the calendar, kept within the current month: day 0, a negative day
    // or one past the month's end plays today.
    static int PlayableDay(int day, int year, int month, int today);

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override { UpdateCountdown(); }

private:
    Board* TheBoard() const;
    void HideNotice();
    void StopNotice();
    static engine::Routine NoticeRoutine(DCLevelManager* self);

    engine::RoutineHandle noMoreMovesAvailableNotifyCoroutine;
    bool noticeShown = false;
    bool outOfMovesAtLoss = false;
    bool lost = false;
    bool won = false;
    int levelIndex = 0;
};

// The scene's entry routine: music, the level, the curtain, the tutorial once, then the stage.
class DCBoostrapper final : public engine::Component {
public:
    bool IsDone() const { return done; }

protected:
    void Start() override;

private:
    static engine::Routine Run(DCBoostrapper* self);
    bool done = false;
};

}  // namespace glasspin
