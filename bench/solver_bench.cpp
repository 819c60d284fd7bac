// The level solver on the shipped levels it works hardest on (five spare holes, as the
// checker runs it). Each iteration is one full search from the start of the level.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "tools/level_checker/screw_solver.hpp"

namespace {

std::filesystem::path ContentDir() {
    if (const char* dir = std::getenv("GLASSPIN_CONTENT"); dir && *dir) return dir;
    return GLASSPIN_CONTENT_DIR;
}

// The levels whose checks search the most states.
constexpr const char* kLevels[] = {"normal/normal_07", "main/level_012", "main/level_025", "normal/normal_04",
                                   "hard/hard_04", "main/level_021"};

void SolveShippedLevel(benchmark::State& state, const std::string& name) {
    const auto level = glasspin::LoadLevel(ContentDir(), name);
    if (!level) {
        state.SkipWithError("level cannot be loaded");
        return;
    }
    glasspin::SolverOptions options;
    long nodes = 0;
    for (auto _ : state) {
        const glasspin::Solution solution = glasspin::SolveLevel(*level, options);
        if (!solution.solved) {
            state.SkipWithError("level not solved");
            return;
        }
        nodes = solution.nodes;
        benchmark::DoNotOptimize(solution.taps.data());
    }
    state.counters["states"] = static_cast<double>(nodes);
}

const bool kRegistered = [] {
    for (const char* name : kLevels)
        benchmark::RegisterBenchmark(("SolveLevel/" + std::string(name)).c_str(), SolveShippedLevel, std::string(name))
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
