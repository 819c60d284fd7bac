// The daily-challenge level reader on any bytes: either levels whose every stage the board can
// lay out and the move searches can read, or a refusal with one log line.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "game/daily_challenge/level_info.hpp"
#include "game/daily_challenge/nut_search.hpp"
#include "tests/fuzz/fuzz_support.hpp"

using namespace glasspin;
using glasspin::fuzz::Check;

namespace {

// What the board and its searches do with the bottom layer of a stage.
void PlayLayer(const LayerInfo& layer) {
    // Ids index the layer's own colours, so three colours allow ids 0 to 2. The cast keeps the
    // comparisons with the ids signed.
    const int palette = static_cast<int>(layer.colors.size());
    std::vector<nut_search::Slot> slots;
    std::vector<nut_search::Slot> wrong;
    for (std::size_t i = 0; i < layer.nuts.size(); ++i) {
        // A negative nut id takes no slot, so positions in slots are not positions in the layer:
        // nuts {2, -1, 0} give two slots, and slot 1 is the layer's entry 2.
        if (layer.nuts[i] < 0) continue;
        Check(layer.nuts[i] < palette, "a nut id outside the palette");
        // Every negative bolt id becomes -1, so the searches see a single value for it; -1 also
        // passes the palette check below.
        const int bolt = layer.bolts[i] < 0 ? -1 : layer.bolts[i];
        Check(bolt < palette, "a bolt id outside the palette");
        slots.push_back({layer.nuts[i], bolt});
        if (nut_search::IsWrong(slots.back())) wrong.push_back(slots.back());
    }
    // Finding no move is accepted; a move that is found must name two positions in slots.
    if (auto move = nut_search::FindMove(slots)) {
        Check(move->first >= 0 && move->first < static_cast<int>(slots.size()) && move->second >= 0 &&
                  move->second < static_cast<int>(slots.size()),
              "a move outside the layer");
    }
    // The swap is searched for among the wrong slots only, so its indices refer to that list and
    // not to slots or the layer.
    const auto swap = nut_search::FindSwap(wrong);
    Check(swap.has_value() == nut_search::HasSwap(wrong), "the swap search and its test disagree");
    if (swap) {
        std::vector<nut_search::Slot> chosen;
        for (int i : *swap) {
            Check(i >= 0 && i < static_cast<int>(wrong.size()), "a swap outside the layer");
            chosen.push_back(wrong[static_cast<std::size_t>(i)]);
        }
        Check(nut_search::IsValidSwap(chosen), "the swap found is no valid swap");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Setup();
    engine::Random::Shared().Seed(size);  // the rainbow's shuffle, the same for the same input
    fuzz::ResetLog();
    const std::optional<LevelWrapper> wrapper = ParseLevelWrapper(fuzz::Text(data, size), "fuzz");
    if (!wrapper) {
        Check(fuzz::Logged().errors == 1 && fuzz::Logged().warnings == 0, "refused daily levels did not log one line");
        return 0;
    }
    Check(fuzz::Logged().Refusals() == 0, "accepted daily levels logged a fault");
    Check(ValidateLevelWrapper(*wrapper).empty(), "accepted daily levels fail validation");

    // An accepted wrapper needs at least one level: with a count of 0 no index could pass the
    // range check below.
    const int count = static_cast<int>(wrapper->levels.size());
    for (int month = 1; month <= 12; ++month) {
        const int index = DailyLevelIndex(2026, month, 1, count);
        Check(index >= 0 && index < count, "the day picks a level that does not exist");
    }
    for (const LevelInfo& level : wrapper->levels) {
        for (const StageInfo& shipped : level.stages) {
            Check(shipped.duration > 0, "a stage without a countdown");
            // The rainbow and the shift below are applied to a copy, so the wrapper written out at
            // the end still holds the levels as they were parsed.
            StageInfo stage = shipped;
            const engine::Vector2 extent = stage.GetSize();
            Check(std::isfinite(extent.x) && std::isfinite(extent.y), "a stage extent that is not finite");
            Check(stage.GetNutAmount() >= 0, "a negative nut count");
            stage.CheckStageValid();
            for (const LayerInfo& layer : stage.layers) {
                // This comes before PlayLayer, which reads bolts at the index of each nut.
                Check(layer.nuts.size() == layer.coordinates.size() && layer.bolts.size() == layer.coordinates.size(),
                      "layer lists of different lengths");
                PlayLayer(layer);
            }
            stage.AddCenterRainbow();
            // The extent was measured before the rainbow was added; one of 6 by 4 gives an offset
            // of {-3, -2}.
            stage.ModifyNutPosition({-extent.x / 2, -extent.y / 2});
            // The front layer is searched again because the stage has changed since the loop
            // above. A stage may have no layers, and front() needs one.
            if (!stage.layers.empty()) PlayLayer(stage.layers.front());
        }
    }

    // What the level tools write is read again as levels, and settles after one round.
    const std::optional<LevelWrapper> once = ParseLevelWrapper(WriteLevelWrapper(*wrapper), "written once");
    Check(once.has_value(), "written daily levels are refused");
    const std::string second = WriteLevelWrapper(*once);
    const std::optional<LevelWrapper> twice = ParseLevelWrapper(second, "written twice");
    // The second text is compared with the third, never with the fuzz input or the first text, so
    // the first round may still change how the levels are written.
    Check(twice.has_value() && WriteLevelWrapper(*twice) == second, "written daily levels do not settle");
    return 0;
}
