/*
 * Moves the queue of boxes across the board and steps the traps after a move. One call of
 * SetUpBoxes brings the waiting box to the centre and makes the one after it, which then waits at
 * the left screen edge. SetupDualBoxes instead puts the current and the waiting box side by side,
 * and the next SetUpBoxes goes through AfterPair, which lets both settle before single boxes
 * resume. The box handles in CoreManager mirror the ones here and change together with them.
 */
#include "game/screw/level.hpp"

#include <algorithm>

#include "engine/anim/animator.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/tween/tween.hpp"
#include "game/screw/board_refs.hpp"
#include "game/screw/box_screw.hpp"
#include "game/screw/core_manager.hpp"
#include "game/screw/game_screen.hpp"
#include "game/screw/level_data.hpp"
#include "game/screw/resources_controller.hpp"
#include "game/screw/screw.hpp"
#include "game/screw/traps.hpp"

namespace glasspin {
namespace {

constexpr float kBoxDepth = 1.2f;
constexpr float kSlideSeconds = 0.25f;

// A box that is already gone counts as settled, so a wait on it ends instead of hanging.
bool Settled(const engine::Handle<BoxScrew>& box) {
    const BoxScrew* b = Live(box);
    return !b || b->IsAllScrewStable();
}

}  // namespace

// The name must be registered before OnInit asks for the delayed call by that name.
void Level::Awake() {
    RegisterInvoke("SetupKeylock", [this] { SetupKeylock(); });
}

void Level::OnInit() {
    const engine::Camera* camera = engine::Camera::Main();
    screenEdgePoint = camera ? camera->ScreenToWorldPoint({0, 0, 0}).x : -4.5f;
    currentBox_index = -1;
    newHoleOpened_amount = 0;
    // Room for the whole level from the start: boxes arrive and taps step the traps all through
    // play.
    list_boxes.reserve(list_boxData.size());
    // An outermost step lists at most one entry per trap, so room for the largest level spares a
    // tap from growing the lists.
    stepLists.ice.reserve(kMaxLevelScrews);
    stepLists.doors.reserve(kMaxLevelScrews);
    stepLists.bombs.reserve(kMaxLevelScrews);
    CoreManager::Ins()->IsBlockInput = false;
    SetUpBoxes();
    ice_list.clear();
    door_list.clear();
    // Waits for the plates to make their keys and locks. Until it has run, TrapsAtRest answers
    // false for a level with keys.
    Invoke("SetupKeylock", 0.5f);
}

// queueIndex must lie inside list_boxData; SetUpBoxes tests it before both calls. Null means that
// no template has this number of holes, and no box then joins the conveyor.
BoxScrew* Level::MakeBox(int queueIndex, engine::Vector3 position) {
    const BoxData& data = list_boxData[static_cast<std::size_t>(queueIndex)];
    BoxScrew* box = ResourcesController::Ins()->MakeBox(data.holeAmount, gameObject());
    if (!box) {
        engine::Log::Error("No box template with " + std::to_string(data.holeAmount) + " holes");
        return nullptr;
    }
    box->transform().SetPosition(position);
    box->transform().SetRotation(engine::Quaternion::Euler(box_euler));
    box->InitBox(data.boxType, data.holes_list);
    return box;
}

void Level::Slide(BoxScrew* box, float x, float duration, bool centreOnArrival, bool secondOfPair) {
    // Ends a slide still running on this box, so that two tweens do not pull its x towards
    // different places.
    engine::Tween::Kill(box->transform());
    engine::Tween::MoveX(box->transform(), x, duration).OnComplete([box, centreOnArrival, secondOfPair] {
        if (!centreOnArrival) {
            GameScreen::Current().SetupBooster();
            return;
        }
        // The box is marked as centred, and as second of its pair, before the spare holes are
        // searched for its screws, so that search already meets the final flags.
        box->SetCentered(true);
        if (secondOfPair) box->IsSecondBox_DualBox = true;
        CoreManager::Ins()->CheckForScrewOnBoard(box);
    });
}

void Level::SetUpBoxes() {
    CoreManager* core = CoreManager::Ins();
    if (core->IsDualBoxes) {
        StartRoutine(AfterPair());
        return;
    }
    // The index advances even when the queue is used up. With three boxes the third call centres
    // box 2 with nothing behind it, and a fourth gets i = 3 and returns.
    const int i = ++currentBox_index;
    const int n = static_cast<int>(list_boxData.size());
    BoxScrew* current = Live(nextBox);
    // Nothing waits at the start of a level or after a pair, so the box is made here, left of the
    // centre, and slides straight in.
    if (!current) {
        if (i >= n) return;
        current = MakeBox(i, {-6.0f, core->boxPosY, kBoxDepth});
        if (!current) return;
    }
    currentBox1 = engine::HandleOf(current);
    core->currentScrewBox = currentBox1;
    Slide(current, 0.0f, kSlideSeconds, true, false);

    // Emptied first, so that behind the last box CoreManager is also told that nothing waits.
    nextBox = {};
    if (i < n - 1) {
        if (BoxScrew* waiting = MakeBox(i + 1, {-10.0f, core->boxPosY, kBoxDepth})) {
            nextBox = engine::HandleOf(waiting);
            Slide(waiting, screenEdgePoint, kSlideSeconds, false, false);
        }
    }
    core->nextScrewBox = nextBox;
}

engine::Routine Level::SetupDualBoxes() {
    CoreManager* core = CoreManager::Ins();
    // A copy, because currentBox1 may name another box by the time the wait is over.
    const engine::Handle<BoxScrew> first = currentBox1;
    co_await engine::Until([&first] { return Settled(first); });
    BoxScrew* c1 = Live(first);
    BoxScrew* c2 = Live(nextBox);
    // Without a pair the mode is switched off again, so the next SetUpBoxes advances by a single
    // box.
    if (!c1 || !c2 || c1->isFull) {
        core->IsDualBoxes = false;
        co_return;
    }
    // The first box may have filled while its screws settled. The pair is made all the same: left
    // unpaired it could never close, as a box in double-toolbox mode waits for its partner.
    c1->CollectAllScrew();
    // Not centred while it moves; Slide sets the flag again on arrival.
    c1->SetCentered(false);
    Slide(c1, 1.5f, kSlideSeconds, true, false);
    c2->CollectAllScrew();
    c2->SetCentered(false);
    Slide(c2, -1.5f, kSlideSeconds, true, true);
    currentBox2 = engine::HandleOf(c2);
    core->nextScrewBox = currentBox2;
    // The waiting box is now part of the pair. Left in nextBox, it would be taken as the following
    // box once the pair is done.
    nextBox = {};
}

engine::Routine Level::AfterPair() {
    // Counts the second box of the pair; SetUpBoxes then adds one for the box that follows. For a
    // pair of boxes 0 and 1 the index goes from 0 to 1 here and to 2 there.
    ++currentBox_index;
    const engine::Handle<BoxScrew> b1 = currentBox1;
    const engine::Handle<BoxScrew> b2 = currentBox2;
    co_await engine::Until([&b1, &b2] { return Settled(b1) && Settled(b2); });
    // Must be cleared before SetUpBoxes runs, which would otherwise start this routine again.
    CoreManager::Ins()->IsDualBoxes = false;
    currentBox2 = {};
    SetUpBoxes();
}

// Compares the box's place among those made with the length of the queue. In a queue of three, the
// box at place 2 is the last, as 2 + 1 == 3; the one at place 1 is not, even while box 2 is still
// to be made.
bool Level::IsLastBox(const BoxScrew* box) const {
    if (!box) return false;
    for (std::size_t i = 0; i < list_boxes.size(); ++i)
        if (list_boxes[i].Refers(box)) return i + 1 == list_boxData.size();
    return false;
}

void Level::CountNextStep() {
    // Ice breaks before doors toggle, doors before bombs count. The traps are listed first (a
    // step may change the lists), into storage kept for the next tap; a step taken inside a step
    // lists into storage of its own.
    StepLists own;
    // The outermost step finds depth 0 and takes the kept lists. A step started inside it finds 1
    // or more and takes its own, so it does not clear the list being walked.
    StepLists& lists = stepDepth++ == 0 ? stepLists : own;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{stepDepth};
    lists.ice.clear();
    for (const auto& i : ice_list)
        if (IceTrap* t = Live(i)) lists.ice.push_back(t);
    for (IceTrap* t : lists.ice) t->Ice_Break();
    // Listed after the ice has stepped, so a door that went away with it is left out.
    lists.doors.clear();
    for (const auto& d : door_list)
        if (DoorTrap* t = Live(d)) lists.doors.push_back(t);
    for (DoorTrap* t : lists.doors) t->ChangeState();
    lists.bombs.clear();
    for (const auto& b : bomb_list)
        if (Screw* s = Live(b)) lists.bombs.push_back(s);
    for (Screw* s : lists.bombs) s->NextStepBomb();
}

bool Level::ResetCDForBomb() {
    bool any = false;
    for (const auto& b : bomb_list)
        if (Screw* s = Live(b)) {
            s->ResetBombCD();
            any = true;
        }
    return any;
}

void Level::SetupKeylock() {
    key_lock_pair.clear();
    for (std::size_t i = 0; i < key_list.size(); ++i) {
        Key* key = Live(key_list[i]);
        if (!key) continue;
        auto it = std::find_if(lock_list.begin(), lock_list.end(), [key](const engine::Handle<Lock>& l) {
            const Lock* lock = Live(l);
            return lock && lock->layer == key->layer;
        });
        if (it == lock_list.end()) {
            engine::Log::Warning("Key " + std::to_string(i) + " has no lock on layer " + std::to_string(key->layer));
            continue;
        }
        // The lock is fetched before the erase, which invalidates the iterator. Erasing keeps a
        // second key of the same layer from getting the same lock: of two keys on layer 2, the
        // first takes the first lock and the second the next.
        Lock* lock = Live(*it);
        engine::Log::Info("Lock " + lock->gameObject()->name);
        lock_list.erase(it);
        // The shared id is the key's place in key_list, so a key without a lock leaves a gap in
        // the ids.
        key->SetPairId(static_cast<int>(i));
        lock->SetPairId(static_cast<int>(i));
        key_lock_pair.emplace_back(key_list[i], engine::HandleOf(lock));
    }
    // Set even when some key found no lock; otherwise TrapsAtRest would stay false for the rest of
    // the level.
    keyLockPaired = true;
}

Lock* Level::FindLock(const Key* key) const {
    for (const auto& [k, l] : key_lock_pair)
        if (k.Refers(key)) return Live(l);
    return nullptr;
}

bool Level::TrapsAtRest() const {
    if (!keyLockPaired && !key_list.empty()) return false;
    // Broken ice counts as moving until its object is switched off.
    for (const auto& h : ice_list)
        if (const IceTrap* ice = Live(h); ice && ice->IsFinished() && ice->gameObject()->ActiveSelf()) return false;
    for (const auto& h : door_list)
        if (const DoorTrap* door = Live(h); door && door->animator &&
            (door->animator->CurrentState() == "Open" || door->animator->CurrentState() == "Close"))
            return false;
    for (const auto& h : key_list)
        if (const Key* key = Live(h); key && key->IsFlying() && !key->arrived && key->gameObject()->ActiveSelf())
            return false;
    for (const auto& [k, l] : key_lock_pair)
        if (const Lock* lock = Live(l); lock && lock->IsUnlocking() && lock->gameObject()->ActiveSelf()) return false;
    for (const Rope* rope : gameObject()->GetComponentsInChildren<Rope>())
        if (rope->IsPulling()) return false;
    return true;
}

std::vector<Screw*> Level::ScrewsOnPlates() const {
    std::vector<Screw*> out;
    ScrewsOnPlates(out);
    return out;
}

void Level::ScrewsOnPlates(std::vector<Screw*>& out) const {
    out.clear();
    for (const auto& h : screw_list)
        if (Screw* s = Live(h)) out.push_back(s);
}

bool Level::HasScrewsOnPlates() const {
    for (const auto& h : screw_list)
        if (Live(h)) return true;
    return false;
}

// Once out of bomb_list a screw's bomb no longer counts down or has its count reset. The order of
// the remaining screws is kept.
void Level::RemoveFromRegistries(Screw* screw) {
    const auto same = [screw](const engine::Handle<Screw>& h) { return h.Refers(screw); };
    std::erase_if(screw_list, same);
    std::erase_if(bomb_list, same);
}

}  // namespace glasspin
