#pragma once
// The busiest shipped level (the most screws), which the board and window benches play: the
// heaviest frame a player meets.
#include <string>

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

}  // namespace glasspin::bench
