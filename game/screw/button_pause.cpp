/*
 * Each click plays the click sound and asks UIManager to open the Pause popup.
 */
#include "game/screw/button_pause.hpp"

#include "game/core/audio_manager.hpp"
#include "game/core/popup_id.hpp"
#include "game/core/ui_manager.hpp"

namespace glasspin {

void ButtonPause::OnClick() {
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    UIManager::Ins()->OpenPopup(PopupId::Pause);
}

}  // namespace glasspin
