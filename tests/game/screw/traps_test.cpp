// Traps on the board: ice breaks a piece per move while it can be seen, doors toggle, chains hold
// their root until three connected screws have left, a key opens its lock, and a rope moves its
// two screws together.
#include <gtest/gtest.h>

#include "engine/anim/animator.hpp"
#include "game/core/data_manager.hpp"
#include "game/screw/traps.hpp"
#include "tests/game/screw/board_test_support.hpp"

namespace glasspin::testing {
namespace {

using C = ScrewColor;

// Finds a screw's data by its hole id so that a test can edit it before the board is built. The
// reference points into the level, so use it at once and not after plates or holes have been
// added. An unknown id, or a hole without a screw, throws.
ScrewData& ScrewOf(LevelData& level, const std::string& id) {
    for (PlateData& p : level.plates)
        for (PlateHoleData& h : p.holes)
            if (h.id == id && h.screw) return *h.screw;
    throw std::runtime_error("no screw " + id);
}

// Builds the spec of a screw that carries a trap; the rest of the hole keeps its defaults. Keys
// and locks are made this way too.
HoleSpec Trap(std::string id, float x, float y, TrapType trap, C c = C::a) {
    HoleSpec h{std::move(id), x, y, c};
    h.trap = trap;
    return h;
}

// Four free red screws to move with, and a row of trapped ones below.
LevelData WithMovers(std::initializer_list<HoleSpec> trapped, int boxes = 2) {
    LevelData level = MakeLevel("traps", {Box(C::a, 4), Box(C::d, 3)},
                                {Row(1, -1, {S("a1", -3, 0), S("a2", -1, 0), S("a3", 1, 0), S("a4", 3, 0)}),
                                 Row(1, -4, trapped)});
    // Starts at 2 because MakeLevel already got two boxes: a total of 4 adds two more, and 2 or
    // less adds none.
    for (int i = 2; i < boxes; ++i) level.boxes.push_back(Box(C::a, 4));
    return level;
}

// Makes whole moves: each tap is followed by a wait until the board is at rest. A failed ASSERT
// leaves only this helper and not the calling test, which goes on with the moves undone.
void Moves(BoardHarness& board, std::initializer_list<const char*> ids) {
    for (const char* id : ids) {
        ASSERT_TRUE(board.TapScrew(id)) << id;
        ASSERT_TRUE(board.Settle()) << id;
    }
}

// ---- ice ----

TEST(Ice, ThreeMovesAndOneSecondFreeTheScrewAndAFourthDoesNothing) {
    BoardHarness board(BoardOptions::Of(WithMovers({Trap("ice", -2, 0, TrapType::IceTrap, C::d), S("d2", 2, 0, C::d)})));
    ASSERT_TRUE(board.Settle());
    Screw* iced = board.ScrewAt("ice");
    IceTrap* ice = iced->iceTrap;
    ASSERT_TRUE(iced->IsBlockedByTrap());
    ASSERT_EQ(board.CurrentLevel()->ice_list.size(), 1u);
    Moves(board, {"a1", "a2"});
    EXPECT_EQ(ice->index, 2);
    EXPECT_TRUE(iced->IsBlockedByTrap());
    // Tapped without settling, since the wait for rest could use up the second in which the broken
    // ice still blocks.
    ASSERT_TRUE(board.TapScrew("a3"));
    EXPECT_EQ(ice->index, 3);
    board.AdvanceSeconds(0.5);
    EXPECT_TRUE(iced->IsBlockedByTrap()) << "the last piece leaves the ice standing for a second";
    // 0.5 + 0.6 = 1.1 s after the third piece, just past the one second the ice stands.
    board.AdvanceSeconds(0.6);
    EXPECT_FALSE(iced->IsBlockedByTrap());
    EXPECT_FALSE(ice->gameObject()->ActiveSelf());
    ASSERT_TRUE(board.Settle());
    // Counted before the fourth move, so a further break would show as a higher number.
    const int breaks = Plays(SoundId::IceBreak);
    Moves(board, {"a4"});
    EXPECT_EQ(ice->index, 3);
    EXPECT_EQ(Plays(SoundId::IceBreak), breaks);
}

// In the open, two moves would bring the index to 2; under the cover it stays at 0. The move that
// pulls the cover's screw does not count either, so the ice starts to break with "a3".
TEST(Ice, CoveredIceKeepsItsPiecesAndBreaksOnceThePlateHasGone) {
    LevelData level = WithMovers({Trap("ice", -2, 0, TrapType::IceTrap, C::d), S("d2", 2, 0, C::d)});
    // A small cover held by one screw of its own.
    level.plates.push_back(Plate(0, -2, -4, 1.6f, 1.2f, {S("cover", 0.5f, 0.3f, C::a)}));
    BoardHarness board(BoardOptions::Of(level));
    ASSERT_TRUE(board.Settle());
    IceTrap* ice = board.ScrewAt("ice")->iceTrap;
    ASSERT_TRUE(ice->IsBlocked());
    Moves(board, {"a1", "a2"});
    EXPECT_EQ(ice->index, 0);
    Moves(board, {"cover"});  // the cover falls; this move's step still found it in place
    ASSERT_FALSE(ice->IsBlocked());
    Moves(board, {"a3"});
    EXPECT_GE(ice->index, 1);
}

TEST(Ice, ARevivedOutOfMoveBreaksAllAndTheIceStaysFinished) {
    BoardHarness board(BoardOptions::Of(WithMovers({Trap("ice", -2, 0, TrapType::IceTrap, C::d), S("d2", 2, 0, C::d)})));
    ASSERT_TRUE(board.Settle());
    Screw* iced = board.ScrewAt("ice");
    // The check is called directly, though free screws remain. It gathers the screws held by
    // traps, and KeepPlaying then works on that list, so the order of the two calls matters.
    board.Core().CheckOutOfMove();
    ASSERT_EQ(board.Core().blockedByTrapScrew.size(), 1u);
    EXPECT_TRUE(board.Core().KeepPlaying(LoseType::out_of_move, false));
    EXPECT_TRUE(iced->iceTrap->IsFinished());
    EXPECT_FALSE(iced->IsBlockedByTrap());
    // Taken after the revive, whose own breaking sounds must not count against the next move.
    const int breaks = Plays(SoundId::IceBreak);
    Moves(board, {"a1"});
    EXPECT_EQ(Plays(SoundId::IceBreak), breaks);
    EXPECT_LT(iced->iceTrap->breakVfxAge, 0.0f);
}

// ---- doors ----

TEST(Door, ToggleEveryMoveAndBlockOnlyWhileShut) {
    LevelData level = WithMovers({Trap("shut", -2, 0, TrapType::DoorTrap, C::d), Trap("open", 2, 0, TrapType::DoorTrap, C::d)});
    // This door starts open and the other shut, so each move must leave exactly one of the two
    // screws blocked.
    ScrewOf(level, "open").isOpenFirst = true;
    BoardHarness board(BoardOptions::Of(level));
    ASSERT_TRUE(board.Settle());
    Screw* shut = board.ScrewAt("shut");
    Screw* open = board.ScrewAt("open");
    EXPECT_TRUE(shut->IsBlockedByTrap());
    EXPECT_FALSE(open->IsBlockedByTrap());
    Moves(board, {"a1"});
    EXPECT_TRUE(Live(shut->doorTrap)->IsOpening());
    EXPECT_FALSE(shut->IsBlockedByTrap());
    EXPECT_TRUE(open->IsBlockedByTrap());
    Moves(board, {"a2"});
    EXPECT_FALSE(Live(shut->doorTrap)->IsOpening());
    EXPECT_TRUE(shut->IsBlockedByTrap());
    // Two doors toggling on two moves give 4 plays. The count has no starting value subtracted,
    // hence the lower bound.
    EXPECT_GE(Plays(SoundId::DoorTrap), 4);
}

TEST(Door, LeavesTheLevelOnItsScrewsFirstPull) {
    LevelData level = WithMovers({Trap("door", -2, 0, TrapType::DoorTrap, C::d), S("d2", 2, 0, C::d)});
    // The door has to start open, or the tap would find the screw blocked and never pull it.
    ScrewOf(level, "door").isOpenFirst = true;
    BoardHarness board(BoardOptions::Of(level));
    ASSERT_TRUE(board.Settle());
    Moves(board, {"door"});
    EXPECT_TRUE(board.CurrentLevel()->door_list.empty());
    // The screw outlives its door: the handle is still there to ask, but it leads to nothing.
    EXPECT_EQ(Live(board.ScrewAt("door")->doorTrap), nullptr);
}

TEST(Door, ARevivedOutOfMoveOpensTheFirstHeldDoor) {
    BoardHarness board(BoardOptions::Of(WithMovers({Trap("door", -2, 0, TrapType::DoorTrap, C::d), S("d2", 2, 0, C::d)})));
    ASSERT_TRUE(board.Settle());
    board.Core().CheckOutOfMove();
    EXPECT_TRUE(board.Core().KeepPlaying(LoseType::out_of_move, false));
    // Gives the door a few frames to open before its state is read.
    board.AdvanceSeconds(0.1);
    EXPECT_TRUE(Live(board.ScrewAt("door")->doorTrap)->IsOpening());
    EXPECT_FALSE(board.ScrewAt("door")->IsBlockedByTrap());
}

TEST(Door, ARevivedOutOfMoveLeavesALockAndSaysItDidNotHelp) {
    BoardHarness board(BoardOptions::Of(WithMovers({Trap("lock", -2, 0, TrapType::Lock, C::d), Trap("key", 2, 0, TrapType::Key, C::d)})));
    ASSERT_TRUE(board.Settle());
    board.Core().CheckOutOfMove();
    // Only the lock's screw is listed; the screw that carries the key is not held by it.
    ASSERT_EQ(board.Core().blockedByTrapScrew.size(), 1u);
    // The false result tells the caller that this revive freed nothing, since a lock yields only
    // to its key.
    EXPECT_FALSE(board.Core().KeepPlaying(LoseType::out_of_move, false));
    EXPECT_TRUE(board.ScrewAt("lock")->IsBlockedByTrap());
}

// ---- chains ----

struct ChainCase {
    const char* name;
    // Ids written into the root's chain data; one long chain is built for each.
    std::vector<std::string> connected;
    // Screws taken in this order, connected or not.
    std::vector<const char*> pulled;
    bool freed;
};

class ChainTest : public ::testing::TestWithParam<ChainCase> {};

TEST_P(ChainTest, TheRootGoesFreeAfterThreeConnectedScrewsLeave) {
    const ChainCase& c = GetParam();
    LevelData level = WithMovers({Trap("root", 0, 0, TrapType::Chain, C::d), S("d2", 2.5f, 0, C::d)});
    ScrewOf(level, "root").chain = c.connected;
    BoardHarness board(BoardOptions::Of(level));
    ASSERT_TRUE(board.Settle());
    Screw* root = board.ScrewAt("root");
    ASSERT_TRUE(root->IsBlockedByTrap());
    ChainGroup* group = Live(root->chainGroup);
    ASSERT_NE(group, nullptr);
    // The group asks for three departures however many screws are connected, so this holds for the
    // case with two as well.
    EXPECT_EQ(group->count, 3);
    EXPECT_EQ(group->chain_Longs.size(), c.connected.size());
    for (const auto& h : group->chain_Longs) EXPECT_GT(Live(h)->list_links.size(), 2u);
    for (const char* id : c.pulled) Moves(board, {id});
    // Two frames for the group to let go of its root and leave the level's list.
    board.Step(2);
    EXPECT_EQ(root->IsBlockedByTrap(), !c.freed);
    EXPECT_EQ(board.CurrentLevel()->chain_list.empty(), c.freed);
    // Later pulls never reach the group once it is gone.
    Moves(board, {"a4"});
    EXPECT_EQ(root->IsBlockedByTrap(), !c.freed);
}

// Counting down from 3: three connected pulls reach 0 and free the root, two leave 1. In the last
// case "a3" is pulled but not connected, so the count also stays at 1 and the root is held for
// good.
INSTANTIATE_TEST_SUITE_P(Cases, ChainTest,
                         ::testing::Values(ChainCase{"three_connected_all_gone", {"a1", "a2", "a3"}, {"a1", "a2", "a3"}, true},
                                           ChainCase{"three_connected_two_gone", {"a1", "a2", "a3"}, {"a1", "a2"}, false},
                                           ChainCase{"two_connected_both_gone", {"a1", "a2"}, {"a1", "a2", "a3"}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Chain, TheLastLinkIsHeldAtAPointAndAFreedChainFalls) {
    LevelData level = WithMovers({Trap("root", 0, 0, TrapType::Chain, C::d), S("d2", 2.5f, 0, C::d)});
    ScrewOf(level, "root").chain = {"a1", "a2", "a3"};
    BoardHarness board(BoardOptions::Of(level));
    ASSERT_TRUE(board.Settle());
    ChainGroup* group = Live(board.ScrewAt("root")->chainGroup);
    Chain_Long* chain = Live(group->chain_Longs[0]);
    ASSERT_NE(chain, nullptr);
    engine::GameObject* last = chain->list_links.back();
    // One hinge ties the last link to the chain and one point joint pins its free end in place.
    EXPECT_EQ(last->GetComponents<engine::HingeJoint>().size(), 1u);
    EXPECT_EQ(last->GetComponents<engine::PointJoint>().size(), 1u);
    // Height before the pull, to measure the fall against.
    const float y = last->transform().Position().y;
    // The first long chain belongs to "a1", the first id in the list. Pulling that screw releases
    // this chain alone, with two more departures needed before the root goes free.
    Moves(board, {"a1"});
    EXPECT_TRUE(chain->detached);
    board.AdvanceSeconds(0.5);
    EXPECT_LT(last->transform().Position().y, y - 0.3f) << "the released links fall";
}

// ---- keys and locks ----

TEST(KeyLock, TheLockScrewIsFreeOnlyAfterTheLockDespawns) {
    // Follows the unlocking through time after the tap: at 0.3 s the key is flying, at 0.7 s the
    // lock is opening, and at 1.4 s it is gone. The screw stays blocked through the first two, so
    // neither the tap nor the key's arrival is enough to free it.
    BoardHarness board(BoardOptions::Of(WithMovers({Trap("key", -2, 0, TrapType::Key, C::a), Trap("lock", 2, 0, TrapType::Lock, C::d)})));
    ASSERT_TRUE(board.Settle());
    Screw* lockScrew = board.ScrewAt("lock");
    Lock* lock = Live(lockScrew->lockObj);
    Key* key = Live(board.ScrewAt("key")->keyObject);
    ASSERT_TRUE(board.CurrentLevel()->IsKeyLockPaired());
    EXPECT_EQ(key->key_id, 0);
    EXPECT_EQ(lock->lock_id, 0);
    EXPECT_EQ(board.CurrentLevel()->FindLock(key), lock);
    ASSERT_TRUE(lockScrew->IsBlockedByTrap());
    // No settling here, because the stages in between are what is checked.
    ASSERT_TRUE(board.TapScrew("key"));
    board.AdvanceSeconds(0.3);
    EXPECT_TRUE(lockScrew->IsBlockedByTrap()) << "the key is still on its way";
    board.AdvanceSeconds(0.4);
    EXPECT_TRUE(lock->IsUnlocking());
    EXPECT_TRUE(lockScrew->IsBlockedByTrap()) << "the unlock animation is playing";
    board.AdvanceSeconds(0.7);
    EXPECT_FALSE(lock->gameObject()->ActiveSelf());
    EXPECT_FALSE(lockScrew->IsBlockedByTrap());
    EXPECT_GE(Plays(SoundId::Key_Unlock), 1);
}

TEST(KeyLock, AKeyScrewTappedBeforeThePairingWaitsForItsLock) {
    BoardHarness board(BoardOptions::Of(WithMovers({Trap("key", -2, 0, TrapType::Key, C::a), Trap("lock", 2, 0, TrapType::Lock, C::d)})));
    // Six frames build the board but end before keys and locks are paired; Settle would run past
    // that point.
    board.Step(6);
    ASSERT_FALSE(board.CurrentLevel()->IsKeyLockPaired());
    ASSERT_TRUE(board.TapScrew("key"));
    Key* key = Live(board.ScrewAt("key")->keyObject);
    // The key counts as flying from the tap on, even while it has no lock to fly to.
    ASSERT_TRUE(key->IsFlying());
    const engine::Vector3 waiting = key->transform().Position();
    board.Step(10);
    EXPECT_EQ(key->transform().Position(), waiting) << "the key does not move before the pairing";
    ASSERT_TRUE(board.Settle());
    // Time for the flight and the unlock animation, which start only after the pairing.
    board.AdvanceSeconds(1.5);
    EXPECT_FALSE(board.ScrewAt("lock")->IsBlockedByTrap());
}

// Ids run on across layers while partners are matched inside one: layer 1 gives k0/l0 the id 0 and
// k1/l1 the id 1, then layer 0 gives k2/l2 the id 2. That the lock comes before the key in the
// second row makes no difference.
TEST(KeyLock, PairsWithinEachLayerInOrderAndCyclesTheColours) {
    LevelData level = MakeLevel("keys", {Box(C::a, 4)},
                                {Row(1, -1, {Trap("k0", -3, 0, TrapType::Key), Trap("k1", -1, 0, TrapType::Key),
                                             Trap("l0", 1, 0, TrapType::Lock), Trap("l1", 3, 0, TrapType::Lock)}),
                                 Row(0, -4, {Trap("l2", -2, 0, TrapType::Lock), Trap("k2", 2, 0, TrapType::Key)})});
    BoardHarness board(BoardOptions::Of(level));
    ASSERT_TRUE(board.Settle());
    Level* l = board.CurrentLevel();
    ASSERT_EQ(l->key_lock_pair.size(), 3u);
    const auto idOf = [&](const char* screw) { return Live(board.ScrewAt(screw)->lockObj)->lock_id; };
    EXPECT_EQ(idOf("l0"), 0);
    EXPECT_EQ(idOf("l1"), 1);
    EXPECT_EQ(idOf("l2"), 2);
    EXPECT_EQ(Live(board.ScrewAt("k2")->keyObject)->key_id, 2);
    // Ids past the table reuse it.
    const auto& mats = ResourcesController::Ins()->key_lock_mats;
    ASSERT_FALSE(mats.empty());
    Key* k0 = Live(board.ScrewAt("k0")->keyObject);
    // The id wraps around the table's size: with 4 materials, id 5 takes entry 1.
    k0->SetPairId(static_cast<int>(mats.size()) + 1);
    EXPECT_EQ(k0->color, mats[1]);
}

// ---- ropes ----

// Two tied blue screws ("t1", "t2"), a third blue one and a bomb that counts the trap steps.
LevelData Tied() {
    // The blue box comes first, so the tied screws and "b3" match the current box and can go
    // straight into it.
    LevelData level = MakeLevel("rope", {Box(C::b, 3), Box(C::a, 4), Box(C::d, 2)},
                                {Row(1, -1, {S("t1", -2, 0, C::b), S("b3", 0, 0, C::b), S("t2", 2, 0, C::b)}),
                                 Row(1, -4, {S("a1", -3, 0), S("a2", -1, 0), Bomb("bomb", 1, 0, 9, C::d), S("d2", 3, 0, C::d)})});
    // The level holds the number of ropes, and each tied screw names its rope by index; both ends
    // must carry the same index, here 0.
    level.ropes = 1;
    ScrewOf(level, "t1").rope = 0;
    ScrewOf(level, "t2").rope = 0;
    return level;
}

TEST(Rope, TiesItsTwoScrewsWithASoftBody) {
    BoardHarness board(BoardOptions::Of(Tied()));
    ASSERT_TRUE(board.Settle());
    Screw* t1 = board.ScrewAt("t1");
    Rope* rope = t1->TiedRope();
    ASSERT_NE(rope, nullptr);
    EXPECT_TRUE(board.ScrewAt("t2")->HasRope());
    // Partner gives the other end, so either screw can lead to the one it is tied to.
    EXPECT_EQ(rope->Partner(t1), board.ScrewAt("t2"));
    ASSERT_NE(rope->Body(), nullptr);
    EXPECT_GE(rope->Body()->Nodes().size(), 6u);
    EXPECT_EQ(rope->attach_1, &t1->transform()) << "the left screw holds the first end";
}

TEST(Rope, BothFreeBothGoWithOneTrapStep) {
    BoardHarness board(BoardOptions::Of(Tied()));
    ASSERT_TRUE(board.Settle());
    // Only one end is tapped; the rope brings the other along.
    ASSERT_TRUE(board.TapScrew("t2"));
    ASSERT_TRUE(board.Settle());
    BoxScrew* box = board.Boxes().front();
    EXPECT_NE(BoxIndexOf(box, board.ScrewAt("t1")), -1);
    EXPECT_NE(BoxIndexOf(box, board.ScrewAt("t2")), -1);
    // Two screws left but the bomb went from 9 to 8, not 7: a tied pair is one move.
    EXPECT_EQ(board.ScrewAt("bomb")->stepCountExplode, 8);
    EXPECT_FALSE(board.ScrewAt("t1")->HasRope()) << "the rope is gone";
}

TEST(Rope, AFreeScrewWhosePartnerIsHeldHopsAndNothingMoves) {
    BoardHarness board(BoardOptions::Of(Tied()));
    ASSERT_TRUE(board.Settle());
    // Holds the partner only, so "t1" would be free to go but for the rope.
    BlockWithTrap(board.ScrewAt("t2"));
    Screw* t1 = board.ScrewAt("t1");
    const float z = t1->transform().Position().z;
    ASSERT_TRUE(board.TapScrew("t1"));
    // Stops in the middle of the hop; once settled the screw would be back down. A smaller z is
    // nearer to the viewer.
    board.Step(20);
    EXPECT_LT(t1->transform().Position().z, z - 0.3f) << "the hop lifts it toward the viewer";
    ASSERT_TRUE(board.Settle());
    // The hop must end at the exact starting depth, or repeated taps would shift the screw.
    EXPECT_FLOAT_EQ(t1->transform().Position().z, z);
    EXPECT_TRUE(OnItsPlate(t1));
    EXPECT_TRUE(OnItsPlate(board.ScrewAt("t2")));
    EXPECT_EQ(board.ScrewAt("bomb")->stepCountExplode, 9) << "a hop is no move";
}

TEST(Rope, ASecondTapOnThePartnerDuringTheWaitIsRefused) {
    BoardHarness board(BoardOptions::Of(Tied()));
    ASSERT_TRUE(board.Settle());
    ASSERT_TRUE(board.TapScrew("t1"));
    ASSERT_TRUE(board.TapScrew("t2"));  // within the 0.2 s before the partner goes
    ASSERT_TRUE(board.Settle());
    EXPECT_EQ(board.ScrewAt("bomb")->stepCountExplode, 8) << "one move, one step";
    BoxScrew* box = board.Boxes().front();
    EXPECT_NE(BoxIndexOf(box, board.ScrewAt("t1")), -1);
    EXPECT_NE(BoxIndexOf(box, board.ScrewAt("t2")), -1);
    // All five spare holes are empty, so the second tap sent neither screw on a way of its own.
    EXPECT_EQ(board.BoardHoles().size(), 5u);
    for (Hole* h : board.BoardHoles()) EXPECT_FALSE(h->HasScrew());
}

TEST(Rope, TheMagnetPullsBothSpendsOneAndTakesOneStep) {
    LevelData level = Tied();
    // The partner lies under glass: the magnet still takes it.
    level.plates.push_back(Plate(0, 2, -1, 1.2f, 1.2f, {}));
    BoardHarness board(BoardOptions::Of(level));
    ASSERT_TRUE(board.Settle());
    ASSERT_TRUE(board.ScrewAt("t2")->IsBlockedByGlass());
    const int magnets = DataManager::Ins()->gameData.magnetAmount;
    // Called directly, without a tap. It looks for screws of the current box's colour and finds
    // the tied pair first.
    board.Core().MagnetBooster();
    ASSERT_TRUE(board.Settle());
    BoxScrew* box = board.Boxes().front();
    EXPECT_NE(BoxIndexOf(box, board.ScrewAt("t1")), -1);
    EXPECT_NE(BoxIndexOf(box, board.ScrewAt("t2")), -1);
    // One magnet pays for both screws, just as one trap step covers them.
    EXPECT_EQ(DataManager::Ins()->gameData.magnetAmount, magnets - 1);
    EXPECT_EQ(board.ScrewAt("bomb")->stepCountExplode, 8);
}

TEST(Rope, TheMagnetLeavesAPairWhosePartnerIsStillTrapped) {
    LevelData level = Tied();
    // Set in the level data before the board is built, so the ice is on the screw from the start.
    ScrewOf(level, "t2").trap = TrapType::IceTrap;
    BoardHarness board(BoardOptions::Of(level));
    ASSERT_TRUE(board.Settle());
    const int magnets = DataManager::Ins()->gameData.magnetAmount;
    board.Core().MagnetBooster();
    ASSERT_TRUE(board.Settle());
    EXPECT_TRUE(OnItsPlate(board.ScrewAt("t1"))) << "its iced partner would be dragged out";
    EXPECT_TRUE(OnItsPlate(board.ScrewAt("t2")));
    // With the pair passed over, "b3" is the one blue screw left to take, so the magnet is still
    // spent.
    EXPECT_NE(BoxIndexOf(board.Boxes().front(), board.ScrewAt("b3")), -1) << "the next blue screw is taken";
    EXPECT_EQ(DataManager::Ins()->gameData.magnetAmount, magnets - 1);
}

}  // namespace
}  // namespace glasspin::testing
