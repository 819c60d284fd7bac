#pragma once
// Builds a level's object tree from its data: the level root with `Level`, the plates with their
// body, collider, pieces and holes. The caller starts it (Level::OnInit); the plates then start
// on their first frame and make their screws.
#include <vector>

#include "engine/core/math.hpp"
#include "game/screw/level_data.hpp"

namespace engine {
class GameObject;
}

namespace glasspin {

class Level;

Level* BuildLevel(const LevelData& data, engine::GameObject* parent = nullptr);

// A convex outline cut into pieces from its centre, for the plate to break into.
std::vector<std::vector<engine::Vector2>> CutIntoPieces(const std::vector<engine::Vector2>& outline);

}  // namespace glasspin
