/*
 * Exercises the 2D physics through its public calls: point and ray queries, collider state, body
 * motion, layer filtering and removal. The fixture owns an engine and a headless driver, and its
 * helpers place colliders without bodies; a test that needs motion adds a Rigidbody2D itself.
 * Query tests run no frames, so they see colliders as they stand right after setup, while motion
 * tests advance simulated time through the driver and compare positions with hand-worked values.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/headless_driver.hpp"
#include "engine/physics2d/physics2d.hpp"

namespace {

using namespace engine;

class Physics2DTest : public ::testing::Test {
protected:
    Engine engine;
    HeadlessDriver driver{engine};

    // The collider has no Rigidbody2D, so the shape stays put unless the test adds one. The layer
    // is the plain index, while queries take a bit mask such as 1 << 3.
    static GameObject* Circle(const char* name, Vector2 at, float radius, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->layer = layer;
        go->transform().SetPosition({at.x, at.y, 0});
        go->AddComponent<CircleCollider2D>()->radius = radius;
        return go;
    }
    static GameObject* Hexagon(const char* name, Vector2 at, float radius, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->layer = layer;
        go->transform().SetPosition({at.x, at.y, 0});
        go->AddComponent<PolygonCollider2D>()->SetRegular(6, radius);
        return go;
    }
};

TEST_F(Physics2DTest, PointQueryFindsTheShapeUnderThePointByLayer) {
    GameObject* a = Hexagon("a", {0, 0}, 0.5f, 3);
    GameObject* b = Circle("b", {2, 0}, 0.4f, 4);
    // The same point is asked twice with different masks: layer 3 finds the hexagon, and layer 4
    // must skip it even though it covers the point.
    EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0.1f}, 1 << 3)->gameObject(), a);
    EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0.1f}, 1 << 4), nullptr);
    // The circle spans x from 1.6 to 2.4, so 2.3 is inside it, and 1.0 below lies in the gap
    // between the two shapes.
    EXPECT_EQ(Physics2D::OverlapPoint({2.3f, 0}, ~0)->gameObject(), b);
    EXPECT_EQ(Physics2D::OverlapPoint({1.0f, 0}, ~0), nullptr);
    EXPECT_TRUE(a->GetComponent<PolygonCollider2D>()->OverlapPoint({0, -0.4f}));
}

// A zero direction has no length to normalize. It has to act as a point test at the origin,
// reporting a covering shape and missing where there is none.
TEST_F(Physics2DTest, ZeroLengthRayAsksWhatCoversTheOrigin) {
    GameObject* a = Hexagon("a", {1, 1}, 0.5f);
    const RaycastHit2D hit = Physics2D::Raycast({1, 1}, {0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.gameObject(), a);
    EXPECT_FALSE(Physics2D::Raycast({3, 3}, {0, 0}));
}

TEST_F(Physics2DTest, RayHitsTheNearestShapeWithinReach) {
    Circle("near", {2, 0}, 0.5f);
    Circle("far", {5, 0}, 0.5f);
    const RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.gameObject()->name, "near");
    // The circle at x = 2 with radius 0.5 is entered at 1.5, and the normal there points back
    // towards the ray's origin.
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    // A reach of 1.0 stops short of the surface at 1.5. The next ray has enough reach but points
    // away.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 1.0f));
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}, 10));
}

// No frame runs between a change and the query after it, so each query must pick up the new
// enabled state, scale or position by itself.
TEST_F(Physics2DTest, DisabledOrShrunkCollidersCannotBeHit) {
    GameObject* a = Hexagon("a", {0, 0}, 0.5f);
    auto* col = a->GetComponent<PolygonCollider2D>();
    col->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    col->SetEnabled(true);
    EXPECT_NE(Physics2D::OverlapPoint({0, 0}), nullptr);
    a->transform().SetLocalScale({0, 0, 1});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    a->transform().SetLocalScale({2, 2, 1});
    // At its original size of 0.5 the hexagon could not reach x = 0.8; doubled, it does.
    EXPECT_NE(Physics2D::OverlapPoint({0.8f, 0}), nullptr);  // follows the scale
    a->transform().SetPosition({5, 0, 0});                    // and a moved transform
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_NE(Physics2D::OverlapPoint({5, 0}), nullptr);
}

TEST_F(Physics2DTest, GravityScaleDecidesTheFall) {
    GameObject* a = Circle("a", {0, 0}, 0.2f);
    GameObject* b = Circle("b", {3, 0}, 0.2f);
    a->AddComponent<Rigidbody2D>()->gravityScale = 1.0f;
    b->AddComponent<Rigidbody2D>()->gravityScale = 0.0f;
    driver.RunSeconds(0.5);
    const float fallen = -a->transform().Position().y;
    // Distance fallen is half g t squared: 0.5 * 9.81 * 0.25 is about 1.23 after half a second.
    // The tolerance absorbs the error of stepping in fixed slices.
    EXPECT_NEAR(fallen, 0.5f * 9.81f * 0.25f, 0.1f);
    EXPECT_NEAR(b->transform().Position().y, 0.0f, 1e-4f);
}

TEST_F(Physics2DTest, ImpulseDividesByMassAndTorqueSpins) {
    // Without gravity the sideways motion is the only movement to measure.
    Physics2D::SetGravity({0, 0});
    GameObject* a = Circle("a", {0, 0}, 0.2f);
    auto* rb = a->AddComponent<Rigidbody2D>();
    rb->mass = 2.0f;
    rb->angularDrag = 0;
    rb->AddForce({4, 0}, ForceMode2D::Impulse);
    // Impulse over mass is 4 / 2 = 2, and it must show in the velocity before any frame runs. Over
    // 0.25 s that moves the body 0.5, as checked below.
    EXPECT_NEAR(rb->Velocity().x, 2.0f, 1e-4f);
    rb->AddTorque(1.0f, ForceMode2D::Impulse);
    EXPECT_GT(rb->AngularVelocity(), 0.0f);
    driver.RunSeconds(0.25);
    EXPECT_NEAR(a->transform().Position().x, 0.5f, 0.02f);
    EXPECT_GT(a->transform().EulerAngles().z, 1.0f);
}

TEST_F(Physics2DTest, IgnoredLayersPassThroughEachOther) {
    Physics2D::SetGravity({0, 0});
    Physics2D::IgnoreLayerCollision(1, 2);
    // Set as (1, 2) and read as (2, 1): the rule belongs to the pair, not to an order.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(2, 1));
    GameObject* wall = Hexagon("wall", {1, 0}, 0.5f, 2);
    (void)wall;
    GameObject* ghost = Circle("ghost", {0, 0}, 0.2f, 1);
    auto* rb = ghost->AddComponent<Rigidbody2D>();
    rb->SetVelocity({4, 0});
    driver.RunSeconds(1.0);
    // At speed 4 for one second the ghost ends near x = 4, well past the wall around x = 1.
    EXPECT_GT(ghost->transform().Position().x, 3.0f);
    // The control case, two units higher to stay clear of the first wall. Layer 0 is not exempt
    // from layer 2, so this circle must be stopped at the near side of wall2, where its center
    // stays below 0.7.
    GameObject* solid = Circle("solid", {0, 2}, 0.2f, 0);
    auto* rb2 = solid->AddComponent<Rigidbody2D>();
    Hexagon("wall2", {1, 2}, 0.5f, 2);
    rb2->SetVelocity({4, 0});
    driver.RunSeconds(1.0);
    EXPECT_LT(solid->transform().Position().x, 0.7f);
}

TEST_F(Physics2DTest, DestroyedCollidersLeaveTheWorld) {
    GameObject* a = Hexagon("a", {0, 0}, 0.5f);
    EXPECT_EQ(Physics2D::ColliderCount(), 1);
    Object::Destroy(a);
    // The count is checked again only once a frame has run after Destroy.
    driver.RunFrames(1);
    EXPECT_EQ(Physics2D::ColliderCount(), 0);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
}

}  // namespace
namespace {
// The impulse is applied with no frame between adding the body and pushing it, on a child object.
// Both effects must count: start 0.42, plus 5 from the impulse, minus 4.905 from gravity, gives
// about 0.515 after one second. A lost impulse would end near -4.5, and missing gravity near 5.4.
TEST_F(Physics2DTest, ImpulseRightAfterAddingTheBodyStillFalls) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* a = GameObject::Create("a", parent);
    a->transform().SetLocalPosition({0, 0.42f, 0});
    auto* col = a->AddComponent<CircleCollider2D>();
    col->radius = 0.25f;
    auto* rb = a->AddComponent<Rigidbody2D>();
    rb->mass = 1.0f;
    rb->AddForce({0, 5}, ForceMode2D::Impulse);
    driver.RunSeconds(1.0);
    EXPECT_NEAR(a->transform().Position().y, 0.42f + 5.0f - 0.5f * 9.81f, 0.1f);
}
}  // namespace
