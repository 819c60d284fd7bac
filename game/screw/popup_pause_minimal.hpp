#pragma once
// The pause popup the game screen shows until the lose flow brings the popup service's Pause
// popup: resume, or replay the level from the start.
#include "engine/core/handle.hpp"
#include "game/core/popup_base.hpp"

namespace engine {
class Button;
}

namespace glasspin {

class PopupPauseMinimal : public PopupBase {
public:
    engine::Handle<engine::Button> resumeButton;
    engine::Handle<engine::Button> replayButton;

    static PopupPauseMinimal* Build(engine::GameObject* parent);

    void OnClickResume();
    void OnClickReplay();

private:
    bool replaying = false;
};

}  // namespace glasspin
