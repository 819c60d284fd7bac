// The random-swap search of the daily challenge: the fast cycle search against the enumeration of
// every combination, for m = 8 to 24 swappable nuts. Two layers per m: "Ring", whose wrong bolts
// close a single cycle through all m nuts (the enumeration lists every smaller set first), and
// "NoSwap", a chain with no cycle at all (the enumeration lists every set there is, as it does
// for a stuck player). "Mixed" is a seeded layer over five colours, where short cycles abound.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "game/daily_challenge/nut_search.hpp"

namespace {

using glasspin::nut_search::Slot;

std::vector<Slot> Ring(int m) {
    std::vector<Slot> s;
    for (int i = 0; i < m; ++i) s.push_back({i, (i + 1) % m});
    return s;
}

std::vector<Slot> Chain(int m) {
    std::vector<Slot> s;
    for (int i = 0; i < m; ++i) s.push_back({i, i + 1});
    return s;
}

std::vector<Slot> Mixed(int m) {
    std::mt19937 rng(static_cast<unsigned>(m));
    std::uniform_int_distribution<int> colour(0, 4);
    std::vector<Slot> s;
    while (static_cast<int>(s.size()) < m) {
        const int a = colour(rng), b = colour(rng);
        if (a != b) s.push_back({a, b});
    }
    return s;
}

template <std::vector<Slot> (*Make)(int), bool Fast>
void Search(benchmark::State& state) {
    const std::vector<Slot> slots = Make(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto found = Fast ? glasspin::nut_search::FindSwap(slots) : glasspin::nut_search::FindSwapByEnumeration(slots);
        benchmark::DoNotOptimize(found);
    }
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int m = 8; m <= 24; m += 2) b->Arg(m);
    b->Unit(benchmark::kMicrosecond);
}

void EnumerationSizes(benchmark::internal::Benchmark* b) {
    Sizes(b);
    b->Iterations(1);  // seconds per call at the top end
}

}  // namespace

BENCHMARK(Search<Ring, true>)->Name("FastSwap/Ring")->Apply(Sizes);
BENCHMARK(Search<Ring, false>)->Name("EnumeratedSwap/Ring")->Apply(EnumerationSizes);
BENCHMARK(Search<Chain, true>)->Name("FastSwap/NoSwap")->Apply(Sizes);
BENCHMARK(Search<Chain, false>)->Name("EnumeratedSwap/NoSwap")->Apply(EnumerationSizes);
BENCHMARK(Search<Mixed, true>)->Name("FastSwap/Mixed")->Apply(Sizes);
BENCHMARK(Search<Mixed, false>)->Name("EnumeratedSwap/Mixed")->Apply(Sizes);

BENCHMARK_MAIN();
