// Saving the player's record, as a frame of the real game does it: the main thread's share of
// `DataManager::SaveData` (the record turned into text and handed to the store's writer thread),
// against a save that waits for its own commit. The game runs headless on a real database in a
// temporary data folder (WAL, synchronous=FULL). Each iteration changes the record first, so every
// save has something to write; p50 and p99 are of the main thread's time per save.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/bench_main.hpp"
#include "engine/storage/player_prefs.hpp"
#include "game/core/data_manager.hpp"
#include "tests/harness/steady_play.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using glasspin::DataManager;
using glasspin::harness::GameHarness;

struct Game {
    test_support::TempFolder data{"glasspin_save_bench"};
    std::unique_ptr<GameHarness> harness;
    bool Boot() {
        if (!glasspin::harness::SeedSteadyRecord(data.path, glasspin::harness::kSteadyHomeLevelIndex)) return false;
        harness = std::make_unique<GameHarness>(glasspin::harness::HarnessOptions{data.path});
        return glasspin::harness::BootInto(*harness, glasspin::SceneId::Home);
    }
};

void Percentiles(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double q) {
        return micros[std::min(micros.size() - 1, static_cast<std::size_t>(q * static_cast<double>(micros.size())))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}

template <class SaveFn>
void Save(benchmark::State& state, SaveFn save) {
    Game game;
    if (!game.Boot()) {
        state.SkipWithError("the home scene did not come to rest");
        return;
    }
    DataManager* data = DataManager::Ins();
    std::vector<double> micros;
    micros.reserve(4096);
    bool failed = false;
    for (auto _ : state) {
        // One coin more: the record differs from the saved one, as after a reward.
        data->gameData.coinAmount = data->gameData.coinAmount % 100000 + 1;
        const auto t0 = std::chrono::steady_clock::now();
        failed |= !save(*data);
        const auto t1 = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        // Saves come a frame or more apart in the game; the writer keeps up between them.
        state.PauseTiming();
        game.harness->RunFrames(1);
        state.ResumeTiming();
    }
    if (!engine::PlayerPrefs::Flush() || failed) state.SkipWithError("a save failed");
    Percentiles(state, micros);
}

// What every save of the game does on its frame: the writer thread commits afterwards.
void BM_SaveOnTheMainThread(benchmark::State& state) {
    Save(state, [](DataManager& d) { return d.SaveData(); });
}

// The same record written and committed before the call returns, as on a pause or quit.
void BM_SaveAndWait(benchmark::State& state) {
    Save(state, [](DataManager& d) { return d.SaveDataAndWait(); });
}

}  // namespace

BENCHMARK(BM_SaveOnTheMainThread)->Unit(benchmark::kMicrosecond)->Iterations(2000);
BENCHMARK(BM_SaveAndWait)->Unit(benchmark::kMicrosecond)->Iterations(500);

int main(int argc, char** argv) { return glasspin::bench::RunBenchmarks(argc, argv, glasspin::bench::Headless); }
