// Bodies: falling, landing, layers, triggers, kinematic switches, constraints, forces, sleep,
// and contact callbacks that destroy things.
#include <cmath>
#include <memory>

#include "tests/engine/physics3d/physics_fixture.hpp"

namespace physics_test {
namespace {

using Bodies = PhysicsFixture;

// Both objects carry a log, because each side is told about the contact from its own point of
// view: the tag, the body flag and the sign of the velocity differ.
TEST_F(Bodies, FallingBoxLandsOnStaticBoxAndReportsEnterOnce) {
    GameObject* ground = StaticBox("ground", {0, 0, 0}, {10, 1, 10});
    ground->tag = "Ground";
    auto* groundLog = ground->AddComponent<ContactLog>();
    Rigidbody* box = BodyBox("box", {0, 3, 0}, {1, 1, 1});
    box->gameObject()->tag = "Falling";
    auto* log = box->gameObject()->AddComponent<ContactLog>();

    RunSeconds(2.0);

    EXPECT_NEAR(box->transform().Position().y, 1.0f, 0.03f);  // ground top 0.5 + half a box
    EXPECT_LT(box->Velocity().Magnitude(), 0.05f);
    // Asserted rather than expected, since the lines below read entries[0].
    ASSERT_EQ(log->Count("collision+"), 1);
    EXPECT_EQ(log->entries[0].otherTag, "Ground");
    EXPECT_FALSE(log->entries[0].otherHasBody);
    EXPECT_EQ(log->Count("collision-"), 0);
    ASSERT_EQ(groundLog->Count("collision+"), 1);
    EXPECT_EQ(groundLog->entries[0].otherTag, "Falling");
    EXPECT_TRUE(groundLog->entries[0].otherHasBody);
    // Met at the ground's top at about 6 m/s: upward seen from the box, downward from the ground.
    EXPECT_NEAR(log->entries[0].point.y, 0.5f, 0.06f);
    // The box's underside falls from 2.5 to 0.5, a drop of 2, which gives about 6.26 m/s. The
    // tolerance leaves room for the speed changing in whole steps.
    EXPECT_NEAR(log->entries[0].relativeVelocity.y, std::sqrt(2 * 9.81f * 2.0f), 0.3f);
    EXPECT_NEAR(groundLog->entries[0].relativeVelocity.y, -std::sqrt(2 * 9.81f * 2.0f), 0.3f);

    // Lifted away by the game: the contact ends once.
    box->transform().SetPosition({0, 5, 0});
    driver.RunFrames(3);
    EXPECT_EQ(log->Count("collision-"), 1);
    EXPECT_EQ(groundLog->Count("collision-"), 1);
    // Still one: from a height of 5, three frames are far too few to land again.
    EXPECT_EQ(log->Count("collision+"), 1);
}

struct HopCase {
    float lift;
    int exits;  // and as many new enters, once it lands again
};

// Uses WithParamInterface because the fixture already brings the gtest base class; TestWithParam
// would add it a second time.
class Hops : public PhysicsFixture, public ::testing::WithParamInterface<HopCase> {};

// A resting box lifted a little by the game stays in contact; lifted clear, it leaves and lands.
TEST_P(Hops, ContactsEndOnlyWhenClearlyApart) {
    StaticBox("ground", {0, 0, 0}, {10, 1, 10});
    // The underside starts 0.2 above the ground, so the box lands and settles well within the
    // first second.
    Rigidbody* box = BodyBox("box", {0, 1.2f, 0}, {1, 1, 1});
    auto* log = box->gameObject()->AddComponent<ContactLog>();
    RunSeconds(1.0);
    ASSERT_EQ(log->Count("collision+"), 1);
    // The lift is added to the settled position, so it is the size of the gap itself, whatever
    // small offset the box came to rest with.
    box->transform().SetPosition(box->transform().Position() + Vector3{0, GetParam().lift, 0});
    RunSeconds(1.0);
    EXPECT_EQ(log->Count("collision-"), GetParam().exits);
    EXPECT_EQ(log->Count("collision+"), 1 + GetParam().exits);
}

// A gap of 0.01 keeps the contact, leaving no exit and one enter. A gap of 0.3 ends it, and the
// landing makes a second enter.
INSTANTIATE_TEST_SUITE_P(Lifts, Hops, ::testing::Values(HopCase{0.01f, 0}, HopCase{0.3f, 1}));

struct LayerCase {
    int bodyLayer;
    int groundLayer;
    bool passesThrough;
};

class LayerMatrix : public PhysicsFixture, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(LayerMatrix, IgnoredPairsPassThroughOthersCollide) {
    // Both rules are in force for every case, so the colliding pairs also show that a rule does
    // not spill over to layers it does not name.
    Physics::IgnoreLayerCollision(8, 9);
    Physics::IgnoreLayerCollision(3, 3);
    const LayerCase c = GetParam();
    StaticBox("ground", {0, 0, 0}, {10, 1, 10}, c.groundLayer);
    Rigidbody* box = BodyBox("box", {0, 2, 0}, {1, 1, 1}, c.bodyLayer);
    RunSeconds(1.5);
    // With nothing in the way, 1.5 seconds of falling cover about 11 units, far beyond -2, so the
    // two outcomes cannot be confused.
    if (c.passesThrough) {
        EXPECT_LT(box->transform().Position().y, -2.0f);
    } else {
        EXPECT_NEAR(box->transform().Position().y, 1.0f, 0.03f);
    }
}

// {9, 8} swaps the order used in the rule. {8, 8} differs from {3, 3} in that only layer 3 ignores
// itself, and {8, 10} and {31, 9} each share just one layer with a rule.
INSTANTIATE_TEST_SUITE_P(Pairs, LayerMatrix,
                         ::testing::Values(LayerCase{8, 9, true}, LayerCase{9, 8, true}, LayerCase{3, 3, true},
                                           LayerCase{8, 10, false}, LayerCase{8, 8, false}, LayerCase{0, 0, false},
                                           LayerCase{31, 9, false}));

TEST_F(Bodies, IgnoreMatrixIsSymmetricAndChecksRange) {
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(4, 7));
    Physics::IgnoreLayerCollision(4, 7);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(7, 4));
    // Cleared with the arguments the other way round from how it was set, so the two orders must
    // reach the same entry.
    Physics::IgnoreLayerCollision(7, 4, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(4, 7));
    Physics::IgnoreLayerCollision(-1, 40);  // refused with a log line, no crash
    // A pair out of range reads as not ignored, just like a pair that was never set.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(-1, 40));
}

TEST_F(Bodies, IgnoringLayersAtRunTimeDropsAnExistingContact) {
    StaticBox("ground", {0, 0, 0}, {10, 1, 10}, 5);
    Rigidbody* box = BodyBox("box", {0, 1.2f, 0}, {1, 1, 1}, 6);
    RunSeconds(1.0);
    ASSERT_NEAR(box->transform().Position().y, 1.0f, 0.03f);
    // The box may have fallen asleep while resting, and a sleeping body could stay put even with
    // its support gone.
    box->WakeUp();
    Physics::IgnoreLayerCollision(5, 6);
    RunSeconds(1.0);
    // One second of free fall is about 4.9 units, which would take the box from 1 to nearly -4.
    EXPECT_LT(box->transform().Position().y, -1.0f);
}

TEST_F(Bodies, ChangingTheObjectLayerTakesEffectAtTheNextStep) {
    Physics::IgnoreLayerCollision(1, 2);
    StaticBox("ground", {0, 0, 0}, {10, 1, 10}, 1);
    // Layer 0 is not in the ignored pair, so the box lands first. Only the later change to 2 makes
    // the pair match, and it happens while the two are touching.
    Rigidbody* box = BodyBox("box", {0, 1.2f, 0}, {1, 1, 1}, 0);
    RunSeconds(1.0);
    ASSERT_NEAR(box->transform().Position().y, 1.0f, 0.03f);
    box->gameObject()->layer = 2;
    box->WakeUp();
    RunSeconds(1.0);
    EXPECT_LT(box->transform().Position().y, -1.0f);
}

TEST_F(Bodies, TriggersReportEnterAndExitAndNeverPush) {
    GameObject* zone = StaticBox("zone", {0, 0, 0}, {4, 1, 4});
    zone->GetComponent<BoxCollider>()->SetTrigger(true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    GameObject* ball = GameObject::Create("ball");
    ball->transform().SetPosition({0, 2, 0});
    ball->AddComponent<SphereCollider>()->radius = 0.25f;
    auto* rb = ball->AddComponent<Rigidbody>();
    auto* ballLog = ball->AddComponent<ContactLog>();

    bool entered = false;
    float speedAtEnter = 0;
    // Runs until the ball is well below the zone, so that both the enter and the exit have
    // happened; 240 is the limit if it never gets there.
    driver.RunUntil(
        [&] {
            if (!entered && ballLog->Count("trigger+") == 1) {
                entered = true;
                // Taken once, when the enter first shows up. Read any later, the speed would
                // include falling done inside the zone.
                speedAtEnter = -rb->Velocity().y;
            }
            return ball->transform().Position().y < -2.0f;
        },
        240);

    ASSERT_TRUE(entered);
    EXPECT_LT(ball->transform().Position().y, -2.0f);  // fell straight through
    // Free fall from 2 m to the zone's top: nothing slowed it.
    EXPECT_NEAR(speedAtEnter, std::sqrt(2 * 9.81f * 1.25f), 0.3f);
    EXPECT_EQ(ballLog->Count("trigger+"), 1);
    EXPECT_EQ(ballLog->Count("trigger-"), 1);
    EXPECT_EQ(ballLog->entries[0].otherName, "zone");
    ASSERT_EQ(zoneLog->Count("trigger+"), 1);
    EXPECT_EQ(zoneLog->Count("trigger-"), 1);
    EXPECT_EQ(zoneLog->entries[0].otherName, "ball");
    EXPECT_TRUE(zoneLog->entries[0].otherHasBody);
    // A trigger contact must not be reported as a collision as well, on either side.
    EXPECT_EQ(ballLog->Count("collision+") + zoneLog->Count("collision+"), 0);
}

TEST_F(Bodies, TriggerOnAKinematicBodyMeetsStaticColliders) {
    StaticBox("wall", {5, 0, 0}, {1, 4, 4});
    Rigidbody* mover = KinematicBody("mover", {0, 0, 0});
    GameObject* sensor = GameObject::Create("sensor", mover->gameObject());
    auto* sphere = sensor->AddComponent<SphereCollider>();
    sphere->radius = 0.5f;
    sphere->isTrigger = true;
    // The log sits on the body's object while the trigger collider is on its child, so the event
    // has to reach the object that owns the body.
    auto* log = mover->gameObject()->AddComponent<ContactLog>();
    driver.RunFrames(5);
    EXPECT_EQ(log->Count("trigger+"), 0);
    // The wall's near face is at 4.5. At x = 4.2 the sphere reaches 4.7 and overlaps it by 0.2;
    // back at 0 it is 4 units clear.
    mover->transform().SetPosition({4.2f, 0, 0});
    driver.RunFrames(2);
    ASSERT_EQ(log->Count("trigger+"), 1);
    EXPECT_EQ(log->entries[0].otherName, "wall");
    mover->transform().SetPosition({0, 0, 0});
    driver.RunFrames(2);
    EXPECT_EQ(log->Count("trigger-"), 1);
}

TEST_F(Bodies, KinematicBodyFollowsItsTransformAndFallsOnceDynamic) {
    Rigidbody* rb = KinematicBody("k", {0, 5, 0});
    rb->gameObject()->AddComponent<BoxCollider>();
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(rb->transform().Position().y, 5.0f);
    rb->transform().SetPosition({2, 6, 0});
    RunSeconds(0.5);
    // Compared exactly: stepping must not write a rounded position back to a kinematic body's
    // transform.
    EXPECT_EQ(rb->transform().Position(), (Vector3{2, 6, 0}));

    rb->transform().SetPosition({3, 7, 0});  // moved and switched in the same frame
    // The body has to start falling from the transform set just above. If the switch used the last
    // stepped position, it would start at {2, 6, 0}.
    rb->SetKinematic(false);
    driver.RunFrames(1);
    EXPECT_NEAR(rb->transform().Position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(rb->transform().Position().y, 7.0f, 0.01f);
    RunSeconds(0.5);
    // Half a second of falling is 0.5 * 9.81 * 0.25, about 1.23, so y ends near 5.77. The
    // tolerance also covers the frame already run.
    EXPECT_NEAR(rb->transform().Position().y, 7.0f - 0.5f * 9.81f * 0.25f, 0.1f);

    rb->SetKinematic(true);
    const Vector3 held = rb->transform().Position();
    RunSeconds(0.5);
    EXPECT_EQ(rb->transform().Position(), held);
    // The body was falling at about 5 m/s when it was switched back, and that speed must be gone,
    // not kept for later.
    EXPECT_EQ(rb->Velocity(), Vector3{});
}

TEST_F(Bodies, GravityCanBeSwitchedPerBodyAndForTheWorld) {
    Rigidbody* floating = BodyBox("floating", {0, 5, 0}, {1, 1, 1});
    floating->SetUseGravity(false);
    Rigidbody* falling = BodyBox("falling", {5, 5, 0}, {1, 1, 1});
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(floating->transform().Position().y, 5.0f);
    EXPECT_LT(falling->transform().Position().y, 4.0f);

    Physics::SetGravity({0, 9.81f, 0});
    EXPECT_EQ(Physics::Gravity(), (Vector3{0, 9.81f, 0}));
    // The box is already moving down at about 4.9 m/s, so the reversed gravity is judged by the
    // change in speed and not by the direction of travel.
    const float v = falling->Velocity().y;
    RunSeconds(0.5);
    EXPECT_NEAR(falling->Velocity().y, v + 9.81f * 0.5f, 0.05f);
    floating->SetUseGravity(true);
    RunSeconds(0.5);
    // This body has hung still for a second and may be asleep when it gets gravity back. It must
    // still rise, by about 1.2 in half a second.
    EXPECT_GT(floating->transform().Position().y, 5.5f);
}

TEST_F(Bodies, Constraints88KeepDepthAndTheXAndZRotations) {
    // A tilted static ramp under the box, so the contact pushes along every axis.
    GameObject* ramp = StaticBox("ramp", {0, 0, 0}, {10, 1, 10});
    ramp->transform().SetEulerAngles({20, 0, 25});
    Rigidbody* rb = BodyBox("box", {0.3f, 3, 0.4f}, {1, 1, 1});
    // 88 is 64 + 16 + 8, one bit for each of the three flags compared below.
    rb->SetConstraints(88);
    EXPECT_EQ(rb->Constraints(), RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotationX |
                                     RigidbodyConstraints::FreezeRotationZ);
    rb->SetAngularVelocity({2, 3, 2});
    rb->SetVelocity({1, 0, 1});
    // The setters drop the frozen parts at once, before any step has run.
    EXPECT_EQ(rb->Velocity().z, 0.0f);
    EXPECT_EQ(rb->AngularVelocity().x, 0.0f);

    float maxYaw = 0;
    for (int i = 0; i < 240; ++i) {
        driver.RunFrames(1);
        const Vector3 e = rb->transform().EulerAngles();
        // Checked in every frame, because a drift that was later corrected would not show at the
        // end. The assertions stop at the first bad frame and name it.
        ASSERT_FLOAT_EQ(rb->transform().Position().z, 0.4f) << "frame " << i;
        // DeltaAngle folds the range around zero, so an angle read as 359.9999 counts as a tiny
        // negative one and not as a full turn.
        ASSERT_NEAR(std::fabs(Mathf::DeltaAngle(0, e.x)), 0.0f, 1e-3f) << "frame " << i;
        ASSERT_NEAR(std::fabs(Mathf::DeltaAngle(0, e.z)), 0.0f, 1e-3f) << "frame " << i;
        maxYaw = std::max(maxYaw, std::fabs(Mathf::DeltaAngle(0, e.y)));
    }
    EXPECT_GT(maxYaw, 10.0f);                                         // y still turns
    EXPECT_LT(rb->transform().Position().y, 2.0f);                    // it fell onto the ramp
    EXPECT_GT(std::fabs(rb->transform().Position().x - 0.3f), 0.2f);  // and slid along it
}

struct ForceCase {
    const char* name;
    ForceMode mode;
    Vector3 force;
    Vector3 expectedVelocity;  // after one step, for a body of mass 2 without gravity
};

class Forces : public PhysicsFixture, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(Forces, ChangeVelocityByTheirMode) {
    const ForceCase c = GetParam();
    Rigidbody* rb = BodyBox("box", {0, 0, 0}, {1, 1, 1});
    rb->mass = 2.0f;  // read at once by AddForce
    rb->SetUseGravity(false);
    rb->AddForce(c.force, c.mode);
    // Advances the world by one fixed step of 1/120 second, which the expected values of the two
    // continuous modes depend on.
    Physics::StepOnce();
    const Vector3 v = rb->Velocity();
    EXPECT_NEAR(v.x, c.expectedVelocity.x, 1e-4f) << c.name;
    EXPECT_NEAR(v.y, c.expectedVelocity.y, 1e-4f) << c.name;
    // A force lasts one step only.
    Physics::StepOnce();
    // In the "force" case a force that was kept would add another 1 here and give 2.
    EXPECT_NEAR(rb->Velocity().x, c.expectedVelocity.x, 1e-4f) << c.name;
}

// For mass 2: an impulse of 4 gives 4 / 2 = 2, and a velocity change of 4 stays 4. A force of 240
// gives 240 / 2 / 120 = 1, while an acceleration of 120 ignores the mass and gives 120 / 120 = 1.
INSTANTIATE_TEST_SUITE_P(Modes, Forces,
                         ::testing::Values(ForceCase{"impulse", ForceMode::Impulse, {4, 0, 0}, {2, 0, 0}},
                                           ForceCase{
                                               "velocity change", ForceMode::VelocityChange, {4, 0, 0}, {4, 0, 0}},
                                           ForceCase{"force", ForceMode::Force, {240, 0, 0}, {1, 0, 0}},
                                           ForceCase{"acceleration", ForceMode::Acceleration, {120, 0, 0}, {1, 0, 0}},
                                           ForceCase{"impulse both axes", ForceMode::Impulse, {2, -6, 0}, {1, -3, 0}}));

TEST_F(Bodies, ForcesRespectFrozenAxesAndSkipKinematicBodies) {
    Rigidbody* rb = BodyBox("box", {0, 0, 0}, {1, 1, 1});
    rb->SetUseGravity(false);
    rb->SetConstraints(RigidbodyConstraints::FreezePositionX);
    rb->AddForce({5, 5, 0}, ForceMode::VelocityChange);
    // No step has run yet: a velocity change applies immediately, without its frozen x part.
    EXPECT_EQ(rb->Velocity(), (Vector3{0, 5, 0}));
    Rigidbody* k = KinematicBody("k", {5, 0, 0});
    k->AddForce({5, 0, 0}, ForceMode::Impulse);
    k->SetVelocity({1, 1, 1});
    Physics::StepOnce();
    // Neither the impulse nor the velocity may carry a kinematic body away from where its
    // transform puts it.
    EXPECT_EQ(k->transform().Position(), (Vector3{5, 0, 0}));
}

TEST_F(Bodies, TorqueVelocityChangeSpinsTheBody) {
    Rigidbody* rb = BodyBox("box", {0, 0, 0}, {1, 1, 1});
    rb->SetUseGravity(false);
    // Any angular drag would slow the turn and leave it short of the expected angle.
    rb->angularDrag = 0;
    rb->AddTorque({0, 0, Mathf::PI}, ForceMode::VelocityChange);  // half a turn per second
    RunSeconds(0.5);
    // PI radians per second for half a second is PI / 2, or 90 degrees.
    EXPECT_NEAR(Mathf::DeltaAngle(0, rb->transform().EulerAngles().z), 90.0f, 1.0f);
}

TEST_F(Bodies, RestingBodyFallsAsleepAndWakesUp) {
    StaticBox("ground", {0, 0, 0}, {10, 1, 10});
    Rigidbody* rb = BodyBox("box", {0, 1.05f, 0}, {1, 1, 1});
    EXPECT_FALSE(rb->IsSleeping());
    // Waits for the state itself, since the moment of falling asleep depends on how the box
    // settles; 600 frames is the limit.
    EXPECT_TRUE(driver.RunUntil([&] { return rb->IsSleeping(); }, 120 * 5));
    rb->WakeUp();
    EXPECT_FALSE(rb->IsSleeping());
    // Pushed right after waking, so the rise shows that the body really moves again and does not
    // merely report being awake.
    rb->AddForce({0, 5, 0}, ForceMode::VelocityChange);
    driver.RunFrames(10);
    EXPECT_GT(rb->transform().Position().y, 1.2f);
}

TEST_F(Bodies, CompoundBodyUsesTheCollidersOfItsChildren) {
    StaticBox("ground", {0, 0, 0}, {20, 1, 20});
    GameObject* root = GameObject::Create("dumbbell");
    root->transform().SetPosition({0, 3, 0});
    // The body exists before any of its colliders, so it has to take in shapes that are added to
    // child objects afterwards.
    auto* rb = root->AddComponent<Rigidbody>();
    for (float x : {-2.0f, 2.0f}) {
        GameObject* end = GameObject::Create("end", root);
        end->transform().SetLocalPosition({x, 0, 0});
        end->AddComponent<BoxCollider>()->size = {1, 1, 1};
    }
    RunSeconds(2.0);
    // Rests on both ends, level, with its origin (between them, over nothing) one half up.
    EXPECT_NEAR(root->transform().Position().y, 1.0f, 0.03f);
    EXPECT_NEAR(std::fabs(Mathf::DeltaAngle(0, root->transform().EulerAngles().z)), 0.0f, 1.0f);
    // The children have no body of their own, so their colliders must name the one on the parent.
    EXPECT_EQ(root->transform().GetChild(0)->gameObject().GetComponent<BoxCollider>()->attachedRigidbody(), rb);
}

TEST_F(Bodies, ScaledBodyLandsOnItsScaledShape) {
    StaticBox("ground", {0, 0, 0}, {20, 1, 20});
    Rigidbody* rb = BodyBox("big", {0, 4, 0}, {1, 1, 1});
    // Scaled after the body and its collider were made. The shape becomes 3 high, so the centre
    // rests at 0.5 + 1.5 = 2.
    rb->transform().SetLocalScale({3, 3, 3});
    RunSeconds(2.0);
    EXPECT_NEAR(rb->transform().Position().y, 2.0f, 0.03f);
}

// Destroys the other side's object from inside the callback, both ways the engine offers.
class Destroyer : public Component, public CollisionReceiver {
public:
    bool immediate = false;
    int calls = 0;
    void OnCollisionEnter(const Collision& c) override {
        ++calls;
        if (immediate) Object::DestroyImmediate(c.gameObject);
        else Object::Destroy(c.gameObject);
    }
};

struct DestroyCase {
    bool immediate;
    bool outsideFrames;  // stepped by StepOnce, where DestroyImmediate frees at once
};

// Each case drops two boxes on a zone that destroys whatever lands on it.
class DestroyInCallback : public PhysicsFixture, public ::testing::WithParamInterface<DestroyCase> {};

TEST_P(DestroyInCallback, IsSafe) {
    const DestroyCase c = GetParam();
    GameObject* zone = StaticBox("zone", {0, 0, 0}, {10, 1, 10});
    auto* destroyer = zone->AddComponent<Destroyer>();
    destroyer->immediate = c.immediate;
    // Both sides listen, so a callback is due after its partner died.
    Rigidbody* a = BodyBox("a", {0, 2, 0}, {1, 1, 1});
    a->gameObject()->AddComponent<ContactLog>();
    // Same height as the first box, so both should land in the same step, and the second callback
    // then runs with the first box already destroyed.
    Rigidbody* b = BodyBox("b", {3, 2, 0}, {1, 1, 1});
    b->gameObject()->AddComponent<ContactLog>();
    // Taken while the objects are alive. A handle turns false once its object is gone, which a
    // plain pointer could not tell.
    auto handleA = HandleOf(a->gameObject());
    auto handleB = HandleOf(b->gameObject());
    for (int i = 0; i < 180; ++i) {
        if (c.outsideFrames) Physics::StepOnce();
        else driver.RunFrames(1);
    }
    driver.RunFrames(1);  // ends the frame of any deferred destroy
    EXPECT_EQ(destroyer->calls, 2);
    EXPECT_FALSE(handleA);
    EXPECT_FALSE(handleB);
    // A sphere of radius 0.4 around y = 1 reaches down to 0.6, clear of the zone's top at 0.5, so
    // only a shape left behind by a destroyed box could be hit.
    EXPECT_FALSE(Physics::CheckSphere({0, 1, 0}, 0.4f));
    EXPECT_FALSE(Physics::CheckSphere({3, 1, 0}, 0.4f));
}

// Covers both ways of destroying, each with whole frames and with bare steps.
INSTANTIATE_TEST_SUITE_P(Ways, DestroyInCallback,
                         ::testing::Values(DestroyCase{false, false}, DestroyCase{true, false},
                                           DestroyCase{false, true}, DestroyCase{true, true}));

struct StepCase {
    const char* name;
    double frame;  // seconds per frame
    double timeScale;
    float fixedStep;
    int frames;
    int expectedSteps;
};

class Stepping : public PhysicsFixture, public ::testing::WithParamInterface<StepCase> {};

// A free-falling body counts the fixed steps: each adds gravity times the step to its speed.
TEST_P(Stepping, FixedStepsFollowScaledTime) {
    const StepCase& c = GetParam();
    Physics::SetFixedDeltaTime(c.fixedStep);
    EXPECT_FLOAT_EQ(Physics::FixedDeltaTime(), c.fixedStep) << c.name;
    Rigidbody* rb = BodyBox("box", {0, 0, 0}, {1, 1, 1});
    engine.SetTimeScale(c.timeScale);
    driver.SetStepSize(c.frame);
    driver.RunFrames(c.frames);
    // After n steps the speed is n * 9.81 * step, so the division gives n back: 30 steps of 1/120
    // reach 2.4525 m/s.
    const float steps = -rb->Velocity().y / (9.81f * c.fixedStep);
    EXPECT_NEAR(steps, static_cast<float>(c.expectedSteps), 0.01f) << c.name;
}

// Steps are the scaled time divided by the fixed step. At half speed a frame of 1/60 counts as
// 1/120, one step. With the slower step, 30 frames of 1/120 make 0.25 seconds, or 15 steps of
// 1/60. The long frame would need 120 steps but gets 12, a tenth of a second.
INSTANTIATE_TEST_SUITE_P(Cases, Stepping,
                         ::testing::Values(StepCase{"one per frame", 1.0 / 120, 1.0, 1.0f / 120, 30, 30},
                                           StepCase{"two per frame", 1.0 / 60, 1.0, 1.0f / 120, 30, 60},
                                           StepCase{"half speed", 1.0 / 60, 0.5, 1.0f / 120, 30, 30},
                                           StepCase{"paused", 1.0 / 60, 0.0, 1.0f / 120, 30, 0},
                                           StepCase{"slower step", 1.0 / 120, 1.0, 1.0f / 60, 30, 15},
                                           StepCase{"a long frame is capped", 1.0, 1.0, 1.0f / 120, 1, 12}));

// A refused value leaves the previous step in place. A step of zero could never use up the time of
// a frame.
TEST_F(Bodies, BadFixedStepIsRefused) {
    Physics::SetFixedDeltaTime(0.0f);
    Physics::SetFixedDeltaTime(-1.0f);
    EXPECT_FLOAT_EQ(Physics::FixedDeltaTime(), 1.0f / 120);
}

TEST_F(Bodies, DisabledColliderOfABodyNoLongerTouches) {
    StaticBox("ground", {0, 0, 0}, {10, 1, 10});
    Rigidbody* rb = BodyBox("box", {0, 1.2f, 0}, {1, 1, 1});
    RunSeconds(1.0);
    ASSERT_NEAR(rb->transform().Position().y, 1.0f, 0.03f);
    // Only the collider is switched off; the body stays in the world and keeps falling under
    // gravity.
    rb->GetComponent<BoxCollider>()->SetEnabled(false);
    rb->WakeUp();
    RunSeconds(1.0);
    EXPECT_LT(rb->transform().Position().y, -1.0f);  // no collider left: it falls through
}

// Uses no fixture, because each round has to create and destroy an engine of its own.
TEST(PhysicsEngines, EachEngineGetsAFreshWorld) {
    for (int round = 0; round < 3; ++round) {
        auto engine = std::make_unique<Engine>();
        HeadlessDriver driver(*engine);
        EXPECT_EQ(Physics::Gravity(), (Vector3{0, -9.81f, 0})) << round;
        EXPECT_FALSE(Physics::GetIgnoreLayerCollision(1, 2)) << round;
        // Left changed on purpose: if gravity or the ignored pair outlived its engine, the first
        // two checks of the next round would fail.
        Physics::SetGravity({0, -1, 0});
        Physics::IgnoreLayerCollision(1, 2);
        GameObject* go = GameObject::Create("box");
        go->AddComponent<BoxCollider>();
        go->AddComponent<Rigidbody>();
        driver.RunFrames(10);
        EXPECT_LT(go->transform().Position().y, 0.0f);
        // The query is made where the box is now, so it also shows that the collider moved along
        // with the falling body.
        EXPECT_TRUE(Physics::CheckSphere(go->transform().Position(), 0.1f));
    }
    // Without an engine the queries find nothing and do not throw.
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 1.0f));
}

}  // namespace
}  // namespace physics_test
