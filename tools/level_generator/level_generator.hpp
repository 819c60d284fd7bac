#pragma once
// Makes screw levels from a seed: convex plates on layers, holes on them, colours dealt so
// that every colour and type fills its box holes exactly, and a box queue that follows a
// removal order loosely enough to need spare holes. Only levels the solver wins are kept.
#include <cstdint>
#include <optional>
#include <string>

#include "game/screw/level_data.hpp"

namespace glasspin {

struct GeneratorParams {
    std::uint64_t seed = 1;
    int screws = 12;    // rounded to the box holes
    int colors = 2;     // at most 10
    int layers = 2;
    int plates = 3;
    int hearts = 0;     // heart screws (one per box at most)
    int bombs = 0;
    int bombSlack = 3;  // moves to spare beyond what the found solution needs
    // Traps, each placed where a winning order still exists.
    int ice = 0;
    int doors = 0;
    int chains = 0;
    int keys = 0;       // key and lock pairs
    int ropes = 0;      // tied pairs
    int boxHoles = 3;   // the usual box; 2..4
    float boxMix = 0;   // share of box pairs made 2 + 4 instead of 3 + 3
    // Spare holes the level needs at least and at most (the smallest count the solver wins
    // with; the board has 5). A tight level needs all five.
    int minNeed = 1;
    int maxNeed = 5;
    float shuffle = 3;  // how far the queue strays from the removal order, in screws
    float overlap = 0.5f;  // 0: plates spread over the board, 1: crowded to the middle
    int attempts = 200;
    long solverNodes = 300'000;
};

struct GeneratedLevel {
    LevelData level;
    int need = 0;      // spare holes needed
    long nodes = 0;    // states the solver searched with five spare holes
    int attempts = 0;  // layouts tried
};

class LevelGenerator {
public:
    explicit LevelGenerator(GeneratorParams params);
    // Nothing when no layout within the attempts met the parameters.
    std::optional<GeneratedLevel> Generate();

private:
    GeneratorParams params_;
};

}  // namespace glasspin
