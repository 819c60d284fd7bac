// Steady frames make no heap allocation (counted by tests/support/allocation_counter).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "tween_fixture.hpp"
#include "tests/support/allocation_counter.hpp"

using test_support::CountAllocations;
using test_support::FirstSizes;

using namespace engine;

namespace {

// Moves itself a little every frame.
class Mover : public Component {
public:
    float speed = 0.5f;
    float glow = 0;
    void Update() override {
        Vector3 p = transform().LocalPosition();
        p.x += speed * Time::deltaTime();
        transform().SetLocalPosition(p);
    }
};

// Makes a short tween and a delayed call every frame: a steady pattern of new tweens.
class Spawner : public Component {
public:
    int done = 0;
    int calls = 0;
    void Update() override {
        // At 1/120 s per frame the 0.05 s tween lives about six frames and the 0.03 s call about
        // four, so a few of each overlap while others end and new ones start.
        Tween::MoveZ(transform(), static_cast<float>(Time::frameCount() % 7), 0.05f).OnComplete([this] { ++done; });
        Tween::DelayedCall(0.03f, [this] { ++calls; });
    }
};


}  // namespace

TEST(SteadyFrames, MakeNoHeapAllocation) {
    Engine engine;
    HeadlessDriver driver(engine, 1.0 / 120.0);
    std::vector<Mover*> movers;
    for (int i = 0; i < 200; ++i) {
        GameObject* g = GameObject::Create("mover");
        movers.push_back(g->AddComponent<Mover>());
    }
    int ticks = 0;
    for (int i = 0; i < 200; ++i) {
        Mover* m = movers[static_cast<std::size_t>(i)];
        Transform& t = m->transform();
        // Durations run from 0.30 s to 0.46 s, which spreads the loop ends over different frames.
        const float d = 0.3f + 0.01f * static_cast<float>(i % 17);
        // The six cases mix different kinds of tween, and endless loops keep them alive through
        // the warm-up and the counted frames.
        switch (i % 6) {
            case 0: Tween::LocalMoveY(t, 2, d).SetLoops(-1, LoopType::Yoyo); break;
            case 1: Tween::Scale(t, 1.5f, d).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo); break;
            case 2: Tween::Rotate(t, {0, 0, 720}, d, RotateMode::FastBeyond360).SetLoops(-1, LoopType::Yoyo); break;
            case 3:
                Tween::To([m] { return m->glow; }, [m](float v) { m->glow = v; }, 1.0f, d)
                    .SetTarget(m)
                    .SetLoops(-1, LoopType::Yoyo)
                    .OnUpdate([&ticks] { ++ticks; });
                break;
            case 4: Tween::Jump(t, {0, 0, 3}, 1.0f, 2, d).SetRelative().SetLoops(-1, LoopType::Yoyo); break;
            case 5: Tween::Path(t, {{1, 1, 0}, {2, 0, 1}, {3, 1, 0}}, d).SetRelative().SetLoops(-1, LoopType::Yoyo); break;
        }
    }
    int beats = 0;
    Tween::Sequence()
        .Append(Tween::LocalRotate(movers[0]->transform(), {0, 90, 0}, 0.2f))
        .AppendCallback([&beats] { ++beats; })
        .Join(Tween::Scale(movers[1]->transform(), 2.0f, 0.2f))
        .AppendInterval(0.1f)
        .SetLoops(-1, LoopType::Yoyo);
    auto* spawner = GameObject::Create("spawner")->AddComponent<Spawner>();

    driver.RunFrames(240);  // warm up: pools and lists reach their steady size
    // The counted stretch is 2 s, longer than the slowest there-and-back cycle of 0.92 s, so it
    // includes loop ends in both directions as well as steady motion.
    const long allocations = CountAllocations(driver, 240);
    EXPECT_EQ(allocations, 0) << "sizes of the first allocations: " << FirstSizes(allocations);

    // The frames did run everything.
    EXPECT_GT(ticks, 0);
    EXPECT_GT(beats, 0);
    // The spawner makes one tween per frame, so the 240 warm-up frames alone could not pass 400.
    // The margin below 480 leaves room for tweens still in flight.
    EXPECT_GT(spawner->done, 400);
    EXPECT_GT(spawner->calls, 400);
    EXPECT_GT(movers[5]->transform().LocalPosition().x, 1.0f);
    // The 200 endless tweens and the endless sequence make 201. Whatever the spawner has in flight
    // comes on top, hence a lower bound.
    EXPECT_GE(Tween::ActiveCount(), 201);
}
