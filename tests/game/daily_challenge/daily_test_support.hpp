#pragma once
// Small stages for the board tests: each layer a row of nuts given as (nut id, bolt id) pairs,
// layer 0 lowest on the screen, centred so the rainbow nut sits one row under them, over a
// palette of five colours.
#include <utility>
#include <vector>

#include "engine/render/palette.hpp"
#include "game/daily_challenge/level_info.hpp"

namespace glasspin::daily_test {

using Row = std::vector<std::pair<int, int>>;

inline StageInfo Stage(const std::vector<Row>& rows) {
    StageInfo stage;
    for (std::size_t l = 0; l < rows.size(); ++l) {
        LayerInfo layer;
        for (int c = 0; c < 5; ++c) layer.colors.push_back(engine::Palette::Screws[c]);
        const float n = static_cast<float>(rows[l].size());
        for (std::size_t i = 0; i < rows[l].size(); ++i) {
            layer.nuts.push_back(rows[l][i].first);
            layer.bolts.push_back(rows[l][i].second);
            layer.coordinates.push_back({static_cast<float>(i) - (n - 1) / 2, 1.5f * (static_cast<float>(l) - static_cast<float>(rows.size() - 1) / 2)});
        }
        stage.layers.push_back(layer);
    }
    return stage;
}

}  // namespace glasspin::daily_test
