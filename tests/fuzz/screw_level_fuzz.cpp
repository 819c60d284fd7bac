// The screw level reader and the level lists reader on any bytes: either a level the board can
// build and the boxes can empty, or a refusal with one log line.
#include <cmath>
#include <string>

#include "game/screw/level_data.hpp"
#include "tests/fuzz/fuzz_support.hpp"

using namespace glasspin;
using glasspin::fuzz::Check;

namespace {

// A NaN or an infinity in either coordinate fails.
bool Finite(engine::Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Runs the validators and then tests the limits again on the fields themselves, so a limit that
// the validators miss still shows up here.
void CheckLevel(const LevelData& level) {
    Check(ValidateLevel(level).empty(), "an accepted level fails validation");
    Check(CountFaults(level).empty(), "an accepted level's screws do not fill its boxes");
    Check(level.plates.size() <= static_cast<std::size_t>(kMaxLevelPlates), "too many plates accepted");
    Check(level.boxes.size() <= static_cast<std::size_t>(kMaxLevelBoxes), "too many boxes accepted");
    Check(level.ropes >= 0 && level.ropes <= kMaxLevelRopes, "rope count out of range accepted");
    // Counted over all plates, because kMaxLevelHoles limits the level and not a single plate.
    int holes = 0;
    for (const PlateData& plate : level.plates) {
        Check(Finite(plate.position) && std::isfinite(plate.rotation) && std::isfinite(plate.thickness),
              "a plate with a number that is not finite");
        // Three points are the fewest that enclose an area.
        Check(plate.shape.size() >= 3 && plate.shape.size() <= static_cast<std::size_t>(kMaxOutlinePoints),
              "a plate outline of an impossible size");
        for (engine::Vector2 p : plate.shape) Check(Finite(p), "an outline point that is not finite");
        for (const PlateHoleData& hole : plate.holes) {
            ++holes;
            Check(Finite(hole.position), "a hole position that is not finite");
            // A hole may be empty; the colour and rope rules apply only where there is a screw.
            if (!hole.screw) continue;
            // An enum can hold a number that none of its names has, so the colour is tested as an
            // int.
            const int color = static_cast<int>(hole.screw->color);
            Check(color >= 0 && color < kScrewColorCount, "a screw colour outside the palette");
            // A rope of -1 stands for no rope. With ropes = 2 the values -1, 0 and 1 pass; with
            // ropes = 0 only -1 does.
            Check(hole.screw->rope >= -1 && hole.screw->rope < level.ropes, "a screw on a rope that does not exist");
        }
    }
    Check(holes <= kMaxLevelHoles, "too many holes accepted");
    for (const BoxEntryData& box : level.boxes) {
        const int color = static_cast<int>(box.color);
        Check(color >= 0 && color < kScrewColorCount, "a box colour outside the palette");
        Check(box.holeAmount >= 0 && box.holes.size() <= static_cast<std::size_t>(kMaxBoxHoleTypes),
              "a box of impossible size");
    }
}

// The test is on the text alone: any name containing two dots in a row fails, even in the middle
// of a word, and so does one that starts with a slash.
void CheckNames(const std::vector<std::string>& names) {
    Check(!names.empty(), "an empty level list accepted");
    for (const std::string& name : names)
        Check(!name.empty() && name.front() != '/' && name.find("..") == std::string::npos,
              "a level name that leaves the levels folder");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    const std::string text = fuzz::Text(data, size);

    // Each reader gets a fresh count, so a line logged by one cannot be taken for a line of the
    // other.
    fuzz::ResetLog();
    const std::optional<LevelData> level = ParseLevel(text, "fuzz");
    if (level) {
        Check(fuzz::Logged().Refusals() == 0, "an accepted level logged a fault");
        CheckLevel(*level);
    } else {
        // Exactly one error and no warning: a refusal that logs nothing fails, and so does one
        // that logs a line per fault.
        Check(fuzz::Logged().errors == 1 && fuzz::Logged().warnings == 0, "a refused level did not log one line");
    }

    fuzz::ResetLog();
    // The same bytes go to the second reader whatever the first made of them. Accepted lists must
    // all three hold at least one name.
    const std::optional<LevelListsData> lists = ParseLevelLists(text, "fuzz");
    if (lists) {
        Check(fuzz::Logged().Refusals() == 0, "accepted level lists logged a fault");
        CheckNames(lists->main);
        CheckNames(lists->normal);
        CheckNames(lists->hard);
    } else {
        Check(fuzz::Logged().errors == 1 && fuzz::Logged().warnings == 0, "refused level lists did not log one line");
    }
    return 0;
}
