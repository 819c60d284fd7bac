// Joints: a plate hung by one corner on a kinematic screw, as the screw board does it, and what
// happens when either side goes away.
#include <algorithm>
#include <cmath>

#include "tests/engine/physics3d/physics_fixture.hpp"

namespace physics_test {
namespace {

class Hinges : public PhysicsFixture {
protected:
    const Vector3 pivot{1, 0.5f, 0};
    const float armLength = std::sqrt(1.0f + 0.25f);  // the plate's centre to its corner
    Rigidbody* screw = nullptr;
    Rigidbody* plate = nullptr;
    HingeJoint* hinge = nullptr;

    // A 2 x 1 plate centred on the origin, held kinematic like a plate with several screws, then
    // hung on the screw at its top right corner.
    void SetUp() override {
        screw = KinematicBody("screw", pivot);
        screw->gameObject()->AddComponent<SphereCollider>()->radius = 0.1f;
        GameObject* go = GameObject::Create("plate");
        go->AddComponent<BoxCollider>()->size = {2, 1, 0.1f};
        plate = go->AddComponent<Rigidbody>();
        plate->SetKinematic(true);
        // Angular drag only slows the plate's own turn, a quarter of the swing's energy here.
        plate->angularDrag = 5.0f;
        driver.RunFrames(5);

        hinge = go->AddComponent<HingeJoint>();
        hinge->autoConfigureConnectedAnchor = false;
        hinge->connectedBody = screw;
        hinge->anchor = {1, 0.5f, 0};
        hinge->axis = {0, 0, 1};
        plate->SetKinematic(false);
        plate->SetUseGravity(true);
        plate->SetConstraints(RigidbodyConstraints::FreezePositionZ);
    }

    Vector3 Centre() const { return plate->transform().Position(); }
    Vector3 RestingCentre() const { return screw->transform().Position() - Vector3{0, armLength, 0}; }
};

TEST_F(Hinges, PlateSwingsAndComesToRestBelowThePivot) {
    float maxX = -10, minAngle = 360, maxAngle = -360;
    for (int i = 0; i < 120 * 10; ++i) {
        driver.RunFrames(1);
        const Vector3 c = Centre();
        ASSERT_EQ(c.z, 0.0f) << "frame " << i;
        // The corner stays on the screw while it swings.
        ASSERT_LT(Vector3::Distance(plate->transform().TransformPoint(hinge->anchor), pivot), 0.02f) << "frame " << i;
        maxX = std::max(maxX, c.x);
        const float angle = Mathf::DeltaAngle(0, plate->transform().EulerAngles().z);
        minAngle = std::min(minAngle, angle);
        maxAngle = std::max(maxAngle, angle);
    }
    EXPECT_GT(maxX, pivot.x + 0.05f);  // swung past the pivot before settling
    EXPECT_GT(maxAngle - minAngle, 40.0f);
    const Vector3 rest = RestingCentre();
    EXPECT_NEAR(Centre().x, rest.x, 0.01f);
    EXPECT_NEAR(Centre().y, rest.y, 0.01f);
    EXPECT_EQ(Centre().z, 0.0f);
    EXPECT_LT(plate->AngularVelocity().Magnitude(), 0.01f);
    // Only the turn in the screen plane.
    const Vector3 e = plate->transform().EulerAngles();
    EXPECT_NEAR(Mathf::DeltaAngle(0, e.x), 0.0f, 0.01f);
    EXPECT_NEAR(Mathf::DeltaAngle(0, e.y), 0.0f, 0.01f);
}

TEST_F(Hinges, PlateFollowsItsScrewAfterRestingForLong) {
    RunSeconds(6.0);
    for (int i = 1; i <= 60; ++i) {
        screw->transform().SetPosition(pivot + Vector3{3.0f * static_cast<float>(i) / 60.0f, 0, 0});
        driver.RunFrames(1);
    }
    RunSeconds(8.0);
    EXPECT_NEAR(Centre().x, pivot.x + 3.0f, 0.02f);
    EXPECT_NEAR(Centre().y, RestingCentre().y, 0.02f);
}

class HingeRemoval : public Hinges, public ::testing::WithParamInterface<bool> {};

TEST_P(HingeRemoval, DestroyingTheHingeLetsThePlateFall) {
    RunSeconds(3.0);
    const float y = Centre().y;
    if (GetParam()) Object::DestroyImmediate(hinge);
    else Object::Destroy(hinge);
    RunSeconds(1.0);
    EXPECT_LT(Centre().y, y - 3.0f);
    EXPECT_EQ(Centre().z, 0.0f);
}

TEST_P(HingeRemoval, DestroyingTheConnectedBodyReleasesThePlate) {
    RunSeconds(3.0);
    const float y = Centre().y;
    if (GetParam()) Object::DestroyImmediate(screw->gameObject());
    else Object::Destroy(screw->gameObject());
    RunSeconds(1.0);
    EXPECT_EQ(hinge->connectedBody, nullptr);
    EXPECT_LT(Centre().y, y - 3.0f);
    // A new partner joins it again.
    Rigidbody* other = KinematicBody("other", plate->transform().TransformPoint(hinge->anchor));
    hinge->connectedBody = other;
    const Vector3 before = Centre();
    RunSeconds(1.0);
    EXPECT_LT(Vector3::Distance(plate->transform().TransformPoint(hinge->anchor), other->transform().Position()),
              0.02f);
    EXPECT_LT(before.y - Centre().y, 1.5f);  // held, no longer falling freely
}

INSTANTIATE_TEST_SUITE_P(Ways, HingeRemoval, ::testing::Values(false, true));

TEST_F(Hinges, DisablingThePlateBodyDropsTheJointAndEnablingRejoinsIt) {
    RunSeconds(1.0);
    plate->SetEnabled(false);
    RunSeconds(0.5);
    const Vector3 parked = Centre();
    RunSeconds(0.5);
    EXPECT_EQ(Centre(), parked);  // out of the world, so not simulated
    plate->SetEnabled(true);
    RunSeconds(4.0);
    EXPECT_LT(Vector3::Distance(plate->transform().TransformPoint(hinge->anchor), pivot), 0.02f);
}

using Joints = PhysicsFixture;

TEST_F(Joints, AutomaticAnchorHingesToTheWorldWhereTheCornerIs) {
    GameObject* go = GameObject::Create("plate");
    go->transform().SetPosition({3, 2, 0.5f});
    go->transform().SetEulerAngles({0, 0, 30});
    go->AddComponent<BoxCollider>()->size = {2, 1, 0.1f};
    auto* rb = go->AddComponent<Rigidbody>();
    rb->angularDrag = 5.0f;
    auto* hinge = go->AddComponent<HingeJoint>();
    hinge->anchor = {-1, 0.5f, 0};
    hinge->axis = {0, 0, 1};
    const Vector3 corner = go->transform().TransformPoint(hinge->anchor);
    RunSeconds(8.0);
    EXPECT_LT(Vector3::Distance(go->transform().TransformPoint(hinge->anchor), corner), 0.02f);
    EXPECT_LT(Vector3::Distance(hinge->connectedAnchor, corner), 1e-3f);  // the world point it chose
    EXPECT_NEAR(go->transform().Position().x, corner.x, 0.02f);
    EXPECT_LT(go->transform().Position().y, corner.y - 1.0f);
    EXPECT_NEAR(go->transform().Position().z, corner.z, 0.01f);  // the hinge keeps the depth
}

TEST_F(Joints, PointJointHoldsTheAnchorAtAWorldPoint) {
    GameObject* go = GameObject::Create("ball");
    go->transform().SetPosition({0.5f, 4, 0});
    go->AddComponent<SphereCollider>()->radius = 0.3f;
    auto* rb = go->AddComponent<Rigidbody>();
    rb->drag = 1.0f;
    auto* joint = go->AddComponent<PointJoint>();
    joint->anchor = {0, 1, 0};
    joint->connectedAnchor = {0, 5, 0};
    RunSeconds(8.0);
    EXPECT_LT(Vector3::Distance(go->transform().TransformPoint(joint->anchor), {0, 5, 0}), 0.02f);
    EXPECT_NEAR(go->transform().Position().x, 0.0f, 0.02f);
    EXPECT_NEAR(go->transform().Position().y, 4.0f, 0.02f);
}

TEST_F(Joints, JointWaitsForABodyOnItsObject) {
    GameObject* go = GameObject::Create("ball");
    go->transform().SetPosition({0, 4, 0});
    go->AddComponent<SphereCollider>()->radius = 0.3f;
    auto* joint = go->AddComponent<PointJoint>();
    joint->connectedAnchor = {0, 4, 0};
    RunSeconds(0.5);  // a warning, nothing else
    go->AddComponent<Rigidbody>();
    RunSeconds(1.0);
    EXPECT_LT(Vector3::Distance(go->transform().Position(), {0, 4, 0}), 0.02f);
    Object::Destroy(joint);
    RunSeconds(1.0);
    EXPECT_LT(go->transform().Position().y, 0.0f);
}

}  // namespace
}  // namespace physics_test
