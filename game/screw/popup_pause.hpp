#pragma once
// The pause popup (PopupId::Pause, the game screen's pause button): back to the level, or home
// from the back-home level on. Leaving before any move is free; after one the lose-a-life
// popup asks first.
//
//     UIManager::Ins()->OpenPopup(PopupId::Pause);
#include <any>

#include "engine/core/handle.hpp"
#include "game/core/popup_base.hpp"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace glasspin {

class PopupPause : public PopupBase {
public:
    engine::Handle<engine::GameObject> homeButton;
    engine::Handle<engine::Button> closeButton;
    engine::Handle<engine::Button> resumeButton;

    static void RegisterTemplate();
    static PopupPause* Build(engine::GameObject* parent);

    // The argument is not read.
    void Open(const std::any& args) override;
    void OnClickHome();
    void OnClickClose();
};

}  // namespace glasspin
