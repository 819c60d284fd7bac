#pragma once
// The out-of-moves banner: raised by the play core when no screw is free, it counts `loseCD`
// seconds (not while a popup is open) and then opens the lose popup with out_of_move. Every half
// second it looks at the board again and withdraws as soon as a screw is free or only covered by
// glass (the player can still move), so only a board held entirely by traps runs out.
#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/tween/tween.hpp"
#include "game/screw/board_link.hpp"

namespace engine {
class RectTransform;
}

namespace glasspin {

class OutOfMoveWarning : public engine::Component {
public:
    static constexpr float kCheckSeconds = 0.5f;
    static constexpr float kSlideSeconds = 0.2f;

    int loseCD = 10;
    float current_loseCD = 0.0f;
    // Its own last look at the board's screws.
    BoardLink::ScrewCensus lastCensus;

    void CheckOutOfMoveRepeatly();
    // Off screen to the right, where each showing slides in from.
    static constexpr float kHiddenX = 1100.0f;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Hide();

    engine::Handle<engine::RectTransform> rect;
    engine::TweenHandle slide;
};

}  // namespace glasspin
