/*
 * Checks the transform helpers on a small parent and child pair whose parent is moved and unevenly
 * scaled, so that mixing up world and local values gives a wrong number. The setters and the
 * global scale are compared with values worked out from that parent. The destroy helpers are told
 * apart by whether the children vanish during the call or only after a driven frame. The component
 * helper is checked for reusing what is already there.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/headless_driver.hpp"
#include "game/core/transform_extensions.hpp"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;
namespace TransformExtensions = glasspin::TransformExtensions;

// The members are built in order: the engine before the driver that refers to it, and the parent
// before the child created under it.
struct TransformFixture : ::testing::Test {
    Engine engine;
    engine::HeadlessDriver driver{engine};
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", parent);
    void SetUp() override {
        // With these numbers the child's world position is (10 + 1 * 2, 20 + 2 * 4, 30 + 3 * 0.5)
        // = (12, 28, 31.5). The scale differs per axis, so swapped axes show up as well.
        parent->transform().SetPosition({10, 20, 30});
        parent->transform().SetLocalScale({2, 4, 0.5f});
        child->transform().SetLocalPosition({1, 2, 3});
        child->transform().SetLocalScale({3, 3, 3});
    }
};

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

// Euler angles compare modulo a full turn (0 and 360 are the same angle).
void ExpectSameAngles(Vector3 a, Vector3 b) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(engine::Mathf::DeltaAngle(a[i], b[i]), 0.0f, 1e-3f) << i;
}

// Has no behaviour of its own; declared here so that the child cannot already carry one.
class Marker : public engine::Component {};

}  // namespace

TEST_F(TransformFixture, OneAxisSettersChangeOnlyTheirAxis) {
    using Setter = void (*)(Transform&, float);
    using Getter = Vector3 (Transform::*)() const;
    const struct {
        Setter set;
        Getter get;
        int axis;
        float value;
        // Set for the rotation rows, whose results are compared modulo a full turn.
        bool angles = false;
    } kCases[] = {
        {TransformExtensions::ChangePositionX, &Transform::Position, 0, 5},
        {TransformExtensions::ChangePositionY, &Transform::Position, 1, -5},
        {TransformExtensions::ChangePositionZ, &Transform::Position, 2, 7},
        {TransformExtensions::ChangeLocalPositionX, &Transform::LocalPosition, 0, 5},
        {TransformExtensions::ChangeLocalPositionY, &Transform::LocalPosition, 1, -5},
        {TransformExtensions::ChangeLocalPositionZ, &Transform::LocalPosition, 2, 7},
        {TransformExtensions::ChangeRotationX, &Transform::EulerAngles, 0, 30, true},
        {TransformExtensions::ChangeRotationY, &Transform::EulerAngles, 1, 90, true},
        {TransformExtensions::ChangeRotationZ, &Transform::EulerAngles, 2, 45, true},
        {TransformExtensions::ChangeScaleX, &Transform::LocalScale, 0, 5},
        {TransformExtensions::ChangeScaleY, &Transform::LocalScale, 1, 0.5f},
        {TransformExtensions::ChangeScaleZ, &Transform::LocalScale, 2, 7},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.axis);
        Transform& t = child->transform();
        // Every case starts from the same pose, so a value written by an earlier case cannot hide
        // a setter that disturbs another axis.
        t.SetLocalPosition({1, 2, 3});
        t.SetLocalEulerAngles({10, 20, 0});
        t.SetLocalScale({3, 3, 3});
        // Read through the same getter before the change, so the two untouched axes must keep
        // their old values in that same space.
        Vector3 expected = (t.*c.get)();
        expected[c.axis] = c.value;
        c.set(t, c.value);
        if (c.angles)
            ExpectSameAngles((t.*c.get)(), expected);
        else
            ExpectNear((t.*c.get)(), expected);
    }
}

TEST_F(TransformFixture, WorldPositionSetterWorksThroughTheParent) {
    TransformExtensions::ChangePositionX(child->transform(), 0);
    // Y and z keep their world values 28 and 31.5; only x moves, which takes a local x of (0 - 10)
    // / 2 = -5.
    ExpectNear(child->transform().Position(), {0, 28, 31.5f});
}

TEST_F(TransformFixture, GlobalScaleCompensatesForTheParent) {
    TransformExtensions::ChangeGlobalScale(child->transform(), {1, 1, 1});
    ExpectNear(child->transform().LossyScale(), {1, 1, 1});
    // The local scale is the wanted scale divided by the parent's (2, 4, 0.5), giving 1 / 2, 1 / 4
    // and 1 / 0.5.
    ExpectNear(child->transform().LocalScale(), {0.5f, 0.25f, 2});
    TransformExtensions::ChangeGlobalScale(child->transform(), {4, 8, 2});
    ExpectNear(child->transform().LossyScale(), {4, 8, 2});
}

TEST_F(TransformFixture, DestroyChildrenWaitsForTheEndOfTheFrame) {
    GameObject::Create("second", parent);
    GameObject::Create("third", parent);
    // A handle can still be tested after its object is gone, which a raw pointer could not.
    auto grandchild = engine::HandleOf(GameObject::Create("grandchild", child));
    TransformExtensions::DestroyChildren(parent->transform());
    // The fixture's child and the two added here are still attached right after the call; the
    // frame below removes them, grandchild included.
    EXPECT_EQ(parent->transform().ChildCount(), 3);
    driver.RunFrames(1);
    EXPECT_EQ(parent->transform().ChildCount(), 0);
    EXPECT_FALSE(grandchild);
    EXPECT_FALSE(parent->IsDestroyed());
}

TEST_F(TransformFixture, DestroyChildrenImmediateTakesEveryChildAtOnce) {
    GameObject::Create("second", parent);
    GameObject::Create("third", parent);
    auto third = engine::HandleOf(engine.Find("third"));
    // No frame is driven in this test, so the call itself must remove all three. With several
    // siblings, a loop that skipped one as the list shrank would leave a child behind.
    TransformExtensions::DestroyChildrenImmediate(parent->transform());
    EXPECT_EQ(parent->transform().ChildCount(), 0);
    EXPECT_FALSE(third);
    EXPECT_FALSE(parent->IsDestroyed());
}

TEST_F(TransformFixture, GetOrAddComponentAddsOnlyWhenMissing) {
    Marker* added = TransformExtensions::GetOrAddComponent<Marker>(*child);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(TransformExtensions::GetOrAddComponent<Marker>(*child), added);
    // Asking through the component instead of its object must reach the same object and find the
    // same Marker.
    EXPECT_EQ(TransformExtensions::GetOrAddComponent<Marker>(*added), added);
    EXPECT_EQ(child->GetComponents<Marker>().size(), 1u);
}
