/*
 * Offers two ways out of a pause: resume closes the popup, replay loads the game scene again.
 * Build creates the panel with both buttons, connects their clicks to the two handlers and leaves
 * the object inactive until it is opened.
 */
#include "game/screw/popup_pause_minimal.hpp"

#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/scene_loader.hpp"

namespace glasspin {

PopupPauseMinimal* PopupPauseMinimal::Build(engine::GameObject* parent) {
    namespace Anchor = engine::Anchor;
    using engine::UiFactory;
    auto* popup = PopupBase::Create<PopupPauseMinimal>(parent, "PopupPause");
    engine::Image* panel = UiFactory::CreatePanel(popup->Content()->gameObject(), {820, 700});
    UiFactory::CreateHeader(panel->gameObject(), "Paused");
    engine::Button* resume = UiFactory::CreateButton(panel->gameObject(), "Resume", engine::ButtonLook::Green);
    resume->rectTransform()->Place(Anchor::Center, {0, 40}, {440, 150});
    resume->gameObject()->name = "ButtonResume";
    engine::Button* replay = UiFactory::CreateButton(panel->gameObject(), "Replay", engine::ButtonLook::Blue);
    replay->rectTransform()->Place(Anchor::Bottom, {0, 70}, {440, 150});
    replay->gameObject()->name = "ButtonReplay";
    // Both listeners copy this handle and look it up on each click, so a click that arrives after
    // the popup is destroyed does nothing.
    const auto self = engine::HandleOf(popup);
    resume->onClick.AddListener([self] {
        if (PopupPauseMinimal* p = self.Get()) p->OnClickResume();
    });
    replay->onClick.AddListener([self] {
        if (PopupPauseMinimal* p = self.Get()) p->OnClickReplay();
    });
    popup->resumeButton = engine::HandleOf(resume);
    popup->replayButton = engine::HandleOf(replay);
    popup->gameObject()->SetActive(false);
    return popup;
}

void PopupPauseMinimal::OnClickResume() {
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    // Resuming leaves the replaying flag alone, so the same popup can be opened and resumed
    // repeatedly.
    Close();
}

void PopupPauseMinimal::OnClickReplay() {
    // Set on the first press and not cleared here, so quick repeated presses request one scene
    // load.
    if (replaying) return;
    replaying = true;
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    SceneLoader::Ins()->LoadScene(SceneId::Game, SceneLoader::Mode::After);
}

}  // namespace glasspin
