/*
 * Reads daily levels from JSON, checks them, measures and adjusts their layouts, writes them back
 * as text and picks a level by date. LoadLevelWrapperFile hands the file's text to
 * ParseLevelWrapper, which first converts it field by field and then runs ValidateLevelWrapper on
 * the result. A refusal at either step is logged with the place of the fault and yields nullopt,
 * so a caller gets a fully checked wrapper or none. Layer::Init depends on those checks, as it
 * indexes the palette and the coordinates by the values read here.
 */
#include "game/daily_challenge/level_info.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/storage/json_fields.hpp"
#include "engine/storage/json_text.hpp"
#include "game/core/collection_extensions.hpp"

namespace glasspin {

namespace {

using nlohmann::json;

using namespace engine::json_fields;

// Checks shape and types alone; lengths and ranges are left to LayerFault. The where string grows
// with each step into the JSON, so a refusal can name the exact element, not just the layer.
LayerInfo ReadLayer(const json& v, const std::string& where) {
    AsObject(v, where);
    LayerInfo layer;
    const std::string cw = Join(where, "colors");
    const json& colors = AsArray(Field(v, "colors", where), cw);
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const std::string w = At(cw, i);
        const json& c = AsArray(colors[i], w);
        // Alpha may be left out: [0.2, 0.4, 0.6] is read as opaque, with alpha 1.
        if (c.size() != 3 && c.size() != 4) Refuse(w, "must be [r, g, b] or [r, g, b, a]");
        layer.colors.push_back({AsFloat(c[0], At(w, 0)), AsFloat(c[1], At(w, 1)), AsFloat(c[2], At(w, 2)),
                                c.size() == 4 ? AsFloat(c[3], At(w, 3)) : 1.0f});
    }
    // Shared by nuts and bolts, which have the same form; both keys must be present.
    const auto ints = [&](const char* key, std::vector<int>& out) {
        const std::string w = Join(where, key);
        const json& list = AsArray(Field(v, key, where), w);
        for (std::size_t i = 0; i < list.size(); ++i) out.push_back(AsInt(list[i], At(w, i)));
    };
    ints("nuts", layer.nuts);
    ints("bolts", layer.bolts);
    const std::string pw = Join(where, "coordinates");
    const json& points = AsArray(Field(v, "coordinates", where), pw);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::string w = At(pw, i);
        if (!points[i].is_array() || points[i].size() != 2) Refuse(w, "must be [x, y]");
        layer.coordinates.push_back({AsFloat(points[i][0], At(w, 0)), AsFloat(points[i][1], At(w, 1))});
    }
    return layer;
}

// Levels, stages and layers are required, while duration and stageSprite may be missing and then
// keep the defaults of StageInfo. Whether a duration is usable is decided later, in
// ValidateLevelWrapper.
LevelWrapper ReadWrapper(const json& root) {
    AsObject(root, "");
    LevelWrapper wrapper;
    const json& levels = AsArray(Field(root, "levels", ""), "levels");
    for (std::size_t l = 0; l < levels.size(); ++l) {
        const std::string lw = At("levels", l);
        AsObject(levels[l], lw);
        LevelInfo level;
        const std::string sw = Join(lw, "stages");
        const json& stages = AsArray(Field(levels[l], "stages", lw), sw);
        for (std::size_t s = 0; s < stages.size(); ++s) {
            const std::string w = At(sw, s);
            AsObject(stages[s], w);
            StageInfo stage;
            if (auto it = stages[s].find("duration"); it != stages[s].end())
                stage.duration = AsInt(*it, Join(w, "duration"));
            // A stageSprite that is not a string, such as null, is passed over rather than
            // refused.
            if (auto it = stages[s].find("stageSprite"); it != stages[s].end() && it->is_string())
                stage.stageSprite = it->get<std::string>();
            const std::string yw = Join(w, "layers");
            const json& layers = AsArray(Field(stages[s], "layers", w), yw);
            for (std::size_t y = 0; y < layers.size(); ++y) stage.layers.push_back(ReadLayer(layers[y], At(yw, y)));
            level.stages.push_back(std::move(stage));
        }
        wrapper.levels.push_back(std::move(level));
    }
    return wrapper;
}

// Far above any authored level (4 layers of 30 positions, 8 colours): past these a file is damaged,
// and the move searches and the board would stall on it.
constexpr std::size_t kMaxLevels = 1000;
constexpr std::size_t kMaxLayers = 16;
// DrawWorld in layer.cpp holds an array of 128 centres and leaves out any nut beyond it, so
// raising this limit means raising that size too.
constexpr std::size_t kMaxPositions = 128;
constexpr std::size_t kMaxColors = 64;
constexpr float kMaxCoordinate = 100.0f;
constexpr int kMaxDuration = 3600;

std::string TooMany(std::size_t count, const char* what, std::size_t limit) {
    return std::to_string(count) + " " + what + " (at most " + std::to_string(limit) + ")";
}

// Returns the first fault found, or an empty string if there is none. Sizes come before contents,
// so an oversized list is refused without walking through it, and the equal length of the three
// lists is settled before the last loop reads nuts and bolts by one index.
std::string LayerFault(const LayerInfo& layer) {
    const int palette = static_cast<int>(layer.colors.size());
    if (layer.coordinates.empty()) return "coordinates: at least one position is needed";
    if (layer.coordinates.size() > kMaxPositions)
        return "coordinates: " + TooMany(layer.coordinates.size(), "positions", kMaxPositions);
    if (layer.colors.size() > kMaxColors) return "colors: " + TooMany(layer.colors.size(), "colours", kMaxColors);
    for (std::size_t i = 0; i < layer.coordinates.size(); ++i) {
        const engine::Vector2 p = layer.coordinates[i];
        // Written as a negated "within" test so that NaN is refused as well: every comparison with
        // NaN is false, and a plain "greater than" test would let it pass.
        if (!(std::fabs(p.x) <= kMaxCoordinate && std::fabs(p.y) <= kMaxCoordinate))
            return At("coordinates", i) + ": must lie within -100..100";
    }
    if (layer.nuts.size() != layer.coordinates.size() || layer.bolts.size() != layer.coordinates.size())
        return "nuts, bolts and coordinates must be equally long (" + std::to_string(layer.nuts.size()) + ", " +
               std::to_string(layer.bolts.size()) + ", " + std::to_string(layer.coordinates.size()) + ")";
    for (std::size_t i = 0; i < layer.colors.size(); ++i) {
        const engine::Color c = layer.colors[i];
        for (float ch : {c.r, c.g, c.b, c.a})
            if (ch < 0.0f || ch > 1.0f) return At("colors", i) + ": channels must lie in 0..1";
    }
    for (std::size_t i = 0; i < layer.nuts.size(); ++i) {
        const int nut = layer.nuts[i];
        // -2 marks a rainbow nut and has no colour. Other ids index the palette, so with 8 colours
        // 0 to 7 are accepted.
        if (nut != -2 && (nut < 0 || nut >= palette))
            return At("nuts", i) + ": " + std::to_string(nut) + " is neither -2 nor a palette index";
        // The bolt entry at a rainbow position is not compared with the palette; Layer::Init skips
        // that position before reading its bolt.
        if (nut == -2) continue;
        const int bolt = layer.bolts[i];
        // Only the upper end is checked, because a negative bolt stands for an empty nut;
        // Layer::Init creates bolts for ids from 0 up.
        if (bolt >= palette) return At("bolts", i) + ": " + std::to_string(bolt) + " is not a palette index";
    }
    return {};
}

// Round half to even, as the palette reduction wants.
float Channel8(float v) {
    // For 0.5 this gives 127.5, which rounds to 128, so the result is 128 / 255, about 0.502.
    // Clamping first keeps values outside 0..1 from leaving the 8-bit range.
    const float scaled = std::clamp(v, 0.0f, 1.0f) * 255.0f;
    return std::nearbyint(scaled) / 255.0f;  // the default rounding mode rounds halves to even
}

// Opened as binary so that line ends arrive unchanged. A file that cannot be opened gives nullopt;
// an empty one gives an empty string, which is left to the JSON parser.
std::optional<std::string> ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Layer::Init passes nut and bolt colours through this alike, so a nut and a bolt of the same id
// end up with exactly equal colours.
engine::Color ReduceTo8Bit(engine::Color c) { return {Channel8(c.r), Channel8(c.g), Channel8(c.b), Channel8(c.a)}; }

// The smallest x and the smallest y are taken separately, so the corner need not be an actual
// position: (0, 3) and (2, 1) give (0, 1). No positions give a zero vector.
engine::Vector2 LayerInfo::GetMinCoordinates() const {
    if (coordinates.empty()) return {};
    engine::Vector2 m = coordinates.front();
    for (engine::Vector2 p : coordinates) m = {std::min(m.x, p.x), std::min(m.y, p.y)};
    return m;
}

engine::Vector2 LayerInfo::GetMaxCoordinates() const {
    if (coordinates.empty()) return {};
    engine::Vector2 m = coordinates.front();
    for (engine::Vector2 p : coordinates) m = {std::max(m.x, p.x), std::max(m.y, p.y)};
    return m;
}

engine::Vector2 LayerInfo::GetSize() const {
    const engine::Vector2 lo = GetMinCoordinates(), hi = GetMaxCoordinates();
    // A position takes up one unit, hence the 1: x from 0 to 4 spans five columns. A layer without
    // positions therefore measures 1 by 1, unlike an empty stage, which measures zero.
    return {hi.x - lo.x + 1, hi.y - lo.y + 1};
}

// Returns the id and its count. Rainbow nuts are counted under -2 like any other id, and an empty
// list gives {0, 0}. Each call also writes the result to the log.
std::pair<int, int> LayerInfo::MostAmountColor() const {
    std::vector<std::pair<int, int>> counts;  // in order of first appearance
    for (int n : nuts) {
        auto it = std::find_if(counts.begin(), counts.end(), [n](const auto& c) { return c.first == n; });
        if (it == counts.end())
            counts.emplace_back(n, 1);
        else
            ++it->second;
    }
    std::pair<int, int> best{0, 0};
    // The strict comparison lets the id that appeared first win a tie: nuts 2, 5, 5, 2 give {2,
    // 2}.
    for (const auto& c : counts)
        if (c.second > best.second) best = c;
    engine::Log::Info("[" + std::to_string(best.first) + ", " + std::to_string(best.second) + "]");
    return best;
}

// Deals the bolts anew and opens two neighbouring positions: e becomes an empty nut and i, right
// after it, an empty rainbow nut. Nuts and bolts keep their lengths, and each remaining bolt still
// has a nut of its id, because the bolts are dealt from the nuts' own ids.
void LayerInfo::AddCenterRainbow() {
    std::size_t e = 0;
    // The first empty position in the old bolts is used; without one, e stays 0.
    if (auto it = std::find(bolts.begin(), bolts.end(), -1); it != bolts.end())
        e = static_cast<std::size_t>(it - bolts.begin());
    const std::size_t i = e + 1;
    // This must come before the bolts are overwritten, so that a layer too short for the change
    // stays as it was.
    if (i >= nuts.size() || i >= bolts.size()) return;  // too short: nothing to open
    bolts = nuts;
    CollectionExtensions::Shuffle(bolts);
    // The nut at i is about to lose its id, so one bolt of that id has to go and the bolt dealt to
    // i takes its place. With nuts 0, 1, 2, i = 1 and bolts dealt as 2, 0, 1, the 1 becomes 0;
    // opening positions 0 and 1 then leaves bolts -1, -1, 0 and nuts 0, -2, 2.
    if (auto it = std::find(bolts.begin(), bolts.end(), nuts[i]); it != bolts.end()) *it = bolts[i];
    bolts[e] = -1;
    bolts[i] = -1;
    nuts[i] = -2;
}

// Measures the box around all layers together, not the largest single layer: x ranges 2..4 and
// 3..7 give a width of 6.
engine::Vector2 StageInfo::GetSize() const {
    bool any = false;
    engine::Vector2 lo, hi;
    for (const LayerInfo& layer : layers) {
        // An empty layer would report (0, 0) as its corners and wrongly stretch the box to the
        // origin.
        if (layer.coordinates.empty()) continue;
        const engine::Vector2 a = layer.GetMinCoordinates(), b = layer.GetMaxCoordinates();
        // The first layer with positions sets the box outright; the later ones widen it.
        lo = any ? engine::Vector2{std::min(lo.x, a.x), std::min(lo.y, a.y)} : a;
        hi = any ? engine::Vector2{std::max(hi.x, b.x), std::max(hi.y, b.y)} : b;
        any = true;
    }
    return any ? engine::Vector2{hi.x - lo.x + 1, hi.y - lo.y + 1} : engine::Vector2{};
}

// Counts positions in all layers, so rainbow nuts and nuts without a bolt are included.
int StageInfo::GetNutAmount() const {
    int n = 0;
    for (const LayerInfo& layer : layers) n += static_cast<int>(layer.nuts.size());
    return n;
}

// Changes the first layer alone; the others keep their nuts and bolts.
void StageInfo::AddCenterRainbow() {
    if (!layers.empty()) layers.front().AddCenterRainbow();
}

// Shifts all layers by the same amount, so they stay aligned with one another.
void StageInfo::ModifyNutPosition(engine::Vector2 modifier) {
    for (LayerInfo& layer : layers)
        for (engine::Vector2& p : layer.coordinates) p += modifier;
}

// Looks at the first layer alone and fails if a bolt id has no nut of that id. Empty nuts and
// rainbow nuts are left out of the counts. The counts themselves go to the log and are not
// compared, and a stage without layers passes.
bool StageInfo::CheckStageValid() const {
    if (layers.empty()) return true;
    const LayerInfo& layer = layers.front();
    std::vector<std::pair<int, int>> nutCounts, boltCounts;
    const auto count = [](std::vector<std::pair<int, int>>& list, int id) {
        auto it = std::find_if(list.begin(), list.end(), [id](const auto& c) { return c.first == id; });
        if (it == list.end())
            list.emplace_back(id, 1);
        else
            ++it->second;
    };
    for (int b : layer.bolts)
        if (b >= 0) count(boltCounts, b);
    for (int n : layer.nuts)
        if (n >= 0) count(nutCounts, n);
    std::vector<std::pair<int, std::string>> texts;
    // Each nut id gets one log line, to which the bolt count is added below, as in "3 - nut: 4 -
    // bolt: 3". An id with no bolts keeps the nut part alone.
    for (const auto& [id, n] : nutCounts) texts.emplace_back(id, "nut: " + std::to_string(n));
    for (const auto& bolt : boltCounts) {
        const int id = bolt.first;
        const int n = bolt.second;
        auto it = std::find_if(texts.begin(), texts.end(), [id](const auto& t) { return t.first == id; });
        if (it == texts.end()) {
            engine::Log::Error("Stage check: bolt id " + std::to_string(id) + " has no nut of its id");
            return false;
        }
        it->second += " - bolt: " + std::to_string(n);
    }
    for (const auto& [id, text] : texts) engine::Log::Info(std::to_string(id) + " - " + text);
    return true;
}

// Returns an empty string for a good wrapper, otherwise the first fault with its path, such as
// "levels[2].stages[0].duration: must be above 0" in dotted form. Callers must test for emptiness,
// since a non-empty result means refusal.
std::string ValidateLevelWrapper(const LevelWrapper& wrapper) {
    if (wrapper.levels.empty()) return "levels: at least one level is needed";
    if (wrapper.levels.size() > kMaxLevels) return "levels: " + TooMany(wrapper.levels.size(), "levels", kMaxLevels);
    for (std::size_t l = 0; l < wrapper.levels.size(); ++l) {
        const LevelInfo& level = wrapper.levels[l];
        const std::string lw = At("levels", l);
        if (level.stages.empty()) return lw + ".stages: at least one stage is needed";
        // The play flow runs one stage per level: a second one could never be started.
        if (level.stages.size() > 1) return lw + ".stages: a level has exactly one stage";
        for (std::size_t s = 0; s < level.stages.size(); ++s) {
            const StageInfo& stage = level.stages[s];
            const std::string sw = At(lw + ".stages", s);
            // A stage whose JSON has no duration is judged by the default value it kept.
            if (stage.duration <= 0) return sw + ".duration: must be above 0";
            if (stage.duration > kMaxDuration) return sw + ".duration: at most 3600 seconds";
            if (stage.layers.empty()) return sw + ".layers: at least one layer is needed";
            if (stage.layers.size() > kMaxLayers) return sw + ".layers: " + TooMany(stage.layers.size(), "layers", kMaxLayers);
            for (std::size_t y = 0; y < stage.layers.size(); ++y)
                if (std::string fault = LayerFault(stage.layers[y]); !fault.empty())
                    return At(sw + ".layers", y) + "." + fault;
        }
    }
    return {};
}

// The name serves the log message alone. Both the reading and the validation run inside the try
// block, so a refused field and any standard exception end as a logged nullopt rather than
// reaching the caller.
std::optional<LevelWrapper> ParseLevelWrapper(const std::string& jsonText, const std::string& name) {
    const auto refuse = [&name](const std::string& why) {
        engine::Log::Error("Daily levels \"" + name + "\" refused: " + why);
        return std::nullopt;
    };
    try {
        std::string error;
        const std::optional<json> root = engine::ParseJsonText<json>(jsonText, error);
        if (!root) return refuse(error);
        LevelWrapper wrapper = ReadWrapper(*root);
        if (std::string fault = ValidateLevelWrapper(wrapper); !fault.empty()) return refuse(fault);
        return wrapper;
    } catch (const JsonRefusal& r) {
        return refuse(r.text);
    } catch (const std::exception& e) {
        return refuse(e.what());
    }
}

std::optional<LevelWrapper> LoadLevelWrapperFile(const std::string& path) {
    const auto text = ReadText(path);
    if (!text) {
        engine::Log::Error("Daily levels \"" + path + "\" refused: the file cannot be read");
        return std::nullopt;
    }
    // The path doubles as the name, so a later refusal in the log points to the file.
    return ParseLevelWrapper(*text, path);
}

std::string WriteLevelWrapper(const LevelWrapper& wrapper) {
    // One layer per line keeps diffs of re-made levels readable.
    const auto num = [](float v) {
        json j = static_cast<double>(v);
        // Whole values are written without a fraction, 3 instead of 3.0, while 0.5 stays as it is.
        // The bound of a million keeps the cast well within the range of int.
        if (std::floor(v) == v && std::fabs(v) < 1e6f) j = static_cast<int>(v);
        return j.dump();
    };
    std::string out = "{\"levels\": [\n";
    for (std::size_t l = 0; l < wrapper.levels.size(); ++l) {
        out += "  {\"stages\": [\n";
        const auto& stages = wrapper.levels[l].stages;
        for (std::size_t s = 0; s < stages.size(); ++s) {
            out += "    {\"duration\": " + std::to_string(stages[s].duration) + ", \"layers\": [\n";
            const auto& layers = stages[s].layers;
            for (std::size_t y = 0; y < layers.size(); ++y) {
                const LayerInfo& layer = layers[y];
                out += "      {\"colors\": [";
                for (std::size_t i = 0; i < layer.colors.size(); ++i) {
                    const engine::Color c = layer.colors[i];
                    const auto f = [](float v) {
                        char buf[16];
                        // Four significant digits are enough for 8-bit colours: 128 / 255 is
                        // written as 0.502, and 0.502 * 255 is 128.01, which rounds back to 128.
                        std::snprintf(buf, sizeof buf, "%.4g", static_cast<double>(v));
                        return std::string(buf);
                    };
                    out += (i ? ", [" : "[") + f(c.r) + ", " + f(c.g) + ", " + f(c.b) + ", " + f(c.a) + "]";
                }
                out += "],\n       \"nuts\": " + json(layer.nuts).dump() + ",\n       \"bolts\": " +
                       json(layer.bolts).dump() + ",\n       \"coordinates\": [";
                for (std::size_t i = 0; i < layer.coordinates.size(); ++i)
                    out += (i ? ", [" : "[") + num(layer.coordinates[i].x) + ", " + num(layer.coordinates[i].y) + "]";
                // JSON allows no comma after the last element, so the last layer gets none; stages
                // and levels below follow the same rule.
                out += "]}" + std::string(y + 1 < layers.size() ? "," : "") + "\n";
            }
            out += "    ]}" + std::string(s + 1 < stages.size() ? "," : "") + "\n";
        }
        out += "  ]}" + std::string(l + 1 < wrapper.levels.size() ? "," : "") + "\n";
    }
    out += "]}\n";
    return out;
}

std::filesystem::path DailyLevelsPath(const std::filesystem::path& contentDir) {
    return contentDir / "levels" / "daily" / "levels.json";
}

// Counts from 1: the first of March is day 59 + 1 = 60, or 61 in a leap year. The month is clamped
// to keep the table index in range, while the day is used as given.
int DayOfYear(int year, int month, int day) {
    static constexpr int kBefore[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    month = std::clamp(month, 1, 12);
    // The leap day counts from March on; in February the day number itself already covers it.
    return kBefore[month - 1] + day + (leap && month > 2 ? 1 : 0);
}

// The same date gives the same level as long as levelCount stays the same. With 30 levels, day 1
// gives index 1, day 30 gives 0 and day 31 gives 1 again.
int DailyLevelIndex(int year, int month, int day, int levelCount) {
    // Avoids a division by zero. The 0 returned here is no valid index into an empty list, so the
    // caller still has to check for levels.
    if (levelCount <= 0) return 0;
    return DayOfYear(year, month, day) % levelCount;
}

}  // namespace glasspin
