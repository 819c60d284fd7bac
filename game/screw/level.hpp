#pragma once
// A screw level: its box queue and conveyor, the registries its screws fill as they are made, and
// the per-move trap step.
#include <vector>

#include "engine/core/handle.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "game/screw/box_data.hpp"

namespace glasspin {

class BoxScrew;
class ChainGroup;
class DoorTrap;
class IceTrap;
class Key;
class Lock;
class Screw;

class Level : public engine::Component {
public:
    // When set the plates keep their authored colours instead of the colours of their layer.
    bool setGlassColorByDefault = false;
    std::vector<BoxData> list_boxData;
    // Extra holes opened by the extra-hole booster in this level.
    int newHoleOpened_amount = 0;

    // Registries, in order of making.
    std::vector<engine::Handle<IceTrap>> ice_list;
    std::vector<engine::Handle<DoorTrap>> door_list;
    std::vector<engine::Handle<Screw>> bomb_list;
    std::vector<engine::Handle<ChainGroup>> chain_list;
    std::vector<engine::Handle<Lock>> lock_list;
    std::vector<engine::Handle<Key>> key_list;
    // The pairing, made 0.5 s after the start.
    std::vector<std::pair<engine::Handle<Key>, engine::Handle<Lock>>> key_lock_pair;
    // Screws still on their plates.
    std::vector<engine::Handle<Screw>> screw_list;
    int screwCount = 0;

    // Every box made so far, in order of making.
    std::vector<engine::Handle<BoxScrew>> list_boxes;
    int currentBox_index = -1;
    engine::Vector3 box_euler{90, 180, 0};
    engine::Handle<BoxScrew> currentBox1;
    engine::Handle<BoxScrew> currentBox2;
    engine::Handle<BoxScrew> nextBox;
    // Where the waiting box stands: the world x of the screen's left edge.
    float screenEdgePoint = 0;

    int Current_BoxIndex() const { return currentBox_index; }

    // Starts a freshly made level, before its plates start.
    void OnInit();
    // Advances the conveyor.
    void SetUpBoxes();
    engine::Routine SetupDualBoxes();
    bool IsLastBox(const BoxScrew* box) const;
    // One step of every trap, once per player move.
    void CountNextStep();
    // Every bomb still on the plates starts again from its count; false when there is none.
    bool ResetCDForBomb();

    // Pairs each key with the first unpaired lock of its layer.
    void SetupKeylock();
    bool IsKeyLockPaired() const { return keyLockPaired; }
    Lock* FindLock(const Key* key) const;
    // No trap is on its way to a new state: no door swinging, no ice about to go, no key in
    // flight or lock opening, no rope pulling, and the keys are paired.
    bool TrapsAtRest() const;

    // Screws still on their plates, live ones only.
    std::vector<Screw*> ScrewsOnPlates() const;
    // The same into `out` (cleared first, its storage reused), and whether there is any.
    void ScrewsOnPlates(std::vector<Screw*>& out) const;
    bool HasScrewsOnPlates() const;
    void RemoveFromRegistries(Screw* screw);

protected:
    void Awake() override;

private:
    // The traps one step walks, kept from tap to tap.
    struct StepLists {
        std::vector<IceTrap*> ice;
        std::vector<DoorTrap*> doors;
        std::vector<Screw*> bombs;
    };
    StepLists stepLists;
    int stepDepth = 0;
    bool keyLockPaired = false;
    engine::Routine AfterPair();
    BoxScrew* MakeBox(int queueIndex, engine::Vector3 position);
    static void Slide(BoxScrew* box, float x, float duration, bool centreOnArrival, bool secondOfPair);
};

}  // namespace glasspin
