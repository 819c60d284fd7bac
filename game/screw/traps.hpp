#pragma once
// What stands between the player and a screw: ice, a door, a chain group, a key and its lock, and
// the rope that ties two screws. Every trap blocks its screw only through colliders on the trap
// layer, which the screw's trap probe finds; the level registers the traps and steps them once
// per move.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/physics3d/soft_rope.hpp"
#include "engine/tween/tween.hpp"

namespace engine {
class Animator;
class AnimatorController;
class SoftRope;
class Transform;
}  // namespace engine

namespace glasspin {

class Hole;
class HoleOnGlass;
class Lock;
class Screw;

class IceTrap : public engine::Component {
public:
    // Broken in array order.
    std::vector<engine::GameObject*> ice_pieces;
    int glassLayer = 0;
    int index = 0;
    // The break effect: where the last piece broke and how long ago (seconds; < 0: none playing).
    int breakVfxPiece = -1;
    float breakVfxAge = -1;

    // One break step per move; nothing while a plate covers the ice or once it is broken.
    void Ice_Break();
    // Removes the ice at once and for good.
    void BreakAll();
    bool IsBlocked() const;
    bool IsFinished() const { return index > 2; }

protected:
    void Update() override;

private:
    engine::Routine BreakRoutine();
};

class DoorTrap : public engine::Component {
public:
    engine::Animator* animator = nullptr;
    std::string currentAnimName;
    std::vector<engine::GameObject*> flashList;
    // 0 shut .. 1 open, driven by the animation (the view swings the leaf by it).
    float openAmount = 0;

    void OnInitDoor(bool open);
    void ChangeState();
    void ChangeAnim(std::string_view name);
    void SetFlashEnable(bool enable);
    bool IsOpening() const { return isOpen; }

private:
    bool isOpen = false;
};

class ChainGroup;

class Chain_Long : public engine::Component {
public:
    std::vector<engine::GameObject*> list_links;
    engine::Vector3 root;    // the root hole's position when the links were made
    engine::Vector3 attach;  // the connected hole's
    engine::Handle<ChainGroup> chainGroup;
    engine::Handle<HoleOnGlass> startHole;
    engine::Handle<HoleOnGlass> endHole;
    bool detached = false;

    // The number of links for a chain `distance` long (0: none).
    static int LinkCount(float distance);
    void SpawnLinks(HoleOnGlass* start, HoleOnGlass* end, ChainGroup* group);
    // The links let go and fall.
    void DetachFromJoint();
    void ClearAllLinks();
    void AttachToNewHole(HoleOnGlass* hole);
};

class ChainGroup : public engine::Component {
public:
    std::vector<engine::Handle<Chain_Long>> chain_Longs;
    std::vector<engine::Handle<HoleOnGlass>> holes;
    // One object per chain around the root (drawn as the wound chain), in the order of the holes.
    std::vector<engine::GameObject*> inside_chains;
    engine::GameObject* chain_long_parent = nullptr;
    int count = 0;

    void InitChainGroup(Screw* rootScrew, const std::vector<HoleOnGlass*>& connectedHoles);
    // A screw left `hole` for the first time; true when that released one of this group's chains.
    bool CheckForDetach(const Hole* hole);
    void ClearAllChain();
    bool IsDone() const { return count <= 0; }
};

class Key : public engine::Component {
public:
    int layer = 0;
    int key_id = -1;
    // The pair's shared material, set with the pair id.
    engine::Color color{0.75f, 0.75f, 0.8f, 1};
    // Reached its lock and turning in it.
    bool arrived = false;
    engine::TweenHandle flight;

    void SetPairId(int id);
    // Leaves its screw and flies to its lock; waits for the pairing when it is not made yet.
    void MoveToLock();
    bool IsFlying() const { return flying; }

private:
    engine::Routine FlyToLock();
    bool flying = false;
};

class Lock : public engine::Component {
public:
    engine::Animator* anim = nullptr;
    int layer = 0;
    int lock_id = -1;
    engine::Color color{0.75f, 0.75f, 0.8f, 1};
    // 0 shut .. 1 open, driven by the unlock animation.
    float openAmount = 0;
    engine::Handle<Key> key;

    void SetPairId(int id);
    void SetUnlock();
    // End of the unlock animation: the lock goes and its screw is free.
    void Despawn();
    bool IsUnlocking() const { return unlocking; }

private:
    bool unlocking = false;
};

class Rope : public engine::Component {
public:
    std::vector<engine::Handle<Screw>> screws;
    engine::Transform* attach_1 = nullptr;
    engine::Transform* attach_2 = nullptr;

    ~Rope() override;
    void AddScrew(Screw* screw);
    void InitRope(engine::Transform* a, engine::Transform* b);
    // The move of a tied screw (a tap or the magnet).
    void PullUpBoth(Screw* fstScrew, bool usedMagnet);
    Screw* Partner(const Screw* screw) const;
    // Both screws are on their way; a second pull is refused from here on.
    bool IsPulling() const { return pulling; }
    const engine::SoftRope* Body() const { return body.get(); }
    // How far the rope is stretched past its rest length (0 slack .. 1 taut and beyond).
    float Stretch() const;

protected:
    void Update() override;

private:
    engine::Routine Pull(engine::Handle<Screw> fst, engine::Handle<Screw> sec);
    engine::Routine DesTroyAfter(float seconds);
    std::unique_ptr<engine::SoftRope> body;
    bool pulling = false;
};

// Builds the hidden trap parts of the screw template under `screw`.
void MakeTrapParts(Screw* screw);
// The animation of doors and of the unlocking lock.
std::shared_ptr<const engine::AnimatorController> DoorAnimation();
std::shared_ptr<const engine::AnimatorController> LockAnimation();

}  // namespace glasspin
