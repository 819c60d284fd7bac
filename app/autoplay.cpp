#include "app/autoplay.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/platform/ad_overlay.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/rect.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/popup_base.hpp"
#include "game/core/popup_id.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/scene_transition.hpp"
#include "game/core/ui_manager.hpp"
#include "game/screw/board_refs.hpp"
#include "game/screw/box_screw.hpp"
#include "game/screw/core_manager.hpp"
#include "game/screw/form_game.hpp"
#include "game/screw/game_bootstrapper.hpp"
#include "game/screw/game_screen.hpp"
#include "game/screw/hole.hpp"
#include "game/screw/level.hpp"
#include "game/screw/level_controller.hpp"
#include "game/screw/level_data.hpp"
#include "game/screw/popup_lose.hpp"
#include "game/screw/popup_win.hpp"
#include "game/screw/screw.hpp"
#include "tools/level_checker/screw_board.hpp"
#include "tools/level_checker/screw_solver.hpp"

namespace glasspin {
namespace {

// The board must have stood still this long before a tap: a landing's checks run first.
constexpr int kQuietFrames = 12;
// A button is pressed once its place on screen has not changed for this long (its popup has
// finished opening).
constexpr int kSteadyFrames = 20;
// After pressing a button, its action gets this long before the bot looks again.
constexpr double kAfterPressSeconds = 1.0;
// A screw that flashed (a plate still swings over it) is tried again after this long, times the
// failed tries in a row, up to kMaxBlockedWaits times that.
constexpr double kBlockedWaitSeconds = 0.25;
constexpr int kMaxBlockedWaits = 8;
// With no winning order from the board as it stands, the bot looks again this much later.
constexpr double kUnsolvedWaitSeconds = 2.0;
// The search budget behind each first tap tried when planning around a refused screw.
constexpr long kAroundNodes = 200'000;

std::string LevelNumber(int levelIndex) { return std::to_string(levelIndex + 1); }

int SavedLevelIndex() { return DataManager::HasInstance() ? DataManager::Ins()->gameData.levelIndex : 0; }

// No switch running and the curtain open: what a player would wait for before touching anything.
bool SceneShown() {
    if (!SceneLoader::HasInstance()) return true;
    const SceneLoader* loader = SceneLoader::Ins();
    if (loader->IsLoading()) return false;
    const SceneTransition* curtain = loader->transition;
    return !curtain || !curtain->animatedObject || !curtain->animatedObject->ActiveSelf();
}

bool AnyPopupOpen() { return UIManager::HasInstance() && UIManager::Ins()->PopupOpenCount() > 0; }

// Something takes every tap: the popup service's blocker or a full-screen ad.
bool TapsTaken() { return (UIManager::HasInstance() && UIManager::Ins()->IsBlocking()) || engine::Input::IsCaptured(); }

bool AdCloseShown() {
    const engine::AdOverlay& ad = engine::AdOverlay::Instance();
    return ad.IsOpen() && ad.CloseButtonShown();
}

engine::Routine CloseAd() {
    engine::ScriptedInput::Tap(engine::AdOverlay::Instance().CloseButtonRect().Center());
    // The overlay runs on unscaled time; a paused game still gets it closed.
    co_await engine::RealSeconds(kAfterPressSeconds);
}

engine::GameObject* FindNamed(engine::GameObject* root, const std::string& name) {
    if (!root || root->IsDestroyed()) return nullptr;
    if (root->name == name) return root;
    for (engine::GameObject* child : root->Children())
        if (engine::GameObject* found = FindNamed(child, name)) return found;
    return nullptr;
}

template <class T>
T* FindCached(engine::Handle<T>& cached) {
    if (T* live = Live(cached)) return live;
    T* found = engine::Engine::Current().FindObjectOfType<T>();
    cached = found ? engine::HandleOf(found) : engine::Handle<T>{};
    return found;
}

// A tap there would also press something on the screen over the board (an offer sliding in).
bool ScreenTakesTap(engine::Vector2 point) {
    engine::Graphic* target = engine::Ui::Raycast(point);
    if (!target) return false;
    engine::GameObject* go = target->gameObject();
    return engine::EventSystem::FindHandler<engine::PointerDownHandler>(go) ||
           engine::EventSystem::FindHandler<engine::PointerClickHandler>(go);
}

std::optional<engine::Vector2> ScreenPointOf(engine::Vector3 world) {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return std::nullopt;
    const engine::Vector3 p = camera->WorldToScreenPoint(world);
    return engine::Vector2{p.x, p.y};
}

// ---- the board as the solver sees it ----

// The level file again, as the solver's board; none when the file cannot serve the solver.
std::optional<ScrewBoard> SolverBoardOf(const std::string& levelName) {
    const std::optional<LevelData> data = LoadLevel(LevelController::ContentDir(), levelName);
    if (!data || !ValidateLevel(*data).empty() || !CountFaults(*data).empty()) return std::nullopt;
    int screws = 0;
    for (const PlateData& plate : data->plates)
        for (const PlateHoleData& hole : plate.holes) screws += hole.screw ? 1 : 0;
    if (screws > kSolverMaxScrews) return std::nullopt;
    return std::optional<ScrewBoard>(std::in_place, *data);
}

// Nothing in motion and nothing about to change: the moment a player taps the next screw.
bool BoardAtRest(const CoreManager& core, const Level& level) {
    if (core.IsBlockInput || core.isEndGame || core.IsTapRefused() || !core.IsAllScrewStable()) return false;
    for (const engine::Handle<BoxScrew>& handle : level.list_boxes) {
        BoxScrew* box = Live(handle);
        if (!box) continue;
        if (box->isFull || !box->IsAllScrewStable() || engine::Tween::IsTweening(box->gameObject())) return false;
    }
    const BoxScrew* current = Live(core.currentScrewBox);
    return !current || current->IsCentered();
}

// The live board by solver index: screws still on their plates, the spare holes in the play
// core's order, the box being filled and the bombs' counts. None when a screw is not in the file.
std::optional<SolverState> LiveState(const ScrewBoard& board, const Level& level, const CoreManager& core) {
    SolverState state;
    state.bombCounts.assign(static_cast<std::size_t>(board.ScrewCount()), 0);
    for (const Screw* screw : level.ScrewsOnPlates()) {
        const int i = board.IndexOf(screw->startHoleId);
        if (i < 0) return std::nullopt;
        state.onPlate.Add(i);
        if (board.Screws()[static_cast<std::size_t>(i)].bomb)
            state.bombCounts[static_cast<std::size_t>(i)] = screw->stepCountExplode;
    }
    for (const engine::Handle<Hole>& handle : core.holes_on_board) {
        const Hole* hole = Live(handle);
        if (!hole) continue;
        const Screw* screw = hole->HasScrew() ? Live(hole->screw) : nullptr;
        state.spare.push_back(screw ? std::optional<ScrewKind>(ScrewKind{screw->screwColor, screw->screwType})
                                    : std::nullopt);
    }
    state.boxIndex = std::max(level.currentBox_index, 0);
    if (const BoxScrew* box = Live(core.currentScrewBox))
        for (const Hole* hole : box->list_holes)
            if (hole->HasScrew()) ++(hole->holeType == ScrewType::Heart ? state.boxHeart : state.boxNormal);
    return state;
}

bool SameState(const SolverState& a, const SolverState& b) {
    if (!(a.onPlate == b.onPlate) || a.spare != b.spare || a.boxIndex != b.boxIndex || a.boxNormal != b.boxNormal ||
        a.boxHeart != b.boxHeart || a.bombCounts.size() != b.bombCounts.size())
        return false;
    for (std::size_t i = 0; i < a.bombCounts.size(); ++i)
        if (a.onPlate.Has(static_cast<int>(i)) && a.bombCounts[i] != b.bombCounts[i]) return false;
    return true;
}

Screw* ScrewOnPlate(const Level& level, const std::string& startHoleId) {
    for (Screw* screw : level.ScrewsOnPlates())
        if (screw->startHoleId == startHoleId) return screw;
    return nullptr;
}

// What the bot means to do on the level: the solver's order from the board it last read, and
// the board that order should lead to after the taps made so far. `avoid` holds screws the
// solver calls free that should not be tapped now: refused twice (a swinging plate caught on a
// plate of its own layer hangs over them), or under a button of the screen. They are planned
// around until a plate leaves the board.
struct Plan {
    std::string levelName;
    std::optional<ScrewBoard> board;
    bool unusable = false;
    bool valid = false;
    SolverState expected;
    std::vector<std::string> taps;
    std::size_t next = 0;
    ScrewSet avoid;
    int avoidPlates = 0;
};

// Plates still held by at least one screw.
int PlatesHeld(const ScrewBoard& board, const ScrewSet& onPlate) {
    int n = 0;
    for (const ScrewBoard::Plate& plate : board.Plates()) n += plate.screws.Intersects(onPlate) ? 1 : 0;
    return n;
}

// A first tap the game still takes, followed by a winning order from where it leads.
Solution SolveAround(const ScrewBoard& board, const SolverState& live, const ScrewSet& avoid) {
    std::vector<int> intoBox, intoSpare;
    for (int s = 0; s < board.ScrewCount(); ++s) {
        if (!live.onPlate.Has(s) || avoid.Has(s)) continue;
        SolverState after = live;
        const TapResult r = ApplyTap(board, after, s);
        if (r.lost) continue;
        if (r.outcome == TapOutcome::IntoBox) intoBox.push_back(s);
        if (r.outcome == TapOutcome::IntoSpare) intoSpare.push_back(s);
    }
    intoBox.insert(intoBox.end(), intoSpare.begin(), intoSpare.end());
    SolverOptions options;
    options.maxNodes = kAroundNodes;
    for (int s : intoBox) {
        SolverState after = live;
        ApplyTap(board, after, s);
        Solution rest = IsWon(board, after) ? Solution{true, {}, 0, false} : SolveFrom(board, after, options);
        if (!rest.solved) continue;
        rest.taps.insert(rest.taps.begin(), board.Screws()[static_cast<std::size_t>(s)].id);
        return rest;
    }
    return {};
}

bool Replan(Plan& plan, const SolverState& live) {
    const int held = PlatesHeld(*plan.board, live.onPlate);
    if (held != plan.avoidPlates) plan.avoid = {};
    const Solution solution =
        plan.avoid.Empty() ? SolveFrom(*plan.board, live, SolverOptions{}) : SolveAround(*plan.board, live, plan.avoid);
    plan.valid = solution.solved && !solution.taps.empty();
    plan.expected = live;
    plan.taps = solution.taps;
    plan.next = 0;
    return plan.valid;
}

bool NextIsAvoided(const Plan& plan) {
    return plan.next < plan.taps.size() && plan.avoid.Has(plan.board->IndexOf(plan.taps[plan.next])) &&
           PlatesHeld(*plan.board, plan.expected.onPlate) == plan.avoidPlates;
}

}  // namespace

AutoplayBot* AutoplayBot::Create() {
    engine::GameObject* go = engine::GameObject::Create("AutoplayBot");
    engine::Engine::Current().DontDestroyOnLoad(go);
    return go->AddComponent<AutoplayBot>();
}

void AutoplayBot::Awake() {
    const engine::Handle<AutoplayBot> self = engine::HandleOf(this);
    sceneListener = engine::Engine::Current().AddSceneLoadedListener([self](const std::string&) {
        if (AutoplayBot* bot = self.Get()) ++bot->sceneSerial;
    });
}

void AutoplayBot::Start() {
    engine::Log::Info("Autoplay: on");
    StartRoutine(Run(this));
}

void AutoplayBot::OnDestroy() {
    if (engine::Engine::Exists()) engine::Engine::Current().RemoveSceneLoadedListener(sceneListener);
}

engine::Routine AutoplayBot::Run(AutoplayBot* self) {
    while (true) {
        co_await engine::NextFrame();
        const std::uint64_t scene = self->sceneSerial;
        const std::string name = engine::Engine::Current().ActiveScene().Name();
        if (name == SceneName(SceneId::Game)) {
            co_await PlayGame(self, scene);
        } else if (name == SceneName(SceneId::Home)) {
            co_await PlayHome(self, scene);
        } else {
            co_await engine::Until([self, scene] { return self->sceneSerial != scene; });
        }
    }
}

engine::Routine AutoplayBot::PressButton(AutoplayBot* self, std::uint64_t scene,
                                         engine::Handle<engine::GameObject> button) {
    engine::Rect last;
    int steady = 0;
    bool seenActive = false;
    while (self->sceneSerial == scene) {
        engine::GameObject* go = button.Get();
        const engine::RectTransform* rect = go ? go->GetComponent<engine::RectTransform>() : nullptr;
        if (!rect) co_return;
        // A button that went away before it was pressed (its popup closed) ends the press.
        if (go->ActiveInHierarchy()) seenActive = true;
        else if (seenActive) co_return;
        const engine::Button* widget = go->GetComponent<engine::Button>();
        const bool takesTaps = go->ActiveInHierarchy() && (!widget || widget->IsInteractable()) && !TapsTaken();
        const engine::Rect now = rect->ScreenRect();
        steady = takesTaps && now == last ? steady + 1 : 0;
        last = now;
        if (steady >= kSteadyFrames) {
            engine::ScriptedInput::Tap(now.Center());
            co_await engine::RealSeconds(kAfterPressSeconds);
            co_return;
        }
        co_await engine::NextFrame();
    }
}

engine::Routine AutoplayBot::PlayHome(AutoplayBot* self, std::uint64_t scene) {
    while (self->sceneSerial == scene) {
        co_await engine::NextFrame();
        if (AdCloseShown()) {
            co_await CloseAd();
            continue;
        }
        if (!SceneShown()) continue;
        // A reward show over the home (the level chest after a win) is claimed first.
        bool claimed = false;
        // ... and so is the screw collection's weekly introduction, which waits for its OK.
        for (const char* claim : {"GiftBoxClaim", "RewardClaim", "ButtonIntroduceOk"}) {
            engine::GameObject* show = engine::Engine::Current().Find(claim);
            const engine::Button* button = show ? show->GetComponent<engine::Button>() : nullptr;
            if (!button || !show->ActiveInHierarchy() || !button->IsInteractable()) continue;
            co_await PressButton(self, scene, engine::HandleOf(show));
            claimed = true;
            break;
        }
        if (claimed || AnyPopupOpen()) continue;
        engine::GameObject* play = engine::Engine::Current().Find("ButtonPlay");
        if (!play) continue;
        // Pressed again a moment later if the game did not start (no life left yet).
        co_await PressButton(self, scene, engine::HandleOf(play));
    }
}

engine::Routine AutoplayBot::PlayGame(AutoplayBot* self, std::uint64_t scene) {
    engine::Handle<CoreManager> core;
    engine::Handle<LevelController> controller;
    engine::Handle<FormGame> form;
    engine::Handle<GameBootstrapper> entry;
    Plan plan;
    bool started = false;
    bool ended = false;
    int quiet = 0;
    int blockedInARow = 0;
    std::string lastRefused;
    bool saidUnsolved = false;
    // Set when nothing could be planned around the avoided screws: the next tap is made anyway.
    bool forceNext = false;
    int taps = 0;
    int startLevelIndex = SavedLevelIndex();

    while (self->sceneSerial == scene) {
        co_await engine::NextFrame();
        if (self->sceneSerial != scene) break;
        if (AdCloseShown()) {
            co_await CloseAd();
            continue;
        }
        if (!SceneShown()) {
            quiet = 0;
            continue;
        }

        // ---- the popups that end a level, and the feature notice ----
        FormGame* screen = FindCached(form);
        if (PopupWin* win = screen ? Live(screen->popupWin) : nullptr; win && win->WasOpened()) {
            if (!ended) {
                ended = true;
                ++self->levelsWon;
                engine::Log::Info("Autoplay: level " + LevelNumber(win->WonLevelIndex()) + " won in " +
                                  std::to_string(taps) + " taps");
            }
            if (win->IsOpen() && win->Claim().GetStage() == WinClaimGuard::Stage::Offered)
                co_await PressButton(self, scene, engine::HandleOf(FindNamed(win->gameObject(), "ButtonClaim")));
            continue;
        }
        if (PopupLose* lose = screen ? Live(screen->popupLose) : nullptr; lose && lose->IsOpen()) {
            if (!ended) {
                ended = true;
                const std::optional<LoseType> cause = lose->CurrentLoseType();
                engine::Log::Info("Autoplay: level " + LevelNumber(startLevelIndex) + " lost (" +
                                  (cause ? std::string(Name(*cause)) : std::string("unknown")) + "), replaying");
            }
            co_await PressButton(self, scene, engine::HandleOf(FindNamed(lose->gameObject(), "ButtonReplay")));
            continue;
        }
        if (!screen && !ended && GameScreen::LastResult().kind != GameScreen::Result::Kind::None) {
            // No game screen to show a popup: the board only reports the result.
            ended = true;
            const bool won = GameScreen::LastResult().kind == GameScreen::Result::Kind::Win;
            if (won) ++self->levelsWon;
            engine::Log::Info("Autoplay: level " + LevelNumber(startLevelIndex) + (won ? " won" : " lost"));
        }
        if (UIManager::HasInstance() && UIManager::Ins()->IsPopupOpen(PopupId::UnlockFeature)) {
            PopupBase* notice = UIManager::Ins()->GetPopup(PopupId::UnlockFeature);
            engine::GameObject* button = notice ? FindNamed(notice->gameObject(), "ButtonTapToPlay") : nullptr;
            co_await PressButton(self, scene, engine::HandleOf(button));
            continue;
        }

        // ---- the board ----
        CoreManager* playCore = FindCached(core);
        LevelController* levels = FindCached(controller);
        Level* level = levels ? Live(levels->currentLevel) : nullptr;
        const GameBootstrapper* bootstrapper = FindCached(entry);
        // The board reads the pointer itself: only an ad on screen takes its taps, not the blocker.
        if (!playCore || !level || ended || AnyPopupOpen() || engine::Input::IsCaptured() ||
            (bootstrapper && !bootstrapper->IsEntryDone()) || !BoardAtRest(*playCore, *level)) {
            quiet = 0;
            continue;
        }
        if (plan.levelName != levels->currentLevelName) {
            plan = Plan{};
            plan.levelName = levels->currentLevelName;
            plan.board = SolverBoardOf(plan.levelName);
            plan.unusable = !plan.board;
            if (plan.unusable) engine::Log::Error("Autoplay: the solver cannot read level " + plan.levelName);
        }
        // Every plate makes its screws on its first frame; until then the level is not all there.
        if (plan.unusable || level->screwCount < plan.board->ScrewCount()) continue;
        if (!started) {
            started = true;
            startLevelIndex = SavedLevelIndex();
            engine::Log::Info("Autoplay: level " + LevelNumber(startLevelIndex) + " started (" + plan.levelName + ")");
        }
        if (++quiet < kQuietFrames) continue;

        const std::optional<SolverState> live = LiveState(*plan.board, *level, *playCore);
        if (!live) {
            plan.unusable = true;
            engine::Log::Error("Autoplay: the board does not match level " + plan.levelName);
            continue;
        }
        // Every screw is off: the last box is on its way out and the win follows.
        if (IsWon(*plan.board, *live)) continue;
        if (!plan.valid || plan.next >= plan.taps.size() || !SameState(*live, plan.expected) || NextIsAvoided(plan)) {
            if (!Replan(plan, *live) && !plan.avoid.Empty()) {
                // No order around the avoided screws: the plain order is tapped after all.
                engine::Log::Info("Autoplay: no order around the avoided screws; tapping on");
                plan.avoid = {};
                forceNext = true;
                Replan(plan, *live);
            }
            if (!plan.valid) {
                if (!saidUnsolved)
                    engine::Log::Warning("Autoplay: no winning order from the board of level " +
                                         LevelNumber(startLevelIndex) + " as it stands");
                saidUnsolved = true;
                co_await engine::Seconds(kUnsolvedWaitSeconds);
                quiet = 0;
                continue;
            }
        }

        const std::string id = plan.taps[plan.next];
        Screw* screw = ScrewOnPlate(*level, id);
        const std::optional<engine::Vector2> point =
            screw ? ScreenPointOf(screw->transform().Position()) : std::nullopt;
        if (!screw || !point) {
            plan.valid = false;
            continue;
        }
        if (screw->IsFlashing()) continue;
        const int index = plan.board->IndexOf(id);
        if (!forceNext && ScreenTakesTap(*point)) {
            plan.avoid.Add(index);
            plan.avoidPlates = PlatesHeld(*plan.board, live->onPlate);
            plan.valid = false;
            engine::Log::Info("Autoplay: screw " + id + " lies under a button; planning around it");
            continue;
        }
        forceNext = false;
        const engine::Handle<Screw> tapped = engine::HandleOf(screw);
        engine::ScriptedInput::Tap(*point);
        ++self->screwTaps;
        ++taps;
        quiet = 0;
        // The press lands on the next frame, the release on the one after.
        co_await engine::Frames(2);
        const Screw* moved = tapped.Get();
        if (moved && moved->IsPulled()) {
            ApplyTap(*plan.board, plan.expected, index);
            ++plan.next;
            blockedInARow = 0;
            lastRefused.clear();
            saidUnsolved = false;
            continue;
        }
        // Refused (a plate still swinging over it): wait longer each time, then look again. Refused
        // twice in a row, the screw is planned around.
        if (id == lastRefused) {
            plan.avoid.Add(index);
            plan.avoidPlates = PlatesHeld(*plan.board, live->onPlate);
            engine::Log::Info("Autoplay: screw " + id + " stays covered; planning around it");
        }
        lastRefused = id;
        blockedInARow = std::min(blockedInARow + 1, kMaxBlockedWaits);
        plan.valid = false;
        co_await engine::Seconds(kBlockedWaitSeconds * blockedInARow);
    }
}

}  // namespace glasspin
