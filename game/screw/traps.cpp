/*
 * Runs the traps that hold screws back: ice that breaks piece by piece, doors that swing, chains
 * that drop link by link, keys that fly to locks, and ropes that pull two screws together. Most of
 * them block through a small collider on the trap layer in front of the screw, and a trap gives
 * way by hiding or moving that collider. Steps that take time run as routines, tweens or animation
 * events, so they hold handles and look objects up again after a wait. The last function builds
 * the hidden trap parts that each screw carries.
 */
#include "game/screw/traps.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/animator.hpp"
#include "engine/anim/animator_controller.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/physics3d/soft_rope.hpp"
#include "game/core/data_manager.hpp"
#include "game/screw/board_art_traps.hpp"
#include "game/screw/board_layers.hpp"
#include "game/screw/board_refs.hpp"
#include "game/screw/board_sound.hpp"
#include "game/screw/hole_on_glass.hpp"
#include "game/screw/level.hpp"
#include "game/screw/level_controller.hpp"
#include "game/screw/resources_controller.hpp"
#include "game/screw/screw.hpp"
#include "game/screw/trap_views.hpp"

namespace glasspin {
namespace {

constexpr float kIceHideDelay = 1.0f;
constexpr float kKeyFlightSeconds = 0.5f;
// Used twice in a rope pull: between the two screws, and again before the rope goes.
constexpr float kRopeWait = 0.2f;
// The blockers sit between the screw and the viewer, where the trap probe looks (0.2 to 0.3 in
// front); a door swings its blocker aside, clear of the probe and of any neighbouring screw.
const engine::Vector3 kBlockerAt{0, 0, -0.25f};
const engine::Vector3 kDoorAside{0.45f, 0, -0.25f};
constexpr float kBlockerRadius = 0.08f;
constexpr float kDoorSwingSeconds = 0.3f;
constexpr float kLinkRadius = 0.035f;
constexpr float kLinkMass = 0.02f;

// The offset goes into the collider's centre, so the object itself stays at the screw, where its
// view draws it.
engine::SphereCollider* AddBlocker(engine::GameObject* go, engine::Vector3 at) {
    go->layer = BoardLayers::kTrap;
    auto* c = go->AddComponent<engine::SphereCollider>();
    c->radius = kBlockerRadius;
    c->center = at;
    return c;
}

// The body belongs to the plate, so it is searched for among the hole's parents. Null when there
// is no hole or no body.
engine::Rigidbody* BodyOf(HoleOnGlass* hole) {
    return hole ? hole->gameObject()->GetComponentInParent<engine::Rigidbody>() : nullptr;
}

}  // namespace

// ---- ice ----

bool IceTrap::IsBlocked() const {
    // The capsule runs toward the viewer from 0.5 to 5 units in front of the ice: at depth 1.0 it
    // spans 0.5 to -4.0, widened by its radius. A plate anywhere in that column keeps the ice
    // whole.
    const engine::Vector3 p = transform().Position();
    return engine::Physics::CheckCapsule(p - engine::Vector3{0, 0, 0.5f}, p - engine::Vector3{0, 0, 5.0f}, 0.25f,
                                         glassLayer);
}

void IceTrap::Ice_Break() {
    // Ice that is hidden, being unused or already finished, starts no routine.
    if (!gameObject()->ActiveInHierarchy()) return;
    StartRoutine(BreakRoutine());
}

engine::Routine IceTrap::BreakRoutine() {
    // `index` is the next piece to break, 0 to 2, and 3 means finished. Under glass the call does
    // nothing and the piece is kept for a later one.
    if (IsBlocked() || index > 2) co_return;
    PlayBoardSound(SoundId::IceBreak);
    breakVfxPiece = index;
    breakVfxAge = 0;
    if (engine::GameObject* piece = ice_pieces[static_cast<std::size_t>(index)]) piece->SetActive(false);
    // The index moves on before the wait, so a break that comes during it takes the next piece.
    // Breaking piece 1 gives 2 and `last` is false; breaking piece 2 gives 3 and it is true.
    const bool last = ++index > 2;
    co_await engine::Seconds(kIceHideDelay);
    // Only the last piece's own wait ends the ice: the screw is free a full second after it.
    if (last) gameObject()->SetActive(false);
}

void IceTrap::BreakAll() {
    // Finished for good: hidden ice must play no break effects afterwards.
    index = 3;
    for (engine::GameObject* piece : ice_pieces)
        if (piece) piece->SetActive(false);
    breakVfxAge = -1;
    // This drops the waits of pieces broken earlier, which would otherwise resume after the ice is
    // done.
    StopAllRoutines();
    gameObject()->SetActive(false);
}

void IceTrap::Update() {
    // A negative age means that no effect is playing.
    if (breakVfxAge >= 0) {
        breakVfxAge += static_cast<float>(engine::Time::deltaTime());
        if (breakVfxAge > IceView::kVfxSeconds) breakVfxAge = -1;
    }
}

// ---- door ----

void DoorTrap::OnInitDoor(bool open) {
    // The stay triggers set the pose directly, so a door that starts open does not swing on the
    // first frame.
    isOpen = open;
    if (IsGameScene()) SetFlashEnable(true);
    ChangeAnim(open ? "stay_open" : "stay_close");
}

void DoorTrap::ChangeState() {
    // The trigger names the move away from the old state, so that state is read before the flip.
    const bool wasOpen = isOpen;
    isOpen = !isOpen;
    ChangeAnim(wasOpen ? "close" : "open");
    PlayBoardSound(SoundId::DoorTrap, 100);
}

void DoorTrap::ChangeAnim(std::string_view name) {
    if (!animator) return;
    // A trigger that has not been used yet would stay set and could fire after the new one,
    // leaving the door in the wrong pose.
    if (!currentAnimName.empty() && currentAnimName != name) animator->ResetTrigger(currentAnimName);
    currentAnimName = std::string(name);
    animator->SetTrigger(currentAnimName);
}

void DoorTrap::SetFlashEnable(bool enable) {
    for (engine::GameObject* o : flashList)
        if (o) o->SetActive(enable);
}

// Built on the first call and shared by every door; each door's own values come from its animator.
// The blocker track finds its child by the name "Blocker", and the "open" track reaches openAmount
// through the binding made with the parts. Each swing ends in the matching stay state, which holds
// the pose. Blocker and drawing move over the same time, so the screw is freed as the door is seen
// to open.
std::shared_ptr<const engine::AnimatorController> DoorAnimation() {
    static const std::shared_ptr<const engine::AnimatorController> controller =
        engine::AnimatorController::Builder("Door")
            .State("StayClose", 0)
            .Track("Blocker", engine::TrackProperty::Position)
            .Key(0, kBlockerAt)
            .Track("", "open")
            .Key(0, 0.0f)
            .State("StayOpen", 0)
            .Track("Blocker", engine::TrackProperty::Position)
            .Key(0, kDoorAside)
            .Track("", "open")
            .Key(0, 1.0f)
            .State("Open", kDoorSwingSeconds)
            .Track("Blocker", engine::TrackProperty::Position)
            .Key(0, kBlockerAt).Key(kDoorSwingSeconds, kDoorAside, engine::Ease::OutQuad)
            .Track("", "open")
            .Key(0, 0.0f).Key(kDoorSwingSeconds, 1.0f, engine::Ease::OutBack)
            .OnEnd("StayOpen")
            .State("Close", kDoorSwingSeconds)
            .Track("Blocker", engine::TrackProperty::Position)
            .Key(0, kDoorAside).Key(kDoorSwingSeconds, kBlockerAt, engine::Ease::InQuad)
            .Track("", "open")
            .Key(0, 1.0f).Key(kDoorSwingSeconds, 0.0f, engine::Ease::OutBounce)
            .OnEnd("StayClose")
            .AnyState("stay_open", "StayOpen")
            .AnyState("stay_close", "StayClose")
            .AnyState("open", "Open")
            .AnyState("close", "Close")
            .Default("StayClose")
            .Build();
    return controller;
}

// ---- chains ----

int Chain_Long::LinkCount(float distance) {
    // Each link after the first adds 0.7 of 0.216, since neighbours overlap. For a distance of
    // 1.0, six links reach 0.972 and seven reach 1.1232, so the answer is 7. A distance up to
    // 0.0648 gives 0, and so does one past the reach of 99 links, about 15.03; the caller then
    // makes no links.
    for (int i = 0; i <= 99; ++i)
        if (0.216f * (static_cast<float>(i) - 0.3f * static_cast<float>(i - 1)) >= distance) return i;
    return 0;
}

void Chain_Long::SpawnLinks(HoleOnGlass* start, HoleOnGlass* end, ChainGroup* group) {
    chainGroup = engine::HandleOf(group);
    startHole = engine::HandleOf(start);
    endHole = engine::HandleOf(end);
    // The handles are stored even when a hole is missing, but no links are made.
    if (!start || !end) return;
    root = start->transform().Position();
    attach = end->transform().Position();
    end->connectedChain = engine::HandleOf(this);
    const float d = (attach - root).Magnitude();
    // The angle from start to end, measured from straight down: an end directly below gives 0, an
    // end directly to the right gives 90.
    const float c = -(std::atan2(root.x - attach.x, root.y - attach.y) * engine::Mathf::Rad2Deg);
    const int n = LinkCount(d);
    if (n <= 0) return;
    engine::Rigidbody* startBody = BodyOf(start);
    engine::Rigidbody* endBody = BodyOf(end);
    // Each link hinges on the one before it, and the first on the plate of the start hole, so the
    // order of making them is the order of the chain.
    engine::Rigidbody* previous = startBody;
    for (int j = 0; j < n; ++j) {
        engine::GameObject* link = engine::GameObject::Create("Link " + std::to_string(j), gameObject());
        link->layer = BoardLayers::kShard;
        list_links.push_back(link);
        const bool odd = j % 2 == 1;
        link->transform().SetLocalEulerAngles(odd ? engine::Vector3{c, 90, 0} : engine::Vector3{0, 0, c});
        // Four links sit at 0, 0.25, 0.5 and 0.75 of the way. None sits on the end hole itself;
        // the last link is tied across that gap.
        link->transform().SetPosition(root + (attach - root) * (static_cast<float>(j) / static_cast<float>(n)));
        auto* rb = link->AddComponent<engine::Rigidbody>();
        rb->mass = kLinkMass;
        rb->drag = 2.0f;
        rb->angularDrag = 2.0f;
        // Held at both ends the chain runs taut between its holes; it only falls once let go.
        rb->SetUseGravity(false);
        link->AddComponent<engine::SphereCollider>()->radius = kLinkRadius;
        auto* hinge = link->AddComponent<engine::HingeJoint>();
        hinge->connectedBody = previous;
        if (odd) hinge->axis = {1, 0, 0};
        auto* view = link->AddComponent<ChainLinkView>();
        view->odd = odd;
        view->degrees = c;
        previous = rb;
        if (j == n - 1 && n > 1) {
            // The far end is held at a point: a hinge needs an axis, and a zero one is no hinge.
            auto* tie = link->AddComponent<engine::PointJoint>();
            tie->connectedBody = endBody;
            tie->anchor = {0, -0.008f, 0};
            // The anchor is given in the space of the body it ties to; with no body it is the
            // world point itself.
            if (endBody) tie->connectedAnchor = endBody->transform().InverseTransformPoint(attach);
            else tie->connectedAnchor = attach;
        }
    }
}

void Chain_Long::DetachFromJoint() {
    // The chain can be let go only once; a second call would schedule its end again.
    if (detached) return;
    detached = true;
    // Off its parent, the chain can finish falling whatever happens to the object it hung under.
    gameObject()->SetParent(static_cast<engine::GameObject*>(nullptr), true);
    for (engine::GameObject* link : list_links) {
        if (!link) continue;
        // With its joints gone a link is free of its neighbours and of both plates, so the links
        // scatter instead of swinging as one.
        link->ForEachComponent<engine::HingeJoint>([](engine::HingeJoint* h) { engine::Object::Destroy(h); });
        link->ForEachComponent<engine::PointJoint>([](engine::PointJoint* p) { engine::Object::Destroy(p); });
        if (auto* view = link->GetComponent<ChainLinkView>()) view->falling = true;
        if (auto* rb = link->GetComponent<engine::Rigidbody>()) {
            rb->SetUseGravity(true);
            // A body at rest may be asleep, and gravity alone would not start it moving.
            rb->WakeUp();
        }
    }
    if (ChainGroup* group = Live(chainGroup)) {
        // The knot's inner piece is found by the chain's place in the list, so both lists must
        // keep the same order.
        for (std::size_t i = 0; i < group->chain_Longs.size() && i < group->inside_chains.size(); ++i)
            if (group->chain_Longs[i].Refers(this) && group->inside_chains[i]) group->inside_chains[i]->SetActive(false);
    }
    // The end hole may have been given to another chain since; only a link back to this one is
    // cleared.
    if (HoleOnGlass* end = Live(endHole); end && end->connectedChain.Refers(this)) end->connectedChain = {};
    // The falling links go once they are off the screen.
    engine::Object::Destroy(gameObject(), 3.0f);
}

void Chain_Long::ClearAllLinks() {
    // The links go at once, because new ones may be made in the same call and hang from the same
    // holes.
    for (engine::GameObject* link : list_links)
        if (link) engine::Object::DestroyImmediate(link);
    list_links.clear();
}

void Chain_Long::AttachToNewHole(HoleOnGlass* hole) {
    // The old end must be read first, since spawning the links overwrites it.
    HoleOnGlass* oldEnd = Live(endHole);
    if (oldEnd && oldEnd->connectedChain.Refers(this)) oldEnd->connectedChain = {};
    ClearAllLinks();
    HoleOnGlass* start = Live(startHole);
    SpawnLinks(start, hole, Live(chainGroup));
    // The start hole's own list must name the new end too, in the place where it named the old
    // one.
    if (start && oldEnd)
        for (auto& h : start->holes_connected)
            if (h.Refers(oldEnd)) h = engine::HandleOf(hole);
}

void ChainGroup::InitChainGroup(Screw* rootScrew, const std::vector<HoleOnGlass*>& connectedHoles) {
    ClearAllChain();
    count = 3;
    // The chains start from a plate hole. If the root screw is gone or sits elsewhere, this is
    // null and no links are made.
    auto* rootHole = rootScrew ? dynamic_cast<HoleOnGlass*>(Live(rootScrew->hole)) : nullptr;
    // The chains hang under a shared parent or the level, not under the screw, so they do not move
    // along with it.
    engine::GameObject* parent = chain_long_parent;
    if (!parent)
        if (Level* level = CurrentLevel()) parent = level->gameObject();
    // Position i ties together the chain, its end hole and its inner piece; letting go of a chain
    // later relies on that match.
    for (std::size_t i = 0; i < connectedHoles.size(); ++i) {
        engine::GameObject* go = engine::GameObject::Create("Chain " + std::to_string(i), parent);
        auto* chain = go->AddComponent<Chain_Long>();
        chain->SpawnLinks(rootHole, connectedHoles[i], this);
        if (i < inside_chains.size() && inside_chains[i]) inside_chains[i]->SetActive(true);
        chain_Longs.push_back(engine::HandleOf(chain));
        holes.push_back(engine::HandleOf(connectedHoles[i]));
    }
}

bool ChainGroup::CheckForDetach(const Hole* hole) {
    if (!hole || IsDone()) return false;
    for (std::size_t i = 0; i < holes.size(); ++i) {
        // Handles are compared by the object they refer to, so a hole that is gone no longer
        // matches.
        if (static_cast<const Hole*>(holes[i].Get()) != hole) continue;
        if (i < chain_Longs.size())
            if (Chain_Long* chain = Live(chain_Longs[i])) chain->DetachFromJoint();
        // One pulled hole takes one off the count, even if its chain is already gone: 3, 2, 1, and
        // at 0 the knot goes.
        --count;
        if (count <= 0) {
            // Done: out of the level's list at once, so later pulls never reach destroyed links.
            if (Level* level = CurrentLevel())
                std::erase_if(level->chain_list,
                              [this](const engine::Handle<ChainGroup>& g) { return g.Refers(this); });
            engine::Object::Destroy(gameObject());
        }
        return true;
    }
    return false;
}

void ChainGroup::ClearAllChain() {
    // In the game scene the engine removes the chains in its own time, elsewhere they go at once.
    // In both cases the lists are emptied here, so no later call reaches them.
    const bool immediate = !IsGameScene();
    for (const auto& h : chain_Longs)
        if (Chain_Long* chain = h.Get()) {
            if (immediate) engine::Object::DestroyImmediate(chain->gameObject());
            else engine::Object::Destroy(chain->gameObject());
        }
    chain_Longs.clear();
    holes.clear();
    for (engine::GameObject* o : inside_chains)
        if (o) o->SetActive(false);
}

// ---- keys and locks ----

namespace {
// A key and a lock with the same id get the same colour. Ids wrap around the list: id 7 with 5
// colours takes entry 2. A negative id, or an empty list, falls back to the board art's colours.
engine::Color PairMaterial(int id) {
    const std::vector<engine::Color>& mats = ResourcesController::Ins()->key_lock_mats;
    if (mats.empty() || id < 0) return board_art::KeyLockColor(id < 0 ? 0 : id);
    return mats[static_cast<std::size_t>(id) % mats.size()];
}
}  // namespace

void Key::SetPairId(int id) {
    key_id = id;
    color = PairMaterial(id);
}

void Key::MoveToLock() {
    // The key is sent once; a second call would start another flight to the same lock.
    if (flying) return;
    flying = true;
    engine::GameObject* parent = nullptr;
    if (Level* level = CurrentLevel()) parent = level->gameObject();
    // The key starts as a child of its screw and would be carried off with it, so it moves to the
    // level before it flies.
    gameObject()->SetParent(parent, true);
    StartRoutine(FlyToLock());
}

engine::Routine Key::FlyToLock() {
    // A key sent before the pairing waits for it; its screw has already gone its own way.
    co_await engine::Until([] {
        const Level* level = CurrentLevel();
        // A level that is gone also ends the wait, or the routine would hang on it.
        return !level || level->IsKeyLockPaired();
    });
    // Frames may have passed during the wait, so the level is looked up again rather than kept
    // from before.
    Level* level = CurrentLevel();
    Lock* lock = level ? level->FindLock(this) : nullptr;
    if (!lock) {
        engine::Log::Warning("A key without a lock");
        gameObject()->SetActive(false);
        co_return;
    }
    // The lock leaves the level's list as the flight starts, not when the key lands.
    std::erase_if(level->lock_list, [lock](const engine::Handle<Lock>& l) { return l.Refers(lock); });
    // The lock needs its key later, to hide both together.
    lock->key = engine::HandleOf(this);
    const engine::Vector3 from = transform().Position();
    const engine::Vector3 to = lock->transform().Position();
    // The added 90 makes the key's local down axis point at the lock: a lock straight to the right
    // gives 0 + 90 = 90, one straight above gives 180.
    const float degrees = std::atan2(to.y - from.y, to.x - from.x) * engine::Mathf::Rad2Deg + 90.0f;
    transform().SetEulerAngles({0, 0, degrees});
    const engine::Handle<Lock> target = engine::HandleOf(lock);
    // The key stops slightly below the lock and slightly in front of it, as smaller depths are
    // nearer the viewer.
    flight = engine::Tween::Move(transform(), to - engine::Vector3{0, 0.1f, 0.1f}, kKeyFlightSeconds)
                 .SetTarget(gameObject())
                 .OnComplete([this, target] {
                     arrived = true;
                     // The lock may have gone during the flight, so it is checked again on
                     // landing.
                     if (Lock* l = Live(target)) l->SetUnlock();
                 });
}

void Lock::SetPairId(int id) {
    lock_id = id;
    color = PairMaterial(id);
}

void Lock::SetUnlock() {
    if (unlocking) return;
    unlocking = true;
    // The animator is kept off until now. Turning it on plays its only state, whose closing event
    // calls Despawn.
    if (anim) anim->SetEnabled(true);
    PlayBoardSound(SoundId::Key_Unlock);
}

void Lock::Despawn() {
    // Hiding the lock takes its blocker off the screw, so the screw is held until the animation
    // has ended.
    gameObject()->SetActive(false);
    if (Key* k = Live(key)) k->gameObject()->SetActive(false);
}

// Shared by every lock. The shackle is fully open at 0.45 seconds, then the lock shrinks, and the
// event sits on the last key at 0.6, when it is at its smallest.
std::shared_ptr<const engine::AnimatorController> LockAnimation() {
    static const std::shared_ptr<const engine::AnimatorController> controller =
        engine::AnimatorController::Builder("Lock")
            .State("Unlock", 0.6f)
            .Track("", "open")
            .Key(0, 0.0f).Key(0.25f, 0.35f).Key(0.45f, 1.0f, engine::Ease::OutBack).Key(0.6f, 1.0f)
            .Track("", engine::TrackProperty::Scale)
            .Key(0, {1, 1, 1}).Key(0.45f, {1.15f, 1.15f, 1}).Key(0.6f, {0.2f, 0.2f, 1}, engine::Ease::InBack)
            .Event(0.6f, "Despawn")
            .Default("Unlock")
            .Build();
    return controller;
}

// ---- rope ----

Rope::~Rope() = default;

void Rope::AddScrew(Screw* screw) {
    screws.push_back(engine::HandleOf(screw));
    // The body is built when the second screw arrives, as it needs both ends; the first one is
    // only remembered.
    if (screws.size() == 2) {
        Screw* a = screws[0].Get();
        Screw* b = screws[1].Get();
        if (a && b) InitRope(&a->transform(), &b->transform());
    }
}

void Rope::InitRope(engine::Transform* a, engine::Transform* b) {
    // Which screw counts as the left end is judged against the rope's own position, not against
    // the other screw.
    const bool aLeft = a->Position().x < transform().Position().x;
    attach_1 = aLeft ? a : b;
    attach_2 = aLeft ? b : a;
    const engine::Vector3 from = attach_1->Position(), to = attach_2->Position();
    // About one segment per 0.12 units, within limits: a length of 1.3 gives 10, a length of 0.3
    // gives 2 and is raised to 6, a length of 6 is held at 40.
    const int segments = std::clamp(static_cast<int>((to - from).Magnitude() / 0.12f), 6, 40);
    body = std::make_unique<engine::SoftRope>(from, to, segments);
}

// Null when the other screw is gone or was not added yet.
Screw* Rope::Partner(const Screw* screw) const {
    for (const auto& h : screws)
        if (!h.Refers(screw)) return Live(h);
    return nullptr;
}

void Rope::PullUpBoth(Screw* fstScrew, bool usedMagnet) {
    // Once under way both screws are going: a second pull would move them twice and step twice.
    if (pulling || !fstScrew || screws.size() < 2) return;
    Screw* other = Partner(fstScrew);
    if (!other) return;
    // The magnet pulls both screws without asking whether they are blocked, and costs one magnet
    // for the pair.
    if (usedMagnet) {
        StartRoutine(Pull(engine::HandleOf(fstScrew), engine::HandleOf(other)));
        DataManager::Ins()->ChangeMagnetAmount(-1);
        return;
    }
    Screw* first = Live(screws[0]);
    Screw* second = Live(screws[1]);
    if (!first || !second) return;
    // Both must be free to leave. If just one is free it only hops, to show that its partner holds
    // it; if neither is, nothing happens here.
    const bool firstFree = !first->IsBlocked();
    const bool secondFree = !second->IsBlocked();
    if (firstFree && !secondFree) first->Popup();
    else if (!firstFree && secondFree) second->Popup();
    else if (firstFree && secondFree) StartRoutine(Pull(engine::HandleOf(fstScrew), engine::HandleOf(other)));
}

engine::Routine Rope::Pull(engine::Handle<Screw> fst, engine::Handle<Screw> sec) {
    pulling = true;
    // Each screw is looked up just before its pull, since it may be gone by then. The two lifts
    // are spaced apart, but the pair counts as a single step.
    if (Screw* s = Live(fst)) s->PullUp();
    co_await engine::Seconds(kRopeWait);
    if (Screw* s = Live(sec)) s->PullUp();
    if (Level* level = CurrentLevel()) level->CountNextStep();
    StartRoutine(DesTroyAfter(kRopeWait));
}

engine::Routine Rope::DesTroyAfter(float seconds) {
    co_await engine::Seconds(seconds);
    engine::Object::Destroy(gameObject());
}

float Rope::Stretch() const {
    // Half a unit past a rest length of 2 gives 2.5 / 2 - 1 = 0.25. A slack rope gives 0, not a
    // negative value.
    if (!body || body->RestLength() <= 0) return 0;
    return std::max(0.0f, body->EndDistance() / body->RestLength() - 1.0f);
}

void Rope::Update() {
    if (!body || !attach_1 || !attach_2) return;
    // The ends are plain pointers into the two screws, so the screws must be known to be alive
    // before their positions are read.
    if (!Live(screws.size() > 0 ? screws[0] : engine::Handle<Screw>{}) ||
        !Live(screws.size() > 1 ? screws[1] : engine::Handle<Screw>{}))
        return;
    // The ends move first, so the step works from where the screws are in this frame.
    body->SetEnds(attach_1->Position(), attach_2->Position());
    body->Step(static_cast<float>(engine::Time::deltaTime()));
}

// ---- the screw template's trap parts ----

void MakeTrapParts(Screw* screw) {
    // Every part is made as a hidden child of the screw, and the one its trap type needs is shown
    // later. The animator callbacks hold plain pointers, which works because each animator sits on
    // the same object as the trap it drives.
    engine::GameObject* go = screw->gameObject();

    engine::GameObject* iceObject = engine::GameObject::Create("Ice", go);
    AddBlocker(iceObject, kBlockerAt);
    auto* ice = iceObject->AddComponent<IceTrap>();
    ice->glassLayer = BoardLayers::kGlassMask;
    for (int i = 0; i < 3; ++i) ice->ice_pieces.push_back(engine::GameObject::Create("Piece" + std::to_string(i), iceObject));
    auto* iceView = iceObject->AddComponent<IceView>();
    iceView->ice = ice;
    iceView->sortingOrder = 12;
    iceObject->SetActive(false);
    screw->iceTrap = ice;

    engine::GameObject* doorObject = engine::GameObject::Create("Door", go);
    engine::GameObject* blocker = engine::GameObject::Create("Blocker", doorObject);
    // The door's blocker is a child with a centred collider, and its offset lies in the transform,
    // because the swing animates that position.
    AddBlocker(blocker, {});
    blocker->transform().SetLocalPosition(kBlockerAt);
    engine::GameObject* frame = engine::GameObject::Create("Frame", doorObject);
    auto* door = doorObject->AddComponent<DoorTrap>();
    // Being in this list, the frame is shown and hidden together with the door's flash.
    door->flashList.push_back(frame);
    auto* doorAnim = doorObject->AddComponent<engine::Animator>(DoorAnimation());
    door->animator = doorAnim;
    doorAnim->BindFloat("", "open", [door](float v) { door->openAmount = v; });
    auto* doorView = doorObject->AddComponent<DoorView>();
    doorView->door = door;
    doorView->frame = frame;
    doorView->sortingOrder = 12;
    frame->SetActive(false);
    doorObject->SetActive(false);
    screw->doorTrap = engine::HandleOf(door);

    engine::GameObject* chainObject = engine::GameObject::Create("ChainGroup", go);
    AddBlocker(chainObject, kBlockerAt);
    auto* group = chainObject->AddComponent<ChainGroup>();
    // One inner piece for each of the three chains that the group counts.
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* inside = engine::GameObject::Create("Inside" + std::to_string(i), chainObject);
        inside->SetActive(false);
        group->inside_chains.push_back(inside);
    }
    auto* groupView = chainObject->AddComponent<ChainGroupView>();
    groupView->group = group;
    groupView->sortingOrder = 12;
    chainObject->SetActive(false);
    screw->chainGroup = engine::HandleOf(group);

    engine::GameObject* keyObject = engine::GameObject::Create("Key", go);
    // The key gets no blocker: it rides on its screw without holding it.
    auto* key = keyObject->AddComponent<Key>();
    auto* keyView = keyObject->AddComponent<KeyView>();
    keyView->key = key;
    // One above the other parts, so the key is drawn over them.
    keyView->sortingOrder = 13;
    keyObject->SetActive(false);
    screw->keyObject = engine::HandleOf(key);

    engine::GameObject* lockObject = engine::GameObject::Create("Lock", go);
    AddBlocker(lockObject, kBlockerAt);
    auto* lock = lockObject->AddComponent<Lock>();
    auto* lockAnim = lockObject->AddComponent<engine::Animator>(LockAnimation());
    lock->anim = lockAnim;
    lockAnim->BindFloat("", "open", [lock](float v) { lock->openAmount = v; });
    lockAnim->On("Despawn", [lock] { lock->Despawn(); });
    // The unlock state is the default one, so an enabled animator would open the lock as soon as
    // it is shown.
    lockAnim->SetEnabled(false);
    auto* lockView = lockObject->AddComponent<LockView>();
    lockView->lock = lock;
    lockView->sortingOrder = 12;
    lockObject->SetActive(false);
    screw->lockObj = engine::HandleOf(lock);
}

}  // namespace glasspin
