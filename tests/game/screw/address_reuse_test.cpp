// The board keeps lists of handles to boxes, holes and screws that are destroyed as the level goes
// on, and the allocator hands their memory to the objects made after them. A list entry of a
// destroyed object must never be taken for the live object now at its address: a won level then
// never opened its win popup. The fixture makes the reuse certain with a one-slot allocator.
#include <gtest/gtest.h>

#include <cstddef>
#include <new>

#include "engine/core/handle.hpp"
#include "game/screw/box_screw.hpp"
#include "game/screw/glass.hpp"
#include "game/screw/hole.hpp"
#include "game/screw/hole_on_glass.hpp"
#include "game/screw/screw.hpp"
#include "tests/game/screw/board_test_support.hpp"

namespace glasspin::testing {
namespace {

using C = ScrewColor;

// Every instance of Recycled<T> lives in one slot, so the next one always takes the address of
// the last one destroyed.
template <class T>
class Recycled : public T {
public:
    static void* operator new(std::size_t size) {
        if (!slot) {
            slot = ::operator new(size);
            slotSize = size;
        }
        if (inUse || size != slotSize) throw std::bad_alloc();
        inUse = true;
        return slot;
    }
    static void operator delete(void*) noexcept { inUse = false; }

private:
    static inline void* slot = nullptr;
    static inline std::size_t slotSize = 0;
    static inline bool inUse = false;
};

// Makes a T in the slot, destroys it, and makes the next one at the same address: the handle of
// the first is dead, the second is live.
template <class T>
struct Reused {
    engine::Handle<T> dead;
    T* live = nullptr;
};

template <class T>
Reused<T> MakeReused(engine::GameObject* parent, const char* name) {
    Reused<T> out;
    engine::GameObject* first = engine::GameObject::Create(name, parent);
    T* firstComponent = first->AddComponent<Recycled<T>>();
    out.dead = engine::HandleOf(firstComponent);
    engine::Object::DestroyImmediate(first);
    engine::GameObject* second = engine::GameObject::Create(name, parent);
    out.live = second->AddComponent<Recycled<T>>();
    EXPECT_EQ(static_cast<void*>(out.live), static_cast<void*>(firstComponent)) << "the fixture reuses the slot";
    EXPECT_FALSE(out.dead);
    return out;
}

LevelData TwoBoxLevel() {
    return MakeLevel("two", {Box(C::a, 2), Box(C::b, 2)},
                     {Row(1, -1, {S("a1", -2, 0), S("a2", 2, 0)}), Row(0, -3, {S("b1", -2, 0, C::b), S("b2", 2, 0, C::b)})});
}

TEST(AddressReuse, HandlesOfADestroyedObjectNeverNameTheLiveOneAtItsAddress) {
    RecordingScreen screen;
    BoardHarness board(BoardOptions::Of(TwoBoxLevel()));
    const Reused<BoxScrew> boxes = MakeReused<BoxScrew>(nullptr, "Box");
    EXPECT_FALSE(boxes.dead.Refers(boxes.live));
    EXPECT_FALSE(boxes.dead == engine::HandleOf(boxes.live));
    EXPECT_TRUE(engine::HandleOf(boxes.live) == engine::HandleOf(boxes.live));
    EXPECT_TRUE(boxes.dead.Assigned());
}

// The win and the double-toolbox button both ask whether a box is the level's last one.
TEST(AddressReuse, TheLastBoxIsKnownWhenAnEarlierBoxLeftItsAddressToIt) {
    RecordingScreen screen;
    BoardHarness board(BoardOptions::Of(TwoBoxLevel()));
    ASSERT_TRUE(board.Settle());
    Level* level = board.CurrentLevel();
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->list_boxData.size(), 2u);
    const Reused<BoxScrew> boxes = MakeReused<BoxScrew>(nullptr, "Box");
    const auto kept = level->list_boxes;
    level->list_boxes = {boxes.dead, engine::HandleOf(boxes.live)};
    EXPECT_TRUE(level->IsLastBox(boxes.live)) << "the second box of two is the last";
    level->list_boxes = kept;
}

TEST(AddressReuse, ABoardHoleIsKnownByIdentity) {
    RecordingScreen screen;
    BoardHarness board(BoardOptions::Of(TwoBoxLevel()));
    ASSERT_TRUE(board.Settle());
    CoreManager& core = board.Core();
    const Reused<Hole> holes = MakeReused<Hole>(nullptr, "Hole");
    core.holes_on_board.push_back(holes.dead);
    EXPECT_FALSE(core.IsBoardHole(holes.live)) << "only the dead hole was on the board";
    core.holes_on_board.push_back(engine::HandleOf(holes.live));
    EXPECT_TRUE(core.IsBoardHole(holes.live));
    core.holes_on_board.resize(core.holes_on_board.size() - 2);
}

TEST(AddressReuse, AScrewLeavesTheRegistriesByIdentity) {
    RecordingScreen screen;
    BoardHarness board(BoardOptions::Of(TwoBoxLevel()));
    ASSERT_TRUE(board.Settle());
    Level* level = board.CurrentLevel();
    const Reused<Screw> screws = MakeReused<Screw>(nullptr, "Screw");
    const auto kept = level->screw_list;
    level->screw_list = {screws.dead, engine::HandleOf(screws.live)};
    level->RemoveFromRegistries(screws.live);
    ASSERT_EQ(level->screw_list.size(), 1u);
    EXPECT_TRUE(level->screw_list[0] == screws.dead) << "the entry of the destroyed screw is not the live one";
    level->screw_list = kept;
}

TEST(AddressReuse, APlateTakesInAHoleMadeWhereADestroyedOneWas) {
    RecordingScreen screen;
    BoardHarness board(BoardOptions::Of(TwoBoxLevel()));
    ASSERT_TRUE(board.Settle());
    Glass* plate = board.Plates().front();
    const Reused<HoleOnGlass> holes = MakeReused<HoleOnGlass>(plate->gameObject(), "HoleOnGlass");
    plate->list_holes.push_back(holes.dead);
    plate->OnInitGlass();
    const bool listed = std::any_of(plate->list_holes.begin(), plate->list_holes.end(),
                                    [&](const engine::Handle<HoleOnGlass>& h) { return h.Get() == holes.live; });
    EXPECT_TRUE(listed) << "the new hole is not mistaken for the dead entry";
}

}  // namespace
}  // namespace glasspin::testing
