#pragma once
// The lose popup, in its first form: it names what ended the attempt and offers a replay,
// which loads the game scene again. Revives, lives and the hand-over of the loss come with the
// full lose flow, which replaces this popup. The game screen holds it and opens it with the
// cause; a second opening while it is open does nothing.
#include <optional>

#include "engine/core/handle.hpp"
#include "game/core/popup_base.hpp"
#include "game/screw/screw_types.hpp"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace glasspin {

class PopupLose : public PopupBase {
public:
    engine::Handle<engine::Text> titleText;
    engine::Handle<engine::Text> causeText;
    engine::Handle<engine::Button> replayButton;

    static PopupLose* Build(engine::GameObject* parent);
    // What the player reads for each cause.
    static const char* Title(LoseType loseType);
    static const char* Cause(LoseType loseType);

    // `args`: the LoseType.
    void Open(const std::any& args) override;
    void OnClickReplay();

    std::optional<LoseType> CurrentLoseType() const { return loseType; }

private:
    std::optional<LoseType> loseType;
    bool replaying = false;
};

}  // namespace glasspin
