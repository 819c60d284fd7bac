#pragma once
// Screw levels and the board layout as stored in content/levels/screw/ and
// content/boards/. Plain data: the loader fills it, the level factory builds a level from it,
// and the level checker and solver in tools/ read the same records.
//
// A level file ("<name>.json"):
// {
//   "setGlassColorByDefault": false,
//   "boxEuler": [90, 180, 0],                       // optional
//   "boxes": [ { "color": "a", "holeAmount": 3, "holes": ["Normal", "Normal", "Heart"] }, ... ],
//   "ropes": 0,                                     // number of tied pairs; holes refer to 0..n-1
//   "plates": [ {
//       "layer": 0, "position": [x, y], "rotation": degrees about the view axis,
//       "shape": [[x, y], ...],                     // convex outline, counter-clockwise, plate-local
//       "thickness": 0.2,                           // below 0.4 so layers never overlap in depth
//       "color": "#RRGGBB",                         // optional; used when setGlassColorByDefault
//       "holes": [ {
//           "id": "p0h0",                           // unique in the level
//           "position": [x, y],                     // plate-local
//           "type": "Normal" | "Heart",
//           "screw": {                              // absent: an empty hole
//               "color": "a".."j", "trap": "None" | "IceTrap" | ..., "bombCountdown": 0,
//               "isOpenFirst": false, "chain": ["p1h2", ...], "rope": -1
//               // trap "DoorTrap": isOpenFirst is its state at the start; it toggles every move.
//               // trap "Chain": chain names exactly three other holes that start with a screw;
//               //   the root is free once those three have left their holes.
//               // trap "Key"/"Lock": a layer holds as many keys as locks; the i-th key made pairs
//               //   with the first unpaired lock of its plate's layer.
//               // trap "IceTrap": three pieces, one breaks per move while no plate covers it.
//               // rope: index of the tied pair; exactly two screws share each rope.
//           } } ] } ]
// }
//
// Required: "boxes", "plates"; per box "color", "holeAmount", "holes"; per plate "layer",
// "position", "shape", "holes"; per hole "id", "position", "type"; per screw "color". The rest
// falls back to the defaults of the records below. Unknown keys are ignored.
//
// A board layout file: base, extra and revive holes in order, the conveyor height, the camera
// and the destroy zone:
// { "baseHoles": [[x, y], ...], "extraHoles": [...], "reviveHoles": [...], "boxPosY": 5.3,
//   "camera": { "position": [0, 0, -10], "orthographicSize": 8 },
//   "destroyZone": { "position": [0, -14, 1], "size": [40, 2, 10] },
//   "unlockAdsButton": [x, y] }                    // optional
//
// The level lists (content/levels/screw/lists.json): level names relative to that folder,
// without ".json": { "main": ["main/level_001", ...], "normal": [...], "hard": [...] }.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "game/screw/screw_types.hpp"

namespace glasspin {

// A chain root is freed by this many first pulls of its connected screws.
inline constexpr int kChainDetaches = 3;

struct ScrewData {
    ScrewColor color = ScrewColor::a;
    TrapType trap = TrapType::None;
    int bombCountdown = 0;
    bool isOpenFirst = false;
    std::vector<std::string> chain;  // ids of the holes a chain runs to
    int rope = -1;                   // index of the tied pair, or -1
};

struct PlateHoleData {
    std::string id;
    engine::Vector2 position;
    ScrewType type = ScrewType::Normal;
    std::optional<ScrewData> screw;
};

struct PlateData {
    int layer = 0;
    engine::Vector2 position;
    float rotation = 0;
    std::vector<engine::Vector2> shape;
    float thickness = 0.2f;
    std::optional<engine::Color> color;
    std::vector<PlateHoleData> holes;
};

struct BoxEntryData {
    ScrewColor color = ScrewColor::a;
    int holeAmount = 0;
    std::vector<ScrewType> holes;
};

struct LevelData {
    std::string name;
    bool setGlassColorByDefault = false;
    engine::Vector3 boxEuler{90, 180, 0};
    std::vector<BoxEntryData> boxes;
    int ropes = 0;
    std::vector<PlateData> plates;
};

struct BoardLayoutData {
    std::vector<engine::Vector2> baseHoles;
    std::vector<engine::Vector2> extraHoles;
    std::vector<engine::Vector2> reviveHoles;
    float boxPosY = 5.3f;
    engine::Vector3 cameraPosition{0, 0, -10};
    float orthographicSize = 8.0f;
    engine::Vector3 destroyZonePosition{0, -14, 1};
    engine::Vector3 destroyZoneSize{40, 2, 10};
    engine::Vector2 unlockAdsButton{};
};

// The main list is played in order; normal and hard levels are drawn past its end.
struct LevelListsData {
    std::vector<std::string> main;
    std::vector<std::string> normal;
    std::vector<std::string> hard;
};

// How big a level may be: well above every authored level, well below what would stall the
// board (a plate's holes are physics bodies) or the level solver.
inline constexpr int kMaxLevelPlates = 64;
inline constexpr int kMaxLevelHoles = 256;  // plate holes of the whole level
inline constexpr int kMaxLevelScrews = 128;
inline constexpr int kMaxLevelBoxes = 64;
inline constexpr int kMaxLevelRopes = 64;
inline constexpr int kMaxOutlinePoints = 64;
inline constexpr int kMaxBoxHoleTypes = 4;  // entries of a box's "holes" list

// Readers. A file that fails validation yields nullopt and one log line naming the file and
// the first fault found; nothing else is logged.
std::optional<LevelData> ParseLevel(const std::string& jsonText, const std::string& name);
std::optional<LevelData> LoadLevelFile(const std::string& path);
std::optional<BoardLayoutData> ParseBoardLayout(const std::string& jsonText, const std::string& name);
std::optional<BoardLayoutData> LoadBoardLayoutFile(const std::string& path);
// The first validation fault of an already parsed level, or empty when it is well formed: the
// shape and trap rules, the size limits above, and the screws filling the boxes' holes exactly
// per colour and screw type (without which no level can be won). Whether the tap order can be
// won is the checker's business.
std::string ValidateLevel(const LevelData& level);
// Every colour and screw type whose screws differ in number from the box holes, e.g.
// "colour a Heart: 2 screws for 3 box holes"; empty when they match.
std::vector<std::string> CountFaults(const LevelData& level);
// Every list must be present and non-empty; names may not leave the levels folder.
std::optional<LevelListsData> ParseLevelLists(const std::string& jsonText, const std::string& name);
std::optional<LevelListsData> LoadLevelListsFile(const std::string& path);

// Where the files live inside the content folder (see game/core/content_root.hpp).
std::filesystem::path ScrewLevelsDir(const std::filesystem::path& contentDir);   // levels/screw
std::filesystem::path LevelListsPath(const std::filesystem::path& contentDir);   // levels/screw/lists.json
std::filesystem::path LevelFilePath(const std::filesystem::path& contentDir, const std::string& levelName);
std::filesystem::path BoardLayoutPath(const std::filesystem::path& contentDir);  // boards/board.json
// A level by its list name ("main/level_001"); the record's name is that list name.
std::optional<LevelData> LoadLevel(const std::filesystem::path& contentDir, const std::string& levelName);

}  // namespace glasspin
