#pragma once
// Small levels built in code, each showing one rule of the board.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "game/screw/level_data.hpp"

namespace glasspin::testing {

struct HoleSpec {
    std::string id;
    float x = 0, y = 0;
    ScrewColor color = ScrewColor::a;
    ScrewType type = ScrewType::Normal;
    TrapType trap = TrapType::None;
    int bombCountdown = 0;
    bool empty = false;  // a plate hole without a screw
};

inline HoleSpec S(std::string id, float x, float y, ScrewColor c = ScrewColor::a, ScrewType t = ScrewType::Normal) {
    return {std::move(id), x, y, c, t};
}
inline HoleSpec Bomb(std::string id, float x, float y, int count, ScrewColor c = ScrewColor::a) {
    HoleSpec h{std::move(id), x, y, c};
    h.trap = TrapType::Bomb;
    h.bombCountdown = count;
    return h;
}

// A rectangular plate `w` by `h` centred on (x, y), holes in plate space.
inline PlateData Plate(int layer, float x, float y, float w, float h, std::initializer_list<HoleSpec> holes) {
    PlateData p;
    p.layer = layer;
    p.position = {x, y};
    p.shape = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
    p.thickness = 0.2f;
    for (const HoleSpec& s : holes) {
        PlateHoleData hole;
        hole.id = s.id;
        hole.position = {s.x, s.y};
        hole.type = s.type;
        if (!s.empty) {
            ScrewData screw;
            screw.color = s.color;
            screw.trap = s.trap;
            screw.bombCountdown = s.bombCountdown;
            hole.screw = screw;
        }
        p.holes.push_back(hole);
    }
    return p;
}

inline BoxEntryData Box(ScrewColor color, std::initializer_list<ScrewType> holes) {
    BoxEntryData b;
    b.color = color;
    b.holes = holes;
    b.holeAmount = static_cast<int>(b.holes.size());
    return b;
}
inline BoxEntryData Box(ScrewColor color, int normalHoles) {
    BoxEntryData b;
    b.color = color;
    b.holeAmount = normalHoles;
    b.holes.assign(static_cast<std::size_t>(normalHoles), ScrewType::Normal);
    return b;
}

inline LevelData MakeLevel(std::string name, std::initializer_list<BoxEntryData> boxes,
                       std::initializer_list<PlateData> plates) {
    LevelData l;
    l.name = std::move(name);
    l.boxes = boxes;
    l.plates = plates;
    return l;
}

// One plate far from every other, carrying `holes` in a row. A plate hanging from its last
// screw swings down over what lies below it, so rows lower on the board take nearer layers.
inline PlateData Row(int layer, float y, std::initializer_list<HoleSpec> holes) {
    return Plate(layer, 0, y, 8.0f, 0.9f, holes);
}

}  // namespace glasspin::testing
