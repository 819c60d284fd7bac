#pragma once
// The main of the benches that run the game's own code: the shipped content of this source tree
// unless the caller points elsewhere, then Google Benchmark's usual run. Each bench sets what else
// it needs (drivers, hints) in `setUp` before the run.
#include <benchmark/benchmark.h>

#include <cstdlib>

namespace glasspin::bench {

template <class SetUp>
int RunBenchmarks(int argc, char** argv, SetUp setUp) {
    setenv("GLASSPIN_CONTENT", GLASSPIN_CONTENT_DIR, 0);
    setUp();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// No display or sound card: the game headless.
inline void Headless() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
}

}  // namespace glasspin::bench
