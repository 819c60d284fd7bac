// One engine frame: 1,000 objects whose component moves them a little each frame, and 1,000
// running tweens (endless yoyo loops of several kinds); and a frame of the real game headless
// with the simulated ads on: a level in play with a tap on a screw every half second, and the
// home scene at rest. Reports allocations per frame, counted at malloc (the libraries' too) inside
// the timed loop by tests/support/allocation_counter; the time is the engine frame's CPU time.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include <memory>
#include <optional>

#include "bench/bench_main.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/headless_driver.hpp"
#include "engine/tween/tween.hpp"
#include "tests/harness/steady_play.hpp"
#include "tests/support/allocation_counter.hpp"
#include "tests/support/temp_folder.hpp"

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

// ---- the real game ----

using glasspin::harness::GameHarness;

// A returning player's data folder and the game booted into `scene` on it.
struct Game {
    test_support::TempFolder data{"glasspin_bench"};
    std::unique_ptr<GameHarness> harness;
    bool Boot(int levelIndex, glasspin::SceneId scene) {
        if (!glasspin::harness::SeedSteadyRecord(data.path, levelIndex)) return false;
        harness = std::make_unique<GameHarness>(glasspin::harness::HarnessOptions{data.path});
        return glasspin::harness::BootInto(*harness, scene);
    }
};

bool LevelInPlay(GameHarness& game) {
    return glasspin::harness::SceneIdle(glasspin::SceneId::Game) && glasspin::UIManager::HasInstance() &&
           !glasspin::UIManager::Ins()->HasOpenPopup() && glasspin::CoreManager::HasInstance() &&
           !glasspin::CoreManager::Ins()->IsEndGame() && game.World().frameCount() > 0;
}

void Report(benchmark::State& state, long allocations, long frames, long taps, long restarts) {
    const double n = frames ? static_cast<double>(frames) : 1.0;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / n;
    state.counters["allocs"] = static_cast<double>(allocations);
    state.counters["taps"] = static_cast<double>(taps);
    state.counters["restarts"] = static_cast<double>(restarts);
}

// The level has a result: the player won or lost.
bool LevelDecided() { return glasspin::CoreManager::HasInstance() && glasspin::CoreManager::Ins()->IsEndGame(); }

// A tap every half second on the screw a player would pick; a decided level boots again (untimed).
void BM_GameFrameInPlay(benchmark::State& state) {
    auto game = std::make_unique<Game>();
    if (!game->Boot(glasspin::harness::kSteadyPlayLevelIndex, glasspin::SceneId::Game)) {
        state.SkipWithError("the level did not open in play");
        return;
    }
    // Warm up: the first taps grow the pools the later ones reuse.
    for (int i = 0; i < 120 * 3; ++i) {
        if (i % 60 == 0)
            if (const auto point = glasspin::harness::NextScrewTap(*game->harness)) engine::ScriptedInput::Tap(*point);
        game->harness->RunFrames(1);
    }
    long allocations = 0, frames = 0, taps = 0, restarts = 0, makingFrames = 0, makingAllocations = 0;
    long endingFrames = 0, endingAllocations = 0;
    int frame = 0;
    for (auto _ : state) {
        if (++frame % 60 == 0) {
            state.PauseTiming();
            if (!LevelInPlay(*game->harness)) {
                game = std::make_unique<Game>();
                if (!game->Boot(glasspin::harness::kSteadyPlayLevelIndex, glasspin::SceneId::Game)) {
                    state.SkipWithError("the level did not open in play");
                    return;
                }
                ++restarts;
            }
            if (const auto point = glasspin::harness::NextScrewTap(*game->harness)) {
                engine::ScriptedInput::Tap(*point);
                ++taps;
            }
            state.ResumeTiming();
        }
        const std::uint64_t made = game->harness->World().ObjectsMade();
        const bool decided = LevelDecided();
        gAllocations = 0;
        gCounting = true;
        game->harness->RunFrames(1);
        gCounting = false;
        allocations += gAllocations.load();
        ++frames;
        if (!decided && LevelDecided()) {
            endingAllocations += gAllocations.load();
            ++endingFrames;
        } else if (game->harness->World().ObjectsMade() != made) {
            makingAllocations += gAllocations.load();
            ++makingFrames;
        }
    }
    Report(state, allocations, frames, taps, restarts);
    // Apart: the frames that made no object or component, those that did (a box made, a plate's
    // hinge), and those in which the level was decided (its result logged, its popup opened).
    const long steadyFrames = frames - makingFrames - endingFrames;
    state.counters["steady_allocs/frame"] =
        steadyFrames ? static_cast<double>(allocations - makingAllocations - endingAllocations) /
                           static_cast<double>(steadyFrames)
                     : 0.0;
    state.counters["making_frames"] = static_cast<double>(makingFrames);
    state.counters["making_allocs"] = static_cast<double>(makingAllocations);
    state.counters["ending_frames"] = static_cast<double>(endingFrames);
    state.counters["ending_allocs"] = static_cast<double>(endingAllocations);
}

void BM_HomeFrameAtRest(benchmark::State& state) {
    Game game;
    if (!game.Boot(glasspin::harness::kSteadyHomeLevelIndex, glasspin::SceneId::Home)) {
        state.SkipWithError("the home scene did not come to rest");
        return;
    }
    game.harness->RunSeconds(2.0);
    long allocations = 0, frames = 0;
    for (auto _ : state) {
        gAllocations = 0;
        gCounting = true;
        game.harness->RunFrames(1);
        gCounting = false;
        allocations += gAllocations.load();
        ++frames;
    }
    Report(state, allocations, frames, 0, 0);
}

}  // namespace

BENCHMARK(BM_Frame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithoutTweens)->Unit(benchmark::kMicrosecond);
// Fixed lengths: 50 simulated seconds of play (several levels), 20 s at home.
BENCHMARK(BM_GameFrameInPlay)->Unit(benchmark::kMicrosecond)->Iterations(6000);
BENCHMARK(BM_HomeFrameAtRest)->Unit(benchmark::kMicrosecond)->Iterations(2400);

int main(int argc, char** argv) { return glasspin::bench::RunBenchmarks(argc, argv, glasspin::bench::Headless); }
