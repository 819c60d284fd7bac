// The screw board as the player feels it, headless at 120 frames per second, on the busiest
// shipped level (the most screws): one frame at rest, one frame while the solver's order is being
// played (screws in flight, plates swinging and falling, boxes leaving), and the level's load
// (the level factory and the frame in which its plates start and make their screws). Reports
// heap allocations per frame from tests/support/allocation_counter.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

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

void Label(benchmark::State& state) {
    state.SetLabel(BusiestLevel().name + ", " + std::to_string(BusiestLevel().screws) + " screws");
}

void Label(benchmark::State& state, long allocations, long frames) {
    Label(state);
    state.counters["allocs/frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
}

// One board frame, its allocations counted.
long CountedStep(BoardHarness& board) {
    gAllocations = 0;
    gCounting = true;
    board.Step();
    gCounting = false;
    return gAllocations.load();
}

void BM_BoardFrameAtRest(benchmark::State& state) {
    if (BusiestLevel().screws == 0) {
        state.SkipWithError("no shipped level could be read");
        return;
    }
    BoardHarness board(BoardOptions::Shipped(BusiestLevel().name));
    board.Settle();
    long allocations = 0, frames = 0;
    for (auto _ : state) {
        allocations += CountedStep(board);
        ++frames;
    }
    Label(state, allocations, frames);
}
BENCHMARK(BM_BoardFrameAtRest)->Unit(benchmark::kMicrosecond);

// A tap every quarter of a second in the solver's order; a decided level starts again (untimed).
void BM_BoardFrameInPlay(benchmark::State& state) {
    const glasspin::bench::Busiest& level = BusiestLevel();
    glasspin::SolverOptions options;
    const glasspin::Solution solution = glasspin::SolveLevel(level.data, options);
    if (!solution.solved) {
        state.SkipWithError("the busiest level has no solution");
        return;
    }
    auto board = std::make_unique<BoardHarness>(BoardOptions::Shipped(level.name));
    board->Settle();
    const auto restart = [&] {
        state.PauseTiming();
        board.reset();
        board = std::make_unique<BoardHarness>(BoardOptions::Shipped(level.name));
        board->Settle();
        state.ResumeTiming();
    };
    std::size_t next = 0;
    int frame = 0;
    long allocations = 0, frames = 0;
    for (auto _ : state) {
        ++frame;
        if (frame % 30 == 0 && board->Result().kind != glasspin::GameScreen::Result::Kind::None) {
            restart();
            next = 0;
        }
        if (!glasspin::bench::PlayTurn(*board, solution, next, frame)) {
            restart();
            next = 0;
            glasspin::bench::PlayTurn(*board, solution, next, frame);
        }
        allocations += CountedStep(*board);
        ++frames;
    }
    Label(state, allocations, frames);
}
BENCHMARK(BM_BoardFrameInPlay)->Unit(benchmark::kMicrosecond);

// Every shipped level played in the solver's order, a tap every quarter of a second, until it is
// decided: the frames of play of all of them (traps, ropes, dual boxes included), each level's
// load apart and untimed. Two passes; the figures are the second's (the first grows the block
// pool to what the levels need). Reports allocations per frame and the levels that made any.
void BM_BoardFrameInPlayEveryLevel(benchmark::State& state) {
    const auto content = BoardHarness::ContentDir();
    const auto lists = glasspin::LoadLevelListsFile(glasspin::LevelListsPath(content).string());
    if (!lists) {
        state.SkipWithError("no level list could be read");
        return;
    }
    std::vector<std::string> names;
    for (const auto* list : {&lists->main, &lists->normal, &lists->hard})
        for (const std::string& name : *list) names.push_back(name);
    long allocations = 0, frames = 0, levels = 0, levelsThatAllocated = 0, endingAllocations = 0;
    std::string first;
    for (auto _ : state) {
        allocations = frames = levels = levelsThatAllocated = endingAllocations = 0;
        first.clear();
        for (const std::string& name : names) {
            state.PauseTiming();
            const auto data = glasspin::LoadLevel(content, name);
            glasspin::SolverOptions options;
            const glasspin::Solution solution =
                data ? glasspin::SolveLevel(*data, options) : glasspin::Solution{};
            if (!solution.solved) {
                state.ResumeTiming();
                continue;
            }
            auto board = std::make_unique<BoardHarness>(BoardOptions::Shipped(name));
            board->Settle();
            ++levels;
            state.ResumeTiming();
            long levelAllocations = 0;
            std::size_t next = 0;
            for (int frame = 1; frame < 120 * 120; ++frame) {
                if (board->Result().kind != glasspin::GameScreen::Result::Kind::None) break;
                if (!glasspin::bench::PlayTurn(*board, solution, next, frame)) break;
                const long counted = CountedStep(*board);
                // The frame in which the level is decided (its result logged) is counted apart.
                if (board->Result().kind != glasspin::GameScreen::Result::Kind::None) {
                    endingAllocations += counted;
                    break;
                }
                levelAllocations += counted;
                ++frames;
            }
            allocations += levelAllocations;
            if (levelAllocations > 0) {
                ++levelsThatAllocated;
                if (first.empty()) first = name;
            }
            state.PauseTiming();
            board.reset();
            state.ResumeTiming();
        }
    }
    state.counters["allocs/frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
    state.counters["allocs"] = static_cast<double>(allocations);
    state.counters["levels"] = static_cast<double>(levels);
    state.counters["levels_that_allocated"] = static_cast<double>(levelsThatAllocated);
    state.counters["ending_allocs"] = static_cast<double>(endingAllocations);
    if (!first.empty()) state.SetLabel("first that allocated: " + first);
}
BENCHMARK(BM_BoardFrameInPlayEveryLevel)->Unit(benchmark::kMillisecond)->Iterations(2);

// The level factory and the frame in which the plates start and make their screws.
void BM_BoardLevelLoad(benchmark::State& state) {
    const glasspin::bench::Busiest& level = BusiestLevel();
    BoardHarness board(BoardOptions::Of(level.data));
    board.Settle();
    long allocations = 0, loads = 0;
    for (auto _ : state) {
        gAllocations = 0;
        gCounting = true;
        glasspin::LevelController::Ins()->LoadLevelData(level.data);
        board.Step();
        gCounting = false;
        allocations += gAllocations.load();
        ++loads;
        state.PauseTiming();
        board.Settle();
        state.ResumeTiming();
    }
    Label(state);
    state.counters["allocs/load"] = loads ? static_cast<double>(allocations) / static_cast<double>(loads) : 0.0;
}
BENCHMARK(BM_BoardLevelLoad)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return glasspin::bench::RunBenchmarks(argc, argv, [] {});
}
