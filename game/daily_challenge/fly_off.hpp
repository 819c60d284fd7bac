#pragma once
// How a nut or a bolt of a cleared layer leaves the board: it gets a body of its own and is thrown
// off, turning, away from a point below the board to one side, and is gone after five seconds.
namespace engine {
class GameObject;
}

namespace glasspin {

// The piece's fly-off fields, each varied a little per throw; `force` keeps its varied value, as
// a later throw of the same piece builds on it.
void FlyOff(engine::GameObject& piece, float mass, float gravity, float& force, float torque, float explosionX);

}  // namespace glasspin
