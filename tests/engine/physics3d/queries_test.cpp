// Rays and overlaps: masks, distances, triggers, hits to objects and bodies, colliders that move,
// switch off or change layer between queries.
#include <array>
#include <string>
#include <vector>

#include "tests/engine/physics3d/physics_fixture.hpp"

namespace physics_test {
namespace {

// Turns a layer number into a mask with just that bit set: Bit(4) is 16, and ~Bit(1) selects every
// layer but 1.
constexpr int Bit(int layer) { return 1 << layer; }

// Along +z from the origin: a box at z 2 (layer 1), a trigger at z 4 (layer 2), a box at z 6
// (layer 3) and a kinematic body at z 8 whose collider sits on a child (layer 4).
class RayScene : public PhysicsFixture {
protected:
    GameObject* near = nullptr;
    GameObject* trigger = nullptr;
    GameObject* far = nullptr;
    GameObject* bodyChild = nullptr;
    Rigidbody* body = nullptr;

    void SetUp() override {
        // The boxes are one unit deep, so a ray from the origin meets their faces at z 1.5, 3.5
        // and 5.5. The distance limits in the cases below are chosen around these numbers.
        near = StaticBox("near", {0, 0, 2}, {1, 1, 1}, 1);
        trigger = StaticBox("trigger", {0, 0, 4}, {1, 1, 1}, 2);
        trigger->GetComponent<BoxCollider>()->isTrigger = true;
        far = StaticBox("far", {0, 0, 6}, {1, 1, 1}, 3);
        body = KinematicBody("body", {0, 0, 8});
        // The body has no collider of its own, so a hit on this child must find the body through
        // its parent.
        bodyChild = GameObject::Create("bodyChild", body->gameObject());
        bodyChild->layer = 4;
        bodyChild->AddComponent<SphereCollider>()->radius = 0.5f;
    }

    // Keeps the order of the hits and any duplicates, so comparing the result checks the sorting
    // as well as the filter.
    static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> names;
        for (const auto& h : hits) names.push_back(h.gameObject()->name);
        return names;
    }
};

const Ray kForward{{0, 0, 0}, {0, 0, 1}};

TEST_F(RayScene, ClosestHitReportsPointNormalAndDistance) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kForward, hit));
    EXPECT_EQ(hit.gameObject(), near);
    EXPECT_EQ(hit.collider, near->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody(), nullptr);
    // The box spans z 1.5 to 2.5. The ray meets the face at 1.5, whose normal points back along
    // the ray.
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 1.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
}

struct RayCase {
    const char* name;
    int mask;
    QueryTriggerInteraction triggers;
    float maxDistance;
    std::vector<std::string> all;  // nearest first; the closest hit is the first
};

class RayMasks : public RayScene, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayMasks, FilterByLayerTriggerAndDistance) {
    const RayCase& c = GetParam();
    // Both calls get the same filter, so the single hit must be the head of the sorted list, and
    // an empty list must mean no hit.
    EXPECT_EQ(Names(Physics::RaycastAll(kForward, c.maxDistance, c.mask, c.triggers)), c.all) << c.name;
    RaycastHit hit;
    const bool any = Physics::Raycast(kForward, hit, c.maxDistance, c.mask, c.triggers);
    // Has to be an assert: if a hit came back for an empty list, front() below would read past the
    // end of the vector.
    ASSERT_EQ(any, !c.all.empty()) << c.name;
    if (any) {
        EXPECT_EQ(hit.gameObject()->name, c.all.front()) << c.name;
    }
}

// A limit of 3.6 passes the trigger's face at 3.5 but not the far box's at 5.5, while 1.4 stops
// just before the near face at 1.5. The open cases use 1e6, far beyond the whole scene.
INSTANTIATE_TEST_SUITE_P(
    Cases, RayMasks,
    ::testing::Values(
        RayCase{"everything",
                Physics::AllLayers,
                QueryTriggerInteraction::Collide,
                1e6f,
                {"near", "trigger", "far", "bodyChild"}},
        RayCase{"no triggers", Physics::AllLayers, QueryTriggerInteraction::Ignore, 1e6f, {"near", "far", "bodyChild"}},
        RayCase{"skip near", ~Bit(1), QueryTriggerInteraction::Collide, 1e6f, {"trigger", "far", "bodyChild"}},
        RayCase{"body only", Bit(4), QueryTriggerInteraction::Collide, 1e6f, {"bodyChild"}},
        RayCase{"short", Physics::AllLayers, QueryTriggerInteraction::Collide, 3.6f, {"near", "trigger"}},
        RayCase{"too short", Physics::AllLayers, QueryTriggerInteraction::Collide, 1.4f, {}},
        RayCase{"empty mask", 0, QueryTriggerInteraction::Collide, 1e6f, {}},
        RayCase{"unused layer", Bit(7), QueryTriggerInteraction::Collide, 1e6f, {}}));

TEST_F(RayScene, HitOnABodyChildNamesTheChildAndItsBody) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kForward, hit, 1e6f, Bit(4)));
    EXPECT_EQ(hit.gameObject(), bodyChild);
    EXPECT_EQ(hit.rigidbody(), body);
    EXPECT_EQ(hit.collider->attachedRigidbody(), body);
    // The sphere's centre is at z 8 and its radius is 0.5, so the ray enters it at 7.5.
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
}

TEST_F(RayScene, NonAllocKeepsTheNearestWhenOutIsShort) {
    std::array<RaycastHit, 2> out;
    // Four colliders lie on this ray but the array holds two. The result counts what was written,
    // not what was found, and the two kept must be the nearest.
    ASSERT_EQ(Physics::RaycastNonAlloc(kForward, out), 2);
    EXPECT_EQ(out[0].gameObject(), near);
    EXPECT_EQ(out[1].gameObject(), trigger);
    EXPECT_LT(out[0].distance, out[1].distance);
    EXPECT_EQ(Physics::RaycastNonAlloc(kForward, std::span<RaycastHit>{}), 0);
}

TEST_F(RayScene, DegenerateRaysFindNothing) {
    RaycastHit hit;
    // A zero direction points nowhere and cannot be normalised, so it must count as a miss.
    EXPECT_FALSE(Physics::Raycast({{0, 0, 0}, {0, 0, 0}}, hit));
    EXPECT_FALSE(Physics::Raycast(kForward, hit, 0.0f));
    EXPECT_FALSE(Physics::Raycast(kForward, hit, -5.0f));
    EXPECT_FALSE(Physics::Raycast({{0, 0, 0}, {0, 0, -1}}, hit));  // everything is behind
    // A direction that is not unit length still measures in world units.
    ASSERT_TRUE(Physics::Raycast({{0, 0, 0}, {0, 0, 4}}, hit));
    // Were the length of the direction left in, this would come out as 1.5 / 4 = 0.375.
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
}

TEST_F(RayScene, KinematicBodyMovedByItsTransformIsHitAtItsNewPlace) {
    // No frame runs between this move and the queries, so the query itself has to take up the new
    // transform. The sphere now spans x 4.5 to 5.5, clear of the ray along x 0.
    body->transform().SetPosition({5, 0, 8});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(kForward, hit, 1e6f, Bit(4)));
    ASSERT_TRUE(Physics::Raycast({{5, 0, 0}, {0, 0, 1}}, hit, 1e6f, Bit(4)));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    EXPECT_EQ(hit.rigidbody(), body);
}

using Overlaps = PhysicsFixture;

struct OverlapCase {
    const char* name;
    Vector3 center;
    float radius;
    int mask;
    QueryTriggerInteraction triggers;
    int expected;
};

class SphereOverlaps : public PhysicsFixture, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(SphereOverlaps, CountTheCollidersTouched) {
    const OverlapCase& c = GetParam();
    // The box a reaches 0.5 from the origin on each axis, b spans x 2.5 to 3.5 and t spans y 2.5
    // to 3.5. The trigger shares its layer with a, so a mask alone cannot tell the two apart.
    StaticBox("a", {0, 0, 0}, {1, 1, 1}, 1);
    StaticBox("b", {3, 0, 0}, {1, 1, 1}, 2);
    GameObject* t = StaticBox("t", {0, 3, 0}, {1, 1, 1}, 1);
    t->GetComponent<BoxCollider>()->isTrigger = true;
    // Eight slots for three colliders, so the count is never cut short by the array.
    std::array<Collider*, 8> out{};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(c.center, c.radius, out, c.mask, c.triggers), c.expected) << c.name;
    EXPECT_EQ(Physics::CheckSphere(c.center, c.radius, c.mask, c.triggers), c.expected > 0) << c.name;
}

// From x 1.1 the face of a is 0.6 away, so radius 0.55 misses and 0.65 touches. From x 1.5 both
// boxes are 1.0 away, within 1.1. In the corner gap the nearest edge lies 0.4 off on two axes,
// about 0.57 in all, so radius 0.5 misses although a test of bounding boxes would report a hit.
INSTANTIATE_TEST_SUITE_P(
    Cases, SphereOverlaps,
    ::testing::Values(
        OverlapCase{"inside a", {0, 0, 0}, 0.1f, Physics::AllLayers, QueryTriggerInteraction::Collide, 1},
        OverlapCase{"just short of a", {1.1f, 0, 0}, 0.55f, Physics::AllLayers, QueryTriggerInteraction::Collide, 0},
        OverlapCase{"just reaching a", {1.1f, 0, 0}, 0.65f, Physics::AllLayers, QueryTriggerInteraction::Collide, 1},
        OverlapCase{"a and b", {1.5f, 0, 0}, 1.1f, Physics::AllLayers, QueryTriggerInteraction::Collide, 2},
        OverlapCase{"a and b, mask b", {1.5f, 0, 0}, 1.1f, Bit(2), QueryTriggerInteraction::Collide, 1},
        OverlapCase{"corner gap", {0.9f, 0.9f, 0}, 0.5f, Physics::AllLayers, QueryTriggerInteraction::Collide, 0},
        OverlapCase{"trigger", {0, 3, 0}, 0.2f, Physics::AllLayers, QueryTriggerInteraction::Collide, 1},
        OverlapCase{"trigger ignored", {0, 3, 0}, 0.2f, Physics::AllLayers, QueryTriggerInteraction::Ignore, 0},
        OverlapCase{"all three", {0, 1.5f, 0}, 3.0f, Physics::AllLayers, QueryTriggerInteraction::Collide, 3},
        OverlapCase{"empty space", {10, 10, 10}, 1.0f, Physics::AllLayers, QueryTriggerInteraction::Collide, 0}));

TEST_F(Overlaps, OutputIsCappedByItsSize) {
    // The centres run from x 0 to 2, all well inside radius 5 around x 1, so five boxes compete
    // for three slots.
    for (int i = 0; i < 5; ++i) StaticBox("box", {static_cast<float>(i) * 0.5f, 0, 0}, {0.4f, 0.4f, 0.4f});
    // Filled with nulls first, so the loop below shows that each slot was really written.
    std::array<Collider*, 3> out{};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({1, 0, 0}, 5.0f, out), 3);
    for (Collider* c : out) EXPECT_NE(c, nullptr);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({1, 0, 0}, 5.0f, std::span<Collider*>{}), 0);
}

// The screw's glass probe: a capsule from 0.4 to 5 units in front (toward -z) of the screw, of
// radius 0.2. Plates are 0.4 apart in depth; only a nearer plate may block.
TEST_F(Overlaps, CapsuleInFrontOfAPointHitsTheNearerPlateOnly) {
    const int glass = 6;
    const Vector3 screw{0.5f, -0.3f, 0.8f};
    // This plate spans z 0.75 to 0.85. The capsule's axis starts at z 0.4 and its round end
    // reaches 0.6, which leaves a gap of 0.15, so the screw's own plate must not count.
    StaticBox("own plate", {0, 0, 0.8f}, {3, 3, 0.1f}, glass);
    StaticBox("plate behind", {0, 0, 1.2f}, {3, 3, 0.1f}, glass);
    std::array<Collider*, 4> out{};
    auto probe = [&](int mask) {
        return Physics::OverlapCapsuleNonAlloc(screw + Vector3{0, 0, -0.4f}, screw + Vector3{0, 0, -5}, 0.2f, out,
                                               mask);
    };
    EXPECT_EQ(probe(Bit(glass)), 0);
    EXPECT_FALSE(Physics::CheckCapsule(screw + Vector3{0, 0, -0.4f}, screw + Vector3{0, 0, -5}, 0.2f, Bit(glass)));

    // Spans z 0.35 to 0.45, so the start of the capsule's axis at z 0.4 lies inside it.
    GameObject* nearer = StaticBox("nearer plate", {0, 0, 0.4f}, {3, 3, 0.1f}, glass);
    ASSERT_EQ(probe(Bit(glass)), 1);
    EXPECT_EQ(out[0]->gameObject(), nearer);
    EXPECT_EQ(probe(Bit(glass + 1)), 0);  // other layers do not block
    EXPECT_TRUE(Physics::CheckCapsule(screw + Vector3{0, 0, -0.4f}, screw + Vector3{0, 0, -5}, 0.2f, Bit(glass)));

    // A nearer plate that does not reach the screw sideways leaves it free.
    nearer->transform().SetPosition({3.0f, 0, 0.4f});
    // Three units wide around x 3, the plate begins at x 1.5, a whole unit from the screw at x
    // 0.5.
    EXPECT_EQ(probe(Bit(glass)), 0);
    nearer->transform().SetPosition({2.1f, 0, 0.4f});  // edge at 0.6: within the radius of 0.2
    EXPECT_EQ(probe(Bit(glass)), 1);
}

TEST_F(Overlaps, CapsuleAlongAnyAxisAndZeroLengthActsLikeASphere) {
    StaticBox("box", {0, 0, 0}, {1, 1, 1});
    std::array<Collider*, 2> out{};
    // Past the box's side along x, and then tilted to reach it.
    EXPECT_EQ(Physics::OverlapCapsuleNonAlloc({-3, 0.8f, 0}, {3, 0.8f, 0}, 0.25f, out), 0);
    // The level capsule stayed 0.3 above the top face at y 0.5, beyond its radius of 0.25. Tilted,
    // its axis has sunk to about 0.68 where it leaves the box at x 0.5, only 0.18 above the face.
    EXPECT_EQ(Physics::OverlapCapsuleNonAlloc({-3, 0.8f, 0}, {3, 0.6f, 0}, 0.25f, out), 1);
    EXPECT_EQ(Physics::OverlapCapsuleNonAlloc({0, -3, 0}, {0, 3, 0}, 0.1f, out), 1);
    // The box's face is 0.5 from the point, so 0.4 misses and 0.6 touches, and the two queries are
    // compared on both answers. Both write into the same array, as only the counts matter.
    for (float r : {0.4f, 0.6f}) {
        const Vector3 p{0, 0, 1.0f};
        EXPECT_EQ(Physics::OverlapCapsuleNonAlloc(p, p, r, out), Physics::OverlapSphereNonAlloc(p, r, out)) << r;
    }
}

TEST_F(Overlaps, QueriesFindABodyAtItsSimulatedPlace) {
    Rigidbody* rb = BodyBox("box", {0, 10, 0}, {1, 1, 1});
    driver.RunFrames(60);  // half a second of falling
    const Vector3 p = rb->transform().Position();
    // The body must have fallen by more than 0.6, half the box plus the probe's radius, or the old
    // place would still be occupied. Asking for a full unit leaves a margin.
    ASSERT_LT(p.y, 9.0f);
    EXPECT_TRUE(Physics::CheckSphere(p, 0.1f));
    EXPECT_FALSE(Physics::CheckSphere({0, 10, 0}, 0.1f));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({{0, 20, 0}, {0, -1, 0}}, hit));
    EXPECT_EQ(hit.rigidbody(), rb);
    // The ray comes from above and stops at the top face, half a unit over the body's centre.
    EXPECT_NEAR(hit.point.y, p.y + 0.5f, 1e-3f);
}

// No frame is run anywhere in this test, so each query has to bring the moved collider up to date
// by itself.
TEST_F(Overlaps, StaticColliderMovedByItsTransformIsFoundInTheSameFrame) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* box = StaticBox("box", {0, 0, 0}, {1, 1, 1});
    // Parented while the parent is still at the origin, so the box's place in the parent equals
    // its place in the world.
    box->SetParent(parent);
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 0.1f));

    box->transform().SetPosition({5, 0, 0});
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 0.1f));
    EXPECT_TRUE(Physics::CheckSphere({5, 0, 0}, 0.1f));

    // Through the parent: moved, turned and scaled.
    parent->transform().SetPosition({0, 3, 0});
    EXPECT_TRUE(Physics::CheckSphere({5, 3, 0}, 0.1f));
    // A quarter turn about z carries the box's offset of (5, 0, 0) to (0, 5, 0). With the parent
    // at y 3 the box lands at y 8.
    parent->transform().SetEulerAngles({0, 0, 90});
    EXPECT_TRUE(Physics::CheckSphere({0, 8, 0}, 0.1f));
    // Doubling the parent's scale doubles the offset as well as the box: 3 + 2 * 5 = 13.
    parent->transform().SetLocalScale({2, 2, 2});
    EXPECT_TRUE(Physics::CheckSphere({0, 13, 0}, 0.1f));
    EXPECT_TRUE(Physics::CheckSphere({0.9f, 13, 0}, 0.05f));  // the box is two units wide now

    // Size and centre edits count too.
    box->GetComponent<BoxCollider>()->center = {0, 0, 2};
    // The centre is in the box's own space, so 2 becomes 4 under the parent's scale. The box now
    // spans z 3 to 5 and has left z 0.
    EXPECT_FALSE(Physics::CheckSphere({0, 13, 0}, 0.1f));
    EXPECT_TRUE(Physics::CheckSphere({0, 13, 4}, 0.1f));
    // A depth of 5 doubles to 10 around z 4, so the box reaches z 9 and takes in the probe at 8.5.
    box->GetComponent<BoxCollider>()->size = {1, 1, 5};
    EXPECT_TRUE(Physics::CheckSphere({0, 13, 8.5f}, 0.1f));
}

// After each way of switching the collider off it is switched back on and found again, so every
// miss is due to the one step before it.
TEST_F(Overlaps, DisabledInactiveOrDestroyedCollidersAreNotFound) {
    GameObject* box = StaticBox("box", {0, 0, 0}, {1, 1, 1});
    auto* collider = box->GetComponent<BoxCollider>();
    const Vector3 at{0, 0, 0};
    EXPECT_TRUE(Physics::CheckSphere(at, 0.1f));
    collider->SetEnabled(false);
    EXPECT_FALSE(Physics::CheckSphere(at, 0.1f));
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({{0, 0, -5}, {0, 0, 1}}, hit));
    collider->SetEnabled(true);
    EXPECT_TRUE(Physics::CheckSphere(at, 0.1f));
    box->SetActive(false);
    EXPECT_FALSE(Physics::CheckSphere(at, 0.1f));
    box->SetActive(true);
    EXPECT_TRUE(Physics::CheckSphere(at, 0.1f));
    // Destroys just the component. The object stays active, so the last miss can only come from
    // the missing collider.
    Object::DestroyImmediate(collider);
    EXPECT_FALSE(Physics::CheckSphere(at, 0.1f));
}

TEST_F(Overlaps, CollidersOfADisabledBodyAreNotFound) {
    Rigidbody* rb = KinematicBody("body", {0, 0, 0});
    GameObject* part = GameObject::Create("part", rb->gameObject());
    part->AddComponent<BoxCollider>();
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 0.1f));
    // The collider on the child stays enabled itself. Switching off the body above it is enough to
    // hide it.
    rb->SetEnabled(false);
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 0.1f));
    rb->SetEnabled(true);
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 0.1f));
    // Without its body the collider is static again.
    Object::DestroyImmediate(rb);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({{0, 0, -5}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.gameObject(), part);
    EXPECT_EQ(hit.rigidbody(), nullptr);
}

TEST_F(Overlaps, LayerAndTriggerEditsApplyToTheNextQuery) {
    GameObject* box = StaticBox("box", {0, 0, 0}, {1, 1, 1}, 1);
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 0.1f, Bit(1)));
    // No frame and no explicit sync follows the edit, so the next query must compare its mask with
    // the current layer.
    box->layer = 2;
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 0.1f, Bit(1)));
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 0.1f, Bit(2)));
    box->GetComponent<BoxCollider>()->SetTrigger(true);
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, 0.1f, Bit(2), QueryTriggerInteraction::Ignore));
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 0.1f, Bit(2), QueryTriggerInteraction::Collide));
}

TEST_F(Overlaps, ShapesOfEveryKindAreFound) {
    GameObject* sphere = GameObject::Create("sphere");
    sphere->transform().SetPosition({0, 0, 0});
    sphere->AddComponent<SphereCollider>()->radius = 1.0f;
    GameObject* capsule = GameObject::Create("capsule");
    capsule->transform().SetPosition({5, 0, 0});
    auto* cap = capsule->AddComponent<CapsuleCollider>();
    cap->radius = 0.5f;
    cap->height = 4.0f;
    // Lays the capsule along z: half its height covers the probe at z 1.9, while the one at y 0.6
    // stays outside radius 0.5 even with its own 0.05 added.
    cap->direction = 2;
    GameObject* hull = GameObject::Create("hull");
    hull->transform().SetPosition({10, 0, 0});
    // The points are in the object's own space and bound a tetrahedron where x + y + z is at most
    // 2. The first probe sums to 1.2 and is inside, the second sums to 2.5 and is past the slope.
    hull->AddComponent<ConvexCollider>()->points = {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 2}};

    struct Probe {
        Vector3 at;
        const GameObject* expected;
    };
    // Each shape gets one point inside and one just outside. For the sphere, (0.8, 0.8) is about
    // 1.13 from the centre: outside radius 1, yet inside a box of the same extent.
    const Probe probes[] = {
        {{0.9f, 0, 0}, sphere},      {{0.8f, 0.8f, 0}, nullptr},      // sphere, not its bounding box
        {{5, 0, 1.9f}, capsule},     {{5, 0.6f, 0}, nullptr},         // along z, half a unit thick
        {{10.4f, 0.4f, 0.4f}, hull}, {{11.2f, 1.2f, 0.1f}, nullptr},  // inside the tetrahedron, past its slope
    };
    std::array<Collider*, 2> out{};
    for (const Probe& p : probes) {
        const int n = Physics::OverlapSphereNonAlloc(p.at, 0.05f, out);
        ASSERT_EQ(n, p.expected ? 1 : 0) << p.at.x << "," << p.at.y << "," << p.at.z;
        // The array is not cleared between probes, so its first slot is meaningful only when this
        // probe found something.
        if (n) {
            EXPECT_EQ(out[0]->gameObject(), p.expected);
        }
    }
    // Editing the hull's points reshapes it.
    hull->GetComponent<ConvexCollider>()->points = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0, 0, 4}};
    // The slope now lies where the sum is 4, so the same probe with its sum of 2.5 has come
    // inside.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({11.2f, 1.2f, 0.1f}, 0.05f, out), 1);
}

}  // namespace
}  // namespace physics_test
