// One engine frame: 1,000 objects whose component moves them a little each frame, and 1,000
// running tweens (endless yoyo loops of several kinds). Reports allocations per frame, counted
// inside the timed loop by tests/support/allocation_counter.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/core/headless_driver.hpp"
#include "engine/tween/tween.hpp"
#include "tests/support/allocation_counter.hpp"

using test_support::gAllocations;
using test_support::gCounting;

using namespace engine;

namespace {

constexpr int kObjects = 1000;
constexpr int kTweens = 1000;
constexpr double kStep = 1.0 / 60.0;

class Mover : public Component {
public:
    float speed = 0.25f;
    float glow = 0;
    void Update() override {
        Vector3 p = transform().LocalPosition();
        p.x += speed * Time::deltaTime();
        transform().SetLocalPosition(p);
    }
};

void Frame(benchmark::State& state, bool withTweens) {
    Engine engine;
    HeadlessDriver driver(engine, kStep);
    std::vector<Mover*> movers;
    movers.reserve(kObjects);
    for (int i = 0; i < kObjects; ++i) movers.push_back(GameObject::Create("mover")->AddComponent<Mover>());
    if (withTweens)
        for (int i = 0; i < kTweens; ++i) {
            // The modulo keeps the index inside movers even if kTweens is raised above kObjects;
            // with both at 1000, each mover gets exactly one tween.
            Mover* m = movers[static_cast<std::size_t>(i % kObjects)];
            Transform& t = m->transform();
            // Durations run from 0.50 to 0.99 seconds in steps of 0.01, so the yoyo loops turn
            // round on different frames and their cost is spread out. For example, i = 73 gives
            // 0.5 + 0.23 = 0.73 seconds.
            const float d = 0.5f + 0.01f * static_cast<float>(i % 50);
            switch (i % 4) {
                case 0: Tween::LocalMoveY(t, 2.0f, d).SetLoops(-1, LoopType::Yoyo); break;
                case 1: Tween::Scale(t, 1.5f, d).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo); break;
                case 2:
                    Tween::LocalRotate(t, {0, 0, 360}, d, RotateMode::FastBeyond360).SetLoops(-1, LoopType::Yoyo);
                    break;
                case 3:
                    // Both lambdas hold the raw mover pointer, so the mover must outlive its
                    // tween; nothing in this function destroys one while frames run.
                    Tween::To([m] { return m->glow; }, [m](float v) { m->glow = v; }, 1.0f, d)
                        .SetTarget(m)
                        .SetEase(Ease::InOutSine)
                        .SetLoops(-1, LoopType::Yoyo);
                    break;
            }
        }
    driver.RunFrames(120);  // warm up

    // Zeroed only after the scene is built and warmed up, so that setup and the first 120 frames
    // stay out of the count.
    gAllocations = 0;
    gCounting = true;
    for (auto _ : state) engine.Frame(kStep);
    gCounting = false;

    // kAvgIterations divides the total by the number of iterations, so 500 allocations over 1000
    // frames read as 0.5. One stray allocation therefore shows as a small fraction, not as a whole
    // number.
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(gAllocations.load()), benchmark::Counter::kAvgIterations);
    state.counters["objects"] = static_cast<double>(engine.ObjectCount());
    state.counters["tweens"] = static_cast<double>(Tween::ActiveCount());
}

void BM_Frame(benchmark::State& state) { Frame(state, true); }
void BM_FrameWithoutTweens(benchmark::State& state) { Frame(state, false); }

}  // namespace

BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithoutTweens)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
