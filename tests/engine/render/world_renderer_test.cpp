/*
 * Checks which world renderers a draw pass calls, in what order and with which camera. Tests build
 * objects in a headless engine, run WorldRenderer::DrawAll into a 540 by 960 screen and compare
 * the ids that recorders append to one shared log. The expected order is sorting layer, then sort
 * depth from far to near, then order in layer, then the moment of enabling. The fixture's camera
 * stands at z -10, so among objects near z 0 a larger z is farther away.
 */
#include "engine/render/world_renderer.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/headless_driver.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/renderer.hpp"
#include "tests/support/allocation_counter.hpp"

using namespace engine;

namespace {

// Draws nothing; writes its id into the shared log so the pass order can be read back.
class Recorder : public WorldRenderer {
public:
    int id = 0;
    std::vector<int>* log = nullptr;
    // Stays null until the first draw, so comparing it with the fixture's camera also proves that
    // this recorder was drawn.
    const Camera* seenCamera = nullptr;
    // Runs in the middle of the pass, after the id is logged, so a test can change other renderers
    // whose turn is still to come.
    std::function<void()> onDraw;

    void DrawWorld(Renderer& /*renderer*/, const Camera& camera) override {
        seenCamera = &camera;
        if (log) log->push_back(id);
        if (onDraw) onDraw();
    }
};

struct WorldFixture : ::testing::Test {
    Engine engine;
    HeadlessDriver driver{engine};
    std::unique_ptr<HeadlessRenderer> screen = HeadlessRenderer::Create(540, 960);
    std::vector<int> log;
    Camera* camera = nullptr;

    void SetUp() override {
        ASSERT_NE(screen, nullptr);
        // Room for 64 ids up front: the 40 ids of the allocation test then fit without growing the
        // vector, which would be counted against the pass.
        log.reserve(64);
        GameObject* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        go->transform().SetPosition({0, 0, -10});
        camera = go->AddComponent<Camera>();
    }

    Recorder* Make(int id, int layer = 0, float z = 0, int order = 0, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create("R" + std::to_string(id), parent);
        go->transform().SetPosition({0, 0, z});
        auto* r = go->AddComponent<Recorder>();
        r->id = id;
        r->log = &log;
        r->sortingLayer = layer;
        r->sortingOrder = order;
        return r;
    }

    // Clears the log first, so the returned copy holds the ids of this pass alone.
    std::vector<int> Draw() {
        log.clear();
        WorldRenderer::DrawAll(*screen);
        return log;
    }
};

}  // namespace

TEST_F(WorldFixture, SortsByLayerThenFarthestFirstThenOrderThenEnableOrder) {
    // Made in a shuffled order on purpose: the ids give the expected draw order.
    Make(7, 1, 0.0f, 0);
    Make(4, 0, 0.0f, 2);   // same layer and depth as 2 and 3: order in layer decides
    Make(0, 0, 0.8f, 5);   // farthest in layer 0 goes first despite a high order
    Make(5, 0, -0.4f, 0);  // nearest in layer 0
    Make(2, 0, 0.0f, 0);   // ties with 3 on everything: enabled first, drawn first
    Make(3, 0, 0.0f, 0);
    Make(1, 0, 0.4f, 9);
    Make(6, -1, 5.0f, 0);  // a lower layer draws before everything, whatever its depth
    EXPECT_EQ(Draw(), (std::vector<int>{6, 0, 1, 2, 3, 4, 5, 7}));
}

TEST_F(WorldFixture, SortDepthOverrideAndReenableMovesToTheBackOfTies) {
    // The object stays at the default depth and is created last, so it can come first only through
    // the overridden depth of 100.
    struct Far : Recorder {
        float SortDepth() const override { return 100; }
    };
    Recorder* a = Make(1);
    Recorder* b = Make(2);
    GameObject* go = GameObject::Create("far");
    auto* far = go->AddComponent<Far>();
    far->id = 0;
    far->log = &log;
    EXPECT_EQ(Draw(), (std::vector<int>{0, 1, 2}));
    // Switching off and on again counts as a new enabling: it now follows its tie.
    a->SetEnabled(false);
    a->SetEnabled(true);
    EXPECT_EQ(Draw(), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(b->seenCamera, camera);
}

TEST_F(WorldFixture, OnlyEnabledActiveAndAliveRenderersDraw) {
    GameObject* parent = GameObject::Create("parent");
    Recorder* a = Make(1);
    Recorder* b = Make(2, 0, 0, 0, parent);
    Recorder* c = Make(3);
    Recorder* d = Make(4);
    EXPECT_EQ(WorldRenderer::Count(), 4);
    EXPECT_EQ(Draw(), (std::vector<int>{1, 2, 3, 4}));

    a->SetEnabled(false);
    parent->SetActive(false);
    EXPECT_EQ(Draw(), (std::vector<int>{3, 4}));
    EXPECT_EQ(WorldRenderer::Count(), 2);

    Object::Destroy(c);
    EXPECT_EQ(Draw(), (std::vector<int>{3, 4})) << "destruction happens at the end of the frame";
    driver.RunFrames(1);
    EXPECT_EQ(Draw(), (std::vector<int>{4}));
    Object::DestroyImmediate(d->gameObject());
    EXPECT_EQ(Draw(), std::vector<int>{});
    EXPECT_EQ(WorldRenderer::Count(), 0);

    // The parent comes back before a is enabled, so 2 is now the earlier enabling and draws ahead
    // of 1, the reverse of the order they were made in.
    parent->SetActive(true);
    a->SetEnabled(true);
    EXPECT_EQ(Draw(), (std::vector<int>{2, 1}));
    (void)b;
}

TEST_F(WorldFixture, ARendererSwitchedOffOrDestroyedDuringThePassIsSkipped) {
    // Depths 2, 1, 0 and -1 fix the order, so the callback of the first runs before the pass
    // reaches the others.
    Recorder* first = Make(1, 0, 2.0f);
    Recorder* disabled = Make(2, 0, 1.0f);
    Recorder* destroyed = Make(3, 0, 0.0f);
    Make(4, 0, -1.0f);
    first->onDraw = [&] {
        disabled->SetEnabled(false);
        Object::DestroyImmediate(destroyed->gameObject());
    };
    EXPECT_EQ(Draw(), (std::vector<int>{1, 4}));
    // The callback has to go before the next pass: it would use the pointer to the destroyed
    // recorder again.
    first->onDraw = nullptr;
    EXPECT_EQ(Draw(), (std::vector<int>{1, 4}));
}

TEST_F(WorldFixture, NothingDrawsWithoutAMainCamera) {
    Make(1);
    camera->SetEnabled(false);
    EXPECT_EQ(Draw(), std::vector<int>{});
    camera->SetEnabled(true);
    EXPECT_EQ(Draw(), std::vector<int>{1});
}

TEST_F(WorldFixture, CameraScreenFollowsTheRendererDrawnInto) {
    Make(1);
    // Deliberately not the size of the screen, so the 540 and 960 below can only come from the
    // pass.
    Camera::SetScreenSize(1080, 1920);
    Draw();
    EXPECT_EQ(Camera::ScreenWidth(), 540);
    EXPECT_EQ(Camera::ScreenHeight(), 960);
    // So the camera maps the world onto these pixels: its axis lands mid-screen.
    const Vector3 mid = camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_FLOAT_EQ(mid.x, 270);
    EXPECT_FLOAT_EQ(mid.y, 480);
}

TEST_F(WorldFixture, SteadyPassesAllocateNothing) {
    for (int i = 0; i < 40; ++i) Make(i, i % 3, static_cast<float>(i % 5) * 0.4f, i % 4);
    // Warm-up passes let reusable buffers reach their full size before counting starts.
    for (int i = 0; i < 3; ++i) Draw();
    test_support::gAllocations = 0;
    test_support::gCounting = true;
    for (int i = 0; i < 5; ++i) {
        // Clearing keeps the capacity. Draw() is not used here because the copy it returns would
        // allocate.
        log.clear();
        WorldRenderer::DrawAll(*screen);
    }
    test_support::gCounting = false;
    EXPECT_EQ(test_support::gAllocations.load(), 0) << test_support::FirstSizes(test_support::gAllocations.load());
    EXPECT_EQ(log.size(), 40u);
}
