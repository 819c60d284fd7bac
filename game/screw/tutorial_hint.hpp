#pragma once
// A tutorial overlay of the game screen: a hint that stays until the player's first move.
// It never takes a tap, so the board under it stays playable.
#include "engine/core/object.hpp"

namespace glasspin {

class TutorialHint : public engine::Component {
protected:
    void Update() override;
};

}  // namespace glasspin
