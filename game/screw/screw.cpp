/*
 * Carries a screw from its plate to a box or a spare hole and runs its bomb countdown. OnInit
 * places it and enters it in the level's lists; PullUp chooses a target and changes all the links
 * at once, and only then does the motion start. The motion is a chain of lift, flight, settling
 * and landing, each stage started by the end of the one before. isMoving stays true along that
 * chain, and a new pull in the middle of it turns the screw toward the new target without a second
 * lift.
 */
#include "game/screw/screw.hpp"

#include <algorithm>
#include <string>

#include "engine/anim/animator.hpp"
#include "engine/core/block_pool.hpp"
#include "engine/core/log.hpp"
#include "engine/physics3d/physics.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/ui_manager.hpp"
#include "game/screw/board_refs.hpp"
#include "game/screw/board_sound.hpp"
#include "game/screw/box_screw.hpp"
#include "game/screw/core_manager.hpp"
#include "game/screw/game_screen.hpp"
#include "game/screw/glass.hpp"
#include "game/screw/hole.hpp"
#include "game/screw/level.hpp"
#include "game/screw/level_controller.hpp"
#include "game/screw/traps.hpp"

namespace glasspin {
namespace {

// On this level the landing never raises the out-of-move warning.
constexpr int kNoOutOfMoveLevel = 55;
// Lift, flight and settling follow one another, 0.5 s in all, plus one frame of waiting before the
// flight and one before the settling.
constexpr float kLiftSeconds = 0.05f;
constexpr float kFlightSeconds = 0.25f;
constexpr float kSettleSeconds = 0.2f;
// The time of one half of the hop; out and back take 0.4 s.
constexpr float kHopSeconds = 0.2f;
// PullUp sets this scale outright and Landed multiplies it by 0.9, so a landed screw stands at
// 1.08 however often it has moved.
constexpr float kMovingScale = 1.2f;

}  // namespace

void Screw::Awake() { tf = &transform(); }

// The trap parts must already hang on the screw, since this only switches on the one that `trap`
// names. A part that is missing is skipped: the screw still joins screw_list, but no trap list.
void Screw::OnInit(Hole* startHole, ScrewColor color, Glass* plate, ScrewType type, Rope* tiedRope, TrapType trap,
                   int bombCountdown, bool isOpenFirst, const std::vector<HoleOnGlass*>& holes) {
    // Covers a call that comes before Awake has cached the transform.
    if (!tf) tf = &transform();
    hole = engine::HandleOf(startHole);
    glass = engine::HandleOf(plate);
    screwColor = color;
    screwType = type;
    trapType = trap;
    isPulled = false;
    if (startHole) tf->SetPosition(startHole->transform().Position());
    rope = engine::HandleOf(tiedRope);
    if (tiedRope) tiedRope->AddScrew(this);

    // Outside the game scene the screw only follows its hole as a child; no trap is shown and no
    // level list is touched.
    if (!IsGameScene()) {
        if (startHole) gameObject()->SetParent(startHole->gameObject(), true);
        return;
    }
    Level* level = CurrentLevel();
    if (!level) return;
    switch (trap) {
        case TrapType::None:
            break;
        case TrapType::Bomb:
            if (bomb_Obj) bomb_Obj->SetActive(true);
            bombCD = bombCountdown;
            // stepCountExplode runs down while bombCD keeps the full count for ResetBombCD.
            stepCountExplode = bombCountdown;
            stepCountText = std::to_string(bombCountdown);
            level->bomb_list.push_back(engine::HandleOf(this));
            break;
        case TrapType::IceTrap:
            if (iceTrap) {
                iceTrap->gameObject()->SetActive(true);
                level->ice_list.push_back(engine::HandleOf(iceTrap));
            }
            break;
        case TrapType::DoorTrap:
            if (DoorTrap* door = Live(doorTrap)) {
                door->gameObject()->SetActive(true);
                door->OnInitDoor(isOpenFirst);
                level->door_list.push_back(doorTrap);
            }
            break;
        case TrapType::Chain:
            if (ChainGroup* group = Live(chainGroup)) {
                group->gameObject()->SetActive(true);
                group->InitChainGroup(this, holes);
                level->chain_list.push_back(chainGroup);
            }
            break;
        case TrapType::Key:
            if (Key* key = Live(keyObject)) {
                key->gameObject()->SetActive(true);
                hasKey = true;
                // A screw without a plate counts as lying on layer 0.
                key->layer = plate ? plate->layer : 0;
                level->key_list.push_back(keyObject);
            }
            break;
        case TrapType::Lock:
            if (Lock* lock = Live(lockObj)) {
                lock->gameObject()->SetActive(true);
                lock->layer = plate ? plate->layer : 0;
                level->lock_list.push_back(lockObj);
            }
            break;
    }
    // Reached for every trap type, so trapped screws are in the list and the count like plain
    // ones.
    level->screw_list.push_back(engine::HandleOf(this));
    ++level->screwCount;
}

// Looks for glass in front of the head, toward negative z. For a screw at z = 0 the capsule with
// its round ends spans -0.2 to -5.2, so glass closer than 0.2 does not block.
bool Screw::IsBlockedByGlass() const {
    const engine::Vector3 p = tf->Position();
    return engine::Physics::CheckCapsule(p - engine::Vector3{0, 0, 0.4f}, p - engine::Vector3{0, 0, 5.0f}, 0.2f,
                                         glassLayer);
}

// A much shorter probe than the one for glass: at z = 0 it spans -0.15 to -0.35, so only a trap
// lying right on the screw is found.
bool Screw::IsBlockedByTrap() const {
    const engine::Vector3 p = tf->Position();
    return engine::Physics::CheckCapsule(p - engine::Vector3{0, 0, 0.2f}, p - engine::Vector3{0, 0, 0.3f}, 0.05f,
                                         trapLayer);
}

// Stops tweens only. A coroutine waiting between two of them lives on, which is why PullUp also
// calls StopAllRoutines; otherwise the old routine would wake and fly to the old target.
void Screw::KillMoves() {
    movingTween.Kill();
    pullDownTween.Kill();
    liftTween.Kill();
    hopTween.Kill();
}

// A box hole is preferred, a spare hole is the fallback. `box` stays null for a spare hole, and
// Landed later tells the two cases apart by that.
void Screw::PullUp() {
    CoreManager* core = CoreManager::Ins();
    Hole* old = Live(hole);
    BoxScrew* box = nullptr;
    Hole* target = core->FindHoleInBoxes(screwColor, screwType, box);
    if (!target) {
        // A screw on (or on its way to) a spare hole only ever moves on into a box.
        if (core->IsBoardHole(old)) return;
        target = core->FindHoleOnBoard();
    }
    // Nothing has been changed up to here, so a screw with no place to go keeps its hole and can
    // be tried again.
    if (!target) return;

    if (old) {
        old->screw.Reset();
        // A hole left behind by a broken plate goes with its screw.
        if (!old->transform().Parent()) engine::Object::Destroy(old->gameObject());
    }
    // Read before isPulled is set. Leaving the plate, the level's lists and the traps happens
    // once; a later move from a spare hole into a box skips all of it.
    const bool firstPull = !isPulled;
    if (firstPull)
        if (Glass* plate = Live(glass)) plate->CheckHoldForHinge();

    // With the collider and the animator off, physics queries miss the screw and no animation
    // track competes with the tweens.
    if (boxCol) boxCol->SetEnabled(false);
    tf->SetLocalScale({kMovingScale, kMovingScale, kMovingScale});
    if (screwAnim) screwAnim->SetEnabled(false);

    if (firstPull) {
        // Marked at once: a new target during the lift must not release a second time.
        isPulled = true;
        if (Level* level = CurrentLevel()) level->RemoveFromRegistries(this);
        if (DoorTrap* door = Live(doorTrap)) {
            // The door leaves the level's list before it is destroyed, so the list keeps no dead
            // handle.
            if (Level* level = CurrentLevel())
                std::erase_if(level->door_list, [door](const engine::Handle<DoorTrap>& d) { return d.Refers(door); });
            engine::Object::Destroy(door->gameObject());
        }
        if (bomb_Obj && bomb_Obj->ActiveSelf()) bomb_Obj->SetActive(false);
        if (Level* level = CurrentLevel()) {
            // A copy (kept in the pool): the third detach takes its group out of the list.
            const engine::PoolVector<engine::Handle<ChainGroup>> groups(level->chain_list.begin(),
                                                                         level->chain_list.end());
            for (const auto& g : groups)
                if (ChainGroup* group = Live(g)) group->CheckForDetach(old);
        }
        if (hasKey) {
            // Cleared before the key sets off, so it is sent to its lock once.
            hasKey = false;
            if (Key* key = Live(keyObject)) key->MoveToLock();
        }
    }

    // Hole and screw point at each other from now on, not from the landing, so the target already
    // reads as taken while the screw is in the air.
    hole = engine::HandleOf(target);
    target->screw = engine::HandleOf(this);
    targetBox = engine::HandleOf(box);

    PlayBoardSound(SoundId::Screw_Move);
    StopAllRoutines();
    // A hop is no move toward a hole: cut short, the screw lifts as from rest.
    if (hopTween.IsActive()) isMoving = false;
    KillMoves();
    // A screw on its way to a spare hole may be pulled again when a box opens for its colour. It
    // is already raised, so it flies on from where it is.
    if (!isMoving) {
        isMoving = true;
        StartLift();
    } else {
        StartFlight();
    }
}

void Screw::StartLift() {
    const engine::Vector3 p = tf->Position();
    // Starts from whichever z is nearer the viewer and goes one unit further. With the screw at 0
    // and holePosZ at -0.5 it would rise to -1.5.
    const engine::Vector3 end{p.x + 0.15f, p.y + 0.15f, std::min(p.z, holePosZ) - 1.0f};
    liftTween = engine::Tween::Sequence()
                    .Append(engine::Tween::Move(*tf, end, kLiftSeconds))
                    .Join(engine::Tween::Rotate(*tf, {20, -20, 180}, kLiftSeconds))
                    .SetTarget(gameObject())
                    .OnComplete([this] { StartFlight(); });
}

// The handles are passed by value, so the routine keeps its own target even if a later pull
// changes the members.
void Screw::StartFlight() { StartRoutine(MoveToHole(hole, targetBox)); }

engine::Routine Screw::MoveToHole(engine::Handle<Hole> target, engine::Handle<BoxScrew> box) {
    co_await engine::NextFrame();
    const Hole* h = Live(target);
    // The hole may have been destroyed during the frame of waiting. Clearing isMoving lets the
    // next pull start with a lift; otherwise the screw would count as moving forever.
    if (!h) {
        isMoving = false;
        co_return;
    }
    // Aims one unit in front of the hole, leaving the last stretch to PullDown.
    movingTween = engine::Tween::Move(*tf, h->transform().Position() - engine::Vector3{0, 0, 1}, kFlightSeconds)
                      .OnComplete([this, target, box] { StartRoutine(PullDown(target, box)); });
}

engine::Routine Screw::PullDown(engine::Handle<Hole> target, engine::Handle<BoxScrew> box) {
    PlayBoardSound(SoundId::Screw_PullDown);
    // Runs as the settling begins, while isMoving is still true for this screw.
    if (DataManager::Ins()->gameData.levelIndex != kNoOutOfMoveLevel) CoreManager::Ins()->CheckOutOfMove();
    co_await engine::NextFrame();
    const Hole* h = Live(target);
    if (!h) {
        isMoving = false;
        co_return;
    }
    // The hole's position is read again here, so a box that shifted during the flight still gets
    // the screw at its present place. The rotation undoes the turn made by the lift.
    pullDownTween = engine::Tween::Sequence()
                        .Append(engine::Tween::Move(*tf, h->transform().Position(), kSettleSeconds))
                        .Join(engine::Tween::Rotate(*tf, {0, 0, 0}, kSettleSeconds))
                        .SetTarget(gameObject())
                        .OnComplete([this, target, box] { Landed(target, box); });
}

void Screw::Landed(engine::Handle<Hole> target, engine::Handle<BoxScrew> box) {
    tf->SetLocalScale(tf->LocalScale() * 0.9f);
    isMoving = false;
    // The hole hears of the landing before the box checks whether it is full.
    if (Hole* h = Live(target)) h->OnScrewPulledDown();
    // Assigned is asked apart from Live: a screw sent to a box that has since gone still ends here
    // and starts no lose check.
    if (box.Assigned()) {
        if (BoxScrew* b = Live(box)) b->CheckFull();
        return;
    }
    StartRoutine(CoreManager::Ins()->CheckLose());
}

// A hop in place that leaves hole and links alone. The starting z is kept, so the screw comes back
// exactly; a moving screw ignores the call.
void Screw::Popup() {
    if (isMoving) return;
    isMoving = true;
    const float z = tf->Position().z;
    hopTween = engine::Tween::Sequence()
                   .Append(engine::Tween::MoveZ(*tf, z - 1.0f, kHopSeconds))
                   .Append(engine::Tween::MoveZ(*tf, z, kHopSeconds))
                   .SetTarget(gameObject())
                   .OnComplete([this] { isMoving = false; });
}

bool Screw::HasRope() const { return TiedRope() != nullptr; }

// A destroyed rope reads as null, so HasRope turns false without anyone clearing the handle.
Rope* Screw::TiedRope() const { return Live(rope); }

// A bomb under glass does not count down. From 3 the steps show 2 with a pop, 1 with the looping
// warning, then 0, which opens the lose popup.
void Screw::NextStepBomb() {
    if (IsBlockedByGlass()) return;
    --stepCountExplode;
    stepCountText = std::to_string(stepCountExplode);
    ChangeAnim(stepCountExplode == 1 ? "bomb_warning" : "bomb_pop");
    if (stepCountExplode <= 0) {
        // Takes back the pop trigger set just above, so the bomb rests behind the popup.
        ChangeAnim("idle");
        GameScreen::Current().Open_PopupLose(LoseType::bomb);
    }
}

void Screw::ResetBombCD() {
    // Only a bomb that has run out is refilled: with bombCD 5, a count of 0 becomes 5 while a
    // count of 2 stays.
    if (stepCountExplode > 0) return;
    if (bomb_Obj) bomb_Obj->SetActive(true);
    stepCountExplode = bombCD;
    stepCountText = std::to_string(bombCD);
}

void Screw::ChangeAnim(std::string_view animName) {
    if (!screwAnim) return;
    // A trigger not yet consumed would otherwise fire after the new one and bring the old state
    // back.
    if (!currentAnimName.empty()) screwAnim->ResetTrigger(currentAnimName);
    currentAnimName = std::string(animName);
    screwAnim->SetTrigger(currentAnimName);
}

void Screw::PlayBeepBeep() {
    // The warning keeps looping behind an open popup, so the beep returns on the first loop after
    // it closes. Without a UI manager the beep plays.
    if (UIManager::HasInstance() && UIManager::Ins()->HasOpenPopup()) return;
    PlayBoardSound(SoundId::Bomb_Warning);
}

}  // namespace glasspin
