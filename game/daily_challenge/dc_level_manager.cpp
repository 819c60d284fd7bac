/*
 * Runs one daily-challenge attempt as a small state machine, driven by board callbacks and a
 * countdown in Update. The entry routine calls LoadLevel, which spawns the stage with this
 * component disabled, then StartStage, which enables it and so lets the clock run. Time running
 * out or the out-of-moves notice expiring leads to LoseStage, which sets lost and stops the clock;
 * Revive clears the flag and enables the component again. A win sets won, which blocks later
 * losses and is not reset here.
 */
#include "game/daily_challenge/dc_level_manager.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/datetime.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/text.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/content_root.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_config.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/log_utils.hpp"
#include "game/core/popup_id.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/schedule_utils.hpp"
#include "game/core/services/analytics_manager.hpp"
#include "game/core/ui_manager.hpp"
#include "game/daily_challenge/board.hpp"
#include "game/daily_challenge/rainbow_nut.hpp"

namespace glasspin {
namespace {

GameData& gameData() { return DataManager::Ins()->gameData; }
const GameConfig& gameConfig() { return GameManager::Ins()->Config(); }

std::string NoticeText(int n) {
    std::string text = DCLevelManager::OutOfMovesFormat;
    // The format must contain {0}: without it find returns npos and replace throws.
    text.replace(text.find("{0}"), 3, std::to_string(n));
    return text;
}

}  // namespace

void DCLevelManager::Awake() {
    // Off until the stage starts.
    SetEnabled(false);
}

void DCLevelManager::OnDestroy() {
    if (Board* b = board.Get()) b->SetListener(nullptr);
}

Board* DCLevelManager::TheBoard() const {
    if (Board* b = board.Get()) return b;
    // The wired handle wins and the singleton is the fallback. The result can be null, so each
    // caller here checks it.
    return Board::HasInstance() ? Board::Ins() : nullptr;
}

bool DCLevelManager::IsNoMoreMovesAvailable() const { return noticeShown; }

int DCLevelManager::PlayableDay(int day, int year, int month, int today) {
    // For example, day 31 in February 2023 with today = 14 gives 14, since that month has 28 days.
    if (day >= 1 && day <= engine::DateTime::DaysInMonth(year, month)) return day;
    return today;
}

void DCLevelManager::LoadLevel() {
    const engine::DateTime now = GameManager::Ins()->Now();
    // A month that began while the app was open starts before its first day is played.
    gameData().StartDCMonthIfNew(now);
    // Consecutive months differ by one across a year's end too: December 2024 is 24299 and January
    // 2025 is 24300.
    levelMonth = now.Year() * 12 + now.Month() - 1;
    day = PlayableDay(DataManager::Ins()->dailyChallengeDay, now.Year(), now.Month(), now.Day());
    AnalyticsManager::Ins()->daily_challenge_start(day);
    if (!levelWrapper) levelWrapper = LoadLevelWrapperFile(DailyLevelsPath(ContentRoot()).string());
    const int count = levelWrapper ? static_cast<int>(levelWrapper->levels.size()) : 0;
    levelIndex = DailyLevelIndex(now.Year(), now.Month(), day, count);
    // Must stay ahead of the indexing below, since an empty list has no element to take.
    if (count == 0) {
        // Refused content has been logged by the reader; the scene stays without a board.
        engine::Log::Error("There is no daily-challenge level to play");
        return;
    }
    levelInfo = levelWrapper->levels[static_cast<std::size_t>(levelIndex)];
    stageIndex = 0;
    LoadStage();
}

void DCLevelManager::LoadStage() {
    if (stageIndex < 0 || stageIndex >= static_cast<int>(levelInfo.stages.size())) return;
    stageInfo = levelInfo.stages[static_cast<std::size_t>(stageIndex)];
    // Holds the clock until StartStage, so the countdown set here does not run while the scene is
    // still opening.
    SetEnabled(false);
    floatCountdown = static_cast<float>(stageInfo.duration);
    intCountdown = stageInfo.duration;
    OnUpdateCountdown.Invoke(stageInfo.duration);
    if (Board* b = TheBoard()) {
        // Set before the spawn so that a callback raised while the stage is being built already
        // reaches this object.
        b->SetListener(this);
        b->SpawnStage(stageInfo);
    }
}

void DCLevelManager::StartStage() {
    // Real time, so the duration WinLevel reports includes pauses and open popups.
    startLevelTime = engine::Time::realtimeSinceStartup();
    SetEnabled(true);
    OnStart.Invoke();
}

void DCLevelManager::PauseStage() {
    SetEnabled(false);
    OnPause.Invoke();
}

void DCLevelManager::ContinueStage() {
    SetEnabled(true);
    OnContinue.Invoke();
}

void DCLevelManager::UpdateCountdown() {
    // Negative means there is no clock to run: before a stage is loaded, after the time has run
    // out and after a win.
    if (floatCountdown < 0) return;
    // An open popup freezes the clock although the component stays enabled.
    if (UIManager::HasInstance() && UIManager::Ins()->HasOpenPopup()) return;
    floatCountdown -= engine::Time::deltaTime();
    if (floatCountdown < 0) {
        intCountdown = 0;
        OnUpdateCountdown.Invoke(0);
        LoseStage(CauseOfFailure::Time);
        return;
    }
    // Rounding up shows 59.2 seconds as 60. The event fires only when the whole number drops, not
    // on every frame.
    const int shown = static_cast<int>(std::ceil(floatCountdown));
    if (shown < intCountdown) {
        intCountdown = shown;
        OnUpdateCountdown.Invoke(intCountdown);
    }
}

// ---- out-of-moves notice ----

void DCLevelManager::NoMoreMovesAvailable() {
    if (lost || won) return;
    OnNoMoreMovesAvailable.Invoke();
    // Stopping the old routine first makes a repeated call restart the notice at ten seconds
    // instead of running two side by side.
    StopNotice();
    noMoreMovesAvailableNotifyCoroutine = StartRoutine(NoticeRoutine(this));
}

engine::Routine DCLevelManager::NoticeRoutine(DCLevelManager* self) {
    int n = NoticeSeconds;
    float t = static_cast<float>(NoticeSeconds);
    self->noticeShown = true;
    if (engine::GameObject* o = self->outOfMoves.Get()) o->SetActive(true);
    if (engine::Text* text = self->outOfMovesText.Get()) text->text = NoticeText(n);
    while (true) {
        co_await engine::NextFrame();
        if (t <= 0) {
            // This clears noticeShown, so LoseStage learns that moves had run out from the Move
            // cause alone.
            self->HideNotice();
            self->LoseStage(CauseOfFailure::Move);
            co_return;
        }
        t -= engine::Time::deltaTime();
        // n falls by at most one per frame; after a long frame the text catches up over the next
        // ones.
        if (static_cast<int>(std::ceil(t)) < n) {
            --n;
            if (engine::Text* text = self->outOfMovesText.Get()) text->text = NoticeText(n);
        }
    }
}

void DCLevelManager::HideNotice() {
    noticeShown = false;
    if (engine::GameObject* o = outOfMoves.Get()) o->SetActive(false);
}

void DCLevelManager::StopNotice() {
    if (noMoreMovesAvailableNotifyCoroutine.IsRunning()) StopRoutine(noMoreMovesAvailableNotifyCoroutine);
    noMoreMovesAvailableNotifyCoroutine = {};
}

void DCLevelManager::HaveMoveAvailable() {
    // Without a notice on screen there is nothing to take back, so listeners get no event.
    if (!noticeShown) return;
    HideNotice();
    StopNotice();
    OnHaveMovesAvailable.Invoke();
}

void DCLevelManager::Swapping() {
    if (!noticeShown) return;
    // Ends the notice quietly: unlike HaveMoveAvailable, it does not tell listeners that moves are
    // available again.
    HideNotice();
    StopNotice();
}

// ---- loss and revive ----

void DCLevelManager::LoseStage(CauseOfFailure cause) {
    Board* b = TheBoard();
    // A loss that arrives while the board is clearing is dropped, not postponed.
    if (b && b->IsClearing()) return;
    // One loss at a time: the lose popup is up until a revive or the way home.
    if (lost || won) return;
    lost = true;
    // A running notice ends with the loss, whatever its cause: a revive must not find it
    // counting on to a second loss.
    outOfMovesAtLoss = cause == CauseOfFailure::Move || noticeShown;
    // Hiding clears noticeShown, so it has to come after the line above reads it. A loss by time
    // with the notice up is thus remembered as out of moves too.
    if (noticeShown) HideNotice();
    StopNotice();
    causeOfFailure = cause;
    SetEnabled(false);
    OnLose.Invoke();
    LoseLevel();
}

void DCLevelManager::LoseLevel() {
    GameData& data = gameData();
    const int* retries = data.retryByDay.Find(day);
    // A day with no entry yet counts from 0.
    data.retryByDay.Set(day, GameData::AddCount(retries ? *retries : 0, 1));
    AnalyticsManager::Ins()->daily_challenge_fail(day);
    UIManager::Ins()->OpenPopup(PopupId::LoseDC, causeOfFailure);
}

bool DCLevelManager::CanReviveHelp() const {
    if (!outOfMovesAtLoss) return true;
    const Board* b = TheBoard();
    if (!b || b->RainbowNuts().empty()) return false;
    // Looks at the last nut alone; a locked one earlier in the list does not count.
    return b->RainbowNuts().back()->IsLock();
}

void DCLevelManager::Revive() {
    ++reviveCount;
    lost = false;
    switch (causeOfFailure) {
        case CauseOfFailure::Time:
            // Added to what is left, which is just below zero after a timeout: with a 30-second
            // revive, -0.02 becomes 29.98. It has to end above zero, because UpdateCountdown
            // ignores negative values.
            floatCountdown += static_cast<float>(gameConfig().dcReviveDuration);
            intCountdown = static_cast<int>(floatCountdown);
            OnUpdateCountdown.Invoke(intCountdown);
            // Out of moves as well when the time ran out: the time alone would not help.
            if (outOfMovesAtLoss)
                if (Board* b = TheBoard()) b->HelpOnRevive();
            break;
        case CauseOfFailure::Move:
            // The remaining time is left as it was, since only moves were lacking.
            if (Board* b = TheBoard()) b->HelpOnRevive();
            break;
        default: engine::Log::Error("Invalid cause"); break;
    }
    outOfMovesAtLoss = false;
    OnRevive.Invoke();
    SetEnabled(true);
}

// ---- win ----

void DCLevelManager::WinStage() {
    if (won) return;
    floatCountdown = -1;
    OnWin.Invoke();
    // A level is one stage: its bottom layer solved is the level won.
    WinLevel();
    // LoseStage would ignore a notice that expired after the win, but its text would stay on
    // screen and count down until then.
    if (noticeShown) {
        HideNotice();
        StopNotice();
    }
}

void DCLevelManager::WinLevel() {
    won = true;
    SetEnabled(false);
    GameData& data = gameData();
    const int duration = static_cast<int>(engine::Time::realtimeSinceStartup() - startLevelTime);
    const int* retries = data.retryByDay.Find(day);
    // Sent before the month rollover below, so the season and retry count are those the level was
    // played under.
    AnalyticsManager::Ins()->daily_challenge_complete(day, duration, retries ? *retries : 0, data.dcSeason);
    // A day of a month that ended during the play is not counted in the new one.
    data.StartDCMonthIfNew(GameManager::Ins()->Now());
    // A level loaded in March 2024 (24290) and won in April (24291) is not added. The search keeps
    // days unique, so winning a completed day again adds nothing.
    if (data.dcMonth == levelMonth &&
        std::find(data.dcCompletedDays.begin(), data.dcCompletedDays.end(), day) == data.dcCompletedDays.end())
        data.dcCompletedDays.push_back(day);
    UIManager::Ins()->EnableBlocker();
    // The blocker covers the short wait before the popup. The callback captures nothing, so it
    // does not depend on this manager still existing, and it checks that the UI does.
    ScheduleUtils::DelayTask(0.1f, [] {
        if (!UIManager::HasInstance()) return;
        UIManager::Ins()->DisableBlocker();
        UIManager::Ins()->OpenPopup(PopupId::WinDC);
    });
}

// ---- interstitials ----

bool DCLevelManager::IsWinInterstitial() const {
    // This is the player record's levelIndex, not the member of the same name, which holds the
    // daily level.
    const bool due = gameConfig().IsInterstitialEnabled(gameData().levelIndex);
    engine::Log::Info(std::string("IsWinInterstitial: ") + (due ? "true" : "false"));
    return due;
}

bool DCLevelManager::IsLoseInterstitial() const {
    const bool due = gameConfig().IsInterstitialEnabled(gameData().levelIndex);
    engine::Log::Info(std::string("IsLoseInterstitial: ") + (due ? "true" : "false"));
    return due;
}

bool DCLevelManager::IsBackHomeInterstitial() const {
    const Board* b = TheBoard();
    // True from the fifth move on.
    return gameConfig().IsInterstitialEnabled(gameData().levelIndex) && b && b->MoveCount() > 4;
}

// ---- entry ----

void DCBoostrapper::Start() { StartRoutine(Run(this)); }

engine::Routine DCBoostrapper::Run(DCBoostrapper* self) {
    AudioManager::Ins()->PlayMusic(MusicId::Game);
    DCLevelManager::Ins()->LoadLevel();
    bool opened = false;
    if (SceneLoader::HasInstance()) {
        // The flag lives in the routine's frame, which is kept while it is suspended, so the
        // callback can write to it by reference.
        SceneLoader::Ins()->OpenAnimation([&opened] { opened = true; });
        co_await engine::Until([&opened] { return opened; });
    }
    GameData& data = gameData();
    if (data.isDCGameplayTut) {
        // Cleared before the wait, so the tutorial already counts as seen if the routine is cut
        // short.
        data.isDCGameplayTut = false;
        UIManager::Ins()->OpenPopup(PopupId::DCTut);
        co_await engine::Until([] { return !UIManager::Ins()->IsPopupOpen(PopupId::DCTut); });
    }
    DCLevelManager::Ins()->StartStage();
    self->done = true;
}

}  // namespace glasspin
