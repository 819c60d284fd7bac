/*
 * Builds random stages by starting from solved layers and moving bolts away from their nuts. Each
 * layer is a block or a ring around it, with nuts drawn from one shared palette. For a month, a
 * fixed list of recipes is tried with ever new seeds until the checker finds no fault, and the
 * accepted stages are sorted by difficulty. The seed decides all random choices, though
 * std::shuffle may order things differently in another standard library.
 */
#include "tools/daily_level_generator/daily_generator.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

#include "engine/render/palette.hpp"
#include "tools/daily_level_checker/daily_check.hpp"

namespace glasspin::daily_generator {

namespace {

// The boundary of a rectangle of half extents (hx, hy), one cell apart, corners included.
std::vector<engine::Vector2> Ring(float hx, float hy) {
    std::vector<engine::Vector2> cells;
    // The small margin keeps rounding from dropping the last column.
    for (float x = -hx; x <= hx + 1e-3f; x += 1.0f) {
        cells.push_back({x, hy});
        cells.push_back({x, -hy});
    }
    // The corners were added with the top and bottom rows, so the sides skip them and no cell
    // appears twice. Half extents 2 and 1.5 give 10 cells above and below plus 4 at the sides.
    for (float y = -hy + 1.0f; y <= hy - 1.0f + 1e-3f; y += 1.0f) {
        cells.push_back({-hx, y});
        cells.push_back({hx, y});
    }
    return cells;
}

std::vector<engine::Vector2> Block(int columns, int rows) {
    std::vector<engine::Vector2> cells;
    // Centres the block on the origin, which gives the symmetry the checker asks for: 3 by 2 has x
    // at -1, 0 and 1 and y at 0.5 and -0.5.
    const float hx = static_cast<float>(columns - 1) / 2.0f, hy = static_cast<float>(rows - 1) / 2.0f;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) cells.push_back({static_cast<float>(c) - hx, hy - static_cast<float>(r)});
    return cells;
}

// Reading order, top row first, so a layer's nuts run the way a player scans them.
void SortCells(std::vector<engine::Vector2>& cells) {
    std::sort(cells.begin(), cells.end(), [](engine::Vector2 a, engine::Vector2 b) {
        // Comparing y exactly works because the cells lie on whole or half steps, which floats
        // hold without error.
        return a.y != b.y ? a.y > b.y : a.x < b.x;
    });
}

}  // namespace

// Returns nothing when the recipe is out of range, a layer is too small for its colours and empty
// nuts, or no bolt could be scrambled. Another seed may help in the last case.
std::optional<StageInfo> MakeStage(const StageRecipe& recipe, std::uint64_t seed) {
    if (recipe.layers < 1 || recipe.layers > 4 || recipe.colours < 2 || recipe.colours > 10) return std::nullopt;
    std::mt19937_64 rng(seed);
    StageInfo stage;
    stage.duration = recipe.duration;

    std::vector<int> palette(10);
    std::iota(palette.begin(), palette.end(), 0);
    std::shuffle(palette.begin(), palette.end(), rng);
    // Cutting a shuffled list gives distinct colours, so no two entries of the palette share an
    // index.
    palette.resize(static_cast<std::size_t>(recipe.colours));
    std::vector<engine::Color> colors;
    for (int p : palette) colors.push_back(engine::Palette::Screws[p]);

    const float hx = static_cast<float>(recipe.blockColumns - 1) / 2.0f;
    const float hy = static_cast<float>(recipe.blockRows - 1) / 2.0f;
    // Layer 0 is the bottom: the outermost ring; the top layer is the block in the middle.
    for (int index = 0; index < recipe.layers; ++index) {
        // With three layers the indexes 0, 1 and 2 get the rings 2, 1 and 0. Each ring adds one
        // cell to the half extents, so the layers share no cell.
        const int ring = recipe.layers - 1 - index;
        std::vector<engine::Vector2> cells =
            ring == 0 ? Block(recipe.blockColumns, recipe.blockRows)
                      : Ring(hx + static_cast<float>(ring), hy + static_cast<float>(ring));
        SortCells(cells);
        const int n = static_cast<int>(cells.size());
        // A small layer uses a few of the stage's colours, each at least twice where room allows.
        const int empty = std::min(recipe.empty, std::max(1, n / 4));
        // A 3 by 2 block asking for 3 colours and 2 empty nuts has n = 6, so it gets 1 empty nut
        // and max(2, 5 / 2) = 2 colours.
        const int used = std::min(recipe.colours, std::max(2, (n - empty) / 2));
        if (n < used + empty) return std::nullopt;
        std::vector<int> ids(static_cast<std::size_t>(recipe.colours));
        std::iota(ids.begin(), ids.end(), 0);
        std::shuffle(ids.begin(), ids.end(), rng);
        // The ids left are indexes into the stage palette, which each layer carries whole even
        // when it uses only some of it; the checker wants the palettes equal.
        ids.resize(static_cast<std::size_t>(used));

        LayerInfo layer;
        layer.colors = colors;
        layer.coordinates = cells;
                // The first 2 * used nuts go through the ids twice and the rest are random. With
                // two ids and six nuts, four are fixed as two pairs and two are drawn; the shuffle
                // below then spreads them.
                for (int i = 0; i < n; ++i)
            layer.nuts.push_back(ids[static_cast<std::size_t>(i < 2 * used ? i % used : static_cast<int>(rng() % static_cast<unsigned>(used)))]);
        std::shuffle(layer.nuts.begin(), layer.nuts.end(), rng);
        layer.bolts = layer.nuts;  // solved
        std::vector<int> order(static_cast<std::size_t>(n));
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), rng);
        // Taking the first entries of a shuffled order empties distinct nuts, so exactly this many
        // end up without a bolt.
        for (int e = 0; e < empty; ++e) layer.bolts[static_cast<std::size_t>(order[static_cast<std::size_t>(e)])] = -1;

        // Backwards from solved: a matched bolt leaves for an empty nut of another id. Played
        // forwards, each of these is a legal move onto a nut of the bolt's id.
        const int target = std::max(1, static_cast<int>(std::lround(recipe.scramble * static_cast<float>(n - empty))));
        std::vector<bool> moved(static_cast<std::size_t>(n), false);
        int wrong = 0;
        // Random picks can miss, so the tries are limited. A layer may end with fewer wrong bolts
        // than the target and is still used if it has at least one.
        for (int attempt = 0; attempt < 50 * n && wrong < target; ++attempt) {
            const int from = static_cast<int>(rng() % static_cast<unsigned>(n));
            const auto f = static_cast<std::size_t>(from);
            // Only a bolt on a nut of its own id may leave, so no bolt moves twice and undoing the
            // moves in reverse order solves the layer.
            if (moved[f] || layer.bolts[f] < 0 || layer.bolts[f] != layer.nuts[f]) continue;
            std::vector<int> targets;
            for (int j = 0; j < n; ++j)
                if (layer.bolts[static_cast<std::size_t>(j)] < 0 && layer.nuts[static_cast<std::size_t>(j)] != layer.bolts[f])
                    targets.push_back(j);
            if (targets.empty()) continue;
            const auto to = static_cast<std::size_t>(targets[rng() % targets.size()]);
            layer.bolts[to] = layer.bolts[f];
            // The nut left behind is now empty and can take a bolt of another id in a later round.
            layer.bolts[f] = -1;
            moved[to] = true;
            ++wrong;
        }
        // A layer that starts solved can never clear on the board, and the checker would refuse
        // it.
        if (wrong == 0) return std::nullopt;
        stage.layers.push_back(std::move(layer));
    }
    return stage;
}

// A recipe that finds no stage is reported, if a callback was given, and left out, so the month
// can come out shorter than the list of 31.
LevelWrapper MakeMonth(std::uint64_t seed, const std::function<void(const std::string&)>& report) {
    // Easiest first: more layers, colours and wrong bolts, fewer empty nuts as the month goes on.
    // layers, block columns, block rows, colours, empty nuts, scramble
    static const StageRecipe kRecipes[] = {
        {1, 3, 2, 3, 2, 0.5f},  {1, 3, 2, 3, 2, 0.7f},  {1, 4, 2, 3, 2, 0.7f},  {1, 3, 3, 4, 2, 0.7f},
        {1, 4, 3, 4, 2, 0.8f},  {1, 5, 3, 4, 2, 0.8f},  {2, 3, 1, 3, 2, 0.6f},  {2, 3, 1, 3, 2, 0.7f},
        {2, 2, 2, 4, 2, 0.7f},  {2, 3, 2, 4, 2, 0.7f},  {2, 3, 2, 4, 2, 0.8f},  {2, 4, 2, 5, 2, 0.8f},
        {2, 3, 3, 5, 2, 0.8f},  {2, 4, 3, 5, 2, 0.9f},  {2, 5, 3, 5, 2, 0.9f},  {3, 3, 1, 4, 2, 0.7f},
        {3, 3, 1, 4, 2, 0.8f},  {3, 3, 1, 5, 2, 0.8f},  {3, 2, 2, 5, 2, 0.8f},  {3, 3, 2, 5, 2, 0.9f},
        {3, 3, 2, 6, 2, 0.9f},  {3, 4, 2, 6, 2, 0.9f},  {3, 3, 3, 6, 2, 0.9f},  {3, 4, 3, 6, 2, 0.95f},
        {3, 5, 3, 7, 2, 0.95f}, {4, 3, 1, 6, 2, 0.9f},  {4, 3, 1, 6, 2, 0.9f},  {4, 3, 1, 7, 2, 0.95f},
        {4, 2, 2, 7, 2, 0.95f}, {4, 3, 2, 8, 2, 0.95f}, {4, 3, 2, 8, 2, 1.0f},
    };
    struct Made {
        StageInfo stage;
        int difficulty;
    };
    std::vector<Made> made;
    // Counts on across attempts and recipes, so no two attempts share a seed.
    std::uint64_t next = seed;
    for (const StageRecipe& recipe : kRecipes) {
        std::string lastFault = "the recipe cannot be met";
        bool done = false;
        // The number of tries is limited because a recipe may be impossible to meet, for example
        // when its rings do not fit the frame.
        for (int attempt = 0; attempt < 200 && !done; ++attempt) {
            const auto stage = MakeStage(recipe, next++);
            if (!stage) continue;
            const auto check = daily_check::CheckStage(*stage);
            if (!check.ok()) {
                lastFault = check.faults.front();
                continue;
            }
            made.push_back({*stage, check.difficulty});
            done = true;
        }
        // The recipe is a reference into the array, so the pointer difference is its index.
        if (!done && report) report("recipe " + std::to_string(&recipe - kRecipes) + ": " + lastFault);
    }
    // Nothing easier than the day before.
    std::stable_sort(made.begin(), made.end(), [](const Made& a, const Made& b) { return a.difficulty < b.difficulty; });
    LevelWrapper wrapper;
    // Each level gets a single stage, as the check of shipped levels demands. The stages are moved
    // out, so made must not be read after this.
    for (Made& m : made) wrapper.levels.push_back(LevelInfo{{std::move(m.stage)}});
    return wrapper;
}

}  // namespace glasspin::daily_generator
