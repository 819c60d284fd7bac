// The board layout reader on any bytes: a layout with finite numbers and at least one base hole,
// or a refusal with one log line.
#include <cmath>
#include <string>

#include "game/screw/level_data.hpp"
#include "tests/fuzz/fuzz_support.hpp"

using namespace glasspin;
using glasspin::fuzz::Check;

namespace {

// std::isfinite is false for NaN and for both infinities, so one bad component fails the whole
// vector.
bool Finite(engine::Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool Finite(engine::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    // The counts checked below must come from this input's parse alone, so the log is cleared just
    // before it.
    fuzz::ResetLog();
    const std::optional<BoardLayoutData> board = ParseBoardLayout(fuzz::Text(data, size), "fuzz");
    if (!board) {
        Check(fuzz::Logged().errors == 1 && fuzz::Logged().warnings == 0, "a refused layout did not log one line");
        return 0;
    }
    Check(fuzz::Logged().Refusals() == 0, "an accepted layout logged a fault");
    Check(!board->baseHoles.empty(), "a layout without base holes accepted");
    // Zero passes, as 0 % 2 is 0, so a layout may have no revive holes; three would fail.
    Check(board->reviveHoles.size() % 2 == 0, "an odd number of revive holes accepted");
    for (const auto* list : {&board->baseHoles, &board->extraHoles, &board->reviveHoles})
        for (engine::Vector2 p : *list) Check(Finite(p), "a hole position that is not finite");
    // The size needs both tests: positive infinity is greater than 0 and only isfinite rejects it,
    // while zero and negative sizes are finite and only the comparison rejects them.
    Check(std::isfinite(board->boxPosY) && std::isfinite(board->orthographicSize) && board->orthographicSize > 0,
          "an unusable conveyor height or camera size");
    Check(Finite(board->cameraPosition) && Finite(board->destroyZonePosition) && Finite(board->destroyZoneSize) &&
              Finite(board->unlockAdsButton),
          "a camera or destroy zone number that is not finite");
    return 0;
}
