// One frame in a real window, as the player sees it: the busiest shipped level with its game screen
// and the ad banner, drawn and presented through SDL's accelerated renderer (on a machine without
// a GPU that is Mesa's software rasteriser, under Xvfb without a display). Each iteration is one
// engine frame (the drawing recorded or painted) plus the present. At rest the board stands still
// (the conveyor, countdown and pulses still move); in play a screw is tapped every quarter second.
// Both at 540x960 and 1080x1920, with the frame cache on (as the game runs) and off (every shape
// rasterised every frame, as before the cache).
//
// Counters: present_ms (the present alone, where a cached frame is painted and shown),
// cpu_ms (CPU time of all the process's threads per frame, the rasteriser's included),
// cores_at_120fps (that CPU time at 120 frames a second), painted_% (share of the frame painted
// again), allocs/frame (heap allocations in the engine frame and its drawing) and allocs/present.
//
//     DISPLAY=:98 build/release/bench/bench_window      # e.g. after: Xvfb :98 -screen 0 1280x2000x24 &
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <utility>

#include "engine/platform/ad_overlay.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/world_renderer.hpp"
#include "engine/ui/ui.hpp"
#include "bench/bench_main.hpp"
#include "bench/busiest_level.hpp"
#include "tests/harness/board_harness.hpp"
#include "tests/support/allocation_counter.hpp"
#include "tools/level_checker/screw_solver.hpp"

using glasspin::bench::BusiestLevel;
using glasspin::harness::BoardHarness;
using glasspin::harness::BoardOptions;
using test_support::gAllocations;
using test_support::gCounting;

namespace {

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The board in a window: the harness's engine drawing into a window renderer as the game's own
// window loop does (background, world, UI canvases, the ad overlay), then presenting.
class WindowBoard {
public:
    WindowBoard(int width, int height, bool cache) {
        BoardOptions options = BoardOptions::Shipped(BusiestLevel().name);
        options.gameScreen = true;
        board_ = std::make_unique<BoardHarness>(options);
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return;
        window_ = engine::WindowRenderer::Open("Glasspin bench", width, height);
        if (!window_) return;
        window_->SetFrameCache(cache);
        glasspin::UsePortraitPlayfield(*window_);
        hook_ = board_->World().AddPhaseHook(engine::Phase::Render, [this] {
            if (!drawing_) return;
            glasspin::DrawBackground(*window_);
            engine::WorldRenderer::DrawAll(*window_);
        });
        engine::Ui::SetRenderer(window_.get());
        engine::AdOverlay::Instance().SetRenderer(window_.get());
        // A phone's adaptive banner: a strip about a sixth of the width high.
        engine::AdOverlay::Instance().SetBanner(true, engine::Color::Hex(0x22234F), 0.16f);
        // Settling shows nothing: every drawn frame is presented, as in the game's loop.
        Draw(false);
        board_->Settle();
        Draw(true);
    }
    void Draw(bool on) {
        drawing_ = on;
        engine::Ui::SetDrawingEnabled(on);
        engine::AdOverlay::Instance().SetDrawingEnabled(on);
    }
    ~WindowBoard() {
        Draw(true);
        engine::AdOverlay::Instance().SetBanner(false, engine::Color::Clear(), 0);
        engine::AdOverlay::Instance().SetRenderer(nullptr);
        engine::Ui::SetRenderer(nullptr);
        if (hook_) board_->World().RemovePhaseHook(hook_);
        board_.reset();
        window_.reset();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    bool Open() const { return window_ != nullptr; }
    BoardHarness& Board() { return *board_; }
    engine::WindowRenderer& Window() { return *window_; }
    void Pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
    }

private:
    std::unique_ptr<BoardHarness> board_;
    std::unique_ptr<engine::WindowRenderer> window_;
    int hook_ = 0;
    bool drawing_ = true;
};

void Run(benchmark::State& state, bool inPlay) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    const bool cache = state.range(2) != 0;
    const glasspin::bench::Busiest& level = BusiestLevel();
    if (level.screws == 0) {
        state.SkipWithError("no shipped level could be read");
        return;
    }
    glasspin::Solution solution;
    if (inPlay) {
        solution = glasspin::SolveLevel(level.data, glasspin::SolverOptions{});
        if (!solution.solved) {
            state.SkipWithError("the busiest level has no solution");
            return;
        }
    }
    auto board = std::make_unique<WindowBoard>(width, height, cache);
    if (!board->Open()) {
        state.SkipWithError("no window (set DISPLAY, e.g. under Xvfb)");
        return;
    }
    // A few frames first, so the text and the frame cache are warm.
    for (int i = 0; i < 10; ++i) {
        board->Board().Step();
        // GLASSPIN_WINDOW_SHOTS=folder keeps the last of them as a PNG, to hold the frames drawn
        // with and without the cache side by side.
        if (const char* shots = std::getenv("GLASSPIN_WINDOW_SHOTS"); shots && i == 9)
            board->Window().SavePng(std::string(shots) + "/" + (inPlay ? "play_" : "rest_") + std::to_string(width) +
                                    "x" + std::to_string(height) + (cache ? "_cache.png" : "_direct.png"));
        board->Window().Present();
    }
    using Clock = std::chrono::steady_clock;
    std::size_t next = 0;
    int frame = 0;
    long frameAllocs = 0, presentAllocs = 0, tiles = 0, painted = 0;
    double presentSeconds = 0;
    const double cpu0 = CpuSeconds();
    const auto restart = [&] {
        state.PauseTiming();
        board.reset();
        board = std::make_unique<WindowBoard>(width, height, cache);
        next = 0;
        state.ResumeTiming();
    };
    for (auto _ : state) {
        if (inPlay) {
            ++frame;
            if (frame % 30 == 0 && board->Board().Result().kind != glasspin::GameScreen::Result::Kind::None) restart();
            if (!glasspin::bench::PlayTurn(board->Board(), solution, next, frame)) {
                restart();
                glasspin::bench::PlayTurn(board->Board(), solution, next, frame);
            }
        }
        board->Pump();
        gAllocations = 0;
        gCounting = true;
        board->Board().Step();
        gCounting = false;
        frameAllocs += gAllocations.load();
        const auto p0 = Clock::now();
        gAllocations = 0;
        gCounting = true;
        board->Window().Present();
        gCounting = false;
        presentAllocs += gAllocations.load();
        presentSeconds += std::chrono::duration<double>(Clock::now() - p0).count();
        const auto& stats = board->Window().LastFrameCacheStats();
        tiles += cache ? stats.tiles : 1;
        painted += cache ? stats.tilesPainted : 1;
    }
    const double cpu = CpuSeconds() - cpu0;
    const double n = static_cast<double>(state.iterations());
    state.SetLabel(level.name + ", " + std::to_string(level.screws) + " screws, " + std::to_string(width) + "x" +
                   std::to_string(height) + (cache ? ", cache on" : ", cache off"));
    state.counters["present_ms"] = presentSeconds * 1e3 / n;
    state.counters["cpu_ms"] = cpu * 1e3 / n;
    state.counters["cores_at_120fps"] = cpu / n * 120.0;
    state.counters["painted_%"] = tiles ? 100.0 * static_cast<double>(painted) / static_cast<double>(tiles) : 0.0;
    state.counters["allocs/frame"] = static_cast<double>(frameAllocs) / n;
    state.counters["allocs/present"] = static_cast<double>(presentAllocs) / n;
}

void BM_WindowFrameAtRest(benchmark::State& state) { Run(state, false); }
void BM_WindowFrameInPlay(benchmark::State& state) { Run(state, true); }

// {width, height, frame cache}: both sizes, with the cache and without.
void Sizes(benchmark::internal::Benchmark* b) {
    for (const auto& size : {std::pair{540, 960}, std::pair{1080, 1920}})
        for (int cache : {1, 0}) b->Args({size.first, size.second, cache});
    b->Unit(benchmark::kMillisecond)->MinTime(2.0);
}
BENCHMARK(BM_WindowFrameAtRest)->Apply(Sizes);
BENCHMARK(BM_WindowFrameInPlay)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
    return glasspin::bench::RunBenchmarks(argc, argv, [] {
        // The window's own sound is not measured, nor the wait for the display's refresh.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    });
}
