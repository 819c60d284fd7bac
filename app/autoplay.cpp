#include "app/autoplay.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/input/scripted_input.hpp"
#include "engine/physics3d/physics.hpp"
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
#include "game/core/game_manager.hpp"
#include "game/home/mountain_climb.hpp"
#include "game/core/popup_base.hpp"
#include "game/core/popup_id.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/scene_transition.hpp"
#include "game/core/ui_manager.hpp"
#include "game/screw/board_layers.hpp"
#include "game/daily_challenge/board.hpp"
#include "game/daily_challenge/bolt.hpp"
#include "game/daily_challenge/dc_level_manager.hpp"
#include "game/daily_challenge/layer.hpp"
#include "game/daily_challenge/nut_base.hpp"
#include "game/daily_challenge/popup_daily_challenge.hpp"
#include "game/daily_challenge/rainbow_nut.hpp"
#include "game/home/card_pick.hpp"
#include "game/home/daily_bonus.hpp"
#include "game/home/spin_wheel.hpp"
#include "game/events/battle_pass/battle_pass_manager.hpp"
#include "game/events/battle_pass/battle_pass_screen.hpp"
#include "game/events/battle_pass/home_battle_pass_ui.hpp"
#include "game/screw/board_refs.hpp"
#include "game/screw/button_boosters.hpp"
#include "game/screw/button_break_glass.hpp"
#include "game/screw/box_screw.hpp"
#include "game/screw/core_manager.hpp"
#include "game/screw/form_game.hpp"
#include "game/screw/game_bootstrapper.hpp"
#include "game/screw/game_screen.hpp"
#include "game/screw/glass.hpp"
#include "game/screw/hole.hpp"
#include "game/screw/level.hpp"
#include "game/screw/level_controller.hpp"
#include "game/screw/level_data.hpp"
#include "game/screw/popup_lose.hpp"
#include "game/screw/popup_win.hpp"
#include "game/screw/screw.hpp"
#include "game/screw/timer.hpp"
#include "game/screw/traps.hpp"
#include "tools/level_checker/screw_board.hpp"
#include "tools/daily_level_checker/daily_solver.hpp"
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
// A home button that opened nothing is pressed again at most this many times a visit.
constexpr int kHomePresses = 3;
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

engine::GameObject* ActiveNamed(const std::string& name) {
    engine::GameObject* go = engine::Engine::Current().Find(name);
    return go && go->ActiveInHierarchy() ? go : nullptr;
}

// What a player taps next in an open bonus popup of the home (the card pick, the daily bonus,
// the spin wheel): every claim it offers, then its close. None while one of them is busy, or
// when none is open. `tries` counts ad claims pressed since the last one that went through:
// after a few the popup is closed, as a player would once no ad comes.
engine::GameObject* NextBonusTap(AutoplayBot::BonusTries& tries) {
    if (!UIManager::HasInstance() || !DataManager::HasInstance()) return nullptr;
    UIManager* ui = UIManager::Ins();
    int& adTries = tries.adPresses;
    // Any claim that went through starts the count again.
    const GameData& data = DataManager::Ins()->gameData;
    const int progress = data.db2ClaimAdIndex * 4 + (data.isAdSpinAvailable ? 2 : 0) + (data.isIAPSpinAvailable ? 1 : 0);
    if (progress != tries.lastProgress) {
        tries.lastProgress = progress;
        adTries = 0;
    }
    if (ui->IsPopupOpen(PopupId::DailyBonus)) {
        auto* pick = dynamic_cast<PopupDailyBonus*>(ui->GetPopup(PopupId::DailyBonus));
        if (!pick || pick->IsCollecting()) return nullptr;
        for (const auto& item : pick->items)
            if (item && !item->isClicked) return item->gameObject();
        return nullptr;
    }
    if (ui->IsPopupOpen(PopupId::DailyBonus2)) {
        auto* bonus = dynamic_cast<PopupDailyBonus2*>(ui->GetPopup(PopupId::DailyBonus2));
        if (!bonus || bonus->IsClaiming()) return nullptr;
        if (engine::GameObject* free = ActiveNamed("FreeClaim")) return free;
        for (int k = 0; k < PopupDailyBonus2::kAdSlots && adTries < 3; ++k)
            if (engine::GameObject* ad = ActiveNamed("AdClaim" + std::to_string(k))) {
                ++adTries;
                return ad;
            }
        return ActiveNamed("DailyBonusClose");
    }
    if (ui->IsPopupOpen(PopupId::Spin)) {
        auto* spin = dynamic_cast<PopupSpin*>(ui->GetPopup(PopupId::Spin));
        if (!spin || spin->IsSpinning()) return nullptr;
        if (adTries < 3)
            if (engine::GameObject* ad = ActiveNamed("ButtonSpinAd")) {
                ++adTries;
                return ad;
            }
        if (engine::GameObject* again = ActiveNamed("ButtonSpinAgain")) return again;
        return ActiveNamed("SpinClose");
    }
    adTries = 0;
    return nullptr;
}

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
    if (!level.TrapsAtRest()) return false;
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
    state.iceBroken.assign(static_cast<std::size_t>(board.ScrewCount()), 0);
    bool parityRead = false;
    for (const Screw* screw : level.ScrewsOnPlates()) {
        const int i = board.IndexOf(screw->startHoleId);
        if (i < 0) return std::nullopt;
        state.onPlate.Add(i);
        const ScrewBoard::Screw& model = board.Screws()[static_cast<std::size_t>(i)];
        if (model.bomb) state.bombCounts[static_cast<std::size_t>(i)] = screw->stepCountExplode;
        // Ice gone early (a revive) counts as broken through.
        if (model.trap == TrapType::IceTrap && screw->iceTrap)
            state.iceBroken[static_cast<std::size_t>(i)] =
                screw->iceTrap->gameObject()->ActiveSelf() ? screw->iceTrap->index : 3;
        if (model.trap == TrapType::DoorTrap && !parityRead)
            if (const DoorTrap* door = Live(screw->doorTrap)) {
                state.doorParity = door->IsOpening() != model.doorOpenFirst ? 1 : 0;
                parityRead = true;
            }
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
        a.boxHeart != b.boxHeart || a.bombCounts.size() != b.bombCounts.size() || a.doorParity != b.doorParity)
        return false;
    for (std::size_t i = 0; i < a.iceBroken.size() && i < b.iceBroken.size(); ++i)
        if (a.onPlate.Has(static_cast<int>(i)) && std::min(a.iceBroken[i], 3) != std::min(b.iceBroken[i], 3)) return false;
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

// A screw whose tap goes to a spare hole (no box at its filling place takes it): what a player
// losing on purpose taps. None when every tap would go into a box.
std::optional<std::string> LosingTap(const ScrewBoard& board, const SolverState& live, const ScrewSet& avoid) {
    for (int s = 0; s < board.ScrewCount(); ++s) {
        if (!live.onPlate.Has(s) || avoid.Has(s)) continue;
        SolverState after = live;
        if (ApplyTap(board, after, s).outcome == TapOutcome::IntoSpare)
            return board.Screws()[static_cast<std::size_t>(s)].id;
    }
    return std::nullopt;
}

bool NextIsAvoided(const Plan& plan) {
    return plan.next < plan.taps.size() && plan.avoid.Has(plan.board->IndexOf(plan.taps[plan.next])) &&
           PlatesHeld(*plan.board, plan.expected.onPlate) == plan.avoidPlates;
}

// ---- boosters ----

// An open booster introduction: its confirm button.
engine::GameObject* IntroductionButton() {
    if (!UIManager::HasInstance()) return nullptr;
    for (PopupId id : {PopupId::IntroduceExtraHole, PopupId::IntroduceBreakGlass, PopupId::IntroduceDualBox,
                       PopupId::IntroduceFreezeTime, PopupId::IntroduceMagnet}) {
        if (!UIManager::Ins()->IsPopupOpen(id)) continue;
        PopupBase* popup = UIManager::Ins()->GetPopup(id);
        return popup ? FindNamed(popup->gameObject(), "ButtonGetIt") : nullptr;
    }
    return nullptr;
}

enum class BoosterKind { ExtraHole, Hammer, DualBox, FreezeTime, Magnet };
constexpr int kBoosterKinds = 5;

const char* BoosterLabel(BoosterKind kind) {
    switch (kind) {
        case BoosterKind::ExtraHole: return "extra hole";
        case BoosterKind::Hammer: return "hammer";
        case BoosterKind::DualBox: return "double box";
        case BoosterKind::FreezeTime: return "freeze time";
        case BoosterKind::Magnet: return "magnet";
    }
    return "";
}

// Seconds the bot takes per planned tap, with what follows it; the freeze is used once the time
// left would not cover the taps still planned and this margin.
constexpr float kSecondsPerTap = 1.0f;
constexpr float kFreezeMarginSeconds = 10.0f;

struct BoosterChoice {
    BoosterKind kind = BoosterKind::ExtraHole;
    ButtonBoosterBase* button = nullptr;
    engine::Vector2 platePoint{};  // the hammer's plate
};

// A button the bot may press now: unlocked, holding a booster, shown and taking taps.
bool Pressable(ButtonBoosterBase* button) {
    if (!button || !button->IsUnlocked() || button->GetAmount() <= 0) return false;
    if (!button->gameObject()->ActiveInHierarchy() || !button->IsEnable()) return false;
    const engine::RectTransform* rect = button->GetComponent<engine::RectTransform>();
    return rect && rect->transform().LocalScale().x > 0.99f;
}

// The nearest held plate that a tap at its centre reaches, over at least one covered screw; none
// when no screw lies under glass.
std::optional<engine::Vector2> HammerTarget(const Level& level) {
    bool covered = false;
    for (const Screw* screw : level.ScrewsOnPlates()) covered = covered || screw->IsBlockedByGlass();
    const engine::Camera* camera = engine::Camera::Main();
    if (!covered || !camera) return std::nullopt;
    std::optional<engine::Vector2> best;
    int bestLayer = 0;
    for (Glass* glass : engine::Engine::Current().FindObjectsOfType<Glass>()) {
        if (!Live(glass) || glass->HoleHasScrew() < 1 || glass->IsSwinging()) continue;
        const std::optional<engine::Vector2> point = ScreenPointOf(glass->transform().Position());
        if (!point || engine::Ui::Raycast(*point)) continue;
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(camera->ScreenPointToRay(*point), hit, ButtonBreakGlass::kRayLength,
                                      BoardLayers::kGlassMask))
            continue;
        if (ButtonBreakGlass::BreakableGlass(hit.collider) != glass) continue;
        if (best && glass->layer >= bestLayer) continue;
        best = point;
        bestLayer = glass->layer;
    }
    return best;
}

// Without a plan: a free screw that goes into a box, else one for a spare hole while two are free.
Screw* ScrewBySight(const Level& level, const CoreManager& core) {
    int freeHoles = 0;
    for (const engine::Handle<Hole>& handle : core.holes_on_board)
        if (const Hole* hole = Live(handle); hole && !hole->HasScrew()) ++freeHoles;
    Screw* spare = nullptr;
    for (Screw* screw : level.ScrewsOnPlates()) {
        if (screw->IsBlocked() || screw->IsFlashing()) continue;
        BoxScrew* box = nullptr;
        if (core.FindHoleInBoxes(screw->screwColor, screw->screwType, box)) return screw;
        if (!spare) spare = screw;
    }
    return freeHoles >= 2 ? spare : nullptr;
}

std::optional<BoosterChoice> ChooseBooster(const std::array<bool, kBoosterKinds>& used, const Plan& plan,
                                           const SolverState& live, const Level& level, const CoreManager& core) {
    engine::Engine& world = engine::Engine::Current();
    const auto ready = [&](BoosterKind kind, ButtonBoosterBase* button) {
        return !used[static_cast<std::size_t>(kind)] && Pressable(button);
    };
    const BoxScrew* box = Live(core.currentScrewBox);
    // The next planned screw goes to a spare hole: one more hole keeps the row from filling.
    if (auto* extra = world.FindObjectOfType<ButtonExtraHole>(); ready(BoosterKind::ExtraHole, extra) &&
                                                                  core.CanUnlockAdsHole() && plan.valid &&
                                                                  plan.next < plan.taps.size()) {
        SolverState after = live;
        if (ApplyTap(*plan.board, after, plan.board->IndexOf(plan.taps[plan.next])).outcome == TapOutcome::IntoSpare)
            return BoosterChoice{BoosterKind::ExtraHole, extra, {}};
    }
    // A screw of the box's colour lies under glass: the magnet fetches it.
    if (auto* magnet = world.FindObjectOfType<ButtonMagnet>(); ready(BoosterKind::Magnet, magnet) && box &&
                                                               box->FindEmptyHole()) {
        for (const Screw* screw : level.ScrewsOnPlates())
            if (screw->screwColor == box->boxType && screw->IsBlockedByGlass() && !screw->IsBlockedByTrap())
                return BoosterChoice{BoosterKind::Magnet, magnet, {}};
    }
    if (auto* hammer = world.FindObjectOfType<ButtonBreakGlass>(); ready(BoosterKind::Hammer, hammer))
        if (const std::optional<engine::Vector2> point = HammerTarget(level))
            return BoosterChoice{BoosterKind::Hammer, hammer, *point};
    if (auto* dual = world.FindObjectOfType<ButtonDualBox>();
        ready(BoosterKind::DualBox, dual) && core.IsDualBoxAvailable() && box && !box->IsFull())
        return BoosterChoice{BoosterKind::DualBox, dual, {}};
    if (auto* freeze = world.FindObjectOfType<ButtonFreezeTime>(); ready(BoosterKind::FreezeTime, freeze)) {
        const Timer* timer = Live(freeze->timer);
        const float planned = plan.valid ? static_cast<float>(plan.taps.size() - plan.next)
                                         : static_cast<float>(level.ScrewsOnPlates().size());
        if (timer && !timer->IsFrozen() && timer->counter < planned * kSecondsPerTap + kFreezeMarginSeconds)
            return BoosterChoice{BoosterKind::FreezeTime, freeze, {}};
    }
    return std::nullopt;
}

}  // namespace

AutoplayBot* AutoplayBot::Create(AutoplayMode mode) {
    engine::GameObject* go = engine::GameObject::Create("AutoplayBot");
    engine::Engine::Current().DontDestroyOnLoad(go);
    AutoplayBot* bot = go->AddComponent<AutoplayBot>();
    bot->loseOnPurpose = mode.loseOnPurpose;
    bot->useBoosters = mode.useBoosters;
    bot->playDaily = mode.playDaily;
    bot->openBonuses = mode.openBonuses;
    return bot;
}

void AutoplayBot::Awake() {
    const engine::Handle<AutoplayBot> self = engine::HandleOf(this);
    sceneListener = engine::Engine::Current().AddSceneLoadedListener([self](const std::string&) {
        if (AutoplayBot* bot = self.Get()) ++bot->sceneSerial;
    });
}

void AutoplayBot::Start() {
    engine::Log::Info(loseOnPurpose ? "Autoplay: on, losing on purpose"
                                    : useBoosters ? "Autoplay: on, with boosters" : "Autoplay: on");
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
        } else if (name == SceneName(SceneId::DailyChallenge)) {
            co_await PlayDaily(self, scene);
        } else {
            co_await engine::Until([self, scene] { return self->sceneSerial != scene; });
        }
    }
}

engine::Routine AutoplayBot::PressButton(AutoplayBot* self, std::uint64_t scene,
                                         engine::Handle<engine::GameObject> button) {
    engine::Rect last;
    int steady = 0;
    while (self->sceneSerial == scene) {
        engine::GameObject* go = button.Get();
        const engine::RectTransform* rect = go ? go->GetComponent<engine::RectTransform>() : nullptr;
        // Gone, or hidden meanwhile (a reward show that ended): the caller looks again.
        if (!rect || !go->ActiveInHierarchy()) co_return;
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

engine::Routine AutoplayBot::UseHammer(AutoplayBot* self, std::uint64_t scene,
                                       engine::Handle<engine::GameObject> button, engine::Vector2 platePoint) {
    co_await PressButton(self, scene, button);
    engine::GameObject* go = button.Get();
    const ButtonBreakGlass* hammer = go ? go->GetComponent<ButtonBreakGlass>() : nullptr;
    if (self->sceneSerial != scene || !hammer || !hammer->isExecuting) co_return;
    engine::ScriptedInput::Tap(platePoint);
    co_await engine::Frames(2);
    co_await engine::Seconds(kAfterPressSeconds);
}

bool AutoplayBot::PassOpen() {
    return PopupBattlePassInfo::Instance() != nullptr || PopupBattlePassController::Instance() != nullptr;
}

engine::Routine AutoplayBot::PlayPass(AutoplayBot* self, std::uint64_t scene) {
    auto shown = [](const char* name) -> engine::GameObject* {
        engine::GameObject* go = engine::Engine::Current().Find(name);
        return go && go->ActiveInHierarchy() ? go : nullptr;
    };
    if (PopupBattlePassInfo::Instance()) {
        // The rules reveal themselves one by one; their close comes last.
        co_await engine::Until([&] { return !PopupBattlePassInfo::Instance() || shown("ButtonPassInfoClose"); });
        if (engine::GameObject* close = shown("ButtonPassInfoClose")) co_await PressButton(self, scene, engine::HandleOf(close));
        co_return;
    }
    if (!PopupBattlePassController::Instance()) co_return;
    co_await engine::Until([] {
        PopupBattlePassController* s = PopupBattlePassController::Instance();
        return !s || s->isInit;
    });
    PopupBattlePassController* screen = PopupBattlePassController::Instance();
    if (!screen) co_return;
    if (PopupClaimBattlePass* panel = screen->popupClaimEndSeason.Get(); panel && panel->gameObject()->ActiveInHierarchy()) {
        if (engine::GameObject* claim = shown("ButtonClaimPanelClaim")) co_await PressButton(self, scene, engine::HandleOf(claim));
        else if (engine::GameObject* close = shown("ButtonClaimPanelClose")) co_await PressButton(self, scene, engine::HandleOf(close));
        else co_await engine::RealSeconds(0.5);
        co_return;
    }
    if (engine::GameObject* all = shown("ButtonClaimAll")) {
        const engine::Button* button = all->GetComponent<engine::Button>();
        if (button && button->IsInteractable()) {
            engine::Log::Info("Autoplay: claiming the pass rewards");
            co_await PressButton(self, scene, engine::HandleOf(all));
            co_return;
        }
    }
    if (PopupBattlePassController* s = PopupBattlePassController::Instance(); s && s->isClaimItem) {
        co_await engine::RealSeconds(0.5);
        co_return;
    }
    if (engine::GameObject* close = shown("ButtonPassClose")) co_await PressButton(self, scene, engine::HandleOf(close));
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
        // ... and so are the screw collection's weekly introduction, which waits for its OK, and
        // the calendar's first-time notice.
        for (const char* claim : {"GiftBoxClaim", "DCGiftBoxClaim", "RewardClaim", "ButtonIntroduceOk",
                                  "ButtonTapToContinueDC"}) {
            engine::GameObject* show = engine::Engine::Current().Find(claim);
            const engine::Button* button = show ? show->GetComponent<engine::Button>() : nullptr;
            if (!button || !show->ActiveInHierarchy() || !button->IsInteractable()) continue;
            co_await PressButton(self, scene, engine::HandleOf(show));
            claimed = true;
            break;
        }
        if (claimed) continue;
        // The pass screen (opened by the pass's own flow, over the whole home) comes before
        // anything under it.
        if (PassOpen()) {
            co_await PlayPass(self, scene);
            continue;
        }
        // The climb: its notices and board are dismissed, a climb is entered while the day has
        // entries left (the entry itself starts the level), and during one the board is opened
        // to race the levels played since.
        bool climbed = false;
        for (const char* name : {"ClimbFailContinue", "ClimbInfoClose", "ClimbClose", "ClimbEnter"}) {
            engine::GameObject* go = engine::Engine::Current().Find(name);
            if (!go || !go->ActiveInHierarchy()) continue;
            co_await PressButton(self, scene, engine::HandleOf(go));
            climbed = true;
            break;
        }
        if (climbed) continue;
        if (engine::GameObject* search = engine::Engine::Current().Find("ClimbSearch"); search && search->ActiveInHierarchy())
            continue;
        // Today's free daily challenge comes before a climb, whose entry starts a level at once.
        if (self->playDaily && UIManager::Ins()->IsPopupOpen(PopupId::DailyChallenge)) {
            co_await PlayCalendar(self, scene);
            continue;
        }
        if (self->playDaily && DataManager::Ins()->gameData.isDCFreeAvailable && !AnyPopupOpen())
            if (engine::GameObject* entry = engine::Engine::Current().Find("ButtonDailyChallenge");
                entry && entry->ActiveInHierarchy()) {
                co_await PressButton(self, scene, engine::HandleOf(entry));
                continue;
            }
        // The day's bonus and spins, once per home visit each, while they have something to give;
        // before a climb, whose entry starts a level at once. A press that opened nothing (a
        // popup came up over the button meanwhile) is made again, a few times at most.
        if (self->homeTries.scene != scene) self->homeTries = {scene};
        if (HomeTries& tries = self->homeTries;
            self->openBonuses && !AnyPopupOpen() && (tries.bonus < kHomePresses || tries.spin < kHomePresses)) {
            GameData& data = DataManager::Ins()->gameData;
            const GameConfig& config = GameManager::Ins()->Config();
            engine::GameObject* bonus = ActiveNamed("ButtonDailyBonus");
            engine::GameObject* spin = ActiveNamed("ButtonSpin");
            if (bonus && tries.bonus < kHomePresses &&
                (PopupDailyBonus::IsAvailableToday(data, config) ||
                 ButtonDailyBonus::HasNotification(data, config, GameManager::Ins()->Now()))) {
                co_await PressButton(self, scene, engine::HandleOf(bonus));
                const bool opened = UIManager::HasInstance() && (UIManager::Ins()->IsPopupOpen(PopupId::DailyBonus) ||
                                                                 UIManager::Ins()->IsPopupOpen(PopupId::DailyBonus2));
                self->homeTries.bonus = opened ? kHomePresses : self->homeTries.bonus + 1;
                continue;
            }
            if (spin && tries.spin < kHomePresses && (data.isAdSpinAvailable || data.isIAPSpinAvailable)) {
                co_await PressButton(self, scene, engine::HandleOf(spin));
                const bool opened = UIManager::HasInstance() && UIManager::Ins()->IsPopupOpen(PopupId::Spin);
                self->homeTries.spin = opened ? kHomePresses : self->homeTries.spin + 1;
                continue;
            }
        }
        if (engine::GameObject* climb = engine::Engine::Current().Find("ButtonTreasureClimb");
            climb && climb->GetComponent<ButtonMountainClimb>() && climb->ActiveInHierarchy() && !AnyPopupOpen() &&
            (DataManager::Ins()->gameData.isInSession ? DataManager::Ins()->gameData.levelEnded_count > 0
                                                       : DataManager::Ins()->gameData.enterLeft > 0)) {
            co_await PressButton(self, scene, engine::HandleOf(climb));
            continue;
        }
        if (UIManager::HasInstance() && UIManager::Ins()->IsPopupOpen(PopupId::MoreLife)) {
            if (self->loseOnPurpose) {
                // Out of lives: the run has shown what it was meant to.
                if (!self->saidNoLives) engine::Log::Info("Autoplay: no life left");
                self->saidNoLives = true;
                continue;
            }
            PopupBase* more = UIManager::Ins()->GetPopup(PopupId::MoreLife);
            co_await PressButton(self, scene, engine::HandleOf(FindNamed(more->gameObject(), "ButtonOneMore")));
            continue;
        }
        if (engine::GameObject* bonus = NextBonusTap(self->bonusTries)) {
            co_await PressButton(self, scene, engine::HandleOf(bonus));
            continue;
        }
        if (AnyPopupOpen()) continue;
        if (PassOpen()) {
            co_await PlayPass(self, scene);
            continue;
        }
        // Rewards waiting on the pass: open it once per visit, as a player drawn by its badge.
        if (HomeBattlePassUI* pass = HomeBattlePassUI::Instance(); pass && pass->isUnlock && self->passVisitedScene != scene &&
                                                                  BattlePassManager::Instance() &&
                                                                  BattlePassManager::Instance()->CheckNotifiCanClaimItem() > 0) {
            self->passVisitedScene = scene;
            if (engine::GameObject* button = engine::Engine::Current().Find("ButtonBattlePass")) {
                co_await PressButton(self, scene, engine::HandleOf(button));
                continue;
            }
        }
        engine::GameObject* play = engine::Engine::Current().Find("ButtonPlay");
        if (!play) continue;
        // Pressed again a moment later if the game did not start (no life left yet).
        co_await PressButton(self, scene, engine::HandleOf(play));
    }
}

engine::Routine AutoplayBot::PlayCalendar(AutoplayBot* self, std::uint64_t scene) {
    auto* calendar = engine::Engine::Current().FindObjectOfType<PopupDailyChallenge>();
    if (!calendar) co_return;
    if (!calendar->IsTrackDone()) co_return;
    engine::GameObject* play = calendar->buttonPlay.Get();
    if (DataManager::Ins()->gameData.isDCFreeAvailable && play && play->ActiveInHierarchy())
        co_await PressButton(self, scene, engine::HandleOf(play));
    else if (engine::GameObject* close = FindNamed(calendar->gameObject(), "ButtonCloseDC"))
        co_await PressButton(self, scene, engine::HandleOf(close));
}

namespace {

// The daily board at rest: no bolt turns or travels (a lifted one may hang), no rainbow nut
// shrinks or grows, and the board takes taps.
bool DailyAtRest(const Board& board) {
    for (Bolt* b : engine::Engine::Current().FindObjectsOfType<Bolt>())
        if (!b->IsFlying() && (b->IsMoving() || engine::Tween::IsTweening(&b->VisualTransform().gameObject()) ||
                               engine::Tween::IsTweening(&b->ThreadTransform().gameObject())))
            return false;
    for (RainbowNut* r : board.RainbowNuts())
        if (r->IsLocking() || engine::Tween::IsTweening(r->gameObject())) return false;
    return board.InputHandlingOn() && !TapsTaken();
}

std::optional<engine::Vector2> NutPoint(const NutBase& nut) { return ScreenPointOf(nut.MyTransform().Position()); }

}  // namespace

engine::Routine AutoplayBot::PlayDaily(AutoplayBot* self, std::uint64_t scene) {
    // A layer that has just become current takes its taps a moment later.
    constexpr double kLayerSettleSeconds = 1.2;
    int layerIndex = -1;
    int quiet = 0;
    bool counted = false;
    while (self->sceneSerial == scene) {
        co_await engine::NextFrame();
        if (self->sceneSerial != scene) break;
        if (AdCloseShown()) {
            co_await CloseAd();
            continue;
        }
        if (!SceneShown()) continue;
        UIManager* ui = UIManager::Ins();
        const struct {
            PopupId id;
            const char* button;
        } exits[] = {{PopupId::WinDC, "ButtonContinue"}, {PopupId::LoseDC, "ButtonGiveUp"},
                     {PopupId::DCTut, "ButtonTapToContinue"}, {PopupId::PauseDC, "ButtonResume"}};
        bool pressed = false;
        for (const auto& e : exits) {
            if (!ui->IsPopupOpen(e.id)) continue;
            if (e.id == PopupId::WinDC && !counted) {
                counted = true;
                ++self->dailyWon;
                engine::Log::Info("Autoplay: daily challenge won");
            }
            if (PopupBase* popup = ui->GetPopup(e.id))
                if (engine::GameObject* b = FindNamed(popup->gameObject(), e.button))
                    co_await PressButton(self, scene, engine::HandleOf(b));
            pressed = true;
            break;
        }
        if (pressed || AnyPopupOpen()) continue;
        auto* board = engine::Engine::Current().FindObjectOfType<Board>();
        if (!board || !DCLevelManager::HasInstance() || !DCLevelManager::Ins()->Enabled()) continue;
        Layer* layer = board->CurrentLayer();
        if (!layer) continue;
        if (layer->Index() != layerIndex) {
            layerIndex = layer->Index();
            co_await engine::Seconds(kLayerSettleSeconds);
            continue;
        }
        quiet = DailyAtRest(*board) ? quiet + 1 : 0;
        if (quiet < kQuietFrames) continue;
        std::vector<daily_solver::Slot> slots;
        for (const NutBase* n : layer->Nuts()) slots.push_back({n->Id(), n->GetBolt() ? n->GetBolt()->Id() : -1});
        const auto solution = daily_solver::SolveLayer(slots);
        if (!solution || solution->moves.empty()) {
            co_await engine::Seconds(kUnsolvedWaitSeconds);
            continue;
        }
        const daily_solver::LayerMove move = solution->moves.front();
        NutBase* from = layer->Nuts()[static_cast<std::size_t>(move.from)];
        NutBase* to = layer->Nuts()[static_cast<std::size_t>(move.to)];
        const auto fromPoint = NutPoint(*from);
        if (!fromPoint) continue;
        engine::ScriptedInput::Tap(*fromPoint);
        // Named, not a temporary of the wait: what it holds is released once.
        const auto lifted = [layer = engine::HandleOf(layer), from, self, scene] {
            Layer* l = layer.Get();
            return self->sceneSerial != scene || !l || l->ActiveNut() == from;
        };
        co_await engine::Until(lifted);
        if (self->sceneSerial != scene || board->CurrentLayer() != layer) continue;
        if (const auto toPoint = NutPoint(*to)) engine::ScriptedInput::Tap(*toPoint);
        quiet = 0;
        co_await engine::Frames(4);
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
    // Each booster at most once a level.
    std::array<bool, kBoosterKinds> boosterUsed{};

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

        // The pass screen the end-of-level widget opened covers the win popup: claim and close it.
        if (PassOpen()) {
            co_await PlayPass(self, scene);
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
        // The lose-a-life popup stands over the lose popup: it is answered first.
        if (UIManager::HasInstance() && UIManager::Ins()->IsPopupOpen(PopupId::LoseLife)) {
            PopupBase* confirm = UIManager::Ins()->GetPopup(PopupId::LoseLife);
            co_await PressButton(self, scene, engine::HandleOf(FindNamed(confirm->gameObject(), "ButtonLeave")));
            continue;
        }
        if (UIManager::HasInstance() && UIManager::Ins()->IsPopupOpen(PopupId::MoreLife)) {
            PopupBase* more = UIManager::Ins()->GetPopup(PopupId::MoreLife);
            const char* button = self->loseOnPurpose ? "ButtonClose" : "ButtonOneMore";
            co_await PressButton(self, scene, engine::HandleOf(FindNamed(more->gameObject(), button)));
            continue;
        }
        if (PopupLose* lose = screen ? Live(screen->popupLose) : nullptr; lose && lose->IsOpen()) {
            if (!ended) {
                ended = true;
                ++self->levelsLost;
                const std::optional<LoseType> cause = lose->CurrentLoseType();
                engine::Log::Info("Autoplay: level " + LevelNumber(startLevelIndex) + " lost (" +
                                  (cause ? std::string(Name(*cause)) : std::string("unknown")) + "), giving up");
            }
            co_await PressButton(self, scene, engine::HandleOf(FindNamed(lose->gameObject(), "ButtonGiveUp")));
            continue;
        }
        if (!screen && !ended && GameScreen::LastResult().kind != GameScreen::Result::Kind::None) {
            // No game screen to show a popup: the board only reports the result.
            ended = true;
            const bool won = GameScreen::LastResult().kind == GameScreen::Result::Kind::Win;
            if (won) ++self->levelsWon;
            engine::Log::Info("Autoplay: level " + LevelNumber(startLevelIndex) + (won ? " won" : " lost"));
        }
        if (engine::GameObject* getIt = IntroductionButton()) {
            co_await PressButton(self, scene, engine::HandleOf(getIt));
            continue;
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
        if (self->loseOnPurpose) {
            const std::optional<std::string> losing = LosingTap(*plan.board, *live, plan.avoid);
            if (!losing) {
                // Every screw left would go into a box: the countdown ends the level instead.
                co_await engine::Seconds(kUnsolvedWaitSeconds);
                quiet = 0;
                continue;
            }
            plan.valid = true;
            plan.taps = {*losing};
            plan.next = 0;
            plan.expected = *live;
        }
        // With two boxes out the solver's one-box model no longer holds: the bot taps by sight
        // until the pair has left.
        const bool dualMode = playCore->IsDualBoxes;
        const bool stale = !plan.valid || plan.next >= plan.taps.size() || !SameState(*live, plan.expected) ||
                           NextIsAvoided(plan);
        if (!self->loseOnPurpose && !dualMode && stale) {
            if (!Replan(plan, *live) && !plan.avoid.Empty()) {
                // No order around the avoided screws: the plain order is tapped after all.
                engine::Log::Info("Autoplay: no order around the avoided screws; tapping on");
                plan.avoid = {};
                forceNext = true;
                Replan(plan, *live);
            }
        }
        if (dualMode) plan.valid = false;

        if (self->useBoosters) {
            if (const std::optional<BoosterChoice> choice = ChooseBooster(boosterUsed, plan, *live, *level, *playCore)) {
                boosterUsed[static_cast<std::size_t>(choice->kind)] = true;
                const int before = choice->button->GetAmount();
                const engine::Handle<ButtonBoosterBase> pressed = engine::HandleOf(choice->button);
                if (choice->kind == BoosterKind::Hammer)
                    co_await UseHammer(self, scene, engine::HandleOf(choice->button->gameObject()), choice->platePoint);
                else
                    co_await PressButton(self, scene, engine::HandleOf(choice->button->gameObject()));
                if (const ButtonBoosterBase* button = pressed.Get(); button && button->GetAmount() < before) {
                    ++self->boostersUsed;
                    engine::Log::Info(std::string("Autoplay: ") + BoosterLabel(choice->kind) + " used on level " +
                                      LevelNumber(startLevelIndex));
                }
                plan.valid = false;
                quiet = 0;
                continue;
            }
        }

        if (!plan.valid) {
            if (Screw* seen = self->useBoosters ? ScrewBySight(*level, *playCore) : nullptr) {
                if (const std::optional<engine::Vector2> at = ScreenPointOf(seen->transform().Position());
                    at && !ScreenTakesTap(*at)) {
                    engine::ScriptedInput::Tap(*at);
                    ++self->screwTaps;
                    ++taps;
                    quiet = 0;
                    co_await engine::Frames(2);
                    continue;
                }
            }
            if (!saidUnsolved)
                engine::Log::Warning("Autoplay: no winning order from the board of level " +
                                     LevelNumber(startLevelIndex) + " as it stands");
            saidUnsolved = true;
            co_await engine::Seconds(kUnsolvedWaitSeconds);
            quiet = 0;
            continue;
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
