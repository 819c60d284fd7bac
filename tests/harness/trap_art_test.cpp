// Every trap is drawn over its screw on the real board, in its own colours.
#include <gtest/gtest.h>

#include <string>

#include "game/screw/board_art_traps.hpp"
#include "game/screw/hole_on_glass.hpp"
#include "game/screw/screw.hpp"
#include "game/screw/traps.hpp"
#include "tests/game/screw/board_levels.hpp"
#include "tests/harness/board_harness.hpp"
#include "tests/harness/png_frame.hpp"

namespace glasspin::testing {
namespace {

using harness::BoardHarness;
using harness::BoardOptions;
using C = ScrewColor;

// The colour defaults to C::a, so only the key, the lock and the chain's root, which pass C::b,
// differ from it.
HoleSpec Trap(std::string id, float x, float y, TrapType trap, C c = C::a) {
    HoleSpec h{std::move(id), x, y, c};
    h.trap = trap;
    return h;
}

LevelData EveryTrap() {
    // One screw for each trap, spaced 2 apart on x, so that each can be sampled on its own. The
    // key and the lock are the level's only pair.
    LevelData level = MakeLevel("every_trap", {Box(C::a, 4), Box(C::b, 3), Box(C::c, 3)},
                                {Row(2, 2.5f, {Trap("ice", -3, 0, TrapType::IceTrap), Trap("door", -1, 0, TrapType::DoorTrap),
                                               Trap("key", 1, 0, TrapType::Key, C::b), Trap("lock", 3, 0, TrapType::Lock, C::b)}),
                                 Row(1, 0, {S("c1", -3, 0, C::c), S("c2", -1, 0, C::c), S("c3", 1, 0, C::c),
                                            Trap("root", 3, 0, TrapType::Chain, C::b)}),
                                 Row(0, -2.5f, {S("t1", -2.5f, 0, C::a), S("a2", 0, 0, C::a), S("t2", 2.5f, 0, C::a)})});
    // The specs above carry only a trap kind, so links between screws are written into the
    // finished level by hole id. Renaming an id in the rows without changing it here would leave
    // that link unset.
    for (PlateData& p : level.plates)
        for (PlateHoleData& h : p.holes) {
            if (h.id == "root") h.screw->chain = {"c1", "c2", "c3"};
            if (h.id == "t1" || h.id == "t2") h.screw->rope = 0;
        }
    // A count, while the screws hold an index: with one rope, 0 is the only index they can use.
    level.ropes = 1;
    return level;
}

TEST(TrapArt, EveryTrapIsDrawnOverItsScrew) {
    BoardHarness board(BoardOptions::Of(EveryTrap()));
    ASSERT_TRUE(board.Settle());
    const std::filesystem::path file = "board_traps.png";
    ASSERT_TRUE(board.Screenshot(file));
    // The image is read back from the file just written; a null rgba ends the test before any
    // colour is sampled.
    const harness::PngFrame shot(file);
    ASSERT_NE(shot.rgba, nullptr);
    // The screw is dereferenced unchecked, so the id must name one that is on the board.
    const auto at = [&](const char* id) { return board.ScreenPointOf(board.ScrewAt(id)->transform().Position()); };
    // A lower result is a closer colour match; ice is given a looser limit than the opaque traps
    // below.
    EXPECT_LT(shot.Nearest(at("ice"), 30, engine::Color::Hex(0xBFE9FF)), 0.25f) << "ice";
    EXPECT_LT(shot.Nearest(at("door"), 30, engine::Color::Hex(0xA8672F)), 0.1f) << "door leaf";
    EXPECT_LT(shot.Nearest(at("lock"), 30, board_art::KeyLockColor(0)), 0.1f) << "lock in its pair colour";
    EXPECT_LT(shot.Nearest(at("key"), 40, board_art::KeyLockColor(0)), 0.1f) << "key in its pair colour";
    EXPECT_LT(shot.Nearest(at("root"), 40, engine::Color::Hex(0x8D96A6)), 0.1f) << "chain knot";
    const engine::Vector2 mid = (at("t1") + at("c1")) * 0.5f;
    (void)mid;
    // With t1 at x -2.5 and a2 at 0, this is x -1.25, a quarter of the way to t2: on the rope's
    // line but between screw heads.
    const engine::Vector2 ropeMid = (at("t1") + at("a2")) * 0.5f;
    EXPECT_LT(shot.Nearest(ropeMid, 25, engine::Color::Hex(0xC8A46A)), 0.2f) << "rope between its screws";
}

}  // namespace
}  // namespace glasspin::testing
