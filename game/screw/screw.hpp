#pragma once
// The piece the player moves. Made by the plate hole it starts in, it answers whether it is
// blocked and performs the move: it reserves a hole in a colour box or on the board, lets go of its
// plate, lifts, flies, settles and reports the landing.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/tween/tween.hpp"
#include "game/screw/screw_types.hpp"

namespace engine {
class Animator;
class Collider;
class Rigidbody;
}  // namespace engine

namespace glasspin {

class BoxScrew;
class Glass;
class Hole;
class HoleOnGlass;
class ScrewView;
class IceTrap;
class DoorTrap;
class ChainGroup;
class Key;
class Lock;
class Rope;

class Screw : public engine::Component {
public:
    engine::Handle<Hole> hole;
    // The plate the screw was made on; kept after the screw leaves it.
    engine::Handle<Glass> glass;
    TrapType trapType = TrapType::None;
    ScrewColor screwColor = ScrewColor::a;
    ScrewType screwType = ScrewType::Normal;
    engine::Rigidbody* rb = nullptr;
    engine::Collider* boxCol = nullptr;
    engine::Animator* screwAnim = nullptr;
    ScrewView* screwRend = nullptr;
    int glassLayer = 0;
    int trapLayer = 0;
    // The lift never goes deeper than one unit in front of this depth.
    float holePosZ = 1.2657f;

    // The trap parts of the template, hidden; the one named by `trapType` is shown.
    IceTrap* iceTrap = nullptr;
    engine::Handle<DoorTrap> doorTrap;
    engine::Handle<ChainGroup> chainGroup;
    engine::Handle<Key> keyObject;
    engine::Handle<Lock> lockObj;
    // The rope tying this screw to another, or none.
    engine::Handle<Rope> rope;

    // The bomb: shown only for a bomb screw.
    engine::GameObject* bomb_Obj = nullptr;
    std::string stepCountText;
    int bombCD = 0;
    int stepCountExplode = 0;
    bool hasKey = false;

    // The id of the plate hole the screw started in.
    std::string startHoleId;

    engine::TweenHandle movingTween;
    engine::TweenHandle pullDownTween;
    engine::TweenHandle liftTween;
    engine::TweenHandle hopTween;
    std::string currentAnimName;

    // Called once by the plate hole right after it makes the screw.
    void OnInit(Hole* startHole, ScrewColor color, Glass* plate, ScrewType type, Rope* tiedRope, TrapType trap,
                int bombCountdown, bool isOpenFirst, const std::vector<HoleOnGlass*>& holes);

    bool IsBlockedByGlass() const;
    bool IsBlockedByTrap() const;
    bool IsBlocked() const { return IsBlockedByGlass() || IsBlockedByTrap(); }

    // The move; does nothing when no hole is free.
    void PullUp();
    // The hop of a tied screw whose partner is blocked.
    void Popup();
    void NextStepBomb();
    void ResetBombCD();
    void ChangeAnim(std::string_view animName);

    // Animation events.
    void SetFlash() { isFlashing = true; }
    void ResetFlash() { isFlashing = false; }
    void PlayBeepBeep();

    bool IsMoving() const { return isMoving; }
    bool IsFlashing() const { return isFlashing; }
    bool IsPulled() const { return isPulled; }
    engine::Transform& TF() { return *tf; }
    bool HasRope() const;
    Rope* TiedRope() const;

protected:
    void Awake() override;

private:
    void StartLift();
    void StartFlight();
    void KillMoves();
    engine::Routine MoveToHole(engine::Handle<Hole> target, engine::Handle<BoxScrew> box);
    engine::Routine PullDown(engine::Handle<Hole> target, engine::Handle<BoxScrew> box);
    void Landed(engine::Handle<Hole> target, engine::Handle<BoxScrew> box);

    engine::Handle<BoxScrew> targetBox;
    bool isMoving = false;
    bool isFlashing = false;
    bool isPulled = false;
    engine::Transform* tf = nullptr;
};

}  // namespace glasspin
