#pragma once
// Small levels written in code for the solver and checker tests.
#include <string>

#include "game/screw/level_data.hpp"

namespace glasspin::testing {

class LevelBuilder {
public:
    // A w x h rectangle centred on `position`; returns its plate index.
    int Plate(int layer, engine::Vector2 position, float w, float h, float rotation = 0) {
        PlateData plate;
        plate.layer = layer;
        plate.position = position;
        plate.rotation = rotation;
        plate.shape = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
        level.plates.push_back(plate);
        return static_cast<int>(level.plates.size()) - 1;
    }
    // A screw at a world position (the plates here are not rotated).
    LevelBuilder& Screw(int plate, const std::string& id, engine::Vector2 world, ScrewColor color,
                        ScrewType type = ScrewType::Normal, int bombCountdown = 0) {
        PlateData& p = level.plates[static_cast<std::size_t>(plate)];
        PlateHoleData hole;
        hole.id = id;
        hole.position = world - p.position;
        hole.type = type;
        ScrewData screw;
        screw.color = color;
        if (bombCountdown > 0) {
            screw.trap = TrapType::Bomb;
            screw.bombCountdown = bombCountdown;
        }
        hole.screw = screw;
        p.holes.push_back(hole);
        return *this;
    }
    LevelBuilder& Box(ScrewColor color, int holes, int hearts = 0) {
        BoxEntryData box;
        box.color = color;
        box.holeAmount = holes;
        for (int i = 0; i < holes; ++i) box.holes.push_back(i < hearts ? ScrewType::Heart : ScrewType::Normal);
        level.boxes.push_back(box);
        return *this;
    }

    LevelData level;
};

inline BoardLayoutData FiveHoleBoard() {
    BoardLayoutData board;
    board.baseHoles = {{-2.4f, 3.5f}, {-1.2f, 3.5f}, {0, 3.5f}, {1.2f, 3.5f}, {2.4f, 3.5f}};
    return board;
}

}  // namespace glasspin::testing
