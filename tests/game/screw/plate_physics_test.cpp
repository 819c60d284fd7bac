// Plates: held by two or more screws, swinging on the last, falling out when it leaves; covering
// the screws behind them; broken by the hammer with their screws left in place.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/animator.hpp"
#include "game/screw/hammer.hpp"
#include "game/screw/plate_view.hpp"
#include "tests/game/screw/board_test_support.hpp"

namespace glasspin::testing {
namespace {

using C = ScrewColor;

float Distance(engine::Vector3 a, engine::Vector3 b) { return (a - b).Magnitude(); }

// Null once the plate is gone: the screw holds a handle, which does not keep the plate alive.
Glass* PlateOf(BoardHarness& board, const char* screwId) { return Live(board.ScrewAt(screwId)->glass); }

// Takes one plate through its whole life by removing its screws one at a time: two left hold it
// still, one left lets it swing, none lets it fall until it is destroyed.
TEST(PlatePhysics, HoldsSwingsOnTheLastScrewFallsAndIsDestroyedBelowTheScreen) {
    BoardHarness board(BoardOptions::Of(MakeLevel(
        "three", {Box(C::a, 3)}, {Plate(0, 0, -1, 4, 1.2f, {S("a1", -1.5f, 0), S("a2", 0, 0), S("a3", 1.5f, 0)})})));
    ASSERT_TRUE(board.Settle());
    Glass* plate = PlateOf(board, "a1");
    ASSERT_NE(plate, nullptr);
    // The plate is destroyed during the test, so the end is watched through this handle. The raw
    // pointer must not be used once the handle is empty.
    const engine::Handle<Glass> handle = engine::HandleOf(plate);
    const engine::Vector3 rest = plate->transform().Position();
    EXPECT_TRUE(plate->rb->IsKinematic());

    ASSERT_TRUE(board.TapScrew("a1"));
    ASSERT_TRUE(board.Settle());
    EXPECT_TRUE(plate->rb->IsKinematic());
    EXPECT_FALSE(plate->IsSwinging());
    EXPECT_LT(Distance(plate->transform().Position(), rest), 1e-4f);

    ASSERT_TRUE(board.TapScrew("a2"));
    // The hinge is looked for a couple of steps after the tap, not at once, and before the plate
    // has come to rest.
    board.Step(2);
    ASSERT_TRUE(plate->IsSwinging());
    Screw* last = board.ScrewAt("a3");
    EXPECT_EQ(plate->hinge->connectedBody, last->rb);
    // The anchor is in the plate's own space, where "a3" sits 1.5 to the right of the middle. The
    // axis along z keeps the swing in the plane of the board.
    EXPECT_EQ(plate->hinge->anchor, (engine::Vector3{1.5f, 0, 0}));
    EXPECT_EQ(plate->hinge->axis, (engine::Vector3{0, 0, 1}));
    EXPECT_FALSE(plate->rb->IsKinematic());
    EXPECT_TRUE(plate->rb->UseGravity());
    ASSERT_TRUE(board.Settle());
    // It hangs from the last screw: its middle straight below that screw, the screw unmoved.
    const engine::Vector3 pin = last->transform().Position();
    // The pin is at (1.5, -1) and the plate's middle was 1.5 away from it. Hanging straight down,
    // the middle comes to (1.5, -2.5), with the depth unchanged.
    const engine::Vector3 hanging = plate->transform().Position();
    EXPECT_NEAR(hanging.x, pin.x, 0.05f);
    EXPECT_NEAR(hanging.y, pin.y - 1.5f, 0.05f);
    EXPECT_NEAR(hanging.z, rest.z, 1e-3f);
    // The plate turns about the screw and must not drag it along, though the hinge joins the two
    // bodies.
    EXPECT_LT(Distance(pin, {1.5f, -1, 0}), 1e-4f);

    ASSERT_TRUE(board.TapScrew("a3"));
    board.Step(2);
    EXPECT_FALSE(plate->IsSwinging());
    EXPECT_EQ(plate->rb->Constraints(), 88);
    ASSERT_TRUE(board.RunUntil([&] { return !handle.Get(); }, 120 * 4));
    EXPECT_TRUE(board.Plates().empty());
}

// A plate of the nearest layer covers the screw behind it until it has fallen away; on its way
// down it never comes to rest on the deeper plate.
TEST(PlatePhysics, AScrewBehindAPlateIsFreedWhenThePlateHasGone) {
    // The front plate spans x -1.5 to 1.5 and y -2.6 to -1.4. "behind" at (0, -2.5) lies under it,
    // while "other" at (1.5, -3.7) is clear of it.
    BoardHarness board(BoardOptions::Of(MakeLevel(
        "behind", {Box(C::a, 2), Box(C::b, 2)},
        {Plate(1, 0, -2.5f, 4, 3, {S("behind", 0, 0, C::b), S("other", 1.5f, -1.2f, C::b)}),
         Plate(0, 0, -2, 3, 1.2f, {S("f1", -1.2f, 0), S("f2", 1.2f, 0)})})));
    ASSERT_TRUE(board.Settle());
    Screw* behind = board.ScrewAt("behind");
    EXPECT_TRUE(behind->IsBlockedByGlass());
    // Glass and traps are separate reasons for a block, and only the glass one may be set here.
    EXPECT_FALSE(behind->IsBlockedByTrap());
    EXPECT_FALSE(board.ScrewAt("f1")->IsBlocked());
    const engine::Handle<Glass> front = engine::HandleOf(PlateOf(board, "f1"));

    ASSERT_TRUE(board.TapScrew("f1"));
    ASSERT_TRUE(board.TapScrew("f2"));
    // Both screws are out, yet the cover ends only when the plate has gone, so the test waits for
    // its destruction before it asks again.
    ASSERT_TRUE(board.RunUntil([&] { return !front.Get(); }, 120 * 4));
    EXPECT_FALSE(behind->IsBlocked());
    ASSERT_TRUE(board.Settle());
    ASSERT_TRUE(board.TapScrew("behind"));
    EXPECT_TRUE(behind->IsPulled());
}

TEST(PlatePhysics, TheHammerBreaksThePlateAndItsScrewsStayTappableInPlace) {
    BoardHarness board(BoardOptions::Of(MakeLevel(
        "hammer", {Box(C::a, 3)}, {Plate(0, 0, -1, 4, 1.2f, {S("a1", -1.5f, 0), S("a2", 0, 0), S("a3", 1.5f, 0)})})));
    ASSERT_TRUE(board.Settle());
    Glass* plate = PlateOf(board, "a1");
    const engine::Handle<Glass> handle = engine::HandleOf(plate);
    // A copy, because the plate's own list goes with the plate while the pieces live on and are
    // checked afterwards.
    std::vector<engine::Handle<GlassPieceView>> pieces = plate->glass_meshrends;
    ASSERT_GE(pieces.size(), 3u);
    ASSERT_LE(pieces.size(), 6u);
    std::vector<engine::Vector3> places;
    for (const char* id : {"a1", "a2", "a3"}) places.push_back(board.ScrewAt(id)->transform().Position());
    const int impacts = Plays(SoundId::Break_Glass_impact);

    // This only sends the hammer. The plate breaks some steps later, so the test waits for the
    // handle to empty before it looks at the pieces or the sound.
    board.Core().BreakGlass(plate);
    Hammer* hammer = Live(board.Core().hammer);
    ASSERT_NE(hammer, nullptr);
    EXPECT_TRUE(hammer->gameObject()->ActiveSelf());
    EXPECT_TRUE(board.Core().IsMoved());
    ASSERT_TRUE(board.RunUntil([&] { return !handle.Get(); }, 120 * 2));
    EXPECT_EQ(Plays(SoundId::Break_Glass_impact), impacts + 1);
    for (const auto& piece : pieces) {
        ASSERT_TRUE(piece.Get());
        EXPECT_TRUE(piece->IsBroken());
        // Each piece needs its own body to fly off, since the plate's body is gone.
        EXPECT_NE(piece->gameObject()->GetComponent<engine::Rigidbody>(), nullptr);
    }
    board.Step(30);
    // The pieces fly off: up and out first, then down and away.
    bool moved = false;
    // The plate's middle was at y -1, so a piece above -0.95 has risen by more than rounding. One
    // such piece is enough, as they scatter differently.
    for (const auto& piece : pieces)
        if (piece.Get() && piece->transform().Position().y > -1 + 0.05f) moved = true;
    EXPECT_TRUE(moved);
    // The hammer is put away by being deactivated, not destroyed, which is why the pointer may
    // still be read here.
    ASSERT_TRUE(board.RunUntil([&] { return !hammer->gameObject()->ActiveSelf(); }, 120 * 2));

    for (std::size_t i = 0; i < 3; ++i) {
        // The places were stored in the order a1, a2, a3, so index 0 belongs to "a1".
        Screw* s = board.ScrewAt(std::string("a") + std::to_string(i + 1));
        EXPECT_LT(Distance(s->transform().Position(), places[i]), 1e-4f);
        EXPECT_TRUE(s->boxCol->isTrigger);
        EXPECT_FALSE(s->IsBlocked());
        EXPECT_EQ(Live(s->glass), nullptr);
    }
    // The orphan hole goes with its screw.
    const engine::Handle<Hole> orphan = board.ScrewAt("a2")->hole;
    ASSERT_TRUE(orphan.Get());
    // Without a parent the hole was not destroyed along with the plate. From here on its life
    // depends on its screw.
    EXPECT_EQ(orphan->transform().Parent(), nullptr);
    ASSERT_TRUE(board.TapScrew("a2"));
    board.Step();
    EXPECT_FALSE(orphan.Get());
    ASSERT_TRUE(board.TapScrew("a1"));
    ASSERT_TRUE(board.TapScrew("a3"));
    ASSERT_TRUE(board.Settle());
    // The three screws fill the only box, so a board whose plate was broken can still be won.
    EXPECT_EQ(board.Result().kind, GameScreen::Result::Kind::Win);
}

TEST(PlatePhysics, APlateBrokenWhileItSwingsLeavesItsLastScrewInPlace) {
    BoardHarness board(BoardOptions::Of(MakeLevel(
        "swing", {Box(C::a, 3)}, {Plate(0, 0, -1, 4, 1.2f, {S("a1", -1.5f, 0), S("a2", 0, 0), S("a3", 1.5f, 0)})})));
    ASSERT_TRUE(board.Settle());
    Glass* plate = PlateOf(board, "a1");
    const engine::Handle<Glass> handle = engine::HandleOf(plate);
    ASSERT_TRUE(board.TapScrew("a1"));
    ASSERT_TRUE(board.TapScrew("a2"));
    // Far enough for the plate to be loose on its hinge, but the blow comes without waiting for it
    // to settle. Breaking a hinged plate must not tug at the screw on the other end of the hinge.
    board.Step(40);
    ASSERT_TRUE(plate->IsSwinging());
    Screw* last = board.ScrewAt("a3");
    const engine::Vector3 pin = last->transform().Position();
    board.Core().BreakGlass(plate);
    ASSERT_TRUE(board.RunUntil([&] { return !handle.Get(); }, 120 * 2));
    ASSERT_TRUE(board.Settle());
    EXPECT_LT(Distance(last->transform().Position(), pin), 1e-4f);
    ASSERT_TRUE(board.TapScrew("a3"));
    EXPECT_TRUE(last->IsPulled());
}

// Each layer lies 0.4 deeper and is drawn 100 earlier: layer 2 gives 0.8 and 4001 - 200 = 3801. A
// plate with its own colour keeps the depth but has a queue of -1.
struct LayerCase {
    bool ownColours;
    int layer;
    float depth;
    int queue;
};

class PlateLayerTest : public ::testing::TestWithParam<LayerCase> {};

TEST_P(PlateLayerTest, DepthAndDrawOrderFollowTheLayer) {
    const LayerCase& c = GetParam();
    LevelData level = MakeLevel("layers", {Box(C::a, 2)}, {Plate(c.layer, 0, -1, 2, 1, {S("a1", -0.5f, 0), S("a2", 0.5f, 0)})});
    level.setGlassColorByDefault = c.ownColours;
    // Set in every case, so the cases without own colours also show that this colour is ignored in
    // favour of the layer's.
    level.plates[0].color = engine::Color::Hex(0x123456);
    BoardHarness board(BoardOptions::Of(level));
    ASSERT_TRUE(board.Settle());
    Glass* plate = PlateOf(board, "a1");
    EXPECT_NEAR(plate->transform().LocalPosition().z, c.depth, 1e-5f);
    // Every plate layer has its own object layer, counted up from the first glass one.
    EXPECT_EQ(plate->gameObject()->layer, BoardLayers::kFirstGlass + c.layer);
    for (const auto& piece : plate->glass_meshrends) {
        EXPECT_EQ(piece->renderQueue, c.queue);
        EXPECT_EQ(piece->color, c.ownColours ? engine::Color::Hex(0x123456)
                                             : ResourcesController::Ins()->GlassMat(c.layer));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PlateLayerTest,
                         ::testing::Values(LayerCase{false, 0, 0.0f, 4001}, LayerCase{false, 1, 0.4f, 3901},
                                           LayerCase{false, 2, 0.8f, 3801}, LayerCase{true, 2, 0.8f, -1}));

// Once the level has ended a plate's contacts do nothing: it is not destroyed, it makes no sound.
TEST(PlatePhysics, AfterTheEndAPlateThatFallsIsLeftAlone) {
    // The b screws stay in place, so removing "a1" and "a2" frees the plate without winning the
    // level. The end is then set by hand.
    BoardHarness board(BoardOptions::Of(MakeLevel(
        "end", {Box(C::a, 2), Box(C::b, 2)},
        {Plate(0, 0, -1, 3, 1.2f, {S("a1", -1, 0), S("a2", 1, 0)}), Row(1, -4, {S("b1", -2, 0, C::b), S("b2", 2, 0, C::b)})})));
    ASSERT_TRUE(board.Settle());
    const engine::Handle<Glass> plate = engine::HandleOf(PlateOf(board, "a1"));
    ASSERT_TRUE(board.TapScrew("a1"));
    ASSERT_TRUE(board.TapScrew("a2"));
    board.Step(2);
    // Set after the plate has come loose but before it lands, so every contact below happens in an
    // ended level.
    board.Core().isEndGame = true;
    const int collides = Plays(SoundId::Glass_Collide) + Plays(SoundId::Glass_Collide2);
    // Down on the destroy zone (its top at y -13), and left there.
    ASSERT_TRUE(board.RunUntil([&] { return !plate.Get() || plate->transform().Position().y < -12.2f; }, 120 * 5));
    board.Step(60);
    ASSERT_TRUE(plate.Get());
    EXPECT_LT(plate->transform().Position().y, -12.2f);
    EXPECT_EQ(Plays(SoundId::Glass_Collide) + Plays(SoundId::Glass_Collide2), collides);
}

}  // namespace
}  // namespace glasspin::testing
