/*
 * Builds the level's JSON text by hand, without a JSON library. LevelToJson walks boxes, then
 * plates with their holes, and the small helpers above it each return one finished fragment as a
 * string. Optional fields are left out when unset, and commas are placed by index so that none
 * trails the last element.
 */
#include "tools/level_generator/level_writer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace glasspin {

namespace {

std::string Num(float v) {
    double r = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
    // A value such as -0.0004 rounds to negative zero, which compares equal to 0 and is replaced
    // here by plain zero.
    if (r == 0) r = 0;  // no "-0"
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", r);
    // "%.3f" gives a decimal point, and the trimming stops there, so zeros of the whole part
    // survive: "2.500" becomes "2.5", and "100.000" becomes "100." and then "100".
    std::string s = text;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

std::string Point(engine::Vector2 p) { return "[" + Num(p.x) + ", " + Num(p.y) + "]"; }

std::string Text(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string HexColor(engine::Color c) {
    // Clamping first keeps each channel within 0..255, thus two hex digits; 0.5 gives 127.5, which
    // rounds to 128, or "80". Alpha is not written.
    auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", channel(c.r), channel(c.g), channel(c.b));
    return text;
}

std::string ScrewJson(const ScrewData& screw) {
    std::string out = "{ \"color\": " + Text(Name(screw.color));
    if (screw.trap != TrapType::None) out += ", \"trap\": " + Text(Name(screw.trap));
    // A bomb gets its countdown even at 0; other screws get one only when it is nonzero.
    if (screw.trap == TrapType::Bomb || screw.bombCountdown != 0)
        out += ", \"bombCountdown\": " + std::to_string(screw.bombCountdown);
    if (screw.isOpenFirst) out += ", \"isOpenFirst\": true";
    if (!screw.chain.empty()) {
        out += ", \"chain\": [";
        for (std::size_t i = 0; i < screw.chain.size(); ++i) out += (i ? ", " : "") + Text(screw.chain[i]);
        out += "]";
    }
    // Rope 0 is a valid index and is written; a negative value means no rope.
    if (screw.rope >= 0) out += ", \"rope\": " + std::to_string(screw.rope);
    return out + " }";
}

}  // namespace

std::string LevelToJson(const LevelData& level) {
    std::ostringstream out;
    out << "{\n";
    out << "  \"setGlassColorByDefault\": " << (level.setGlassColorByDefault ? "true" : "false") << ",\n";
    out << "  \"boxEuler\": [" << Num(level.boxEuler.x) << ", " << Num(level.boxEuler.y) << ", " << Num(level.boxEuler.z)
        << "],\n";
    out << "  \"boxes\": [\n";
    // Comparing b + 1 with the size, rather than b with size() - 1, avoids unsigned wraparound on
    // an empty list. The plate and hole loops do the same.
    for (std::size_t b = 0; b < level.boxes.size(); ++b) {
        const BoxEntryData& box = level.boxes[b];
        out << "    { \"color\": " << Text(Name(box.color)) << ", \"holeAmount\": " << box.holeAmount << ", \"holes\": [";
        for (std::size_t i = 0; i < box.holes.size(); ++i) out << (i ? ", " : "") << Text(Name(box.holes[i]));
        out << "] }" << (b + 1 < level.boxes.size() ? "," : "") << "\n";
    }
    out << "  ],\n";
    out << "  \"ropes\": " << level.ropes << ",\n";
    out << "  \"plates\": [\n";
    for (std::size_t p = 0; p < level.plates.size(); ++p) {
        const PlateData& plate = level.plates[p];
        out << "    {\n";
        out << "      \"layer\": " << plate.layer << ", \"position\": " << Point(plate.position)
            << ", \"rotation\": " << Num(plate.rotation) << ", \"thickness\": " << Num(plate.thickness);
        // The key appears only if the plate has its own colour, so the optional is dereferenced
        // only when set.
        if (plate.color) out << ", \"color\": " << Text(HexColor(*plate.color));
        out << ",\n      \"shape\": [";
        for (std::size_t i = 0; i < plate.shape.size(); ++i) out << (i ? ", " : "") << Point(plate.shape[i]);
        out << "],\n      \"holes\": [\n";
        for (std::size_t h = 0; h < plate.holes.size(); ++h) {
            const PlateHoleData& hole = plate.holes[h];
            out << "        { \"id\": " << Text(hole.id) << ", \"position\": " << Point(hole.position)
                << ", \"type\": " << Text(Name(hole.type));
            // A hole without a screw keeps its id, position and type but gets no "screw" key.
            if (hole.screw) out << ", \"screw\": " << ScrewJson(*hole.screw);
            out << " }" << (h + 1 < plate.holes.size() ? "," : "") << "\n";
        }
        out << "      ]\n    }" << (p + 1 < level.plates.size() ? "," : "") << "\n";
    }
    out << "  ]\n}\n";
    return out.str();
}

}  // namespace glasspin
