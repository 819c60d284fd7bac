// Steady frames of a board of nuts make no heap allocation: stepping, syncing tweened statics and
// the point and ray queries reuse their storage.
#include <gtest/gtest.h>

#include <array>

#include "engine/core/engine.hpp"
#include "engine/core/headless_driver.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "tests/support/allocation_counter.hpp"

namespace {

using namespace engine;

class Prober : public Component {
public:
    int hits = 0;
    void Update() override {
        std::array<Collider2D*, 8> found{};
        hits += Physics2D::OverlapPointNonAlloc({0.1f, 0.1f}, found, 1 << 8);
        hits += Physics2D::Raycast({-5, 0}, {1, 0}, 20) ? 1 : 0;
        hits += Physics2D::Raycast({0, 0}, {0, 0}) ? 1 : 0;
    }
};

TEST(Physics2DSteadyState, FramesWithBodiesTweenedStaticsAndQueriesDoNotAllocate) {
    Engine engine;
    HeadlessDriver driver(engine);
    for (int i = 0; i < 40; ++i) {
        GameObject* nut = GameObject::Create("nut");
        nut->layer = 8;
        nut->transform().SetPosition({static_cast<float>(i % 8) - 4, static_cast<float>(i / 8), 0});
        auto* poly = nut->AddComponent<PolygonCollider2D>();
        poly->SetRegular(6, 0.36f);
        poly->isTrigger = true;
    }
    GameObject* ground = GameObject::Create("ground");
    ground->transform().SetPosition({0, -6, 0});
    ground->AddComponent<PolygonCollider2D>()->points = {{-20, -1}, {20, -1}, {20, 1}, {-20, 1}};
    GameObject* bolt = GameObject::Create("bolt");
    bolt->transform().SetPosition({6, 3, 0});
    bolt->AddComponent<CircleCollider2D>()->radius = 0.25f;
    bolt->AddComponent<Rigidbody2D>();
    GameObject* shrinking = GameObject::Create("rainbow");
    shrinking->layer = 8;
    shrinking->AddComponent<PolygonCollider2D>()->SetRegular(6, 0.36f);
    auto* prober = GameObject::Create("prober")->AddComponent<Prober>();

    driver.RunFrames(240);  // settle, fill every scratch buffer

    long allocations = 0;
    for (int i = 0; i < 120; ++i) {
        // A collider tweened every frame, as a shrinking rainbow nut is: its shape is rebuilt.
        shrinking->transform().SetLocalScale({1.0f - 0.005f * static_cast<float>(i), 1, 1});
        allocations += test_support::CountAllocations(driver, 1);
    }
    EXPECT_EQ(allocations, 0) << test_support::FirstSizes(allocations);
    EXPECT_GT(prober->hits, 0);
    EXPECT_NEAR(bolt->transform().Position().y, -4.75f, 0.05f);  // resting on the ground
}

}  // namespace
