// The level solver on the shipped levels it works hardest on (five spare holes, as the
// checker runs it). Each iteration is one full search from the start of the level. The levels
// are picked when the bench starts, by the states each search visits, so a re-made or new level
// that becomes the heaviest is measured without editing this file.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/content_folder.hpp"
#include "tools/level_checker/screw_solver.hpp"

namespace {

constexpr std::size_t kHeaviest = 8;

std::filesystem::path ContentDir() { return test_support::ContentFolder(); }

// Every shipped screw level, named as the loader names them ("main/level_001").
std::vector<std::string> ShippedLevels() {
    std::vector<std::string> names;
    const std::filesystem::path root = ContentDir() / "levels" / "screw";
    for (const char* list : {"main", "normal", "hard"}) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(root / list, ec))
            if (entry.path().extension() == ".json") names.push_back(std::string(list) + "/" + entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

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
    std::vector<std::pair<long, std::string>> byStates;
    for (const std::string& name : ShippedLevels()) {
        const auto level = glasspin::LoadLevel(ContentDir(), name);
        if (!level) continue;
        byStates.emplace_back(glasspin::SolveLevel(*level, glasspin::SolverOptions{}).nodes, name);
    }
    std::sort(byStates.begin(), byStates.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    if (byStates.size() > kHeaviest) byStates.resize(kHeaviest);
    for (const auto& [states, name] : byStates)
        benchmark::RegisterBenchmark(("SolveLevel/" + name).c_str(), SolveShippedLevel, name)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
