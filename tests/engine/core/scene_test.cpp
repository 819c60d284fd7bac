/*
 * Steps a headless engine by hand and checks scene switching, background loading and time. The
 * fixture registers two scenes whose setup functions each create one marked object, and records
 * every name the load listener is given. A test asks for a load, runs frames where the load needs
 * them, then reads the active scene, the surviving objects and the count of destroyed markers.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/headless_driver.hpp"

using namespace engine;

namespace {

class Marker : public Component {
public:
    // Static, so the count outlives the markers it counts; SetUp has to zero it or one test's
    // destructions would leak into the next.
    static inline int destroyed = 0;
    void OnDestroy() override { ++destroyed; }
};

struct SceneFixture : ::testing::Test {
    Engine engine;
    HeadlessDriver driver{engine};
    std::vector<std::string> loaded;
    void SetUp() override {
        Marker::destroyed = 0;
        engine.RegisterScene("A", [] { GameObject::Create("a")->AddComponent<Marker>(); });
        engine.RegisterScene("B", [] { GameObject::Create("b")->AddComponent<Marker>(); });
        engine.AddSceneLoadedListener([this](const std::string& n) { loaded.push_back(n); });
    }
};

}  // namespace

TEST_F(SceneFixture, LoadReplacesObjectsButKeepsPersistentOnes) {
    engine.LoadScene("A");
    EXPECT_EQ(engine.ActiveScene().Name(), "A");
    auto* kept = GameObject::Create("kept");
    kept->AddComponent<Marker>();
    engine.DontDestroyOnLoad(kept);
    // A handle can still be tested once its object is gone, which a raw pointer to "a" could not.
    Handle<GameObject> a = HandleOf(engine.Find("a"));
    ASSERT_TRUE(a);
    engine.LoadScene("B");
    EXPECT_FALSE(a);
    EXPECT_EQ(Marker::destroyed, 1);
    EXPECT_NE(engine.Find("b"), nullptr);
    EXPECT_EQ(engine.Find("kept"), kept);
    EXPECT_EQ(loaded, (std::vector<std::string>{"A", "B"}));
    // One marker sits on "b" and one on "kept"; the one on "a" went with its scene.
    EXPECT_EQ(engine.FindObjectsOfType<Marker>().size(), 2u);
}

TEST_F(SceneFixture, LoadDuringFrameHappensAtItsEnd) {
    engine.LoadScene("A");
    struct Loader : Component {
        void Update() override {
            Engine::Current().LoadScene("B");
            // Looked up after the load request, so finding "a" shows that the request left the
            // running frame's scene intact.
            sawA = Engine::Current().Find("a") != nullptr;
        }
        bool sawA = false;
    };
    auto* kept = GameObject::Create("loader");
    // The loader has to survive the switch to B, because its flag is read after the frame.
    engine.DontDestroyOnLoad(kept);
    auto* l = kept->AddComponent<Loader>();
    driver.RunFrames(1);
    EXPECT_TRUE(l->sawA);
    EXPECT_EQ(engine.ActiveScene().Name(), "B");
}

TEST_F(SceneFixture, AsyncLoadHoldsAtNinetyPercentUntilActivationAllowed) {
    engine.LoadScene("A");
    auto op = engine.LoadSceneAsync("B");
    ASSERT_TRUE(op);
    op->allowSceneActivation = false;
    bool completed = false;
    op->completed = [&] { completed = true; };
    driver.RunFrames(5);
    // Preparation fills progress up to 0.9 and activation supplies the rest, so a held load stays
    // here however many frames run.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(engine.ActiveScene().Name(), "A");
    op->allowSceneActivation = true;
    driver.RunFrames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(engine.ActiveScene().Name(), "B");
}

TEST_F(SceneFixture, AsyncPreparationRunsOffTheMainThread) {
    std::atomic<bool> release{false};
    std::atomic<bool> ran{false};
    // The second function blocks until released. If it ran on the main thread, the three frames
    // below would never return.
    engine.RegisterScene("Slow", SceneDefinition{[] {}, [&] {
                                                     while (!release) std::this_thread::yield();
                                                     ran = true;
                                                 }});
    auto op = engine.LoadSceneAsync("Slow");
    driver.RunFrames(3);
    EXPECT_LT(op->progress, 0.9f);
    release = true;
    // The worker needs real time, not frames: give it up to five seconds.
    for (int i = 0; i < 5000 && !op->isDone; ++i) {
        driver.RunFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(ran);
    EXPECT_EQ(engine.ActiveScene().Name(), "Slow");
}

TEST_F(SceneFixture, UnknownSceneIsRefused) {
    engine.LoadScene("A");
    EXPECT_EQ(engine.LoadSceneAsync("Nope"), nullptr);
    engine.LoadScene("Nope");
    EXPECT_EQ(engine.ActiveScene().Name(), "A");
}

TEST_F(SceneFixture, TimeAdvancesWithScaleAndFrames) {
    engine.SetTimeScale(0.5);
    // The driver's step is 1/120 s: 120 frames make 1 s unscaled and, at scale 0.5, 0.5 s scaled.
    driver.RunFrames(120);
    EXPECT_NEAR(engine.time(), 0.5, 1e-9);
    EXPECT_NEAR(engine.unscaledTime(), 1.0, 1e-9);
    EXPECT_NEAR(engine.realtimeSinceStartup(), 1.0, 1e-9);
    EXPECT_EQ(engine.frameCount(), 120);
    EXPECT_NEAR(Time::deltaTime(), 0.5 / 120, 1e-6);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0 / 120, 1e-6);
}
