/*
 * Plays the click and opens the registered Pause popup if its template exists, otherwise a minimal
 * one that is built once and reused.
 */
#include "game/screw/button_pause.hpp"

#include "game/core/audio_manager.hpp"
#include "game/core/popup_id.hpp"
#include "game/core/popup_templates.hpp"
#include "game/core/ui_manager.hpp"
#include "game/screw/popup_pause_minimal.hpp"

namespace glasspin {

void ButtonPause::OnClick() {
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    if (PopupTemplates::Has(PopupTemplateName(PopupId::Pause))) {
        UIManager::Ins()->OpenPopup(PopupId::Pause);
        return;
    }
    // The handle reads as null before first use or after the popup is destroyed, and then a new
    // one is built.
    PopupPauseMinimal* popup = fallbackPopup.Get();
    if (!popup) {
        popup = PopupPauseMinimal::Build(UIManager::Ins()->PopupParent());
        fallbackPopup = engine::HandleOf(popup);
    }
    popup->Open({});
}

}  // namespace glasspin
