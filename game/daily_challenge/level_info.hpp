#pragma once
// The daily challenge's levels as stored in content/levels/daily/levels.json: plain records the
// loader fills, the board builds a stage from, and the checker in tools/ reads too.
//
// The file is one LevelWrapper:
// { "levels": [                                   // at least one; the day picks levels[dayOfYear % count]
//     { "stages": [                               // at least one, played from index 0 up
//         { "duration": 300,                      // exactly one stage; optional, whole seconds of the stage countdown
//           "layers": [                           // at least one; index 0 is the bottom layer, solved last
//             { "colors": [[r, g, b, a], ...],    // the palette, floats 0..1 (alpha optional, 1)
//               "nuts":   [id, ...],              // palette index of the nut at each position, -2 for none
//               "bolts":  [id, ...],              // palette index of the bolt starting there, -1 for empty
//               "coordinates": [[x, y], ...] } ]  // grid cell of each position (at least one)
//         } ] } ] }
//
// `nuts`, `bolts` and `coordinates` run in parallel and must be equally long. A nut id is -2 or a
// palette index; a bolt id is negative (empty) or a palette index; a bolt entry on a -2 position
// is ignored. Unknown keys are ignored; anything else wrong refuses the whole file with one log
// line naming it and the first fault.
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.hpp"

namespace glasspin {

struct LayerInfo {
    std::vector<engine::Color> colors;
    std::vector<int> nuts;
    std::vector<int> bolts;
    std::vector<engine::Vector2> coordinates;

    engine::Vector2 GetMinCoordinates() const;
    engine::Vector2 GetMaxCoordinates() const;
    // Authoring helpers; the game does not call them.
    engine::Vector2 GetSize() const;
    // The most frequent nut value (-2 included) and its count; a tie goes to the one seen first.
    // Also written to the log.
    std::pair<int, int> MostAmountColor() const;
    // Shuffles the start arrangement from the nuts and opens one more position (needs e + 2
    // entries, e being the first empty position or 0).
    void AddCenterRainbow();
};

struct StageInfo {
    std::string stageSprite;  // a picture reference the game never reads
    int duration = 300;
    std::vector<LayerInfo> layers;

    // Extent in cells over every layer's coordinates (-2 positions included).
    engine::Vector2 GetSize() const;
    int GetNutAmount() const;
    void AddCenterRainbow();
    void ModifyNutPosition(engine::Vector2 modifier);
    // One log line per nut id of the bottom layer with its nut and bolt counts. Returns false
    // (after logging the fault) when a bolt id has no nut of its id in that layer.
    bool CheckStageValid() const;
};

struct LevelInfo {
    std::vector<StageInfo> stages;
};

struct LevelWrapper {
    std::vector<LevelInfo> levels;
};

// Colours reach the screen at 8 bits per channel: clamped to 0..1, times 255, halves to even.
engine::Color ReduceTo8Bit(engine::Color c);

// The first shape fault of a parsed wrapper, or empty when it is well formed.
std::string ValidateLevelWrapper(const LevelWrapper& wrapper);
// Readers: a text or file that fails yields nullopt and one log line naming it and its first fault.
std::optional<LevelWrapper> ParseLevelWrapper(const std::string& jsonText, const std::string& name);
std::optional<LevelWrapper> LoadLevelWrapperFile(const std::string& path);
std::string WriteLevelWrapper(const LevelWrapper& wrapper);

std::filesystem::path DailyLevelsPath(const std::filesystem::path& contentDir);  // levels/daily/levels.json

// 1 for 1 January.
int DayOfYear(int year, int month, int day);
// The index of the level played on a date: day of year modulo the level count (0 for none).
int DailyLevelIndex(int year, int month, int day, int levelCount);

}  // namespace glasspin
