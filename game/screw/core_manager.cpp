/*
 * Turns presses on the screw board into moves and decides when a level is won, lost or stuck.
 * Update hands a press to HandleTap, which finds the screw by ray and either pulls it or flashes
 * it. Taps, boosters and the loss check all read the same state: the open holes in holes_on_board,
 * the current and next box, and IsDualBoxes, which says whether the next box also takes screws.
 * CheckWin and CheckLose are routines that wait before they judge, and isEndGame keeps taps and
 * both end popups off until Start or KeepPlaying clears it.
 */
#include "game/screw/core_manager.hpp"

#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/render/camera.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_config.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/ui_manager.hpp"
#include "game/screw/back_ground.hpp"
#include "game/screw/board_refs.hpp"
#include "game/screw/board_sound.hpp"
#include "game/screw/box_screw.hpp"
#include "game/screw/game_screen.hpp"
#include "game/screw/glass.hpp"
#include "game/screw/hammer.hpp"
#include "game/screw/hole.hpp"
#include "game/screw/level.hpp"
#include "game/screw/level_controller.hpp"
#include "game/screw/level_data.hpp"
#include "game/screw/screw.hpp"
#include "game/screw/traps.hpp"

namespace glasspin {
namespace {

constexpr int kTapDistance = 1000;

// A missing box counts as one without room.
bool NoRoom(const BoxScrew* box) { return !box || box->IsFull(); }

}  // namespace

GameConfig& CoreManager::config() { return GameManager::Ins()->Config(); }

CoreManager* CoreManager::Find() {
    // Falls back to a scene search while no instance is registered, and gives null when there is
    // no engine to search.
    if (HasInstance()) return Ins();
    return engine::Engine::Exists() ? engine::Engine::Current().FindObjectOfType<CoreManager>() : nullptr;
}

void CoreManager::Awake() {
    // The name has to match the one HandleTap passes to Invoke and CancelInvoke.
    RegisterInvoke("SetEnableDoubleBoxes", [this] { SetEnableDoubleBoxes(); });
    // The move check lists every screw of a level on every move: room for the largest level.
    screwsScratch.reserve(kMaxLevelScrews);
    blockedByGlassScrew.reserve(kMaxLevelScrews);
    blockedByTrapScrew.reserve(kMaxLevelScrews);
    unblockedScrew.reserve(kMaxLevelScrews);
}

void CoreManager::Start() {
    engine::Time::SetTargetFrameRate(120);
    isMoved = false;
    isEndGame = false;
    // CheckWin measures the play time it reports from this moment.
    startTime = engine::Time::realtimeSinceStartup();
    moreBoosterByAdsLeft = config().moreBoosterByAdsLimit;
    GameScreen::ClearLastResult();
}

bool CoreManager::IsDualBoxAvailable() const { return !IsDualBoxes && Live(nextScrewBox) != nullptr; }

// ---- the tap road ----

void CoreManager::Update() {
    if (!engine::Input::GetMouseButtonDown(0)) return;
    HandleTap(engine::Input::MousePosition());
}

// A tap is refused when a pulled screw could have nowhere to go: no free board hole, no room in
// the current box and, with a pair out, none in the next. Colour is not looked at, so a full board
// still takes taps while one of these boxes has a hole left.
bool CoreManager::IsTapRefused() const {
    if (!IsBoardFull()) return false;
    if (!NoRoom(Live(currentScrewBox))) return false;
    return !(IsDualBoxes && !NoRoom(Live(nextScrewBox)));
}

void CoreManager::HandleTap(engine::Vector2 screenPoint) {
    // The win and lose popups normally block the board; without them the ended level must too.
    if (IsBlockInput || isEndGame) return;
    if (UIManager::HasInstance() && UIManager::Ins()->PopupOpenCount() > 0) return;
    if (IsTapRefused()) return;
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(screenPoint), hit, kTapDistance, screwLayer)) return;
    Screw* screw = hit.collider ? hit.collider->GetComponentInParent<Screw>() : nullptr;
    // A screw still flashing from a blocked tap is left alone until it has finished.
    if (!screw || screw->IsFlashing()) return;
    if (!screw->IsBlocked()) {
        // A tied screw moves with its partner through the rope, which takes the trap step itself.
        if (Rope* rope = screw->TiedRope()) {
            rope->PullUpBoth(screw, false);
        } else {
            screw->PullUp();
            if (Level* level = CurrentLevel()) level->CountNextStep();
        }
        // The dual-box button goes off with each pull and is looked at again one second after the
        // latest one, as the cancel restarts the wait: pulls at 0 and 0.6 seconds lead to one
        // check at 1.6.
        GameScreen::Current().SetDualBoxButtonEnabled(false);
        CancelInvoke("SetEnableDoubleBoxes");
        Invoke("SetEnableDoubleBoxes", 1.0f);
        isMoved = true;
    } else {
        screw->ChangeAnim("flash");
        PlayBoardSound(SoundId::Screw_Blocked);
    }
    VibrateBoard();
}

// ---- queries ----

BoxScrew* CoreManager::FindBoxOfColor(ScrewColor color) const {
    // Compares only colour and fullness; FindHoleInBoxes is the stricter search, which also wants
    // a centred box and a hole of the screw's type.
    if (BoxScrew* c = Live(currentScrewBox); c && c->boxType == color && !c->IsFull()) return c;
    if (IsDualBoxes)
        if (BoxScrew* n = Live(nextScrewBox); n && n->boxType == color && !n->IsFull()) return n;
    return nullptr;
}

Hole* CoreManager::FindHoleInBoxes(ScrewColor color, ScrewType type, BoxScrew*& box) const {
    // The current box is tried first, and the next one takes part only while a pair is out. On
    // failure `box` is set to null along with the result.
    BoxScrew* candidates[2] = {Live(currentScrewBox), IsDualBoxes ? Live(nextScrewBox) : nullptr};
    for (BoxScrew* b : candidates) {
        if (!b || b->boxType != color || !b->IsCentered()) continue;
        if (Hole* h = b->FindHoldInBox(type)) {
            box = b;
            return h;
        }
    }
    box = nullptr;
    return nullptr;
}

Hole* CoreManager::FindHoleOnBoard() const {
    // The first free hole in list order wins. Newly opened holes are appended, so they fill after
    // the earlier ones.
    for (const auto& handle : holes_on_board)
        if (Hole* h = Live(handle); h && !h->HasScrew()) return h;
    return nullptr;
}

// With no live holes in the list the board counts as full.
bool CoreManager::IsBoardFull() const { return FindHoleOnBoard() == nullptr; }

bool CoreManager::IsBoardHole(const Hole* hole) const {
    if (!hole) return false;
    for (const auto& handle : holes_on_board)
        if (handle.Refers(hole)) return true;
    return false;
}

bool CoreManager::IsAllScrewStable() const {
    for (const auto& handle : holes_on_board) {
        const Hole* h = Live(handle);
        // Empty or destroyed holes do not hold up the answer; only a screw still moving in its
        // hole does.
        if (!h || !h->HasScrew()) continue;
        if (const Screw* s = Live(h->screw); s && s->IsMoving()) return false;
    }
    return true;
}

void CoreManager::CheckForScrewOnBoard(BoxScrew* box) {
    if (!Live(box) || box->IsFull()) return;
    // A copy, as pulling a screw up may change the holes; kept for the next box (nested calls
    // get their own).
    std::vector<engine::Handle<Hole>> own;
    std::vector<engine::Handle<Hole>>& holes = holesScratchInUse ? own : holesScratch;
    const bool outer = !holesScratchInUse;
    holesScratchInUse = true;
    holes.assign(holes_on_board.begin(), holes_on_board.end());
    // Gives the shared list back on leaving the scope, but only from the outer call. If a nested
    // call cleared the flag, the next nested one would overwrite the list the outer loop is still
    // walking.
    struct Leave {
        bool outer;
        bool& inUse;
        ~Leave() {
            if (outer) inUse = false;
        }
    } leave{outer, holesScratchInUse};
    for (const auto& handle : holes) {
        Hole* h = Live(handle);
        if (!h || !h->HasScrew()) continue;
        Screw* s = Live(h->screw);
        // Colour and hole type both have to fit, and the box is asked anew for each screw because
        // earlier pulls may have changed it.
        if (s->screwColor == box->boxType && box->FindHoldInBox(s->screwType)) s->PullUp();
    }
}

void CoreManager::SetEnableDoubleBoxes() { GameScreen::Current().SetDualBoxButtonEnabled(IsDualBoxAvailable()); }

// ---- win, loss and the out-of-move warning ----

engine::Routine CoreManager::CheckWin(BoxScrew* checkFromBox) {
    // Asked now: the box is destroyed before the next frame.
    const Level* atStart = CurrentLevel();
    const bool last = atStart && atStart->IsLastBox(checkFromBox);
    co_await engine::NextFrame();
    // The level is fetched again because it may have changed during the wait.
    const Level* level = CurrentLevel();
    // A win needs both the last box and plates without screws.
    if (!level || !last || isEndGame || level->HasScrewsOnPlates()) co_return;
    // The cast drops the fraction: 83.9 seconds are reported as 83.
    const int seconds = static_cast<int>(engine::Time::realtimeSinceStartup() - startTime);
    GameScreen::Current().Open_PopupWin(seconds);
}

bool CoreManager::IsLostAgainst(const BoxScrew* box, bool log) const {
    // Stays true without a box, or when no board screw has the box's colour, since nothing on the
    // board can then move into it.
    bool lost = true;
    if (!box) return lost;
    for (const auto& handle : holes_on_board) {
        const Hole* h = Live(handle);
        const Screw* s = h && h->HasScrew() ? Live(h->screw) : nullptr;
        if (!s || s->screwColor != box->boxType) continue;
        lost = box->FindHoldInBox(s->screwType) == nullptr;
        if (log) engine::Log::Info(std::string("Is Lose: ") + (lost ? "True" : "False"));
    }
    return lost;
}

engine::Routine CoreManager::CheckLose() {
    engine::Log::Info("CHECK LOSE");
    co_await engine::Seconds(0.25);
    // A screw still on its way could make the board look full or blocked for a moment, so the
    // verdict waits until the board holes are at rest.
    co_await engine::Until([this] { return IsAllScrewStable(); });
    if (IsBoardFull()) {
        const BoxScrew* current = Live(currentScrewBox);
        const BoxScrew* next = Live(nextScrewBox);
        bool lost = IsLostAgainst(current, true);
        if (IsDualBoxes) {
            // Either box of a pair may still take a board screw.
            lost = lost && IsLostAgainst(next, false);
            if (current && next && current->IsFull() && next->IsFull()) {
                // The pair is about to leave: look again once it has.
                co_await engine::Seconds(0.5);
                // A fresh routine repeats the waits and reads the boxes anew; the pointers taken
                // above may no longer be valid after the pause.
                StartRoutine(CheckLose());
                co_return;
            }
        } else if (NoRoom(current) && next) {
            // With the current box full or gone and no pair out, the next box is judged in its
            // place.
            lost = IsLostAgainst(next, false);
        }
        // isEndGame is read after the waits, as the level may have ended during them.
        if (lost && !isEndGame) GameScreen::Current().Open_PopupLose(LoseType::out_of_space);
        co_return;
    }
    // Reached only with at least one free hole. The ad offer comes when exactly one is left, and
    // boosterAdsOffer_Shown keeps it from coming back on later checks.
    int freeHoles = 0;
    for (const auto& handle : holes_on_board)
        if (const Hole* h = Live(handle); h && !h->HasScrew()) ++freeHoles;
    const GameConfig& cfg = config();
    // levelIndex counts from zero: index 9 is compared with levelAdsBooster as level 10.
    const int level = DataManager::Ins()->gameData.levelIndex + 1;
    if (cfg.enableAdsBooster && level >= cfg.levelAdsBooster && !boosterAdsOffer_Shown && freeHoles == 1) {
        GameScreen::Current().ShowAdsHoleOffer();
        boosterAdsOffer_Shown = true;
    }
}

void CoreManager::CheckOutOfMove() {
    // The lists outlive this call: KeepPlaying reads blockedByTrapScrew to choose what to free, so
    // they must be emptied before each new sorting.
    blockedByGlassScrew.clear();
    blockedByTrapScrew.clear();
    unblockedScrew.clear();
    const Level* level = CurrentLevel();
    if (!level) return;
    // Room for every screw of the level at once: the lists are refilled on every move.
    if (const std::size_t n = level->screwCount > 0 ? static_cast<std::size_t>(level->screwCount) : 0;
        screwsScratch.capacity() < n) {
        screwsScratch.reserve(n);
        blockedByGlassScrew.reserve(n);
        blockedByTrapScrew.reserve(n);
        unblockedScrew.reserve(n);
    }
    level->ScrewsOnPlates(screwsScratch);
    // Plates without screws are no dead end, so no warning is shown for them.
    if (screwsScratch.empty()) return;
    for (Screw* s : screwsScratch) {
        // Glass is asked first, so a screw held by both glass and a trap is listed under glass
        // only.
        if (s->IsBlockedByGlass()) blockedByGlassScrew.push_back(engine::HandleOf(s));
        else if (s->IsBlockedByTrap()) blockedByTrapScrew.push_back(engine::HandleOf(s));
        else unblockedScrew.push_back(engine::HandleOf(s));
    }
    // One pullable screw is enough to keep the warning away.
    if (unblockedScrew.empty()) GameScreen::Current().ShowOutOfMoveWarning();
}

// ---- boosters and revive ----

bool CoreManager::ExtraHoleBooster() {
    BackGround* board = Live(background);
    Hole* hole = board ? board->UnlockExtraHole() : nullptr;
    if (hole) {
        // From here on the tap check, the hole search and the loss check count the new hole.
        holes_on_board.push_back(engine::HandleOf(hole));
        if (Level* level = CurrentLevel()) ++level->newHoleOpened_amount;
        isMoved = true;
    }
    // Runs even when no hole opened, so the buttons match the board either way.
    GameScreen::Current().SetupBooster();
    return hole != nullptr;
}

bool CoreManager::UnlockAdsHole() {
    BackGround* board = Live(background);
    Hole* hole = board ? board->UnlockExtraHole() : nullptr;
    if (!hole) return false;
    // Unlike ExtraHoleBooster, this path leaves newHoleOpened_amount and isMoved as they are.
    holes_on_board.push_back(engine::HandleOf(hole));
    // The extra-hole caps count every open extra hole, the ones an ad paid for too.
    GameScreen::Current().SetupBooster();
    return true;
}

bool CoreManager::BreakGlass(Glass* glass) {
    Hammer* h = Live(hammer);
    // False tells the button to spend nothing and to stay armed.
    if (!h || !Live(glass)) return false;
    // An active hammer object is also the sign of a swing under way, which BreakableGlass uses to
    // turn down a second plate.
    h->gameObject()->SetActive(true);
    h->OnSpawn(glass);
    isMoved = true;
    return true;
}

bool CoreManager::DualBoxBooster() {
    const BoxScrew* current = Live(currentScrewBox);
    Level* level = CurrentLevel();
    if (!IsDualBoxAvailable() || !current || current->IsFull() || !level) return false;
    // Set before the setup routine starts, so IsDualBoxAvailable is already false while the boxes
    // are being arranged and a second use is refused.
    IsDualBoxes = true;
    LevelController::Ins()->StartRoutine(level->SetupDualBoxes());
    isMoved = true;
    return true;
}

void CoreManager::MagnetBooster() {
    BoxScrew* current = Live(currentScrewBox);
    if (!current) return;
    // The box with more empty holes gets the screw, and a tie stays with the current one: 1
    // against 3 picks the next box, 2 against 2 the current.
    BoxScrew* candidate = current;
    if (IsDualBoxes)
        if (BoxScrew* next = Live(nextScrewBox); next && current->CountEmptyHole() < next->CountEmptyHole())
            candidate = next;
    engine::Log::Info(std::string(Name(candidate->boxType)));
    // This one hole fixes the screw type to look for, even if the box has empty holes of another
    // type.
    const Hole* target = candidate->FindEmptyHole();
    if (!target) {
        GameScreen::Current().ShowAlert("Current box is full!");
        return;
    }
    Screw* pick = nullptr;
    Screw* fallback = nullptr;
    if (const Level* level = CurrentLevel()) {
        for (Screw* s : level->ScrewsOnPlates()) {
            if (s->screwColor != candidate->boxType || s->screwType != target->holeType || s->IsBlockedByTrap()) continue;
            // Its partner goes too: one still held by a trap (ice, chain, lock) must stay put.
            if (const Rope* rope = s->TiedRope()) {
                const Screw* partner = rope->Partner(s);
                if (rope->IsPulling() || (partner && partner->IsBlockedByTrap())) continue;
            }
            // A screw under glass ends the search, since a tap could not pull it; the first
            // uncovered match is kept only for when there is none. With an uncovered match
            // followed by a covered one, the covered one is pulled.
            if (s->IsBlockedByGlass()) {
                pick = s;
                break;
            }
            if (!fallback) fallback = s;
        }
    }
    if (!pick) pick = fallback;
    if (!pick) {
        GameScreen::Current().ShowAlert("No pin can be pulled up!\nTarget pin is blocked by trap");
        return;
    }
    // Only the untied branch spends the magnet here. For a tied pair the rope does the pulling and
    // is given true, where a tap gives false.
    if (Rope* rope = pick->TiedRope()) {
        rope->PullUpBoth(pick, true);
    } else {
        pick->PullUp();
        DataManager::Ins()->ChangeMagnetAmount(-1);
    }
    isMoved = true;
}

bool CoreManager::OpenRevivePair() {
    BackGround* board = Live(background);
    if (board && board->UnlockHoleRevive()) return true;
    // Past the authored pairs nothing opens; looking again brings the lose popup back rather than
    // leaving a full board that can no longer be lost.
    StartRoutine(CheckLose());
    return false;
}

bool CoreManager::KeepPlaying(LoseType loseType, bool force) {
    // A refused revive returns before anything changes, so the level stays ended.
    if (reviveCountLeft <= 0 && !force) return false;
    --reviveCountLeft;
    isEndGame = false;
    // The result tells whether something was really done for this kind of loss; play resumes in
    // either case.
    bool helped = false;
    switch (loseType) {
        case LoseType::bomb:
            if (Level* level = CurrentLevel()) helped = level->ResetCDForBomb();
            // The call stands on the left of the operator so that a reset bomb does not skip
            // opening the holes.
            if (IsBoardFull()) helped = OpenRevivePair() || helped;
            break;
        case LoseType::out_of_space:
            helped = OpenRevivePair();
            break;
        case LoseType::out_of_move:
            // Frees the first trap-held screw when a door or ice holds it; locks and chains stay.
            for (const auto& h : blockedByTrapScrew) {
                // The handles date from the last CheckOutOfMove, so a screw may have been
                // destroyed since; such entries are passed over.
                Screw* s = Live(h);
                if (!s) continue;
                if (s->trapType == TrapType::DoorTrap) {
                    if (DoorTrap* door = Live(s->doorTrap)) {
                        door->OnInitDoor(true);
                        helped = true;
                    }
                } else if (s->trapType == TrapType::IceTrap && s->iceTrap && !s->iceTrap->IsFinished()) {
                    // Only unfinished ice is broken; ice already finished does not count as help.
                    s->iceTrap->BreakAll();
                    helped = true;
                }
                // Ends the loop at the first live screw, whether or not it could be freed.
                break;
            }
            break;
        case LoseType::out_of_time:
            GameScreen::Current().ReviveTimer();
            helped = true;
            break;
    }
    // Runs after each kind of revive, so a box that is already full is looked at again once play
    // resumes.
    if (BoxScrew* c = Live(currentScrewBox)) c->CheckFull();
    if (BoxScrew* n = Live(nextScrewBox)) n->CheckFull();
    return helped;
}

bool CoreManager::CanUnlockAdsHole() const {
    const BackGround* board = Live(background);
    // Without a live board there is nothing to unlock, so the answer is false.
    return board && board->HasExtraHoleLeft();
}

}  // namespace glasspin
