#pragma once
// The busiest shipped level (the most screws), which the board and window benches play: the
// heaviest frame a player meets; and the solver's taps, played in turn.
#include <cstddef>
#include <string>

#include "engine/input/scripted_input.hpp"

#include "tests/harness/board_harness.hpp"
#include "tools/level_checker/screw_solver.hpp"

namespace glasspin::bench {

struct Busiest {
    std::string name;
    LevelData data;
    int screws = 0;
};

inline const Busiest& BusiestLevel() {
    static const Busiest busiest = [] {
        Busiest best;
        const auto content = harness::BoardHarness::ContentDir();
        const auto lists = LoadLevelListsFile(LevelListsPath(content).string());
        if (!lists) return best;
        for (const auto* list : {&lists->main, &lists->normal, &lists->hard})
            for (const std::string& name : *list) {
                const auto data = LoadLevel(content, name);
                if (!data) continue;
                int screws = 0;
                for (const auto& plate : data->plates)
                    for (const auto& hole : plate.holes) screws += hole.screw ? 1 : 0;
                if (screws > best.screws) best = {name, *data, screws};
            }
        return best;
    }();
    return busiest;
}

// Every 30 frames the solver's next tap on a screw still on its plate is pressed, and released two
// frames later. False when no tap is left.
inline bool PlayTurn(harness::BoardHarness& board, const Solution& solution, std::size_t& next, int frame) {
    if (frame % 30 == 2) engine::ScriptedInput::Release({0, 0});
    if (frame % 30 != 0) return true;
    while (next < solution.taps.size()) {
        const Screw* s = board.ScrewAt(solution.taps[next]);
        if (s && !s->IsPulled()) break;
        ++next;
    }
    if (next == solution.taps.size()) return false;
    engine::ScriptedInput::Press(board.ScreenPointOf(board.ScrewAt(solution.taps[next])->transform().Position()));
    return true;
}

}  // namespace glasspin::bench
