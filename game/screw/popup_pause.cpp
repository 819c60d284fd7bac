/*
 * Pauses the level with a choice between resuming and going home. Open decides from the current
 * level whether Home is offered and fits the panel to the answer. Resume and the header's close
 * button both just close the popup. Home leaves directly while the board is untouched; after a
 * move it hands over to the lose-a-life popup, which settles the price.
 */
#include "game/screw/popup_pause.hpp"

#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_factory.hpp"
#include "game/core/audio_manager.hpp"
#include "game/core/data_manager.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/popup_id.hpp"
#include "game/core/popup_templates.hpp"
#include "game/core/ui_manager.hpp"
#include "game/screw/board_link.hpp"
#include "game/screw/level_attempt.hpp"
#include "game/screw/screen_icons.hpp"
#include "game/screw/screw_types.hpp"

namespace glasspin {
namespace {

constexpr engine::Vector2 kPanelSize{820, 760};
// The two buttons' heights above the panel's bottom edge.
constexpr float kResumeY = 220;
// The heights differ by 160 and the buttons are 140 tall, so 20 stays free between them. Open
// shrinks the panel by the same 160 when Home is hidden.
constexpr float kHomeY = 60;

}  // namespace

void PopupPause::RegisterTemplate() {
    PopupTemplates::Register(PopupTemplateName(PopupId::Pause),
                             [](engine::GameObject* parent) -> PopupBase* { return Build(parent); });
}

void PopupPause::Open(const std::any& args) {
    PopupBase::Open(args);
    // Asked at every opening, since the popup can be opened again on another level.
    const bool canBackHome = GameManager::Ins()->Config().CanBackHome(DataManager::Ins()->gameData.levelIndex);
    if (engine::GameObject* home = homeButton.Get()) home->SetActive(canBackHome);
    // Without the road home the panel closes up round Resume: no empty band where Home stood.
    if (engine::Button* resume = resumeButton.Get()) {
        engine::RectTransform* at = resume->rectTransform();
        // Both cases are written out, so an opening with Home also undoes the compact layout of an
        // earlier one. Without Home, Resume drops from 220 to 60 and the panel height goes from
        // 760 to 760 - 160 = 600.
        at->SetAnchoredPosition({0, canBackHome ? kResumeY : kHomeY});
        if (engine::RectTransform* panel = at->ParentRect())
            panel->SetSize({kPanelSize.x, canBackHome ? kPanelSize.y : kPanelSize.y - (kResumeY - kHomeY)});
    }
}

void PopupPause::OnClickClose() {
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    if (IsOpen()) Close();
}

void PopupPause::OnClickHome() {
    AudioManager::Ins()->PlaySound(SoundId::Click, 100);
    // Once an exit is under way, a further press must not start a second one.
    if (!IsOpen() || LevelAttempt::Ins()->IsLeaving()) return;
    // The free exit also passes false and an empty placement to GoHome, so it asks for no
    // interstitial.
    if (!BoardLink::Current().IsMoved()) {
        // An untouched level is left for free: nothing recorded, nothing taken.
        LevelAttempt::Ins()->GoHome(false, {});
        return;
    }
    // The next popup is opened before this one closes, and BackHome tells it that the player came
    // from the pause.
    UIManager::Ins()->OpenPopup(PopupId::LoseLife, LeaveType::BackHome);
    Close();
}

PopupPause* PopupPause::Build(engine::GameObject* parent) {
    namespace Anchor = engine::Anchor;
    using engine::UiFactory;
    // The icons are registered before the sprite below asks for kPauseIcon.
    RegisterScreenIcons();
    auto* popup = PopupBase::Create<PopupPause>(parent, PopupTemplateName(PopupId::Pause));
    engine::Image* panel = UiFactory::CreatePanel(popup->Content()->gameObject(), kPanelSize);
    panel->rectTransform()->Place(Anchor::Center, {0, 0}, kPanelSize);
    engine::Text* title = UiFactory::CreateHeader(panel->gameObject(), "Paused");
    engine::GameObject* body = panel->gameObject();

    engine::Button* close = UiFactory::CreateHeaderClose(body, title);
    popup->closeButton = engine::HandleOf(close);

    engine::Image* mark = UiFactory::CreateSprite(body, kPauseIcon, {170, 170});
    mark->rectTransform()->Place(Anchor::Top, {0, -190}, {170, 170});

    engine::Button* resume = UiFactory::CreateButton(body, "Resume", engine::ButtonLook::Green, {460, 140});
    resume->gameObject()->name = "ButtonResume";
    resume->rectTransform()->Place(Anchor::Bottom, {0, kResumeY}, {460, 140});
    popup->resumeButton = engine::HandleOf(resume);
    engine::Button* home = UiFactory::CreateButton(body, "Home", engine::ButtonLook::Blue, {460, 140});
    home->gameObject()->name = "ButtonHome";
    home->rectTransform()->Place(Anchor::Bottom, {0, kHomeY}, {460, 140});
    // Open only switches Home on and off, so its game object is kept; for Resume the button is
    // kept, because Open moves its rect and reaches the panel through it.
    popup->homeButton = engine::HandleOf(home->gameObject());

    const auto self = engine::HandleOf(popup);
    close->onClick.AddListener([self] {
        if (PopupPause* p = self.Get()) p->OnClickClose();
    });
    // Resuming needs no handler of its own: closing the popup is all it does.
    resume->onClick.AddListener([self] {
        if (PopupPause* p = self.Get()) p->OnClickClose();
    });
    home->onClick.AddListener([self] {
        if (PopupPause* p = self.Get()) p->OnClickHome();
    });
    popup->gameObject()->SetActive(false);
    return popup;
}

}  // namespace glasspin
