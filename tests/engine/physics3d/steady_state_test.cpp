// Steady frames of a busy board make no heap allocation: stepping, syncing and the NonAlloc
// queries all reuse their storage.
#include <array>

#include "tests/engine/physics3d/physics_fixture.hpp"
#include "tests/support/allocation_counter.hpp"

namespace physics_test {
namespace {

// Probes the board every frame the way the game's screws do.
class Prober : public Component {
public:
    // Summed over all frames, so the test can require that the queries really found something.
    // Queries that hit nothing could avoid allocating without showing much.
    int hits = 0;
    void Update() override {
        // The result arrays are fixed in size and live on the stack, so the component adds no heap
        // use of its own to the count.
        std::array<Collider*, 8> colliders{};
        std::array<RaycastHit, 8> rays{};
        RaycastHit hit;
        const float t = Time::time();
        // The capsule slides along x with game time, so the set of holes it touches changes
        // between frames.
        hits += Physics::OverlapCapsuleNonAlloc({t, 0, -0.4f}, {t, 0, -5}, 0.2f, colliders, 1 << 6);
        hits += Physics::OverlapSphereNonAlloc({0, 1, 0}, 2.0f, colliders);
        hits += Physics::RaycastNonAlloc({{0, 0, -10}, {0, 0, 1}}, rays);
        hits += Physics::Raycast({{0.5f, 0.5f, -10}, {0, 0, 1}}, hit) ? 1 : 0;
        hits += Physics::CheckSphere({2, 2, 0}, 0.5f) ? 1 : 0;
    }
};

using SteadyState = PhysicsFixture;

TEST_F(SteadyState, FramesWithBodiesJointsTweenedStaticsAndQueriesDoNotAllocate) {
    StaticBox("ground", {0, -3, 0}, {40, 1, 10});
    for (int i = 0; i < 60; ++i) {
        // Lays the holes out as ten columns by six rows: i = 23 goes to x -2, y 2.
        GameObject* hole = StaticBox("hole", {static_cast<float>(i % 10) - 5, static_cast<float>(i / 10), 0.2f},
                                     {0.3f, 0.3f, 0.1f}, 6);
        if (i % 7 == 0) hole->GetComponent<BoxCollider>()->isTrigger = true;
    }
    std::array<Rigidbody*, 5> boxes{};
    for (int i = 0; i < 5; ++i)
        boxes[static_cast<std::size_t>(i)] = BodyBox("box", {static_cast<float>(i) * 1.5f, 0, 2}, {1, 1, 1});
    Rigidbody* screw = KinematicBody("screw", {-4, 2, 0});
    GameObject* plate = GameObject::Create("plate");
    plate->transform().SetPosition({-3, 2, 0});
    plate->AddComponent<BoxCollider>()->size = {2, 1, 0.1f};
    auto* rb = plate->AddComponent<Rigidbody>();
    rb->SetConstraints(RigidbodyConstraints::FreezePositionZ);
    auto* hinge = plate->AddComponent<HingeJoint>();
    hinge->connectedBody = screw;
    // The plate's centre at x -3 plus this anchor gives x -4, exactly where the screw is, so the
    // joint starts without any pull.
    hinge->anchor = {-1, 0, 0};
    hinge->axis = {0, 0, 1};
    auto* prober = GameObject::Create("prober")->AddComponent<Prober>();
    GameObject* mover = StaticBox("mover", {0, 0, -1}, {1, 1, 1});

    driver.RunFrames(240);  // settle, fill every scratch buffer

    long allocations = 0;
    for (int i = 0; i < 120; ++i) {
        // A tweened static collider and a moving screw, changing every frame.
        mover->transform().SetPosition({static_cast<float>(i % 20) * 0.1f, 0, -1});
        screw->transform().SetPosition({-4 + 0.01f * static_cast<float>(i % 30), 2, 0});
        // Counts one frame at a time, which keeps the two moves above outside the counted span and
        // lets each new frame start with changed transforms.
        allocations += test_support::CountAllocations(driver, 1);
    }
    EXPECT_EQ(allocations, 0) << test_support::FirstSizes(allocations);
    EXPECT_GT(prober->hits, 0);
    // Proves that the joint was at work in those frames: the plate's anchor must have followed the
    // moving screw to within 0.05.
    EXPECT_LT(Vector3::Distance(plate->transform().TransformPoint(hinge->anchor), screw->transform().Position()),
              0.05f);
}

}  // namespace
}  // namespace physics_test
