/*
 * Turns JSON text into levels, board layouts and level lists, and refuses what could not be
 * played. A file goes through ReadText, then ReadJson, which parses it and runs a reader that
 * checks fields and types; levels and boards are then checked as a whole by a validator. A fault
 * found on the way is thrown as a JsonRefusal, and ReadJson turns it into a log line and an empty
 * result, so a caller gets a complete record or none. ValidateLevel also accepts records built in
 * code, which is why it repeats limits the readers have already applied.
 */
#include "game/screw/level_data.hpp"

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/storage/json_fields.hpp"
#include "engine/storage/json_text.hpp"

namespace glasspin {

namespace {

using nlohmann::json;

// The readers throw JsonRefusal at a file's first fault; the public functions turn it into the
// one log line.
using namespace engine::json_fields;

// Words the fault only; the caller has already compared. TooMany(65, "holes", 64) gives "65 holes
// (at most 64)".
std::string TooMany(std::size_t count, const char* what, int limit) {
    return std::to_string(count) + " " + what + " (at most " + std::to_string(limit) + ")";
}

// The size is tested before an element is touched, so a missing or a surplus number is refused
// rather than ignored.
engine::Vector2 AsVector2(const json& v, const std::string& where) {
    if (!v.is_array() || v.size() != 2) Refuse(where, "must be [x, y]");
    return {AsFloat(v[0], At(where, 0)), AsFloat(v[1], At(where, 1))};
}

engine::Vector3 AsVector3(const json& v, const std::string& where) {
    if (!v.is_array() || v.size() != 3) Refuse(where, "must be [x, y, z]");
    return {AsFloat(v[0], At(where, 0)), AsFloat(v[1], At(where, 1)), AsFloat(v[2], At(where, 2))};
}

std::vector<engine::Vector2> AsPointList(const json& v, const std::string& where) {
    std::vector<engine::Vector2> points;
    // AsArray stands in the loop condition and so runs at least once: a value that is no array is
    // refused even though no element is read. An empty array gives an empty list, and the minimum
    // lengths are left to the validators.
    for (std::size_t i = 0; i < AsArray(v, where).size(); ++i) points.push_back(AsVector2(v[i], At(where, i)));
    return points;
}

engine::Color AsHexColor(const json& v, const std::string& where) {
    const std::string text = AsString(v, where);
    // Exactly '#' and six hex digits. This also keeps std::stoul below from throwing: "#FF8000"
    // becomes 0xFF8000, while "#FFF" or a colour name is refused here.
    const bool shaped = text.size() == 7 && text[0] == '#' &&
                        text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!shaped) Refuse(where, "must be a colour \"#RRGGBB\", not " + Quote(text));
    return engine::Color::Hex(static_cast<std::uint32_t>(std::stoul(text.substr(1), nullptr, 16)));
}

// One of the enumerations by its name; `parse` is its reader, `what` names it in the fault.
template <class Enum>
Enum AsNamed(const json& v, const std::string& where, std::optional<Enum> (*parse)(std::string_view),
             const char* what) {
    const std::string text = AsString(v, where);
    const std::optional<Enum> value = parse(text);
    // An unknown name is refused instead of falling back to a default, so a misspelt trap cannot
    // turn into a plain screw.
    if (!value) Refuse(where, std::string("unknown ") + what + " " + Quote(text));
    return *value;
}

ScrewColor AsScrewColor(const json& v, const std::string& where) {
    return AsNamed(v, where, &ParseScrewColor, "colour");
}

ScrewType AsScrewType(const json& v, const std::string& where) {
    return AsNamed(v, where, &ParseScrewType, "screw type");
}

TrapType AsTrapType(const json& v, const std::string& where) { return AsNamed(v, where, &ParseTrapType, "trap"); }

// The colour is required; the fields left out keep the defaults of ScrewData. Only the kinds of
// the values are checked here, while ranges and the fit between fields wait for ValidateLevel.
ScrewData ReadScrew(const json& v, const std::string& where) {
    AsObject(v, where);
    ScrewData screw;
    screw.color = AsScrewColor(Field(v, "color", where), Join(where, "color"));
    if (const json* f = OptionalField(v, "trap")) screw.trap = AsTrapType(*f, Join(where, "trap"));
    if (const json* f = OptionalField(v, "bombCountdown")) screw.bombCountdown = AsInt(*f, Join(where, "bombCountdown"));
    if (const json* f = OptionalField(v, "isOpenFirst")) screw.isOpenFirst = AsBool(*f, Join(where, "isOpenFirst"));
    if (const json* f = OptionalField(v, "chain")) {
        const std::string w = Join(where, "chain");
        // The targets are kept as plain ids, since they may name holes of plates that have not
        // been read yet.
        for (std::size_t i = 0; i < AsArray(*f, w).size(); ++i) screw.chain.push_back(AsString((*f)[i], At(w, i)));
    }
    if (const json* f = OptionalField(v, "rope")) screw.rope = AsInt(*f, Join(where, "rope"));
    return screw;
}

PlateHoleData ReadHole(const json& v, const std::string& where) {
    AsObject(v, where);
    PlateHoleData hole;
    hole.id = AsString(Field(v, "id", where), Join(where, "id"));
    hole.position = AsVector2(Field(v, "position", where), Join(where, "position"));
    hole.type = AsScrewType(Field(v, "type", where), Join(where, "type"));
    // A missing "screw" and an explicit null both mean a hole that starts empty.
    if (const json* f = OptionalField(v, "screw"); f && !f->is_null()) hole.screw = ReadScrew(*f, Join(where, "screw"));
    return hole;
}

PlateData ReadPlate(const json& v, const std::string& where) {
    AsObject(v, where);
    PlateData plate;
    plate.layer = AsInt(Field(v, "layer", where), Join(where, "layer"));
    plate.position = AsVector2(Field(v, "position", where), Join(where, "position"));
    if (const json* f = OptionalField(v, "rotation")) plate.rotation = AsFloat(*f, Join(where, "rotation"));
    const json& shape = Field(v, "shape", where);
    // A long outline is refused before its points are converted. A shape that is no array passes
    // this test and is refused by AsPointList.
    if (shape.is_array() && shape.size() > static_cast<std::size_t>(kMaxOutlinePoints))
        Refuse(Join(where, "shape"), TooMany(shape.size(), "outline points", kMaxOutlinePoints));
    plate.shape = AsPointList(shape, Join(where, "shape"));
    if (const json* f = OptionalField(v, "thickness")) plate.thickness = AsFloat(*f, Join(where, "thickness"));
    if (const json* f = OptionalField(v, "color")) plate.color = AsHexColor(*f, Join(where, "color"));
    const std::string w = Join(where, "holes");
    const json& holes = AsArray(Field(v, "holes", where), w);
    if (holes.size() > static_cast<std::size_t>(kMaxLevelHoles)) Refuse(w, TooMany(holes.size(), "holes", kMaxLevelHoles));
    for (std::size_t i = 0; i < holes.size(); ++i) plate.holes.push_back(ReadHole(holes[i], At(w, i)));
    return plate;
}

BoxEntryData ReadBox(const json& v, const std::string& where) {
    AsObject(v, where);
    BoxEntryData box;
    box.color = AsScrewColor(Field(v, "color", where), Join(where, "color"));
    box.holeAmount = AsInt(Field(v, "holeAmount", where), Join(where, "holeAmount"));
    const std::string w = Join(where, "holes");
    const json& holes = AsArray(Field(v, "holes", where), w);
    // The list may be longer than holeAmount; the surplus types are not counted later. A list that
    // is too short is refused in ValidateLevel.
    if (holes.size() > static_cast<std::size_t>(kMaxBoxHoleTypes))
        Refuse(w, TooMany(holes.size(), "hole types", kMaxBoxHoleTypes));
    for (std::size_t i = 0; i < holes.size(); ++i) box.holes.push_back(AsScrewType(holes[i], At(w, i)));
    return box;
}

// Checks the form of the file and the size limits, not whether the level can be won. The name
// comes from the caller, as the file's own text does not supply it.
LevelData ReadLevel(const json& root, const std::string& name) {
    AsObject(root, "");
    LevelData level;
    level.name = name;
    if (const json* f = OptionalField(root, "setGlassColorByDefault"))
        level.setGlassColorByDefault = AsBool(*f, "setGlassColorByDefault");
    if (const json* f = OptionalField(root, "boxEuler")) level.boxEuler = AsVector3(*f, "boxEuler");
    const json& boxes = AsArray(Field(root, "boxes", ""), "boxes");
    if (boxes.size() > static_cast<std::size_t>(kMaxLevelBoxes)) Refuse("boxes", TooMany(boxes.size(), "boxes", kMaxLevelBoxes));
    for (std::size_t i = 0; i < boxes.size(); ++i) level.boxes.push_back(ReadBox(boxes[i], At("boxes", i)));
    if (const json* f = OptionalField(root, "ropes")) level.ropes = AsInt(*f, "ropes");
    const json& plates = AsArray(Field(root, "plates", ""), "plates");
    if (plates.size() > static_cast<std::size_t>(kMaxLevelPlates))
        Refuse("plates", TooMany(plates.size(), "plates", kMaxLevelPlates));
    // Counted before any is read: a file of many thousand holes is refused at once.
    std::size_t holes = 0;
    // Plates of the wrong kind add nothing to the count. ReadPlate meets them afterwards and
    // refuses them with their exact place.
    for (const json& plate : plates)
        if (const json* h = plate.is_object() ? OptionalField(plate, "holes") : nullptr; h && h->is_array())
            holes += h->size();
    // The limit holds for the plates together, whereas ReadPlate applies the same number to one
    // plate.
    if (holes > static_cast<std::size_t>(kMaxLevelHoles)) Refuse("plates", TooMany(holes, "holes", kMaxLevelHoles));
    for (std::size_t i = 0; i < plates.size(); ++i) level.plates.push_back(ReadPlate(plates[i], At("plates", i)));
    return level;
}

// Positive when b points to the left of a, negative when to the right: (1, 0) with (0, 1) gives 1.
// The outline checks below rest on this sign.
float Cross(engine::Vector2 a, engine::Vector2 b) { return a.x * b.y - a.y * b.x; }
float Dot(engine::Vector2 a, engine::Vector2 b) { return a.x * b.x + a.y * b.y; }

// Counter-clockwise and convex, winding once: every turn is a left turn (or straight) and the
// turns add up to one full circle, which also rules out self-crossing stars.
std::string OutlineFault(const std::vector<engine::Vector2>& shape) {
    const std::size_t n = shape.size();
    // An empty string as the result means that the outline is good.
    if (n < 3) return "outline needs at least 3 points";
    double area = 0;
    double turning = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const engine::Vector2 a = shape[i];
        const engine::Vector2 b = shape[(i + 1) % n];
        const engine::Vector2 c = shape[(i + 2) % n];
        const engine::Vector2 e1 = b - a;
        const engine::Vector2 e2 = c - b;
        // Only e1 is tested for length. An e2 of length zero makes the turn below NaN, which
        // passes its comparison, and the point pair is then caught in the next round as e1; the e2
        // of the last round was already tested as the e1 of the first.
        if (e1.Magnitude() < 1e-4f) return "outline has two equal points in a row";
        // Adds up to twice the signed area: the unit square gives 2 when listed counter-clockwise
        // and -2 when listed clockwise.
        area += Cross(a, b);
        // Dividing by both lengths leaves the sine of the turn, so the tolerance means the same
        // for short and for long edges.
        const float turn = Cross(e1, e2) / (e1.Magnitude() * e2.Magnitude());
        if (turn < -1e-4f) return "outline is not convex and counter-clockwise";
        turning += std::atan2(Cross(e1, e2), Dot(e1, e2));
    }
    // Points on one straight line pass the turn test, since their turns are zero, and are caught
    // here with an area of 0.
    if (area <= 1e-6) return "outline is clockwise or has no area";
    // A square turns four times by 90 degrees, which makes one circle. A five-pointed star also
    // turns left throughout, but five times by 144 degrees, which makes two circles, and is
    // refused here.
    if (std::fabs(turning - 2.0 * 3.14159265358979) > 1e-2) return "outline is not convex (it winds more than once)";
    return {};
}

// Inside or on the border of a counter-clockwise convex outline.
bool InsideOutline(const std::vector<engine::Vector2>& shape, engine::Vector2 p) {
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const engine::Vector2 a = shape[i];
        const engine::Vector2 b = shape[(i + 1) % shape.size()];
        const engine::Vector2 edge = b - a;
        // The cross product divided by the edge's length is the distance from the edge, negative
        // on the outer side, so a hole may lie up to 0.0001 outside. For the edge (0, 0) to (2, 0)
        // and the point (1, -0.5) it is -1, below -0.0002, and the point is outside.
        if (Cross(edge, p - a) < -1e-4f * edge.Magnitude()) return false;
    }
    return true;
}

std::string Describe(const std::string& where, const std::string& what) { return where + ": " + what; }

bool Finite(engine::Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Records made in code skip the reader's number checks.
bool PlateNumbersFinite(const PlateData& plate) {
    // The thickness is not tested here because its range check in ValidateLevel refuses NaN and
    // infinity too.
    if (!Finite(plate.position) || !std::isfinite(plate.rotation)) return false;
    for (engine::Vector2 p : plate.shape)
        if (!Finite(p)) return false;
    for (const PlateHoleData& hole : plate.holes)
        if (!Finite(hole.position)) return false;
    return true;
}

// Runs the parser and the reader under one set of handlers, so that the readers can give up from
// any depth by throwing. Each failure writes one log line and gives an empty result. The return
// type follows from what the reader returns, which lets levels, boards and lists share this
// function.
template <class Reader>
auto ReadJson(const std::string& jsonText, const std::string& name, const char* kind, Reader reader)
    -> std::optional<decltype(reader(json{}))> {
    try {
        std::string error;
        const std::optional<json> root = engine::ParseJsonText<json>(jsonText, error);
        if (!root) {
            engine::Log::Error(std::string(kind) + " " + Quote(name) + " refused: " + error);
            return std::nullopt;
        }
        return reader(*root);
    } catch (const JsonRefusal& r) {
        engine::Log::Error(std::string(kind) + " " + Quote(name) + " refused: " + r.text);
    } catch (const json::exception& e) {
        // json::exception derives from std::exception, so its handler has to stand before the
        // general one to be reached.
        engine::Log::Error(std::string(kind) + " " + Quote(name) + " refused: " + e.what());
    } catch (const std::exception& e) {
        engine::Log::Error(std::string(kind) + " " + Quote(name) + " refused: " + e.what());
    }
    return std::nullopt;
}

std::optional<std::string> ReadText(const std::string& path, const char* kind) {
    // Opened as binary, so the parser gets the bytes as they are in the file, with no line endings
    // converted.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Error(std::string(kind) + " " + Quote(path) + " refused: the file cannot be read");
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file is not reported here: the text stays empty and the parser has to refuse it.
    text << in.rdbuf();
    return text.str();
}

// Returns the first fault, or an empty string for a good layout.
std::string ValidateBoardLayout(const BoardLayoutData& board) {
    if (board.baseHoles.empty()) return "baseHoles: at least one base hole is needed";
    // An odd count would leave the last pair incomplete. No revive holes at all is accepted.
    if (board.reviveHoles.size() % 2 != 0) return "reviveHoles: revive holes open in pairs, the count must be even";
    // Written as "not above 0" instead of "0 or less" so that NaN is refused as well; the zone's
    // size below is tested the same way.
    if (!(board.orthographicSize > 0)) return "camera.orthographicSize must be above 0";
    if (!(board.destroyZoneSize.x > 0 && board.destroyZoneSize.y > 0 && board.destroyZoneSize.z > 0))
        return "destroyZone.size must be above 0 in every axis";
    // The three lists are joined under their own names, so that holes of different lists are
    // compared too and a fault can still say where each one stands.
    std::vector<std::pair<std::string, engine::Vector2>> all;
    auto add = [&all](const char* list, const std::vector<engine::Vector2>& holes) {
        for (std::size_t i = 0; i < holes.size(); ++i) all.emplace_back(At(list, i), holes[i]);
    };
    add("baseHoles", board.baseHoles);
    add("extraHoles", board.extraHoles);
    add("reviveHoles", board.reviveHoles);
    // The tray has room for a handful; past this a file is damaged, and the pairwise check below
    // would stall the start-up on it.
    constexpr std::size_t kMaxBoardHoles = 64;
    if (all.size() > kMaxBoardHoles) return "holes: " + TooMany(all.size(), "base, extra and revive holes", kMaxBoardHoles);
    // Closer than this and two seated screws would touch.
    constexpr float kMinSpacing = 0.6f;
    // Each pair is compared once. At the limit of 64 holes that makes 64 * 63 / 2 = 2016
    // distances.
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j)
            if (engine::Vector2::Distance(all[i].second, all[j].second) < kMinSpacing)
                return all[i].first + " and " + all[j].first + " overlap";
    return {};
}

// Apart from unlockAdsButton the fields are required: a layout without its camera or destroy zone
// is refused, not filled in with defaults.
BoardLayoutData ReadBoardLayout(const json& root) {
    AsObject(root, "");
    BoardLayoutData board;
    board.baseHoles = AsPointList(Field(root, "baseHoles", ""), "baseHoles");
    board.extraHoles = AsPointList(Field(root, "extraHoles", ""), "extraHoles");
    board.reviveHoles = AsPointList(Field(root, "reviveHoles", ""), "reviveHoles");
    board.boxPosY = AsFloat(Field(root, "boxPosY", ""), "boxPosY");
    const json& camera = AsObject(Field(root, "camera", ""), "camera");
    board.cameraPosition = AsVector3(Field(camera, "position", "camera"), "camera.position");
    board.orthographicSize = AsFloat(Field(camera, "orthographicSize", "camera"), "camera.orthographicSize");
    const json& zone = AsObject(Field(root, "destroyZone", ""), "destroyZone");
    board.destroyZonePosition = AsVector3(Field(zone, "position", "destroyZone"), "destroyZone.position");
    board.destroyZoneSize = AsVector3(Field(zone, "size", "destroyZone"), "destroyZone.size");
    if (const json* f = OptionalField(root, "unlockAdsButton")) board.unlockAdsButton = AsVector2(*f, "unlockAdsButton");
    // Checked inside the reader, so both ways of loading a layout get the check, and its fault
    // reaches the log like a reading fault.
    if (std::string fault = ValidateBoardLayout(board); !fault.empty()) throw JsonRefusal{fault};
    return board;
}

std::vector<std::string> ReadNameList(const json& root, const char* key) {
    const json& list = AsArray(Field(root, key, ""), key);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = At(key, i);
        std::string name = AsString(list[i], where);
        // LevelFilePath later joins the name to the levels folder, so the name must be relative
        // and stay below it. "main/level_001" passes; a leading slash, a backslash or ".." at any
        // place in the name does not.
        const bool escapes = name.empty() || name.front() == '/' || name.find("..") != std::string::npos ||
                             name.find('\\') != std::string::npos;
        if (escapes) Refuse(where, Quote(name) + " is not a level name inside the levels folder");
        // LevelFilePath adds the extension itself, so "level_001.json" would be looked up as
        // "level_001.json.json".
        if (name.size() > 5 && name.ends_with(".json")) Refuse(where, Quote(name) + " must be given without \".json\"");
        names.push_back(std::move(name));
    }
    // A list without names is refused, so a list that was read has at least one level to offer.
    if (names.empty()) Refuse(key, "the list is empty");
    return names;
}

}  // namespace

// Compares, for each pair of colour and type, the screws on the plates with the holes in the
// boxes, and returns a line for each pair that differs. Too many is as much a fault as too few:
// five screws for six holes are reported, and so are seven. An empty result means that the level
// balances.
std::vector<std::string> CountFaults(const LevelData& level) {
    std::map<std::pair<int, int>, std::pair<int, int>> counts;  // (colour, type) -> (screws, box holes)
    for (const PlateData& plate : level.plates)
        for (const PlateHoleData& hole : plate.holes)
            if (hole.screw) ++counts[{static_cast<int>(hole.screw->color), static_cast<int>(hole.type)}].first;
    // Stops at the shorter of holeAmount and the list. A box with holeAmount 3 that lists four
    // types counts the first three, and a short list in an unchecked record is not read past its
    // end.
    for (const BoxEntryData& box : level.boxes)
        for (int i = 0; i < box.holeAmount && i < static_cast<int>(box.holes.size()); ++i)
            ++counts[{static_cast<int>(box.color), static_cast<int>(box.holes[static_cast<std::size_t>(i)])}].second;
    std::vector<std::string> faults;
    // The map is sorted by colour and then by type, so the same level gives its faults in the same
    // order. ValidateLevel shows the first.
    for (const auto& [kind, n] : counts)
        if (n.first != n.second)
            faults.push_back("colour " + std::string(Name(static_cast<ScrewColor>(kind.first))) + " " +
                             std::string(Name(static_cast<ScrewType>(kind.second))) + ": " + std::to_string(n.first) +
                             " screws for " + std::to_string(n.second) + " box holes");
    return faults;
}

namespace {

// Traps the level could never satisfy: a key without its lock (or a lock without its key) on a
// layer, a chain root without the three connected screws that free it.
std::string TrapFault(const LevelData& level) {
    // Filled from the whole level before a chain is looked at, because a chain may run to a hole
    // on a later plate.
    std::map<std::string, bool> holdsScrew;
    for (const PlateData& plate : level.plates)
        for (const PlateHoleData& hole : plate.holes) holdsScrew[hole.id] = hole.screw.has_value();
    std::map<int, int> keys, locks;
    std::map<std::string, std::string> chainedBy;
    for (std::size_t p = 0; p < level.plates.size(); ++p)
        for (std::size_t h = 0; h < level.plates[p].holes.size(); ++h) {
            const PlateHoleData& hole = level.plates[p].holes[h];
            if (!hole.screw) continue;
            const ScrewData& screw = *hole.screw;
            const std::string hw = At(At("plates", p) + ".holes", h) + ".screw";
            const int layer = level.plates[p].layer;
            if (screw.trap == TrapType::Key) ++keys[layer];
            if (screw.trap == TrapType::Lock) ++locks[layer];
            // The keys and locks are counted by now; the rest of the loop concerns chain roots.
            if (screw.trap != TrapType::Chain) continue;
            if (screw.chain.size() != static_cast<std::size_t>(kChainDetaches))
                return Describe(hw + ".chain", "a chain root needs exactly " + std::to_string(kChainDetaches) +
                                                   " connected holes, not " + std::to_string(screw.chain.size()));
            for (const std::string& target : screw.chain) {
                // An id not in the map would be added as false and reported as holding no screw.
                // ValidateLevel has already refused unknown ids, so here it is a known hole that
                // starts empty.
                if (!holdsScrew[target])
                    return Describe(hw + ".chain", "the connected hole " + Quote(target) + " holds no screw");
                // emplace keeps the first entry, so it->second is the root that claimed the hole
                // earlier. A root that lists the same hole twice is refused here as well.
                if (auto [it, fresh] = chainedBy.emplace(target, hole.id); !fresh)
                    return Describe(hw + ".chain", "the hole " + Quote(target) + " is already chained to " +
                                                       Quote(it->second));
            }
        }
    // Covers the range of layers that ValidateLevel accepts. A lock on another layer does not
    // help, as Level::SetupKeylock pairs within a layer: two keys and one lock on layer 3 are a
    // fault even if layer 4 has a lock to spare.
    for (int layer = 0; layer <= 9; ++layer)
        if (keys[layer] != locks[layer])
            return "layer " + std::to_string(layer) + " has " + std::to_string(keys[layer]) + " keys and " +
                   std::to_string(locks[layer]) + " locks (each key opens one lock of its layer)";
    return {};
}

}  // namespace

// Returns the first fault, or an empty string for a level that may be played. The order matters:
// sizes come first, then each box and plate, and last the rules that span plates and rely on the
// earlier ones, such as unique ids.
std::string ValidateLevel(const LevelData& level) {
    if (level.boxes.empty()) return "boxes: a level needs at least one box";
    if (level.boxes.size() > static_cast<std::size_t>(kMaxLevelBoxes))
        return "boxes: " + TooMany(level.boxes.size(), "boxes", kMaxLevelBoxes);
    if (level.plates.size() > static_cast<std::size_t>(kMaxLevelPlates))
        return "plates: " + TooMany(level.plates.size(), "plates", kMaxLevelPlates);
    // A negative number passes here and is refused further down. The cast is reached only above
    // the limit, where the value is positive.
    if (level.ropes > kMaxLevelRopes) return "ropes: " + TooMany(static_cast<std::size_t>(level.ropes), "ropes", kMaxLevelRopes);
    {
        // The totals are settled before the geometry and the id maps below do their work on every
        // hole.
        std::size_t holes = 0;
        std::size_t screws = 0;
        for (const PlateData& plate : level.plates) {
            if (plate.shape.size() > static_cast<std::size_t>(kMaxOutlinePoints)) return "plates: an outline has " +
                TooMany(plate.shape.size(), "points", kMaxOutlinePoints);
            holes += plate.holes.size();
            for (const PlateHoleData& hole : plate.holes) {
                screws += hole.screw ? 1 : 0;
                if (hole.screw && hole.screw->chain.size() > static_cast<std::size_t>(kMaxLevelHoles))
                    return "plates: a chain runs to " + TooMany(hole.screw->chain.size(), "holes", kMaxLevelHoles);
            }
        }
        if (holes > static_cast<std::size_t>(kMaxLevelHoles)) return "plates: " + TooMany(holes, "holes", kMaxLevelHoles);
        if (screws > static_cast<std::size_t>(kMaxLevelScrews))
            return "plates: " + TooMany(screws, "screws", kMaxLevelScrews);
    }
    for (std::size_t i = 0; i < level.boxes.size(); ++i) {
        const BoxEntryData& box = level.boxes[i];
        const std::string where = At("boxes", i);
        // A record built in code can hold a number outside the enumeration, which the reader's
        // lookup by name would have refused.
        if (static_cast<int>(box.color) < 0 || static_cast<int>(box.color) >= kScrewColorCount)
            return Describe(where, "unknown colour");
        if (box.holeAmount < 2 || box.holeAmount > 4)
            return Describe(where, "holeAmount " + std::to_string(box.holeAmount) + " (boxes have 2 to 4 holes)");
        // Each hole of the box needs its own type; types beyond holeAmount are allowed.
        if (static_cast<int>(box.holes.size()) < box.holeAmount)
            return Describe(where, "holes lists " + std::to_string(box.holes.size()) + " types for " +
                                       std::to_string(box.holeAmount) + " holes");
    }
    if (level.ropes < 0) return "ropes: must not be negative";

    // Ids are unique across the level, not just within a plate, since chains name their targets by
    // id alone. The stored place lets the fault point to the first use.
    std::map<std::string, std::string> holeWhere;  // id -> where it was first defined
    std::map<int, int> ropeUses;
    std::size_t screwCount = 0;
    for (std::size_t p = 0; p < level.plates.size(); ++p) {
        const PlateData& plate = level.plates[p];
        const std::string where = At("plates", p);
        // Has to come before the geometry: comparisons with NaN are false, so OutlineFault and
        // InsideOutline could take such a plate for a good one.
        if (!PlateNumbersFinite(plate)) return Describe(where, "positions must be finite numbers");
        // InsideOutline below is right only for a convex, counter-clockwise outline, so this check
        // must pass first.
        if (std::string fault = OutlineFault(plate.shape); !fault.empty()) return Describe(where + ".shape", fault);
        if (!(plate.thickness > 0 && plate.thickness < 0.4f))
            return Describe(where, "thickness must lie between 0 and 0.4 (exclusive)");
        if (plate.layer < 0 || plate.layer > 9) return Describe(where, "layer must lie in 0..9");
        for (std::size_t h = 0; h < plate.holes.size(); ++h) {
            const PlateHoleData& hole = plate.holes[h];
            const std::string hw = At(where + ".holes", h);
            if (hole.id.empty()) return Describe(hw, "the id is empty");
            if (auto [it, fresh] = holeWhere.emplace(hole.id, hw); !fresh)
                return Describe(hw, "hole id " + Quote(hole.id) + " is already used by " + it->second);
            if (!InsideOutline(plate.shape, hole.position))
                return Describe(hw, "hole " + Quote(hole.id) + " lies outside its plate outline");
            if (!hole.screw) continue;
            ++screwCount;
            const ScrewData& screw = *hole.screw;
            if (static_cast<int>(screw.color) < 0 || static_cast<int>(screw.color) >= kScrewColorCount)
                return Describe(hw, "unknown screw colour");
            // For other traps bombCountdown is not looked at.
            if (screw.trap == TrapType::Bomb && screw.bombCountdown < 1)
                return Describe(hw + ".screw", "a bomb needs bombCountdown of at least 1");
            // -1 stands for no rope. With ropes = 2 the accepted values are -1, 0 and 1; with
            // ropes = 0 only -1 is left.
            if (screw.rope < -1 || screw.rope >= level.ropes)
                return Describe(hw + ".screw", "rope " + std::to_string(screw.rope) + " is not in 0.." +
                                                   std::to_string(level.ropes - 1));
            if (screw.rope >= 0) ++ropeUses[screw.rope];
            // The opposite case, a chain root with too few or too many targets, is left to
            // TrapFault.
            if (!screw.chain.empty() && screw.trap != TrapType::Chain)
                return Describe(hw + ".screw", "a chain list needs the trap \"Chain\"");
        }
    }
    if (screwCount == 0) return "plates: a level needs at least one screw";
    // Walks the declared ropes, not the ones in use, so a rope that no screw names is a fault too:
    // it is reported with 0 screws.
    for (int r = 0; r < level.ropes; ++r)
        if (ropeUses[r] != 2)
            return "rope " + std::to_string(r) + " is used by " + std::to_string(ropeUses[r]) +
                   " screws (a rope ties exactly two)";
    // A second pass, because holeWhere is complete only after the first: a chain on plate 0 may
    // run to a hole on plate 3.
    for (std::size_t p = 0; p < level.plates.size(); ++p)
        for (std::size_t h = 0; h < level.plates[p].holes.size(); ++h) {
            const PlateHoleData& hole = level.plates[p].holes[h];
            if (!hole.screw) continue;
            for (const std::string& target : hole.screw->chain) {
                if (!holeWhere.contains(target))
                    return Describe(At(At("plates", p) + ".holes", h) + ".screw.chain",
                                    "names the unknown hole " + Quote(target));
                if (target == hole.id)
                    return Describe(At(At("plates", p) + ".holes", h) + ".screw.chain", "runs to its own hole");
            }
        }
    // Without this no tap order wins: a box short of screws never leaves, a screw without a box
    // hole never leaves the spare holes.
    if (std::vector<std::string> faults = CountFaults(level); !faults.empty())
        return "screws and box holes differ: " + faults.front();
    // Last, because it looks holes up by id and so needs the ids to be unique and the chain
    // targets to exist.
    return TrapFault(level);
}

namespace {

// The log names where the text came from; the record keeps the level's own name.
std::optional<LevelData> ParseLevelAs(const std::string& jsonText, const std::string& logName,
                                      const std::string& levelName) {
    return ReadJson(jsonText, logName, "Screw level", [&levelName](const json& root) {
        LevelData level = ReadLevel(root, levelName);
        // Thrown inside the reader, so a level that breaks a rule is logged and refused in the
        // same way as one with a wrong field.
        if (std::string fault = ValidateLevel(level); !fault.empty()) throw JsonRefusal{fault};
        return level;
    });
}

}  // namespace

std::optional<LevelData> ParseLevel(const std::string& jsonText, const std::string& name) {
    return ParseLevelAs(jsonText, name, name);
}

std::optional<LevelData> LoadLevelFile(const std::string& path) {
    const auto text = ReadText(path, "Screw level");
    if (!text) return std::nullopt;
    // The level is named after the file alone, without folder or extension:
    // ".../main/level_001.json" becomes "level_001". LoadLevel keeps the list name
    // "main/level_001" instead.
    return ParseLevelAs(*text, path, std::filesystem::path(path).stem().string());
}

std::optional<BoardLayoutData> ParseBoardLayout(const std::string& jsonText, const std::string& name) {
    // ReadBoardLayout validates by itself, so nothing is left to check here.
    return ReadJson(jsonText, name, "Board layout", [](const json& root) { return ReadBoardLayout(root); });
}

std::optional<BoardLayoutData> LoadBoardLayoutFile(const std::string& path) {
    const auto text = ReadText(path, "Board layout");
    if (!text) return std::nullopt;
    return ParseBoardLayout(*text, path);
}

std::optional<LevelListsData> ParseLevelLists(const std::string& jsonText, const std::string& name) {
    return ReadJson(jsonText, name, "Level lists", [](const json& root) {
        AsObject(root, "");
        LevelListsData lists;
        // The three lists are all required, and the first that is missing, empty or holds a bad
        // name refuses the whole file.
        lists.main = ReadNameList(root, "main");
        lists.normal = ReadNameList(root, "normal");
        lists.hard = ReadNameList(root, "hard");
        return lists;
    });
}

std::optional<LevelListsData> LoadLevelListsFile(const std::string& path) {
    const auto text = ReadText(path, "Level lists");
    if (!text) return std::nullopt;
    return ParseLevelLists(*text, path);
}

std::filesystem::path ScrewLevelsDir(const std::filesystem::path& contentDir) {
    return contentDir / "levels" / "screw";
}

std::filesystem::path LevelListsPath(const std::filesystem::path& contentDir) {
    return ScrewLevelsDir(contentDir) / "lists.json";
}

// The name may contain folders: "main/level_001" leads to levels/screw/main/level_001.json under
// the content folder. The extension is appended as text, so a dot inside the name is kept.
std::filesystem::path LevelFilePath(const std::filesystem::path& contentDir, const std::string& levelName) {
    return ScrewLevelsDir(contentDir) / (levelName + ".json");
}

std::filesystem::path BoardLayoutPath(const std::filesystem::path& contentDir) {
    return contentDir / "boards" / "board.json";
}

std::optional<LevelData> LoadLevel(const std::filesystem::path& contentDir, const std::string& levelName) {
    const std::string path = LevelFilePath(contentDir, levelName).string();
    const auto text = ReadText(path, "Screw level");
    if (!text) return std::nullopt;
    // The full path goes to the log, while the record gets the list name it was asked for by.
    return ParseLevelAs(*text, path, levelName);
}

}  // namespace glasspin
